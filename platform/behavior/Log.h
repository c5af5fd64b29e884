#pragma once

#include "platform/behavior/Action.h"
#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedString.h"

namespace vornel::bt {

// Writes `text` to the engine log (as an error with `logError`) and succeeds.
class Log : public Action {
public:
    TaskVar<SharedString> text{this, "text", ""};
    TaskVar<SharedBool> logError{this, "logError", false};

    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
