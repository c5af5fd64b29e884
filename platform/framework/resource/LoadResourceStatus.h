#pragma once

#include <cstdint>

namespace vornel::fw {

// Why an asset load failed.
enum class LoadResourceStatus : std::int32_t {
    // No such asset: no file, not in the version list, or a name that is refused.
    NotExist = 0,
    // The resources are not initialised yet (package mode before InitResources completed).
    NotReady = 1,
    DependencyError = 2,
    // The asset is not of the kind asked for.
    TypeError = 3,
    // The file is damaged (length or hash differ from the version list) or its content is invalid.
    AssetError = 4,
};

}  // namespace vornel::fw
