#pragma once

#include "platform/behavior/Conditional.h"

namespace vornel::bt {

// Succeeds when `variable` and `compareTo` hold the same value (none equals none); fails otherwise or when
// either is missing.
class CompareVariable : public Conditional {
public:
    TaskVar<SharedVariable> variable{this, "variable"};
    TaskVar<SharedVariable> compareTo{this, "compareTo"};

    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
