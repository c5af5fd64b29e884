#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/combat/BaseSkillResult.h"
#include "src/combat/EffectData.h"

namespace vornel::game {

const TypeInfo* EffectData::Type() const { return TypeRegistry::Instance().Find<EffectData>(); }
const TypeInfo* BaseSkillResult::Type() const { return TypeRegistry::Instance().Find<BaseSkillResult>(); }
const TypeInfo* DamageSkillResult::Type() const { return TypeRegistry::Instance().Find<DamageSkillResult>(); }
const TypeInfo* AngerSkillResult::Type() const { return TypeRegistry::Instance().Find<AngerSkillResult>(); }
const TypeInfo* StateSkillResult::Type() const { return TypeRegistry::Instance().Find<StateSkillResult>(); }
const TypeInfo* BuffAddOrRemoveSkillResult::Type() const {
    return TypeRegistry::Instance().Find<BuffAddOrRemoveSkillResult>();
}

void ReflectEffectData() {
    TypeBuilder<EffectData>("EffectData")
        .Constructor<std::string>()
        .Field("EffectAssetName", &EffectData::EffectAssetName)
        .Field("GroupName", &EffectData::GroupName);
}

void ReflectResultType() {
    ReflectEnum<ResultType>("ResultType",
                            {{"Damage", 0}, {"Anger", 1}, {"State", 2}, {"BuffAddOrRemove", 3}, {"BuffResult", 4}});
}

void ReflectSkillResults() {
    using B = BaseSkillResult;
    TypeBuilder<B>("BaseSkillResult")
        .Constructor<>()
        .Field("pid", &B::pid)
        .Field("resultType", &B::resultType)
        .Field("targetEffect", &B::targetEffect);
    TypeBuilder<DamageSkillResult>("DamageSkillResult")
        .Base<B>()
        .Constructor<>()
        .Field("HP", &DamageSkillResult::HP)
        .Field("Type", &DamageSkillResult::Type_)
        .Field("anger", &DamageSkillResult::anger);
    TypeBuilder<AngerSkillResult>("AngerSkillResult").Base<B>().Constructor<>().Field("Anger", &AngerSkillResult::Anger);
    TypeBuilder<StateSkillResult>("StateSkillResult").Base<B>().Constructor<>().Field("State", &StateSkillResult::State);
    using Buff = BuffAddOrRemoveSkillResult;
    TypeBuilder<Buff>("BuffAddOrRemoveSkillResult")
        .Base<B>()
        .Constructor<>()
        .Field("Type", &Buff::Type_)
        .Field("action", &Buff::action)
        .Field("effect", &Buff::effect)
        .Field("childName", &Buff::childName)
        .Field("removeIDs", &Buff::removeIDs);
    // The views name the derived records, so they come after them.
    TypeBuilder<B>("BaseSkillResult")
        .Property("asDamage", &B::asDamage)
        .Property("asAnger", &B::asAnger)
        .Property("asState", &B::asState)
        .Property("asBuff", &B::asBuff);
}

}  // namespace vornel::game
