/*
 * Makes the success record known to the reflection registry and finds that description again for
 * Type(). The private body is not registered as a field: reflected callers read it through
 * GetWebResponseBytes and replace it through Fill.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"

namespace vornel::fw {

const TypeInfo* WebRequestSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<WebRequestSuccessEventArgs>();
}

void ReflectWebRequestSuccessEventArgs() {
    using E = WebRequestSuccessEventArgs;
    TypeBuilder<E>("WebRequestSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("WebRequestUri", &E::WebRequestUri)
        .Field("UserData", &E::UserData)
        .Method("GetWebResponseBytes", &E::GetWebResponseBytes)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
