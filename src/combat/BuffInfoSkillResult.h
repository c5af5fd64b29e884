#pragma once

#include <cstdint>

#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// Buff bookkeeping for C++ only: it has no reflected type and hides the base's, so scripts can neither
// build it nor read its fields.
class BuffInfoSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override { return nullptr; }

    std::int32_t sid = 0;
    std::int32_t cid = 0;
};

}  // namespace vornel::game
