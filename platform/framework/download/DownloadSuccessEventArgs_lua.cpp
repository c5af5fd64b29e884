/*
 * Makes the success event known to the reflection registry and lets an instance find its own
 * description there.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadSuccessEventArgs.h"

namespace vornel::fw {

// The registry is searched by C++ type on each call and nothing is cached here, so the result
// follows what is registered at that time.
const TypeInfo* DownloadSuccessEventArgs::Type() const { return TypeRegistry::Instance().Find<DownloadSuccessEventArgs>(); }

void ReflectDownloadSuccessEventArgs() {
    using E = DownloadSuccessEventArgs;
    TypeBuilder<E>("DownloadSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("DownloadPath", &E::DownloadPath)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("CurrentLength", &E::CurrentLength)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
