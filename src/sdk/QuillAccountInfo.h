#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// The account of a login answer: the data of the answer read as {"uid":..,"token":..}.
class QuillAccountInfo : public Object {
public:
    const TypeInfo* Type() const override;

    // Reads by field name (missing keys keep ""); an empty text gives the defaults. Throws std::runtime_error
    // for text that is not a JSON object and for a field that is not a string.
    static std::shared_ptr<QuillAccountInfo> FromJson(const std::string& json);

    std::string uid;
    std::string token;
};

}  // namespace vornel::game
