/*
 * Registers the single skill result as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/ShareSkillResult.h"

namespace vornel::game {

void ReflectShareSkillResult() {
    bt::VariableKindRegistry::Instance().Register<ShareSkillResult>();
    bt::ReflectSharedValue<ShareSkillResult>();
}

}  // namespace vornel::game
