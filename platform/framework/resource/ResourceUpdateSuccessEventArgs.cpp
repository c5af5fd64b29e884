/*
 * Fills and empties the event that reports one updated file. Fill() overwrites all five fields and
 * Clear() resets them, so that an object from the reference pool carries nothing over from its
 * last use.
 */
#include "platform/framework/resource/ResourceUpdateSuccessEventArgs.h"

namespace vornel::fw {

std::shared_ptr<ResourceUpdateSuccessEventArgs> ResourceUpdateSuccessEventArgs::Fill(const std::string& name,
                                                                                     const std::string& downloadPath,
                                                                                     const std::string& downloadUri,
                                                                                     std::int64_t length,
                                                                                     std::int64_t zipLength) {
    Name = name;
    DownloadPath = downloadPath;
    DownloadUri = downloadUri;
    Length = length;
    ZipLength = zipLength;
    // Returns this same object, so that Acquire(), Fill() and Fire() chain in one expression.
    return SharedAs<ResourceUpdateSuccessEventArgs>();
}

void ResourceUpdateSuccessEventArgs::Clear() {
    Name.clear();
    DownloadPath.clear();
    DownloadUri.clear();
    Length = 0;
    ZipLength = 0;
}

}  // namespace vornel::fw
