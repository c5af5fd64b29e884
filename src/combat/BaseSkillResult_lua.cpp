/*
 * Describes BaseSkillResult in two passes over the same type name: first the fields, which the
 * derived records build on, then the typed views, which return those derived records.
 * ReflectBaseSkillResult therefore belongs before the derived descriptions and
 * ReflectBaseSkillResultViews after them.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/AngerSkillResult.h"
#include "src/combat/BaseSkillResult.h"
#include "src/combat/BuffAddOrRemoveSkillResult.h"
#include "src/combat/DamageSkillResult.h"
#include "src/combat/StateSkillResult.h"

namespace vornel::game {

const TypeInfo* BaseSkillResult::Type() const { return TypeRegistry::Instance().Find<BaseSkillResult>(); }

void ReflectBaseSkillResult() {
    using B = BaseSkillResult;
    TypeBuilder<B>("BaseSkillResult")
        .Constructor<>()
        .Field("pid", &B::pid)
        .Field("resultType", &B::resultType)
        .Field("targetEffect", &B::targetEffect);
}

// The views name the derived records, so they are described after them.
void ReflectBaseSkillResultViews() {
    using B = BaseSkillResult;
    TypeBuilder<B>("BaseSkillResult")
        .Property("asDamage", &B::asDamage)
        .Property("asAnger", &B::asAnger)
        .Property("asState", &B::asState)
        .Property("asBuff", &B::asBuff);
}

}  // namespace vornel::game
