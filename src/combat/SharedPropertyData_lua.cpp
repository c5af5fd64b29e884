/*
 * Registers the combat attributes as a variable kind, then describes them to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedPropertyData.h"

namespace vornel::game {

void ReflectSharedPropertyData() {
    bt::VariableKindRegistry::Instance().Register<SharedPropertyData>();
    bt::ReflectSharedValue<SharedPropertyData>();
}

}  // namespace vornel::game
