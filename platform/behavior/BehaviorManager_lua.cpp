/*
 * Describes the scheduler to scripts; reading Instance runs the getter, which may create the
 * manager, and Tick lets a script run a pass by hand.
 */
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/ContainerConvert.h"

namespace vornel::bt {

void ReflectBehaviorManager() {
    TypeBuilder<BehaviorManager>("BehaviorManager")
        .Base<Component>()
        .StaticProperty("Instance", &BehaviorManager::Instance)
        .Property("TreeCount", &BehaviorManager::TreeCount)
        .Method("Trees", &BehaviorManager::Trees)
        .Method("Tick", &BehaviorManager::Tick);
}

}  // namespace vornel::bt
