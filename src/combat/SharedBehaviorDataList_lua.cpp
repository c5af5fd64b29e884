/*
 * Registers the behaviour data list as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedBehaviorDataList.h"

namespace vornel::game {

void ReflectSharedBehaviorDataList() {
    bt::VariableKindRegistry::Instance().Register<SharedBehaviorDataList>();
    bt::ReflectSharedValue<SharedBehaviorDataList>();
}

}  // namespace vornel::game
