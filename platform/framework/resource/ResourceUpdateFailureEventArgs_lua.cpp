/*
 * Describes the failed attempt event to reflection and connects instances to that description
 * through Type.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"

namespace vornel::fw {

const TypeInfo* ResourceUpdateFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<ResourceUpdateFailureEventArgs>();
}

void ReflectResourceUpdateFailureEventArgs() {
    using E = ResourceUpdateFailureEventArgs;
    // The strings are the names reflection knows the members by, so renaming a C++ member does not
    // change them, and a new field stays unknown to it until listed here.
    TypeBuilder<E>("ResourceUpdateFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Name", &E::Name)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("RetryCount", &E::RetryCount)
        .Field("TotalRetryCount", &E::TotalRetryCount)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
