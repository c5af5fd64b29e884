#pragma once

#include "platform/behavior/Action.h"
#include "platform/behavior/SharedFloat.h"

namespace vornel::bt {

// Succeeds once `seconds` of scaled game time have passed since it started.
class Wait : public Action {
public:
    TaskVar<SharedFloat> seconds{this, "seconds", 1.0f};

    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    double start_ = 0;
};

}  // namespace vornel::bt
