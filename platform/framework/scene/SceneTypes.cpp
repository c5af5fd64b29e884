/*
 * Registers the resource manager's types and then the scene manager's, once per process, by
 * calling one reflection function per type.
 */
#include "platform/framework/scene/SceneTypes.h"

#include <mutex>

#include "platform/framework/resource/ResourceTypes.h"

namespace vornel::fw {

// These functions have no header; their definitions sit in the _lua.cpp files.
void ReflectLoadSceneSuccessEventArgs();
void ReflectLoadSceneFailureEventArgs();
void ReflectLoadSceneUpdateEventArgs();
void ReflectUnloadSceneSuccessEventArgs();
void ReflectUnloadSceneFailureEventArgs();
void ReflectSceneComponent();

void RegisterSceneManagerTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first has finished registering.
    std::call_once(once, [] {
        RegisterResourceTypes();
        ReflectLoadSceneSuccessEventArgs();
        ReflectLoadSceneFailureEventArgs();
        ReflectLoadSceneUpdateEventArgs();
        ReflectUnloadSceneSuccessEventArgs();
        ReflectUnloadSceneFailureEventArgs();
        ReflectSceneComponent();
    });
}

}  // namespace vornel::fw
