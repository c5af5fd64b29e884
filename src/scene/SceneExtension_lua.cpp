/*
 * Publishes SceneExtension to the reflection layer as a static class: one static field, one change
 * notification and four functions registered through Extension, all in a single chain that runs
 * when ReflectSceneExtension is called.
 */
#include "platform/engine/ReflectionHelpers.h"
#include "platform/engine/Scene.h"
#include "platform/framework/scene/SceneComponent.h"
#include "src/scene/SceneExtension.h"
#include "src/scene/SceneLuaData.h"

namespace vornel::game {

void ReflectSceneExtension() {
    using X = SceneExtension;
    reflection::StaticClass<X>("SceneExtension")
        .StaticField("ActiveScenePath", &X::ActiveScenePath)
        .Static("activeSceneChanged", &X::activeSceneChanged)
        .Extension("LoadSceneAddLogic", &X::LoadSceneAddLogic)
        .Extension("SafeUnloadScene", &X::SafeUnloadScene)
        .Extension("Restart", &X::Restart)
        .Extension("SetActiveScene", &X::SetActiveScene);
}

}  // namespace vornel::game
