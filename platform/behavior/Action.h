#pragma once

#include "platform/behavior/Task.h"

namespace vornel::bt {

// A leaf task that does something.
class Action : public Task {};

}  // namespace vornel::bt
