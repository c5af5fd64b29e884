#pragma once

#include <memory>
#include <vector>

#include "platform/behavior/SharedValue.h"
#include "src/combat/BaseSkillResult.h"

namespace vornel::game {

// A tree variable holding a list of skill results.
class ShareSkillResultList final
    : public bt::SharedValue<ShareSkillResultList, std::vector<std::shared_ptr<BaseSkillResult>>> {
public:
    static constexpr const char* kKind = "ShareSkillResultList";
    using SharedValue::SharedValue;
};

}  // namespace vornel::game
