/*
 * Forwards an event from a running task to its own tree, reading the name and argument afresh on
 * each update.
 */
#include "src/combat/SendTreeEvent.h"

#include "platform/behavior/BehaviorComponent.h"

namespace vornel::game {

bt::TaskStatus SendTreeEvent::OnUpdate() {
    auto tree = GetOwner();
    if (!tree) return bt::TaskStatus::Failure;
    if (argument1.HasValue()) {
        tree->SendEvent(eventName.Value(), argument1->GetValue());
    } else {
        tree->SendEvent(eventName.Value());
    }
    return bt::TaskStatus::Success;
}

}  // namespace vornel::game
