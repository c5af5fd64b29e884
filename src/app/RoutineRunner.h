#pragma once

#include "platform/engine/Component.h"

namespace vornel::game {

// A host on which routines run.
class RoutineRunner : public Component {
public:
    const TypeInfo* Type() const override;
};

}  // namespace vornel::game
