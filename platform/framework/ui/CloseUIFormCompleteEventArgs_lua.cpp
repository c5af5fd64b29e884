/*
 * Makes the closed-form event usable from scripts and defines its Type lookup, which relies on the
 * registration made in the same place.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/ui/CloseUIFormCompleteEventArgs.h"
#include "platform/framework/ui/UIGroup.h"

namespace vornel::fw {

const TypeInfo* CloseUIFormCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<CloseUIFormCompleteEventArgs>();
}

void ReflectCloseUIFormCompleteEventArgs() {
    using E = CloseUIFormCompleteEventArgs;
    // EventId is a static property, so a script can read the id without creating an event. Fill
    // and Clear are exposed too, so scripts can build one themselves.
    TypeBuilder<E>("CloseUIFormCompleteEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("UIFormAssetName", &E::UIFormAssetName)
        .Field("UIGroup", &E::UIGroup)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
