/*
 * Loads one failure report into an event object and empties it again, so that the same object can
 * carry another report later. Fill overwrites all six fields, and Clear returns them to the values
 * a new object starts with.
 */
#include "platform/framework/download/DownloadFailureEventArgs.h"

namespace vornel::fw {

std::shared_ptr<DownloadFailureEventArgs> DownloadFailureEventArgs::Fill(std::int32_t serialId,
                                                                         const std::string& downloadPath,
                                                                         const std::string& downloadUri,
                                                                         std::int64_t currentLength,
                                                                         const std::string& errorMessage,
                                                                         const Any& userData) {
    SerialId = serialId;
    DownloadPath = downloadPath;
    DownloadUri = downloadUri;
    CurrentLength = currentLength;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<DownloadFailureEventArgs>();
}

void DownloadFailureEventArgs::Clear() {
    SerialId = 0;
    DownloadPath.clear();
    DownloadUri.clear();
    CurrentLength = 0;
    ErrorMessage.clear();
    // Replaces the caller's data with an empty Any, so that a cleared event no longer refers to
    // it.
    UserData = Any();
}

}  // namespace vornel::fw
