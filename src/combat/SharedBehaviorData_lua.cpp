/*
 * Registers the behaviour data record as a variable kind, then describes it to scripts.
 */
#include "platform/behavior/VariableKindRegistry.h"
#include "src/combat/SharedBehaviorData.h"

namespace vornel::game {

void ReflectSharedBehaviorData() {
    bt::VariableKindRegistry::Instance().Register<SharedBehaviorData>();
    bt::ReflectSharedValue<SharedBehaviorData>();
}

}  // namespace vornel::game
