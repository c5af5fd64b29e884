/*
 * Describes the unload failure record for reflection, with its two fields, Fill and Clear.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/scene/UnloadSceneFailureEventArgs.h"

namespace vornel::fw {

// Declared by hand in SceneTypes.cpp; change both together.
void ReflectUnloadSceneFailureEventArgs() {
    using E = UnloadSceneFailureEventArgs;
    TypeBuilder<E>("UnloadSceneFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SceneAssetName", &E::SceneAssetName)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
