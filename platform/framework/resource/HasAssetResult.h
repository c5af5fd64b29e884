#pragma once

#include <cstdint>

namespace vornel::fw {

// What the resource manager knows of an asset name.
enum class HasAssetResult : std::int32_t {
    NotExist = 0,
    // Loadable, not loaded now.
    AssetOnDisk = 1,
    // Held by the manager.
    Loaded = 2,
    // Package mode before InitResources completed: not known yet.
    NotReady = 3,
};

}  // namespace vornel::fw
