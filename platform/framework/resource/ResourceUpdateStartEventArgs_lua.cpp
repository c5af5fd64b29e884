/*
 * Describes the download start event to reflection, with its fields and its Fill and Clear
 * methods, and connects instances to that description through Type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"

namespace vornel::fw {

const TypeInfo* ResourceUpdateStartEventArgs::Type() const {
    // The registry is asked on each call and no result is kept, so a call made before registration
    // does not affect later ones.
    return TypeRegistry::Instance().Find<ResourceUpdateStartEventArgs>();
}

void ReflectResourceUpdateStartEventArgs() {
    using E = ResourceUpdateStartEventArgs;
    TypeBuilder<E>("ResourceUpdateStartEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Name", &E::Name)
        .Field("DownloadPath", &E::DownloadPath)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("CurrentLength", &E::CurrentLength)
        .Field("ZipLength", &E::ZipLength)
        .Field("RetryCount", &E::RetryCount)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
