#pragma once

#include "platform/behavior/Decorator.h"
#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedInt.h"

namespace vornel::bt {

// Runs its child `count` times (or for ever), one run per tick at most, then succeeds. With `endOnFailure`
// a failing run ends it with Failure. A count of 0 or less succeeds without running the child.
class Repeater : public Decorator {
public:
    TaskVar<SharedInt> count{this, "count", 1};
    TaskVar<SharedBool> repeatForever{this, "repeatForever", false};
    TaskVar<SharedBool> endOnFailure{this, "endOnFailure", false};

    void OnStart() override { runs_ = 0; }
    TaskStatus OnUpdate() override;

private:
    int runs_ = 0;
};

}  // namespace vornel::bt
