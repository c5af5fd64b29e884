/*
 * Fills and empties the event object that reports a hidden entity.
 */
#include "platform/framework/entity/HideEntityCompleteEventArgs.h"

#include "platform/framework/entity/EntityGroup.h"

namespace vornel::fw {

std::shared_ptr<HideEntityCompleteEventArgs> HideEntityCompleteEventArgs::Fill(
    std::int32_t entityId, const std::string& entityAssetName, const std::shared_ptr<fw::EntityGroup>& entityGroup,
    const Any& userData) {
    EntityId = entityId;
    EntityAssetName = entityAssetName;
    EntityGroup = entityGroup;
    UserData = userData;
    // Returns this same object, so that filling and passing it on fit in one expression.
    return SharedAs<HideEntityCompleteEventArgs>();
}

void HideEntityCompleteEventArgs::Clear() {
    EntityId = 0;
    EntityAssetName.clear();
    // Gives up the shared reference, so a cleared event does not keep the group alive.
    EntityGroup.reset();
    UserData = Any();
}

}  // namespace vornel::fw
