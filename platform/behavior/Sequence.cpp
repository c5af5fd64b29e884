/*
 * Stays on a Running child across ticks, moving past successes within one tick; without children
 * it succeeds.
 */
#include "platform/behavior/Sequence.h"

namespace vornel::bt {

TaskStatus Sequence::OnUpdate() {
    while (index_ < Children().size()) {
        TaskStatus s = TickChild(*Children()[index_]);
        if (s != TaskStatus::Success) return s;
        ++index_;
    }
    return TaskStatus::Success;
}

}  // namespace vornel::bt
