/*
 * Loads one progress report into an event object and empties it again for the next report.
 */
#include "platform/framework/download/DownloadUpdateEventArgs.h"

namespace vornel::fw {

std::shared_ptr<DownloadUpdateEventArgs> DownloadUpdateEventArgs::Fill(std::int32_t serialId, const std::string& downloadPath,
                                                                  const std::string& downloadUri,
                                                                  std::int64_t currentLength, const Any& userData) {
    SerialId = serialId;
    DownloadPath = downloadPath;
    DownloadUri = downloadUri;
    CurrentLength = currentLength;
    UserData = userData;
    // Returning the event itself lets a caller fill it and pass it on in one expression.
    return SharedAs<DownloadUpdateEventArgs>();
}

void DownloadUpdateEventArgs::Clear() {
    SerialId = 0;
    DownloadPath.clear();
    DownloadUri.clear();
    CurrentLength = 0;
    // Otherwise the cleared event would keep the caller's data until the next Fill.
    UserData = Any();
}

}  // namespace vornel::fw
