/*
 * Fills and empties the failure record that WebRequestComponent::Update acquires from the
 * reference pool. Fill overwrites all four fields and returns the record, so acquiring, filling
 * and firing fit in one expression; Clear puts the defaults back and lets go of the user data.
 */
#include "platform/framework/webrequest/WebRequestFailureEventArgs.h"

namespace vornel::fw {

std::shared_ptr<WebRequestFailureEventArgs> WebRequestFailureEventArgs::Fill(std::int32_t serialId,
                                                                             const std::string& webRequestUri,
                                                                             const std::string& errorMessage,
                                                                             const Any& userData) {
    SerialId = serialId;
    WebRequestUri = webRequestUri;
    ErrorMessage = errorMessage;
    UserData = userData;
    return SharedAs<WebRequestFailureEventArgs>();
}

void WebRequestFailureEventArgs::Clear() {
    SerialId = 0;
    WebRequestUri.clear();
    ErrorMessage.clear();
    UserData = Any();
}

}  // namespace vornel::fw
