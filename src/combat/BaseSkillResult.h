#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "src/combat/ResultType.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

class DamageSkillResult;
class AngerSkillResult;
class StateSkillResult;
class BuffAddOrRemoveSkillResult;

// One outcome of a skill on one entity. `resultType` is set by whoever builds the record; nothing derives it
// from the record's class, and consumers trust it.
class BaseSkillResult : public Object {
public:
    const TypeInfo* Type() const override;

    std::int32_t pid = 0;
    ResultType resultType = ResultType::Damage;
    std::shared_ptr<EntityData> targetEffect;

    // This record typed as the derived record when it is one, else none.
    std::shared_ptr<DamageSkillResult> asDamage() const;
    std::shared_ptr<AngerSkillResult> asAnger() const;
    std::shared_ptr<StateSkillResult> asState() const;
    std::shared_ptr<BuffAddOrRemoveSkillResult> asBuff() const;
};

}  // namespace vornel::game
