#pragma once

#include "platform/behavior/Decorator.h"

namespace vornel::bt {

// Runs its child again (one run per tick) until it fails, then succeeds.
class UntilFailure : public Decorator {
public:
    TaskStatus OnUpdate() override {
        return TickTheChild() == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
    }
};

}  // namespace vornel::bt
