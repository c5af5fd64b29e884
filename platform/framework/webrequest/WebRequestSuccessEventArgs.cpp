/*
 * Fills and empties the pooled record of a successful request. The body comes in by value and is
 * moved on, so Update can hand its buffer over instead of copying it. Clear restores the defaults
 * and drops both the body and the user data.
 */
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"

#include <utility>

namespace vornel::fw {

std::shared_ptr<WebRequestSuccessEventArgs> WebRequestSuccessEventArgs::Fill(std::int32_t serialId,
                                                                             const std::string& webRequestUri,
                                                                             Bytes webResponseBytes,
                                                                             const Any& userData) {
    SerialId = serialId;
    WebRequestUri = webRequestUri;
    webResponseBytes_ = std::move(webResponseBytes);
    UserData = userData;
    return SharedAs<WebRequestSuccessEventArgs>();
}

void WebRequestSuccessEventArgs::Clear() {
    SerialId = 0;
    WebRequestUri.clear();
    Bytes().swap(webResponseBytes_);  // a pooled record keeps no response memory
    UserData = Any();
}

}  // namespace vornel::fw
