/*
 * Describes the extraction progress event and the enum of its kinds to the reflection registry.
 * Type() finds the event's description by its C++ type, so ReflectUnZIPProgressEventArgs has to
 * run before it is relied on.
 */
#include "platform/core/TypeBuilder.h"
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"
#include "src/hotupdate/install/ZipProgressKind.h"

namespace vornel::game {

const TypeInfo* UnZIPProgressEventArgs::Type() const {
    return TypeRegistry::Instance().Find<UnZIPProgressEventArgs>();
}

void ReflectUnZIPProgressEventArgs() {
    using E = UnZIPProgressEventArgs;
    TypeBuilder<E>("UnZIPProgressEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Field("MaxProgress", &E::MaxProgress)
        .Field("EventType", &E::EventType)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

// The enumerators are listed by hand, so a new one needs a line here before the registry knows its
// name.
void ReflectZipProgressKind() {
    using K = ZipProgressKind;
    ReflectEnum<K>("ZipProgressKind", {
                                          {"BeforeExtractEntry", static_cast<std::int64_t>(K::BeforeExtractEntry)},
                                          {"AfterExtractEntry", static_cast<std::int64_t>(K::AfterExtractEntry)},
                                          {"AfterExtractAll", static_cast<std::int64_t>(K::AfterExtractAll)},
                                      });
}

}  // namespace vornel::game
