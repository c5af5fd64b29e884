/*
 * Describes the progress event to scripts, which can create one and set both counts through Fill
 * or field by field.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/LoadBehaviorCompleteEventArgs.h"

namespace vornel::game {

const TypeInfo* LoadBehaviorCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LoadBehaviorCompleteEventArgs>();
}

void ReflectLoadBehaviorCompleteEventArgs() {
    using E = LoadBehaviorCompleteEventArgs;
    // EventId reads as a value on the type itself, so no instance is needed.
    TypeBuilder<E>("LoadBehaviorCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Field("MaxProgress", &E::MaxProgress)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game
