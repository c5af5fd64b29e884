#pragma once

#include <cstdint>

#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// A change of the entity's anger.
class AngerSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t Anger = 0;
};

}  // namespace vornel::game
