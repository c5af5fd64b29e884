/*
 * Finishes in one update, writing the sum back into `variable`.
 */
#include "platform/behavior/AddInt.h"

namespace vornel::bt {

TaskStatus AddInt::OnUpdate() {
    variable.SetValue(variable.Value() + amount.Value());
    return TaskStatus::Success;
}

}  // namespace vornel::bt
