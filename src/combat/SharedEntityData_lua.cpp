/*
 * Registers the single entity record as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedEntityData.h"

namespace vornel::game {

void ReflectSharedEntityData() {
    bt::VariableKindRegistry::Instance().Register<SharedEntityData>();
    bt::ReflectSharedValue<SharedEntityData>();
}

}  // namespace vornel::game
