/*
 * Compares the current values of two bound variables and decides within a single update.
 */
#include "platform/behavior/CompareVariable.h"

namespace vornel::bt {

TaskStatus CompareVariable::OnUpdate() {
    if (!variable.Get() || !compareTo.Get()) return TaskStatus::Failure;
    return variable->GetValue() == compareTo->GetValue() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace vornel::bt
