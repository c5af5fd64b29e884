/*
 * Describes FrameworkComponent by its name and base alone, with no constructor.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/FrameworkComponent.h"

namespace vornel::fw {

void ReflectFrameworkComponent() { TypeBuilder<FrameworkComponent>("FrameworkComponent").Base<Component>(); }

}  // namespace vornel::fw
