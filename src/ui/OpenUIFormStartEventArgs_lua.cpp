/*
 * Describes the open-request event to the type registry; Type looks it up there by C++ class.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/OpenUIFormStartEventArgs.h"

namespace vornel::game {

const TypeInfo* OpenUIFormStartEventArgs::Type() const {
    return TypeRegistry::Instance().Find<OpenUIFormStartEventArgs>();
}

// Fill and Clear are registered too, so a script can build such an event itself as well as read
// one.
void ReflectOpenUIFormStartEventArgs() {
    using E = OpenUIFormStartEventArgs;
    TypeBuilder<E>("OpenUIFormStartEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Method("Id", &E::Id)
        .Field("SerialId", &E::SerialId, false)
        .Field("UIAssetName", &E::UIAssetName, false)
        .Field("UserData", &E::UserData, false)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game
