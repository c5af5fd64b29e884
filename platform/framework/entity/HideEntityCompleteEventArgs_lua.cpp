/*
 * Describes the hide event to the type registry and defines its Type lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/entity/EntityGroup.h"
#include "platform/framework/entity/HideEntityCompleteEventArgs.h"

namespace vornel::fw {

// Finds the description made by the function below, so registration has to come first.
const TypeInfo* HideEntityCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<HideEntityCompleteEventArgs>();
}

void ReflectHideEntityCompleteEventArgs() {
    using E = HideEntityCompleteEventArgs;
    // EventId is a static property, so it needs no event instance to be read.
    TypeBuilder<E>("HideEntityCompleteEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("EntityId", &E::EntityId)
        .Field("EntityAssetName", &E::EntityAssetName)
        .Field("EntityGroup", &E::EntityGroup)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
