#pragma once

#include "platform/behavior/Conditional.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedString.h"

namespace vornel::bt {

// Compares `integer1` with `integer2` by `operation` ("<", "<=", "==", "!=", ">=", ">"). An unknown
// operation fails.
class CompareInt : public Conditional {
public:
    TaskVar<SharedInt> integer1{this, "integer1", 0};
    TaskVar<SharedInt> integer2{this, "integer2", 0};
    TaskVar<SharedString> operation{this, "operation", "=="};

    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
