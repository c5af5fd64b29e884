/*
 * Sets and resets the progress event of one file in a resource update. Fill and Clear both cover
 * all five fields, so an object used again shows nothing of its previous file.
 */
#include "platform/framework/resource/ResourceUpdateChangedEventArgs.h"

namespace vornel::fw {

// The strings are copied into the event, so the caller's own may change or go away afterwards.
std::shared_ptr<ResourceUpdateChangedEventArgs> ResourceUpdateChangedEventArgs::Fill(const std::string& name,
                                                                                     const std::string& downloadPath,
                                                                                     const std::string& downloadUri,
                                                                                     std::int64_t currentLength,
                                                                                     std::int64_t zipLength) {
    Name = name;
    DownloadPath = downloadPath;
    DownloadUri = downloadUri;
    CurrentLength = currentLength;
    ZipLength = zipLength;
    return SharedAs<ResourceUpdateChangedEventArgs>();
}

// A field added to the class needs a reset here too, or its old value survives Clear.
void ResourceUpdateChangedEventArgs::Clear() {
    Name.clear();
    DownloadPath.clear();
    DownloadUri.clear();
    CurrentLength = 0;
    ZipLength = 0;
}

}  // namespace vornel::fw
