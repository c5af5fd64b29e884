#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "src/combat/ResultType.h"
#include "src/entity/EntityData.h"

namespace vornel::game {

class DamageSkillResult;
class AngerSkillResult;
class StateSkillResult;
class BuffAddOrRemoveSkillResult;

// One outcome of a skill on one entity. `resultType` is set by whoever builds the record.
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

class DamageSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t HP = 0;
    std::int32_t Type_ = 0;  // "Type" to scripts
    std::int32_t anger = 0;
};

class AngerSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t Anger = 0;
};

class StateSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t State = 0;
};

class BuffAddOrRemoveSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override;

    std::int32_t Type_ = 0;  // "Type" to scripts
    std::string action;
    std::shared_ptr<EntityData> effect;
    std::string childName;
    std::vector<std::int32_t> removeIDs;
};

// Not visible to scripts: it has no reflected type of its own and hides the base's.
class BuffInfoSkillResult : public BaseSkillResult {
public:
    const TypeInfo* Type() const override { return nullptr; }

    std::int32_t sid = 0;
    std::int32_t cid = 0;
};

}  // namespace vornel::game
