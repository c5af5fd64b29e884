#pragma once

#include "platform/behavior/Decorator.h"

namespace vornel::bt {

// Turns its child's Success into Failure and back; Running stays Running.
class Inverter : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

}  // namespace vornel::bt
