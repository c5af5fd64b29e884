/*
 * Registers the scene classes with the reflection registry once per process, after the libraries
 * they build on.
 */
#include "src/scene/SceneTypes.h"

#include "platform/engine/camera/CameraTypes.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/framework/entity/EntityTypes.h"
#include "platform/framework/scene/SceneTypes.h"
#include "src/app/AppTypes.h"
#include "src/lua/LuaTypes.h"

namespace vornel::game {

// Declared here rather than in headers; each is defined in the binding source of its class.
void ReflectSceneLuaData();
void ReflectSceneLoadEvent();
void ReflectSceneLogic();
void ReflectSceneLoadEventRegister();
void ReflectSceneExtension();

void RegisterSceneTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the calls, so a nested call returns at once instead of registering twice.
    registered = true;
    RegisterAppTypes();
    RegisterLuaTypes();
    RegisterCameraTypes();
    RegisterPhysicsTypes();
    fw::RegisterEntityManagerTypes();
    fw::RegisterSceneManagerTypes();
    ReflectSceneLuaData();
    ReflectSceneLoadEvent();
    ReflectSceneLogic();
    ReflectSceneLoadEventRegister();
    ReflectSceneExtension();
}

}  // namespace vornel::game
