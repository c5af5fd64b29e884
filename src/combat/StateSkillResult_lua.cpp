/*
 * Describes the state result to scripts as a BaseSkillResult with one number of its own, which
 * starts at 0.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/StateSkillResult.h"

namespace vornel::game {

const TypeInfo* StateSkillResult::Type() const { return TypeRegistry::Instance().Find<StateSkillResult>(); }

void ReflectStateSkillResult() {
    TypeBuilder<StateSkillResult>("StateSkillResult")
        .Base<BaseSkillResult>()
        .Constructor<>()
        .Field("State", &StateSkillResult::State);
}

}  // namespace vornel::game
