#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vornel::fw {

// The callbacks of the resource manager's update steps (updatable modes).
// UpdateVersionList: the path the new list was stored at and the address it came from.
using UpdateVersionListSuccessCallback =
    std::function<void(const std::string& downloadPath, const std::string& downloadUri)>;
// UpdateVersionList: the address and why the list was not taken.
using UpdateVersionListFailureCallback =
    std::function<void(const std::string& downloadUri, const std::string& errorMessage)>;
// CheckResources: whether files must be downloaded, the read-write files deleted because the list no longer
// names them, and the files to download with their total inflated and compressed lengths.
using CheckResourcesCompleteCallback =
    std::function<void(bool needUpdateResources, std::int32_t removedCount, std::int32_t updateCount,
                       std::int64_t updateTotalLength, std::int64_t updateTotalZipLength)>;
// UpdateResources: true when every file was updated.
using UpdateResourcesCompleteCallback = std::function<void(bool allUpdated)>;

}  // namespace vornel::fw
