#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// An answer of the SDK: {"requestCode":<RequestCode>,"ResultCode":<int>,"data":"<request-specific text>"}.
class QuillResultMsg : public Object {
public:
    const TypeInfo* Type() const override;

    // Reads the JSON text by field name: a missing key keeps the default, a wrong type or text that is not a
    // JSON object throws std::runtime_error with the reason.
    static std::shared_ptr<QuillResultMsg> FromJson(const std::string& json);

    std::int32_t requestCode = 0;
    std::int32_t ResultCode = 0;
    std::string data;
};

}  // namespace vornel::game
