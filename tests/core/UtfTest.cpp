/*
 * Tests the conversions between UTF-8 and UTF-16 and the functions that address UTF-8 text by
 * UTF-16 units. Most tests share one string whose characters take 1, 2, 3 and 4 bytes, so byte
 * offsets, code points and UTF-16 units all count differently. Malformed input is replaced by
 * U+FFFD and never raises an error, and the tests fix how many replacements each fault produces.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Utf.h"

using namespace vornel;

namespace {
// "a", U+00E9, U+4F60, U+1F600 (a surrogate pair in UTF-16)
const std::string kMixed = "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80";
}  // namespace

TEST(UtfTest, RoundTripsValidText) {
    std::u16string u = Utf::ToUtf16(kMixed);
    EXPECT_EQ((std::u16string{u'a', 0x00E9, 0x4F60, 0xD83D, 0xDE00}), u);
    EXPECT_EQ(kMixed, Utf::ToUtf8(u));
    EXPECT_TRUE(Utf::IsValid(kMixed));
    EXPECT_TRUE(Utf::IsValid(""));
    // Validity cannot be judged by looking for U+FFFD in the decoded text, since the character may
    // be there legitimately.
    EXPECT_TRUE(Utf::IsValid("\xEF\xBF\xBD"));  // a real U+FFFD
}

TEST(UtfTest, EachBadSequenceBecomesOneReplacement) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string decoded;
    };
    // A cut-off sequence gives one replacement for its valid beginning, so E4 BD before z counts
    // once. Where the second byte is already not allowed after the lead, as 80 after E0, nothing
    // belongs together and each byte is replaced separately.
    const Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"two stray continuations", "\x80\xBF", u"\uFFFD\uFFFD"},
        {"truncated three-byte", "\xE4\xBDz", u"\uFFFDz"},
        {"truncated at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFFx", u"\uFFFDx"},
        {"lead then ascii", "\xC3" "A", u"\uFFFDA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.decoded, Utf::ToUtf16(c.bytes)) << c.name;
        EXPECT_FALSE(Utf::IsValid(c.bytes)) << c.name;
        // The length counts each replacement as one unit, so it must agree with the decoded string
        // for broken input too.
        EXPECT_EQ(c.decoded.size(), Utf::Utf16Length(c.bytes)) << c.name;
    }
}

TEST(UtfTest, LoneSurrogatesInUtf16BecomeReplacements) {
    // The character after an unpaired surrogate is kept. The literal is split because the hex
    // escape would otherwise take the a as another digit.
    EXPECT_EQ("\xEF\xBF\xBD" "a", Utf::ToUtf8(std::u16string{0xD83D, u'a'}));
    EXPECT_EQ("a\xEF\xBF\xBD", Utf::ToUtf8(std::u16string{u'a', 0xDE00}));
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", Utf::ToUtf8(std::u16string{0xDE00, 0xD83D}));
}

TEST(UtfTest, Utf16LengthAndUnits) {
    EXPECT_EQ(5u, Utf::Utf16Length(kMixed));
    EXPECT_EQ(0u, Utf::Utf16Length(""));
    EXPECT_EQ(u'a', Utf::Utf16UnitAt(kMixed, 0));
    EXPECT_EQ(char16_t{0x4F60}, Utf::Utf16UnitAt(kMixed, 2));
    EXPECT_EQ(char16_t{0xD83D}, Utf::Utf16UnitAt(kMixed, 3));
    EXPECT_EQ(char16_t{0xDE00}, Utf::Utf16UnitAt(kMixed, 4));
    // The string has 5 units at indices 0 to 4, so 5 is the first index without a value.
    EXPECT_EQ(std::nullopt, Utf::Utf16UnitAt(kMixed, 5));
    EXPECT_EQ(std::nullopt, Utf::Utf16UnitAt("", 0));
}

TEST(UtfTest, Utf16Substring) {
    struct Case {
        std::size_t start, length;
        std::string expected;
    };
    // UTF-8 cannot hold half a surrogate pair, so cutting through U+1F600 yields a replacement for
    // either half. A start beyond the end gives an empty string, where std::string::substr would
    // throw.
    const Case cases[] = {
        {0, 1, "a"},
        {1, 2, "\xC3\xA9\xE4\xBD\xA0"},
        {3, 2, "\xF0\x9F\x98\x80"},
        {2, 100, "\xE4\xBD\xA0\xF0\x9F\x98\x80"},  // length clamped
        {3, 1, "\xEF\xBF\xBD"},                    // first half of the pair
        {4, 1, "\xEF\xBF\xBD"},                    // second half
        {5, 1, ""},
        {50, 2, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Utf::Utf16Substring(kMixed, c.start, c.length)) << c.start << "+" << c.length;
}

TEST(UtfTest, CodePointIteration) {
    std::vector<char32_t> points;
    std::vector<std::size_t> offsets;
    // The stray byte lands at offset 10, after 1 + 2 + 3 + 4 bytes of valid text.
    const std::string text = kMixed + "\x80";
    auto range = Utf::CodePoints(text);
    // An explicit iterator is used because a range-based loop would hide Offset(), which counts
    // bytes.
    for (auto it = range.begin(); it != range.end(); ++it) {
        points.push_back(*it);
        offsets.push_back(it.Offset());
    }
    EXPECT_EQ((std::vector<char32_t>{U'a', 0xE9, 0x4F60, 0x1F600, 0xFFFD}), points);
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 3, 6, 10}), offsets);

    int count = 0;
    for (char32_t cp : Utf::CodePoints("")) count += static_cast<int>(cp);
    EXPECT_EQ(0, count);

    std::string encoded;
    for (char32_t cp : Utf::CodePoints(kMixed)) Utf::AppendUtf8(encoded, cp);
    EXPECT_EQ(kMixed, encoded);
    // One above the highest code point, 0x10FFFF, so the replacement is appended instead.
    Utf::AppendUtf8(encoded, 0x110000);
    EXPECT_EQ(kMixed + "\xEF\xBF\xBD", encoded);
}
