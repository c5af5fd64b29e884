/*
 * Stores the fields as given and encodes them only in Data, which builds the body anew at each
 * call. Both index getters go through At for the range check.
 */
#include "platform/framework/webrequest/WebForm.h"

#include <stdexcept>

namespace vornel::fw {

void WebForm::AddField(const std::string& fieldName, const std::string& value) { fields_.emplace_back(fieldName, value); }

const std::pair<std::string, std::string>& WebForm::At(std::int32_t index) const {
    // An index equal to Count is already outside, so an empty form rejects every index.
    if (index < 0 || index >= Count())
        throw std::out_of_range("field index " + std::to_string(index) + " out of range for a form of " +
                                std::to_string(Count()) + " fields");
    return fields_[static_cast<std::size_t>(index)];
}

const std::string& WebForm::GetFieldName(std::int32_t index) const { return At(index).first; }

const std::string& WebForm::GetFieldValue(std::int32_t index) const { return At(index).second; }

Bytes WebForm::Data() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // Each field adds at least "=", so the body is empty only before the first one: two fields
        // with empty names and values give "=&=".
        if (!body.empty()) body += '&';
        body += Encode(name);
        body += '=';
        body += Encode(value);
    }
    return Bytes(body.begin(), body.end());
}

std::string WebForm::Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // A plain char may be negative for bytes above 0x7F, which would break the table index
        // below.
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                     c == '-' || c == '.' || c == '_';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high four bits come first: "&" is 0x26 and becomes "%26", so it cannot be taken
            // for a separator.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace vornel::fw
