#pragma once

#include "platform/behavior/Action.h"
#include "platform/behavior/SharedInt.h"

namespace vornel::bt {

// Adds `amount` to `variable` and succeeds.
class AddInt : public Action {
public:
    TaskVar<SharedInt> variable{this, "variable", 0};
    TaskVar<SharedInt> amount{this, "amount", 1};

    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
