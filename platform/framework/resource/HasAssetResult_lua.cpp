/*
 * Publishes the HasAssetResult enumerators by name and number; each number is cast from its
 * enumerator, so changed values in the header carry over by themselves.
 */
#include "platform/core/TypeBuilder.h"
#include "platform/framework/resource/HasAssetResult.h"

namespace vornel::fw {

void ReflectHasAssetResult() {
    using H = HasAssetResult;
    // Names are plain strings, so a renamed or added enumerator needs its line here edited.
    ReflectEnum<H>("HasAssetResult", {
                                         {"NotExist", static_cast<std::int64_t>(H::NotExist)},
                                         {"AssetOnDisk", static_cast<std::int64_t>(H::AssetOnDisk)},
                                         {"Loaded", static_cast<std::int64_t>(H::Loaded)},
                                         {"NotReady", static_cast<std::int64_t>(H::NotReady)},
                                     });
}

}  // namespace vornel::fw
