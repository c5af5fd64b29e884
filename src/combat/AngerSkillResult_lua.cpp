/*
 * Registers AngerSkillResult as derived from BaseSkillResult, adding the Anger field, and answers
 * Type() from the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/AngerSkillResult.h"

namespace vornel::game {

const TypeInfo* AngerSkillResult::Type() const { return TypeRegistry::Instance().Find<AngerSkillResult>(); }

void ReflectAngerSkillResult() {
    TypeBuilder<AngerSkillResult>("AngerSkillResult")
        .Base<BaseSkillResult>()
        .Constructor<>()
        .Field("Anger", &AngerSkillResult::Anger);
}

}  // namespace vornel::game
