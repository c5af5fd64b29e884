/*
 * Publishes the camera blur component and its three settings to the type registry, where Type
 * finds it and presenters can look it up by name.
 */
#include "platform/core/TypeBuilder.h"
#include "src/ui/GaussianBlur.h"

namespace vornel::game {

const TypeInfo* GaussianBlur::Type() const { return TypeRegistry::Instance().Find<GaussianBlur>(); }

void ReflectGaussianBlur() {
    using B = GaussianBlur;
    TypeBuilder<B>("GaussianBlur")
        .Base<Component>()
        .Constructor<>()
        .Field("BlurRadius", &B::BlurRadius)
        .Field("downSample", &B::downSample)
        .Field("iteration", &B::iteration);
}

}  // namespace vornel::game
