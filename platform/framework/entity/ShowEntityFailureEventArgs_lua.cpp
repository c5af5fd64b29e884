/*
 * Describes the show failure event to the type registry and defines its Type lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/entity/ShowEntityFailureEventArgs.h"

namespace vornel::fw {

// Depends on ReflectShowEntityFailureEventArgs having run, which RegisterEntityManagerTypes sees
// to.
const TypeInfo* ShowEntityFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<ShowEntityFailureEventArgs>();
}

void ReflectShowEntityFailureEventArgs() {
    using E = ShowEntityFailureEventArgs;
    // Fill and Clear are registered too, so a script can build such an event itself.
    TypeBuilder<E>("ShowEntityFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("EntityId", &E::EntityId)
        .Field("EntityAssetName", &E::EntityAssetName)
        .Field("EntityGroupName", &E::EntityGroupName)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
