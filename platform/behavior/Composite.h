#pragma once

#include "platform/behavior/Task.h"

namespace vornel::bt {

// A task that runs any number of children.
class Composite : public Task {
public:
    int MaxChildren() const override { return kAnyNumber; }
};

}  // namespace vornel::bt
