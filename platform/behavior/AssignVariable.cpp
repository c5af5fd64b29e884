/*
 * Assigns between shared variables: both slots are checked for null before CopyFrom decides the
 * result.
 */
#include "platform/behavior/AssignVariable.h"

namespace vornel::bt {

TaskStatus AssignVariable::OnUpdate() {
    if (!variable.Get() || !value.Get()) return TaskStatus::Failure;
    return variable->CopyFrom(*value.Get()) ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace vornel::bt
