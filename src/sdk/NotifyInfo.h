#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace vornel::game {

// A notification of the SDK: the data of a Notify answer read as {"notify":..,"resultData":..}.
class NotifyInfo : public Object {
public:
    const TypeInfo* Type() const override;

    // Reads by field name (missing keys keep ""); an empty text gives the defaults. Throws std::runtime_error
    // for text that is not a JSON object and for a field that is not a string.
    static std::shared_ptr<NotifyInfo> FromJson(const std::string& json);

    std::string notify;
    std::string resultData;
};

}  // namespace vornel::game
