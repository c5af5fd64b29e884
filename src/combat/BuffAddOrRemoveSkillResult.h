#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/luabind/Array.h"
#include "src/combat/BaseSkillResult.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

// A buff put on or taken off the entity, with the effect that shows it.
class BuffAddOrRemoveSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t Type_ = 0;  // "Type" to scripts
    std::string action;
    std::shared_ptr<EntityData> effect;
    std::string childName;
    lua::Array<std::int32_t> removeIDs;
};

}  // namespace vornel::game
