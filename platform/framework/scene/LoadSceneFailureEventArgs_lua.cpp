/*
 * Describes the load failure record for reflection: its base, default constructor, fields and the
 * Fill and Clear methods.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/scene/LoadSceneFailureEventArgs.h"

namespace vornel::fw {

// SceneTypes.cpp declares this function by hand, so a rename must be made there too.
void ReflectLoadSceneFailureEventArgs() {
    using E = LoadSceneFailureEventArgs;
    TypeBuilder<E>("LoadSceneFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SceneAssetName", &E::SceneAssetName)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
