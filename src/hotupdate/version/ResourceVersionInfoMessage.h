#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// The envelope the version-check service returns: a result code (0 is success), the Base64 text of the
// encrypted ResourceVersionInfo JSON, and the service's error text.
class ResourceVersionInfoMessage final : public Object {
public:
    const TypeInfo* Type() const override;

    static std::shared_ptr<ResourceVersionInfoMessage> FromJson(const std::string& json);

    std::int32_t code = 0;
    std::string data;
    std::string message;
};

}  // namespace vornel::game
