#pragma once

#include <memory>

#include "platform/behavior/SharedValue.h"
#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// A tree variable holding one skill result.
class ShareSkillResult final : public bt::SharedValue<ShareSkillResult, std::shared_ptr<BaseSkillResult>> {
public:
    static constexpr const char* kKind = "ShareSkillResult";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game
