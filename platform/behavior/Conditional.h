#pragma once

#include "platform/behavior/Task.h"

namespace vornel::bt {

// A leaf task that tests something, usually deciding in one update.
class Conditional : public Task {};

}  // namespace vornel::bt
