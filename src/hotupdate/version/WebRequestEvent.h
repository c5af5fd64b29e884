#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::game {

using WebRequestExtensionStart = std::function<void(std::int32_t SerialId)>;
using WebRequestExtensionSuccess = std::function<void(std::int32_t SerialId, const Bytes& bytes)>;
using WebRequestExtensionFailure = std::function<void(std::int32_t SerialId, const std::string& errorMsg)>;

// The user data of one web request: the callbacks its start, success and failure events are routed to
// (WebRequestEventRegister). Any of them may be empty. Lua: WebRequestEvent(), then set the three fields.
class WebRequestEvent : public Object {
public:
    const TypeInfo* Type() const override;

    WebRequestExtensionStart OnStart;
    WebRequestExtensionSuccess OnSuccess;
    WebRequestExtensionFailure OnFailure;
};

}  // namespace vornel::game
