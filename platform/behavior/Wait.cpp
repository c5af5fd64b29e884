/*
 * Compares the time elapsed since OnStart with the duration, which is read afresh on each tick.
 */
#include "platform/behavior/Wait.h"

#include "platform/engine/Time.h"

namespace vornel::bt {

void Wait::OnStart() { start_ = Time::Current().time; }

TaskStatus Wait::OnUpdate() {
    return Time::Current().time - start_ >= seconds.Value() ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace vornel::bt
