#pragma once

#include "platform/behavior/Task.h"

namespace vornel::bt {

// A task with exactly one child whose result it shapes.
class Decorator : public Task {
public:
    int MinChildren() const override { return 1; }
    int MaxChildren() const override { return 1; }

protected:
    Task& Child() const { return *Children().front(); }
    TaskStatus TickTheChild() { return TickChild(Child()); }
};

}  // namespace vornel::bt
