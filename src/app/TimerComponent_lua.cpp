/*
 * Registers the timer helper and timer component with the type registry, which the Type method
 * shown here searches.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "src/app/TimerComponent.h"

namespace vornel::game {

const TypeInfo* TimerComponent::Type() const { return TypeRegistry::Instance().Find<TimerComponent>(); }

void ReflectTimerHelper() {
    // Scheduling and ticking are not among the helper's registered members; the component's Add
    // and AddUnscaled are the registered ways to start a timer.
    TypeBuilder<TimerHelper>("TimerHelper")
        .Method("init", &TimerHelper::init)
        .Method("del", &TimerHelper::del)
        .Method("release", &TimerHelper::release)
        .Property("Count", &TimerHelper::Count);
}

void ReflectTimerComponent() {
    using T = TimerComponent;
    TypeBuilder<T>("TimerComponent")
        .Base<fw::FrameworkComponent>()
        .Constructor<>()
        .Method("Add", &T::Add)
        .Method("AddUnscaled", &T::AddUnscaled)
        .Method("Delete", &T::Delete)
        .Method("DeleteUnscaled", &T::DeleteUnscaled)
        .Field("helper", &T::helper, false)
        .Field("unscaledTimeHelper", &T::unscaledTimeHelper, false)
        .Field("tiemrCount", &T::tiemrCount, false);
}

}  // namespace vornel::game
