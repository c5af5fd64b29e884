#pragma once

#include "platform/behavior/Action.h"

namespace vornel::bt {

// Copies the value of `value` into `variable` (any kinds whose values fit). Fails when either is missing or
// the value does not fit.
class AssignVariable : public Action {
public:
    TaskVar<SharedVariable> variable{this, "variable"};
    TaskVar<SharedVariable> value{this, "value"};

    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
