/*
 * Describes the event type to the reflection system and lets Type() look that description up in
 * the registry by the C++ type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"

namespace vornel::fw {

const TypeInfo* ResourceUpdateSuccessEventArgs::Type() const {
    return TypeRegistry::Instance().Find<ResourceUpdateSuccessEventArgs>();
}

void ReflectResourceUpdateSuccessEventArgs() {
    using E = ResourceUpdateSuccessEventArgs;
    // The strings are the names seen through reflection, so renaming a C++ member does not change
    // them.
    TypeBuilder<E>("ResourceUpdateSuccessEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Name", &E::Name)
        .Field("DownloadPath", &E::DownloadPath)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("Length", &E::Length)
        .Field("ZipLength", &E::ZipLength)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
