#pragma once

#include <cstdint>

namespace vornel::fw {

// Where the resource manager takes assets from when it is not in editor resource mode.
enum class ResourceMode : std::int32_t {
    Unspecified = 0,
    // The packaged read-only folder with its version list.
    Package = 1,
    // The packaged folder plus a read-write folder filled by the hot update before the game starts.
    Updatable = 2,
    // As Updatable, with updates while the game runs.
    UpdatableWhilePlaying = 3,
};

}  // namespace vornel::fw
