/*
 * Finds the component's entry in the type registry, which ReflectLocalizationComponent describes.
 */
#include "platform/framework/LocalizationComponent.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* LocalizationComponent::Type() const { return TypeRegistry::Instance().Find<LocalizationComponent>(); }

}  // namespace vornel::fw
