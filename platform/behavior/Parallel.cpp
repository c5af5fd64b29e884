/*
 * Ticks each unfinished child once per update and notes successes in done_, so a child that has
 * succeeded is not started again while its siblings still run.
 */
#include "platform/behavior/Parallel.h"

namespace vornel::bt {

void Parallel::OnStart() { done_.assign(Children().size(), false); }

TaskStatus Parallel::OnUpdate() {
    bool all = true;
    for (std::size_t i = 0; i < Children().size(); ++i) {
        if (done_[i]) continue;
        TaskStatus s = TickChild(*Children()[i]);
        if (s == TaskStatus::Failure) {
            // Abort returns at once for a child that is not running, so calling it on finished
            // children is harmless.
            for (Task* c : Children()) c->Abort();
            return TaskStatus::Failure;
        }
        if (s == TaskStatus::Success) {
            done_[i] = true;
        } else {
            all = false;
        }
    }
    return all ? TaskStatus::Success : TaskStatus::Running;
}

}  // namespace vornel::bt
