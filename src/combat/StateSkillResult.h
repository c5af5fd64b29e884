#pragma once

#include <cstdint>

#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// A state the entity enters.
class StateSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t State = 0;
};

}  // namespace vornel::game
