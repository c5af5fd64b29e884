/*
 * Serves wait objects from static storage: the two frame waits are built at static initialisation,
 * the timed ones on the first request for a duration, and useCount rises with every request,
 * cached or not.
 */
#include "src/app/YieldHelper.h"

namespace vornel::game {

bool YieldHelper::Enable = true;
std::int32_t YieldHelper::useCount = 0;
std::map<float, std::shared_ptr<WaitForSeconds>> YieldHelper::_waitForSeconds;
std::shared_ptr<WaitForEndOfFrame> YieldHelper::_waitForEndOffFrame = std::make_shared<WaitForEndOfFrame>();
std::shared_ptr<WaitForFixedStep> YieldHelper::_waitForFixedUpdate = std::make_shared<WaitForFixedStep>();

std::shared_ptr<WaitForEndOfFrame> YieldHelper::EndOfFrame() {
    ++useCount;
    return Enable ? _waitForEndOffFrame : std::make_shared<WaitForEndOfFrame>();
}

std::shared_ptr<WaitForFixedStep> YieldHelper::FixUpdate() {
    ++useCount;
    return Enable ? _waitForFixedUpdate : std::make_shared<WaitForFixedStep>();
}

std::shared_ptr<WaitForSeconds> YieldHelper::GetWaitForSeconds(float second) {
    ++useCount;
    if (!Enable) return std::make_shared<WaitForSeconds>(second);
    // operator[] inserts an empty pointer for a new duration and the next line fills it, so a
    // second request for 0.5 gets the same object.
    auto& slot = _waitForSeconds[second];
    if (!slot) slot = std::make_shared<WaitForSeconds>(second);
    return slot;
}

// A caller still holding a wait keeps it alive through its own shared_ptr.
void YieldHelper::ClearWaitForSeconds() { _waitForSeconds.clear(); }

}  // namespace vornel::game
