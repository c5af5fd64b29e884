#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Any.h"

namespace vornel::game {

// Text measured and cut in UTF-16 units (a character outside the basic plane counts as two) over UTF-8 strings.
// Text that is not valid UTF-8 and indices outside the text throw std::invalid_argument / std::out_of_range
// (a Lua error from scripts) naming the operation.
class StringUtility {
public:
    static std::int32_t GetStringLength(const std::string& text);
    // The unit at 0-based `index` as its number.
    static std::int32_t GetOneChar(const std::string& text, std::int32_t index);
    // Whether start <= code <= end for `character`: a unit's number, or a text of exactly one UTF-16 unit.
    static bool CheckStringTypeByUnicode(const Any& character, std::int32_t start, std::int32_t end);
    // The units [start, start + length); start and length must lie within the text. A cut through a surrogate
    // pair keeps the cut half as U+FFFD.
    static std::string GetSubString(const std::string& text, std::int32_t start, std::int32_t length);
};

}  // namespace vornel::game
