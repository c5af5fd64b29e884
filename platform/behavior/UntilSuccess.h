#pragma once

#include "platform/behavior/Decorator.h"

namespace vornel::bt {

// Runs its child again (one run per tick) until it succeeds.
class UntilSuccess : public Decorator {
public:
    TaskStatus OnUpdate() override {
        return TickTheChild() == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Running;
    }
};

}  // namespace vornel::bt
