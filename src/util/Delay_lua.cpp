/*
 * Describes the delay component to reflection (base, default constructor, one field, one method)
 * and looks its type up in the registry.
 */
#include "platform/core/TypeBuilder.h"
#include "src/util/Delay.h"

namespace vornel::game {

const TypeInfo* Delay::Type() const { return TypeRegistry::Instance().Find<Delay>(); }

void ReflectDelay() {
    TypeBuilder<Delay>("Delay")
        .Base<Component>()
        .Constructor<>()
        .Field("delayTime", &Delay::delayTime)
        .Method("IsWaiting", &Delay::IsWaiting);
}

}  // namespace vornel::game
