#pragma once

#include <vector>

#include "platform/behavior/Composite.h"

namespace vornel::bt {

// Runs all children side by side, each tick. Fails as soon as one fails (ending the others); succeeds
// once all succeeded.
class Parallel : public Composite {
public:
    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    std::vector<bool> done_;
};

}  // namespace vornel::bt
