/*
 * Describes the damage result to scripts as a kind of BaseSkillResult.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/DamageSkillResult.h"

namespace vornel::game {

const TypeInfo* DamageSkillResult::Type() const { return TypeRegistry::Instance().Find<DamageSkillResult>(); }

void ReflectDamageSkillResult() {
    using D = DamageSkillResult;
    // Type_ appears as "Type", a name that the virtual Type() already takes in C++.
    TypeBuilder<D>("DamageSkillResult")
        .Base<BaseSkillResult>()
        .Constructor<>()
        .Field("HP", &D::HP)
        .Field("Type", &D::Type_)
        .Field("anger", &D::anger);
}

}  // namespace vornel::game
