/*
 * Registers the skill result list as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/ShareSkillResultList.h"

namespace vornel::game {

void ReflectShareSkillResultList() {
    bt::VariableKindRegistry::Instance().Register<ShareSkillResultList>();
    bt::ReflectSharedValue<ShareSkillResultList>();
}

}  // namespace vornel::game
