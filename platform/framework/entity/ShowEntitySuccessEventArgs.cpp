/*
 * Fills and empties the event object that reports a shown entity.
 */
#include "platform/framework/entity/ShowEntitySuccessEventArgs.h"

#include "platform/framework/entity/Entity.h"

namespace vornel::fw {

// The parameter is written fw::Entity because inside this class plain Entity names the field.
std::shared_ptr<ShowEntitySuccessEventArgs> ShowEntitySuccessEventArgs::Fill(const std::shared_ptr<fw::Entity>& entity,
                                                                             float duration, const Any& userData) {
    Entity = entity;
    Duration = duration;
    UserData = userData;
    return SharedAs<ShowEntitySuccessEventArgs>();
}

void ShowEntitySuccessEventArgs::Clear() {
    // Lets go of the shared entity reference.
    Entity.reset();
    Duration = 0;
    UserData = Any();
}

}  // namespace vornel::fw
