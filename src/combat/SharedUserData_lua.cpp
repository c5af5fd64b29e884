/*
 * Registers the tagged payload as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedUserData.h"

namespace vornel::game {

void ReflectSharedUserData() {
    bt::VariableKindRegistry::Instance().Register<SharedUserData>();
    bt::ReflectSharedValue<SharedUserData>();
}

}  // namespace vornel::game
