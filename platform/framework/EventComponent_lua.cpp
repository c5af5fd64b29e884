#include "platform/core/TypeBuilder.h"
#include "platform/framework/EventComponent.h"

namespace vornel::fw {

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
