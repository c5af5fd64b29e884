/*
 * Registers UnloadSceneSuccessEventArgs with the type system under its string name, with
 * GameEventArgs as its base and its fields and methods bound by name.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/scene/UnloadSceneSuccessEventArgs.h"

namespace vornel::fw {

void ReflectUnloadSceneSuccessEventArgs() {
    using E = UnloadSceneSuccessEventArgs;
    TypeBuilder<E>("UnloadSceneSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SceneAssetName", &E::SceneAssetName)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
