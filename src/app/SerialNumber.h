#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vornel::game {

// A number given to a scene object in the scene or by scripts.
class SerialNumber : public Component {
public:
    const TypeInfo* Type() const override;

    std::int32_t ID = 0;
};

}  // namespace vornel::game
