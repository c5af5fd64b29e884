/*
 * Runs the describing functions of the behaviour-tree types in one fixed sequence. They are
 * declared here by hand, so a new type needs both a declaration and a call in
 * RegisterBehaviorTypes.
 */
#include "platform/behavior/BehaviorTypes.h"

#include "platform/engine/EngineTypes.h"

namespace vornel::bt {

void ReflectTaskStatus();
void ReflectSharedVariable();
void ReflectSharedInt();
void ReflectSharedFloat();
void ReflectSharedBool();
void ReflectSharedString();
void ReflectSharedVector3();
void ReflectSharedSceneObject();
void ReflectSharedIntList();
void ReflectSharedStringList();
void ReflectSharedSceneObjectList();
void ReflectTreeAsset();
void ReflectTask();
void ReflectBehaviorComponent();
void ReflectBehaviorManager();
void ReflectGlobalVariables();
void ReflectTaskRegistry();

void RegisterBehaviorTypes() {
    static bool registered = false;
    if (registered) return;
    // The flag is set before the work, so a nested call returns at once. If one of the calls
    // throws, a later call does not try again.
    registered = true;
    RegisterEngineTypes();
    ReflectTaskStatus();
    ReflectSharedVariable();
    ReflectSharedInt();
    ReflectSharedFloat();
    ReflectSharedBool();
    ReflectSharedString();
    ReflectSharedVector3();
    ReflectSharedSceneObject();
    ReflectSharedIntList();
    ReflectSharedStringList();
    ReflectSharedSceneObjectList();
    ReflectTreeAsset();
    ReflectTask();
    ReflectBehaviorComponent();
    ReflectBehaviorManager();
    ReflectGlobalVariables();
    ReflectTaskRegistry();
}

}  // namespace vornel::bt
