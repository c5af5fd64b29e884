/*
 * Describes the event that ends a resource update to reflection, and lets its instances find that
 * description.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/ResourceUpdateAllCompleteEventArgs.h"

namespace vornel::fw {

const TypeInfo* ResourceUpdateAllCompleteEventArgs::Type() const {
    // The lookup is by C++ type and depends on the registration below having run.
    return TypeRegistry::Instance().Find<ResourceUpdateAllCompleteEventArgs>();
}

void ReflectResourceUpdateAllCompleteEventArgs() {
    using E = ResourceUpdateAllCompleteEventArgs;
    TypeBuilder<E>("ResourceUpdateAllCompleteEventArgs")
        .Base<GameEventArgs>()
        .Constructor<>()
        .StaticProperty("EventId", &E::EventId)
        .Field("Result", &E::Result)
        .Method("Fill", &E::Fill)
        .Method("Clear", &E::Clear);
}

}  // namespace vornel::fw
