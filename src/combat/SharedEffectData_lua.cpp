/*
 * Registers the effect record as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedEffectData.h"

namespace vornel::game {

void ReflectSharedEffectData() {
    bt::VariableKindRegistry::Instance().Register<SharedEffectData>();
    bt::ReflectSharedValue<SharedEffectData>();
}

}  // namespace vornel::game
