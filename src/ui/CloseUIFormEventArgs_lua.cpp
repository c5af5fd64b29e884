/*
 * Describes the form-closed event to the type registry, from which Type then finds the description
 * by C++ class.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/CloseUIFormEventArgs.h"

namespace vornel::game {

const TypeInfo* CloseUIFormEventArgs::Type() const { return TypeRegistry::Instance().Find<CloseUIFormEventArgs>(); }

// EventId is registered as a static property, so scripts can name the event without having an
// instance.
void ReflectCloseUIFormEventArgs() {
    using E = CloseUIFormEventArgs;
    TypeBuilder<E>("CloseUIFormEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Method("Id", &E::Id)
        .Field("SerialId", &E::SerialId, false)
        .Field("GroupName", &E::GroupName, false)
        .Field("UIAssetName", &E::UIAssetName, false)
        .Field("UserData", &E::UserData, false)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game
