/*
 * Sets and resets the event for a file that starts downloading. Fill and Clear cover the same six
 * fields.
 */
#include "platform/framework/resource/ResourceUpdateStartEventArgs.h"

namespace vornel::fw {

// The two lengths and the retry count are neighbouring integers, so swapped arguments can compile
// unnoticed; keep to the order name, path, address, current length, compressed length, retries.
std::shared_ptr<ResourceUpdateStartEventArgs> ResourceUpdateStartEventArgs::Fill(
    const std::string& name, const std::string& downloadPath, const std::string& downloadUri,
    std::int64_t currentLength, std::int64_t zipLength, std::int32_t retryCount) {
    Name = name;
    DownloadPath = downloadPath;
    DownloadUri = downloadUri;
    CurrentLength = currentLength;
    ZipLength = zipLength;
    RetryCount = retryCount;
    return SharedAs<ResourceUpdateStartEventArgs>();
}

void ResourceUpdateStartEventArgs::Clear() {
    Name.clear();
    DownloadPath.clear();
    DownloadUri.clear();
    CurrentLength = 0;
    ZipLength = 0;
    RetryCount = 0;
}

}  // namespace vornel::fw
