/*
 * Stays on a Running child across ticks, moving past failures within one tick; without children it
 * fails.
 */
#include "platform/behavior/Selector.h"

namespace vornel::bt {

TaskStatus Selector::OnUpdate() {
    while (index_ < Children().size()) {
        TaskStatus s = TickChild(*Children()[index_]);
        if (s != TaskStatus::Failure) return s;
        ++index_;
    }
    return TaskStatus::Failure;
}

}  // namespace vornel::bt
