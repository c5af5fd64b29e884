#pragma once

#include <cstdint>

namespace vornel::fw {

// What CheckVersionList found: the local version list already carries the patch asked for, or must be
// replaced by the server's (UpdateVersionList).
enum class CheckVersionListResult : std::int32_t {
    Updated = 0,
    NeedUpdate = 1,
};

}  // namespace vornel::fw
