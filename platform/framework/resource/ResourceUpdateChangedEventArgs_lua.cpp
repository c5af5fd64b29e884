/*
 * Describes the progress event to reflection, with its fields and its Fill and Clear methods, and
 * connects instances to that description through Type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"

namespace vornel::fw {

const TypeInfo* ResourceUpdateChangedEventArgs::Type() const {
    return TypeRegistry::Instance().Find<ResourceUpdateChangedEventArgs>();
}

void ReflectResourceUpdateChangedEventArgs() {
    using E = ResourceUpdateChangedEventArgs;
    // EventId is static, so it is registered as a static property, which needs no event object to
    // read.
    TypeBuilder<E>("ResourceUpdateChangedEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Name", &E::Name)
        .Field("DownloadPath", &E::DownloadPath)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("CurrentLength", &E::CurrentLength)
        .Field("ZipLength", &E::ZipLength)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
