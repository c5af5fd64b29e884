/*
 * Declares a purely static cache in which callers asking for the same wait share one object.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Routine.h"

namespace vornel::game {

// Hands out routine wait objects, cached unless Enable is off.
class YieldHelper {
public:
    // Turning this off bypasses the caches without emptying them, so turning it on again brings
    // the earlier objects back.
    static bool Enable;
    static std::int32_t useCount;

    static std::shared_ptr<WaitForEndOfFrame> EndOfFrame();
    static std::shared_ptr<WaitForFixedStep> FixUpdate();
    static std::shared_ptr<WaitForSeconds> GetWaitForSeconds(float second);
    static void ClearWaitForSeconds();

private:
    static std::map<float, std::shared_ptr<WaitForSeconds>> _waitForSeconds;
    static std::shared_ptr<WaitForEndOfFrame> _waitForEndOffFrame;
    static std::shared_ptr<WaitForFixedStep> _waitForFixedUpdate;
};

}  // namespace vornel::game
