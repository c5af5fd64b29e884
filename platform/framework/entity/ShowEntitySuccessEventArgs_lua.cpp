/*
 * Describes the show success event to the type registry and defines its Type lookup.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/ShowEntitySuccessEventArgs.h"

namespace vornel::fw {

// The lookup goes by C++ class, not by the registered name.
const TypeInfo* ShowEntitySuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<ShowEntitySuccessEventArgs>();
}

void ReflectShowEntitySuccessEventArgs() {
    using E = ShowEntitySuccessEventArgs;
    // The Entity field is a shared pointer, so an event that a script keeps also keeps the entity
    // component's memory until Clear.
    TypeBuilder<E>("ShowEntitySuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Entity", &E::Entity)
        .Field("Duration", &E::Duration)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
