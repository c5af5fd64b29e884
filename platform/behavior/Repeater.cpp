/*
 * Counts finished runs in runs_ and returns Running between them, so each new run waits for the
 * next tick.
 */
#include "platform/behavior/Repeater.h"

namespace vornel::bt {

TaskStatus Repeater::OnUpdate() {
    bool forever = repeatForever.Value();
    if (!forever && runs_ >= count.Value()) return TaskStatus::Success;
    TaskStatus s = TickTheChild();
    if (s == TaskStatus::Running) return s;
    ++runs_;
    if (s == TaskStatus::Failure && endOnFailure.Value()) return TaskStatus::Failure;
    // With count 2, the second finished run succeeds in that same tick.
    if (!forever && runs_ >= count.Value()) return TaskStatus::Success;
    return TaskStatus::Running;
}

}  // namespace vornel::bt
