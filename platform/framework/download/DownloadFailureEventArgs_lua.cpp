/*
 * Connects the failure event to the reflection registry: one function describes the class to it,
 * and the other looks that description up.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/download/DownloadFailureEventArgs.h"

namespace vornel::fw {

// The lookup goes by C++ type, so it depends on ReflectDownloadFailureEventArgs having run before.
const TypeInfo* DownloadFailureEventArgs::Type() const {
    return TypeRegistry::Instance().Find<DownloadFailureEventArgs>();
}

void ReflectDownloadFailureEventArgs() {
    using E = DownloadFailureEventArgs;
    TypeBuilder<E>("DownloadFailureEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("SerialId", &E::SerialId)
        .Field("DownloadPath", &E::DownloadPath)
        .Field("DownloadUri", &E::DownloadUri)
        .Field("CurrentLength", &E::CurrentLength)
        .Field("ErrorMessage", &E::ErrorMessage)
        .Field("UserData", &E::UserData)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
