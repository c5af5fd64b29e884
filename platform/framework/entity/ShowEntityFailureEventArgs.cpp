/*
 * Fills and empties the event object that reports an entity which could not be shown.
 */
#include "platform/framework/entity/ShowEntityFailureEventArgs.h"

namespace vornel::fw {

// The group is given by name, not by pointer, so this event holds no reference to the group. The
// strings are copied and stay valid after the caller's own are gone.
std::shared_ptr<ShowEntityFailureEventArgs> ShowEntityFailureEventArgs::Fill(std::int32_t entityId,
                                                                             const std::string& entityAssetName,
                                                                             const std::string& entityGroupName,
                                                                             const std::string& errorMessage,
                                                                             const Any& userData) {
    EntityId = entityId;
    EntityAssetName = entityAssetName;
    EntityGroupName = entityGroupName;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<ShowEntityFailureEventArgs>();
}

void ShowEntityFailureEventArgs::Clear() {
    EntityId = 0;
    EntityAssetName.clear();
    EntityGroupName.clear();
    ErrorMessage.clear();
    // An empty Any replaces the caller's data, so whatever it held is let go here.
    UserData = Any();
}

}  // namespace vornel::fw
