#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel::fw {

// The fields of a form POST, in the order they were added, and their encoded body
// ("application/x-www-form-urlencoded").
class WebForm : public Object {
public:
    static constexpr const char* kContentType = "application/x-www-form-urlencoded";

    const TypeInfo* Type() const override;

    // Appends a field; a name may be added more than once.
    void AddField(const std::string& fieldName, const std::string& value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    std::int32_t Count() const { return static_cast<std::int32_t>(fields_.size()); }
    // Throw std::out_of_range outside 0 .. Count - 1.
    const std::string& GetFieldName(std::int32_t index) const;
    const std::string& GetFieldValue(std::int32_t index) const;

    // "name=value" pairs joined by "&", each name and value percent-encoded.
    Bytes Data() const;

    // Form encoding of one text: ASCII letters, digits and "*-._" stay, a space becomes "+", every
    // other byte becomes "%XX" (upper-case hexadecimal).
    static std::string Encode(const std::string& text);

private:
    const std::pair<std::string, std::string>& At(std::int32_t index) const;

    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace vornel::fw
