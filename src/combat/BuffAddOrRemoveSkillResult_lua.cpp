/*
 * Describes the buff result to scripts and lets an instance find that description by its C++ type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"
#include "src/combat/BuffAddOrRemoveSkillResult.h"

namespace vornel::game {

const TypeInfo* BuffAddOrRemoveSkillResult::Type() const {
    return TypeRegistry::Instance().Find<BuffAddOrRemoveSkillResult>();
}

void ReflectBuffAddOrRemoveSkillResult() {
    using Buff = BuffAddOrRemoveSkillResult;
    // The field is Type_ in C++ because the virtual Type() already takes the name; scripts still
    // see "Type".
    TypeBuilder<Buff>("BuffAddOrRemoveSkillResult")
        .Base<BaseSkillResult>()
        .Constructor<>()
        .Field("Type", &Buff::Type_)
        .Field("action", &Buff::action)
        .Field("effect", &Buff::effect)
        .Field("childName", &Buff::childName)
        .Field("removeIDs", &Buff::removeIDs);
}

}  // namespace vornel::game
