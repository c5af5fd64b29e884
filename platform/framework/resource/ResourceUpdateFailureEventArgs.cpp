/*
 * Sets and resets the event for a failed attempt at one file of a resource update. Fill overwrites
 * each field and Clear returns it to empty or zero.
 */
#include "platform/framework/resource/ResourceUpdateFailureEventArgs.h"

namespace vornel::fw {

std::shared_ptr<ResourceUpdateFailureEventArgs> ResourceUpdateFailureEventArgs::Fill(const std::string& name,
                                                                                     const std::string& downloadUri,
                                                                                     std::int32_t retryCount,
                                                                                     std::int32_t totalRetryCount,
                                                                                     const std::string& errorMessage) {
    Name = name;
    DownloadUri = downloadUri;
    // Handlers compare these two: with a total of 3, a RetryCount of 2 means another attempt
    // follows and 3 means the file is given up.
    RetryCount = retryCount;
    TotalRetryCount = totalRetryCount;
    ErrorMessage = errorMessage;
    return SharedAs<ResourceUpdateFailureEventArgs>();
}

void ResourceUpdateFailureEventArgs::Clear() {
    Name.clear();
    DownloadUri.clear();
    RetryCount = 0;
    TotalRetryCount = 0;
    ErrorMessage.clear();
}

}  // namespace vornel::fw
