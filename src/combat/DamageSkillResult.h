#pragma once

#include <cstdint>

#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// Damage dealt to the entity `pid`.
class DamageSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t HP = 0;
    std::int32_t Type_ = 0;  // "Type" to scripts
    std::int32_t anger = 0;
};

}  // namespace vornel::game
