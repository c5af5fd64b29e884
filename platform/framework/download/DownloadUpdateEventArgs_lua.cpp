/*
 * Makes the progress event known to the reflection registry and gives its instances access to that
 * entry.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadUpdateEventArgs.h"

namespace vornel::fw {

// Depends on ReflectDownloadUpdateEventArgs having registered the class, since the search is by
// C++ type and registers nothing itself.
const TypeInfo* DownloadUpdateEventArgs::Type() const { return TypeRegistry::Instance().Find<DownloadUpdateEventArgs>(); }

void ReflectDownloadUpdateEventArgs() {
    using E = DownloadUpdateEventArgs;
    TypeBuilder<E>("DownloadUpdateEventArgs")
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
