/*
 * Describes the load success record for reflection, with EventId as a static property read through
 * the static function.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/scene/LoadSceneSuccessEventArgs.h"

namespace vornel::fw {

// Run from RegisterSceneManagerTypes, which declares it by hand; keep both signatures the same.
void ReflectLoadSceneSuccessEventArgs() {
    using E = LoadSceneSuccessEventArgs;
    TypeBuilder<E>("LoadSceneSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SceneAssetName", &E::SceneAssetName)
        .Field("Duration", &E::Duration)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
