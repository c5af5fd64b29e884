/*
 * Makes the start event known to the reflection registry, with its fields readable from scripts by
 * the names given here.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadStartEventArgs.h"

namespace vornel::fw {

// Finds the entry that ReflectDownloadStartEventArgs creates, so registration has to come before
// the first use.
const TypeInfo* DownloadStartEventArgs::Type() const { return TypeRegistry::Instance().Find<DownloadStartEventArgs>(); }

void ReflectDownloadStartEventArgs() {
    using E = DownloadStartEventArgs;
    TypeBuilder<E>("DownloadStartEventArgs")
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
