#pragma once

#include <cstddef>

#include "platform/behavior/Composite.h"

namespace vornel::bt {

// Runs its children in order until one succeeds (Success) or all failed (Failure).
class Selector : public Composite {
public:
    void OnStart() override { index_ = 0; }
    TaskStatus OnUpdate() override;

private:
    std::size_t index_ = 0;
};

}  // namespace vornel::bt
