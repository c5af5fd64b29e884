/*
 * Ties the event pool to the component's life: Update delivers the queued records, and both
 * shutdown and destruction empty the pool.
 */
#include "platform/framework/EventComponent.h"

#include "platform/core/Type.h"

namespace vornel::fw {

const TypeInfo* EventComponent::Type() const { return TypeRegistry::Instance().Find<EventComponent>(); }

void EventComponent::Update() { pool_.Update(); }

void EventComponent::OnShutdown(ShutdownType) { pool_.Shutdown(); }

void EventComponent::OnDestroy() {
    // Runs again even after OnShutdown, to drop whatever was subscribed or fired since.
    pool_.Shutdown();
    FrameworkComponent::OnDestroy();
}

}  // namespace vornel::fw
