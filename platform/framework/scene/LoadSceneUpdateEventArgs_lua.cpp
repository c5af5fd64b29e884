/*
 * Describes the load progress record for reflection, so its fields and its Fill and Clear methods
 * can be reached by name.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/scene/LoadSceneUpdateEventArgs.h"

namespace vornel::fw {

// Declared by hand in SceneTypes.cpp, so the name must match there.
void ReflectLoadSceneUpdateEventArgs() {
    using E = LoadSceneUpdateEventArgs;
    TypeBuilder<E>("LoadSceneUpdateEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SceneAssetName", &E::SceneAssetName)
        .Field("Progress", &E::Progress)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
