/*
 * Fills and empties the pooled record of a started transfer. Fill sets all three fields and
 * returns the record ready to be fired; Clear restores the defaults and lets go of the user data.
 */
#include "platform/framework/webrequest/WebRequestStartEventArgs.h"

namespace vornel::fw {

std::shared_ptr<WebRequestStartEventArgs> WebRequestStartEventArgs::Fill(std::int32_t serialId,
                                                                         const std::string& webRequestUri,
                                                                         const Any& userData) {
    SerialId = serialId;
    WebRequestUri = webRequestUri;
    UserData = userData;
    return SharedAs<WebRequestStartEventArgs>();
}

void WebRequestStartEventArgs::Clear() {
    SerialId = 0;
    WebRequestUri.clear();
    UserData = Any();
}

}  // namespace vornel::fw
