/*
 * Measures, indexes and cuts UTF-8 text by converting it to UTF-16 first, so that lengths and
 * positions count 16-bit units instead of bytes. Text arguments go through one helper that
 * validates and converts; the substring is then converted back. The whole text is converted on
 * each call, so reading a long text unit by unit repeats that work for every index.
 */
#include "src/util/StringUtility.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Utf.h"

namespace vornel::game {

namespace {

// `operation` serves only to label the error with the function the script called.
std::u16string Units(const std::string& text, const char* operation) {
    if (!Utf::IsValid(text)) throw std::invalid_argument(std::string(operation) + ": the text is not valid UTF-8");
    return Utf::ToUtf16(text);
}

}  // namespace

std::int32_t StringUtility::GetStringLength(const std::string& text) {
    return static_cast<std::int32_t>(Units(text, "GetStringLength").size());
}

std::int32_t StringUtility::GetOneChar(const std::string& text, std::int32_t index) {
    const std::u16string units = Units(text, "GetOneChar");
    if (index < 0 || static_cast<std::size_t>(index) >= units.size())
        throw std::out_of_range("GetOneChar: index " + std::to_string(index) + " is outside a text of " +
                                std::to_string(units.size()) + " units");
    // A character outside the basic plane gives half of its pair: for U+1F600, index 0 yields
    // 0xD83D and index 1 yields 0xDE00.
    return units[static_cast<std::size_t>(index)];
}

bool StringUtility::CheckStringTypeByUnicode(const Any& character, std::int32_t start, std::int32_t end) {
    std::int64_t code = 0;
    // A float counts as a code when it is whole: 65.0 is taken as 65, while 65.5 ends in the error
    // of the last branch.
    if (character.GetKind() == Any::Kind::Int ||
        (character.GetKind() == Any::Kind::Float && std::floor(character.AsFloat()) == character.AsFloat())) {
        code = character.AsInt();
    } else if (character.GetKind() == Any::Kind::String) {
        const std::u16string units = Units(character.AsString(), "CheckStringTypeByUnicode");
        if (units.size() != 1)
            throw std::invalid_argument("CheckStringTypeByUnicode: expected one character, got " +
                                        std::to_string(units.size()) + " UTF-16 units");
        code = units[0];
    } else {
        throw std::invalid_argument(std::string("CheckStringTypeByUnicode: expected a character, got ") +
                                    Any::KindName(character.GetKind()));
    }
    return start <= code && code <= end;
}

std::string StringUtility::GetSubString(const std::string& text, std::int32_t start, std::int32_t length) {
    const std::u16string units = Units(text, "GetSubString");
    const auto size = static_cast<std::int64_t>(units.size());
    // The sum is taken in 64 bits because start + length can exceed the 32-bit range. A range may
    // end at the size itself, so start 5 with length 0 on a text of 5 units gives an empty string.
    if (start < 0 || length < 0 || static_cast<std::int64_t>(start) + length > size)
        throw std::out_of_range("GetSubString: units " + std::to_string(start) + " to " +
                                std::to_string(static_cast<std::int64_t>(start) + length) +
                                " are outside a text of " + std::to_string(size) + " units");
    return Utf::ToUtf8(units.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

}  // namespace vornel::game
