/*
 * Makes the start record known to the reflection registry and finds that description again for
 * Type(). The fields are registered by member pointer, EventId as a static property that needs no
 * record.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WebRequestStartEventArgs.h"

namespace vornel::fw {

const TypeInfo* WebRequestStartEventArgs::Type() const {
    return TypeRegistry::Instance().Find<WebRequestStartEventArgs>();
}

void ReflectWebRequestStartEventArgs() {
    using E = WebRequestStartEventArgs;
    TypeBuilder<E>("WebRequestStartEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("WebRequestUri", &E::WebRequestUri)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
