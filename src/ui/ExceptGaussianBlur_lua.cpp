/*
 * Publishes the sharp-over-blur component to the type registry, which Type reads back.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/engine/SceneObject.h"
#include "src/ui/ExceptGaussianBlur.h"

namespace vornel::game {

const TypeInfo* ExceptGaussianBlur::Type() const { return TypeRegistry::Instance().Find<ExceptGaussianBlur>(); }

void ReflectExceptGaussianBlur() {
    using B = ExceptGaussianBlur;
    // The camera and the update count are bound through their getters; the state changes through
    // SetCamera and UpdateCamera.
    TypeBuilder<B>("ExceptGaussianBlur")
        .Base<Component>()
        .Constructor<>()
        .Method("SetCamera", &B::SetCamera)
        .Method("UpdateCamera", &B::UpdateCamera)
        .Property("camera", &B::Camera)
        .Property("updateCount", &B::UpdateCount);
}

}  // namespace vornel::game
