#include "platform/core/TypeBuilder.h"
#include "platform/framework/EventComponent.h"

namespace vornel::fw {

// Scripts' Subscribe and Unsubscribe need the Lua binding, which this library does not link: the network
// library adds them (platform/framework/network/LuaEventSubscriptions).
void ReflectEventComponent() {
    TypeBuilder<EventComponent>("EventComponent")
        .Base<FrameworkComponent>()
        .Constructor<>()
        .Method("Fire", &EventComponent::Fire)
        .Method("FireNow", &EventComponent::FireNow)
        .Method("Count", &EventComponent::Count)
        .Property("QueuedCount", &EventComponent::QueuedCount);
}

}  // namespace vornel::fw
