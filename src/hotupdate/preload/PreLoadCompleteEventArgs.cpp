/*
 * Overwrites all the data fields of the event record and returns that same object, typed as this
 * class, so PreLoadComponent can acquire, fill and fire a record in one expression.
 */
#include "src/hotupdate/preload/PreLoadCompleteEventArgs.h"

namespace vornel::game {

std::shared_ptr<PreLoadCompleteEventArgs> PreLoadCompleteEventArgs::Fill(std::int32_t progress,
                                                                         std::int32_t maxProgress,
                                                                         const std::string& assetName,
                                                                         const std::shared_ptr<Object>& asset) {
    Progress = progress;
    MaxProgress = maxProgress;
    AssetName = assetName;
    Asset = asset;
    return SharedAs<PreLoadCompleteEventArgs>();
}

}  // namespace vornel::game
