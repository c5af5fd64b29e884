/*
 * Describes the all-loaded event to scripts, which can create it, fill it and read its id.
 */
#include "platform/core/TypeBuilder.h"
#include "src/combat/LoadBehaviorAllCompleteEventArgs.h"

namespace vornel::game {

const TypeInfo* LoadBehaviorAllCompleteEventArgs::Type() const {
    return TypeRegistry::Instance().Find<LoadBehaviorAllCompleteEventArgs>();
}

void ReflectLoadBehaviorAllCompleteEventArgs() {
    using E = LoadBehaviorAllCompleteEventArgs;
    // EventId is a static property, so scripts read it from the type as a value, without calling
    // it.
    TypeBuilder<E>("LoadBehaviorAllCompleteEventArgs")
        .Base<fw::GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Progress", &E::Progress)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::game
