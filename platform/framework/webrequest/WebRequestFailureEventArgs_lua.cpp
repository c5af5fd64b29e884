/*
 * Makes the failure record known to the reflection registry, its fields, Fill and Clear included,
 * and finds that description again for Type(). EventId is a static property, as it belongs to the
 * class and needs no record.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WebRequestFailureEventArgs.h"

namespace vornel::fw {

const TypeInfo* WebRequestFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<WebRequestFailureEventArgs>();
}

void ReflectWebRequestFailureEventArgs() {
    using E = WebRequestFailureEventArgs;
    TypeBuilder<E>("WebRequestFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("WebRequestUri", &E::WebRequestUri)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
