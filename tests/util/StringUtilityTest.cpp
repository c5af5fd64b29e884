/*
 * Pins down how StringUtility treats UTF-8 text as a row of UTF-16 units: lengths, indices and
 * cuts all count units, not bytes or characters. Most cases share kMixed, whose 5 units include a
 * surrogate pair. Malformed text or an unsuitable argument throws std::invalid_argument, and a
 * position outside the text throws std::out_of_range.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "src/util/StringUtility.h"

namespace vornel::game::test {
namespace {

using X = StringUtility;

// "a", "中" (one unit), "😀" (U+1F600: a surrogate pair), "b".
const std::string kMixed = "a\u4e2d\U0001F600b";

TEST(StringUtilityTest, LengthsAndUnitsCountUtf16Units) {
    const std::pair<std::string, std::int32_t> lengths[] = {{"", 0}, {"abc", 3}, {"\u4e2d\u6587", 2}, {kMixed, 5}};
    for (const auto& [text, length] : lengths) EXPECT_EQ(X::GetStringLength(text), length) << text;
    // The pair for U+1F600 comes from 0x1F600 - 0x10000 = 0xF600: its upper bits 0x3D give 0xD83D,
    // its lower ten bits 0x200 give 0xDE00.
    const std::int32_t units[] = {'a', 0x4e2d, 0xD83D, 0xDE00, 'b'};
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(X::GetOneChar(kMixed, i), units[i]) << i;
}

TEST(StringUtilityTest, SubstringsByUnits) {
    struct Case {
        std::int32_t start, length;
        std::string expected;
    };
    // Start 5 with length 0 is valid, since an empty cut may sit right at the end.
    const Case cases[] = {{0, 0, ""},
                          {0, 2, "a\u4e2d"},
                          {1, 3, "\u4e2d\U0001F600"},
                          {4, 1, "b"},
                          {5, 0, ""},
                          {0, 3, "a\u4e2d\uFFFD"}};  // a cut through the pair keeps the cut half as U+FFFD
    for (const auto& c : cases) EXPECT_EQ(X::GetSubString(kMixed, c.start, c.length), c.expected) << c.start;
}

TEST(StringUtilityTest, CheckStringTypeByUnicodeTakesUnitsOrOneCharacterTexts) {
    EXPECT_TRUE(X::CheckStringTypeByUnicode(Any(0x4e2d), 0x4e00, 0x9fa5));
    EXPECT_TRUE(X::CheckStringTypeByUnicode(Any(std::string("\u4e2d")), 0x4e00, 0x9fa5));
    EXPECT_TRUE(X::CheckStringTypeByUnicode(Any(std::string("a")), 'a', 'a'));  // both ends count
    EXPECT_FALSE(X::CheckStringTypeByUnicode(Any(std::string("a")), 0x4e00, 0x9fa5));
    EXPECT_TRUE(X::CheckStringTypeByUnicode(Any(65.0), 65, 90));
    // The range covers every possible unit, so the exception is due to the argument itself and not
    // to a failed comparison.
    EXPECT_THROW(X::CheckStringTypeByUnicode(Any(std::string("ab")), 0, 0xFFFF), std::invalid_argument);
    EXPECT_THROW(X::CheckStringTypeByUnicode(Any(), 0, 0xFFFF), std::invalid_argument);
}

TEST(StringUtilityTest, BadTextAndIndicesOutsideTheTextAreErrors) {
    // 0xC3 opens a two-byte sequence whose second byte is absent. Even unit 0, a plain \"a\",
    // cannot be fetched, so the whole text must be valid.
    const std::string invalid = "ab\xC3";  // cut short
    EXPECT_THROW(X::GetStringLength(invalid), std::invalid_argument);
    EXPECT_THROW(X::GetOneChar(invalid, 0), std::invalid_argument);
    EXPECT_THROW(X::GetSubString(invalid, 0, 1), std::invalid_argument);
    EXPECT_THROW(X::GetOneChar(kMixed, 5), std::out_of_range);
    EXPECT_THROW(X::GetOneChar(kMixed, -1), std::out_of_range);
    // 4 + 2 = 6 goes past the 5 units.
    EXPECT_THROW(X::GetSubString(kMixed, 4, 2), std::out_of_range);
    EXPECT_THROW(X::GetSubString(kMixed, -1, 1), std::out_of_range);
    EXPECT_THROW(X::GetSubString(kMixed, 1, -1), std::out_of_range);
    // Added as 32-bit integers these two would overflow, typically to -2, and slip past a check of
    // the form start + length > size.
    EXPECT_THROW(X::GetSubString(kMixed, 2147483647, 2147483647), std::out_of_range);
}

}  // namespace
}  // namespace vornel::game::test
