/*
 * Overwrites the three progress fields in place and returns a shared pointer to the event, so
 * filling and passing it on fit one expression.
 */
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"

namespace vornel::game {

std::shared_ptr<UnZIPProgressEventArgs> UnZIPProgressEventArgs::Fill(std::int32_t eventType, std::int32_t progress,
                                                                     std::int32_t maxProgress) {
    EventType = eventType;
    Progress = progress;
    MaxProgress = maxProgress;
    return SharedAs<UnZIPProgressEventArgs>();
}

}  // namespace vornel::game
