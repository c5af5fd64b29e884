/*
 * Registers the entity record list as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedEntityDataList.h"

namespace vornel::game {

void ReflectSharedEntityDataList() {
    bt::VariableKindRegistry::Instance().Register<SharedEntityDataList>();
    bt::ReflectSharedValue<SharedEntityDataList>();
}

}  // namespace vornel::game
