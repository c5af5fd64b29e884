/*
 * Stores the loading progress in the event and returns the same object, so creating and filling it
 * can be chained.
 */
#include "src/combat/LoadBehaviorCompleteEventArgs.h"

namespace vornel::game {

std::shared_ptr<LoadBehaviorCompleteEventArgs> LoadBehaviorCompleteEventArgs::Fill(std::int32_t progress,
                                                                                   std::int32_t maxProgress) {
    Progress = progress;
    MaxProgress = maxProgress;
    return SharedAs<LoadBehaviorCompleteEventArgs>();
}

}  // namespace vornel::game
