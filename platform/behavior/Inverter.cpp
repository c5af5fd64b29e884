/*
 * Ticks the child once per update and swaps its finished result, staying unfinished as long as the
 * child does.
 */
#include "platform/behavior/Inverter.h"

namespace vornel::bt {

TaskStatus Inverter::OnUpdate() {
    switch (TickTheChild()) {
        case TaskStatus::Success: return TaskStatus::Failure;
        case TaskStatus::Failure: return TaskStatus::Success;
        case TaskStatus::Running: break;
    }
    return TaskStatus::Running;
}

}  // namespace vornel::bt
