/*
 * Checks composite format strings with numbered placeholders, and the number formats applied
 * inside them. FormatComposite handles braces, indexes, alignment and text, while FormatValue is
 * called directly for the large table of single values. Arguments become Any, so the outcome
 * depends on the kind stored there. Malformed input must raise FormatError with a telling reason
 * rather than give partial text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Format.h"
#include "platform/core/Vector3.h"

using namespace vornel;

TEST(FormatTest, FpsLabel) {
    Color32 c = Color32::FromColor(Color::yellow);
    // x2 gives two hex digits per channel, so 4 becomes 04, and 59.996 rounds up to 60.00 at two
    // decimals.
    EXPECT_EQ("<color=#ffeb04ff><b>FPS: 60.00</b></color>",
              FormatComposite("<color=#{0:x2}{1:x2}{2:x2}{3:x2}><b>FPS: {4:F2}</b></color>", c.r, c.g, c.b, c.a,
                              59.996f));
    // Plain integers must format just as the byte channels above do.
    EXPECT_EQ("<color=#00ff00ff><b>FPS: 30.00</b></color>",
              FormatComposite("<color=#{0:x2}{1:x2}{2:x2}{3:x2}><b>FPS: {4:F2}</b></color>", 0, 255, 0, 255, 30.0));
}

TEST(FormatTest, PlaceholdersBracesAndAlignment) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // A positive width pads on the left, a negative one on the right, and padding comes after the
    // number format: 42 with D3 is 042, then filled to six. Doubled braces are read in pairs from
    // the left, so "{{{0}}}" is a literal brace, the placeholder and a literal brace.
    const Case cases[] = {
        {"{0} and {1}", "a and 42"},
        {"{1}{0}{1}", "42a42"},
        {"[{1,-5}]", "[42   ]"},
        {"[{0,5}]", "[    a]"},
        {"[{1,5:F1}]", "[ 42.0]"},
        {"[{1, -6 :D3}]", "[042   ]"},
        {"[{0,1}]", "[a]"},  // never truncates
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{a}"},
        {"}}{{", "}{"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FormatComposite(c.format, "a", 42)) << c.format;
}

TEST(FormatTest, AlignmentCountsUtf16Units) {
    // Each of the two characters takes three bytes but one UTF-16 unit, so width 4 leaves two
    // spaces. Counting bytes would give none.
    EXPECT_EQ("[  \xE4\xBD\xA0\xE5\xA5\xBD]", FormatComposite("[{0,4}]", "\xE4\xBD\xA0\xE5\xA5\xBD"));
    // A character outside the basic plane is two units.
    EXPECT_EQ("[\xF0\x9F\x98\x80 ]", FormatComposite("[{0,-3}]", "\xF0\x9F\x98\x80"));
}

TEST(FormatTest, TextWithoutPlaceholdersIsUnchanged) {
    EXPECT_EQ("no placeholders here", FormatComposite("no placeholders here"));
    EXPECT_EQ("no placeholders", FormatComposite("no placeholders", std::span<const Any>()));
}

// Halves round away from zero, and rounding follows the decimal text of the number: 2.675 gives
// 2.68 although the stored double lies slightly below it. A negative number that rounds to zero
// loses its sign, as -0.001 gives 0.00.
TEST(FormatTest, NumberFormats) {
    struct Case {
        // The kind matters as well as the number: D takes 7.0 because it is whole, while 2.5 is
        // refused in the test of malformed formats.
        Any value;
        const char* format;
        const char* expected;
    };
    // Negative hex uses 8 digits when the value fits 32 bits and 16 otherwise. In E6, -9.9999995
    // rounds up to ten, so the mantissa returns to 1 and the exponent grows. The shortest form
    // turns to an exponent at 1e15 and below 0.0001. In custom patterns a comma between digits
    // groups them, but one at the end divides by 1000: 1234567 with "0," is 1234.567, shown as
    // 1235.
    const Case cases[] = {
        // fixed
        {3.14159, "F", "3.14"}, {3.14159, "F3", "3.142"}, {2.5, "F0", "3"}, {-2.5, "F0", "-3"},
        {2.675, "F2", "2.68"}, {0.125, "f2", "0.13"}, {-0.125, "F2", "-0.13"}, {42, "F1", "42.0"},
        {1e20, "F1", "100000000000000000000.0"}, {-0.001, "F2", "0.00"}, {0.0, "F0", "0"}, {9.995, "F2", "10.00"},
        // integers
        {42, "D", "42"}, {42, "D5", "00042"}, {-42, "D5", "-00042"}, {-42, "d", "-42"}, {7.0, "D2", "07"},
        {std::numeric_limits<std::int64_t>::min(), "D", "-9223372036854775808"},
        // hexadecimal
        {255, "X", "FF"}, {255, "x4", "00ff"}, {4, "x2", "04"}, {-1, "x", "ffffffff"}, {-1, "X2", "FFFFFFFF"},
        {std::int64_t{-5000000000}, "X", "FFFFFFFED5FA0E00"}, {std::int64_t{0x123456789}, "x", "123456789"},
        // groups
        {1234567.891, "N", "1,234,567.89"}, {1234.5, "N0", "1,235"}, {-1234567, "n1", "-1,234,567.0"},
        {999.999, "N2", "1,000.00"}, {12, "N", "12.00"},
        // exponent
        {1234.56, "E", "1.234560E+003"}, {1234.56, "e2", "1.23e+003"}, {0.000123, "E3", "1.230E-004"},
        {0.0, "E", "0.000000E+000"}, {-9.9999995, "E6", "-1.000000E+001"}, {5, "E0", "5E+000"},
        // percent
        {0.1234, "P", "12.34 %"}, {0.5, "P0", "50 %"}, {-0.00125, "p1", "-0.1 %"}, {12.3456, "P", "1,234.56 %"},
        // shortest
        {3.0, "", "3"}, {0.1, "", "0.1"}, {59.996, "", "59.996"}, {-2.5, "G", "-2.5"}, {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"}, {0.0001, "", "0.0001"}, {0.00001, "", "1E-05"},
        {1.5e-7, "g", "1.5e-07"}, {42, "", "42"}, {std::int64_t{1} << 60, "G", "1152921504606846976"},
        {12345, "G3", "1.23E+04"}, {1.23456, "G3", "1.23"}, {0.1 + 0.2, "R", "0.30000000000000004"},
        // custom patterns
        {3.14159, "0.00", "3.14"}, {3.0, "#.##", "3"}, {0.5, "#.##", ".5"}, {3.14159, "#.##", "3.14"},
        {1234567, "0,0", "1,234,567"}, {5, "00", "05"}, {123, "00", "123"}, {0.0, "#", ""}, {0.0, "0.0", "0.0"},
        {1234.5, "#,##0.00", "1,234.50"}, {-1.005, "0.00", "-1.01"}, {1.5, "0.0#", "1.5"}, {1.456, "0.0#", "1.46"},
        {1234567, "0,", "1235"}, {0.25, "0%", "25%"}, {7, "[0]", "[7]"}, {-0.001, "0.00", "0.00"},
        {9.96, "0.0", "10.0"},
        // not finite
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN"}, {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "N", "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, FormatValue(c.value, c.format)) << c.value.ToString() << " with '" << c.format << "'";
    }
}

// Widening 1.1f to double gives about 1.10000002, so a float must be formatted from its own
// shortest text. For the same reason 2.675f rounds to 2.68.
TEST(FormatTest, FloatArgumentsFormatAsTheirDecimalText) {
    EXPECT_EQ("1.1", FormatComposite("{0}", 1.1f));
    EXPECT_EQ("59.996", FormatComposite("{0}", 59.996f));
    EXPECT_EQ("2.68", FormatComposite("{0:F2}", 2.675f));
    EXPECT_EQ("16777216", FormatComposite("{0}", 16777216.0f));
}

TEST(FormatTest, OtherKinds) {
    struct Thing : Object {};
    auto thing = std::make_shared<Thing>();
    // None formats as nothing, which leaves two bars side by side in the result.
    const std::vector<Any> args = {true, false, Any(), "text", Any::Box(Vector3(1, 2.5f, -3))};
    EXPECT_EQ("True|False||text|(1.00, 2.50, -3.00)", FormatComposite("{0}|{1}|{2}|{3}|{4}", args));
    // Number formats do not apply to text.
    EXPECT_EQ("text", FormatComposite("{0:F2}", "text"));
    // Hex does not apply to a bool, which prints as its word and not as 01.
    EXPECT_EQ("True", FormatComposite("{0:x2}", true));
}

TEST(FormatTest, MalformedFormatsThrow) {
    struct Case {
        const char* format;
        const char* reason;
    };
    // The arguments are text, 1 and 2.5, so index 3 is the first out of range. The twenty-digit
    // index does not fit 64 bits and must be reported the same way, not wrap round to a valid one.
    // Number formats are judged against the argument's kind, hence index 1 for bad names and
    // precisions and index 2 for formats that need an integer.
    const Case cases[] = {
        {"{0", "unclosed"},          {"abc {", "unclosed"},           {"{0:F2", "unclosed"},
        {"a } b", "unopened"},       {"{0}}", "unopened"},            {"{a}", "non-numeric index"},
        {"{-1}", "non-numeric index"}, {"{0x}", "non-numeric index"}, {"{}", "missing index"},
        {"{ 0}", "non-numeric index"}, {"{3}", "out of range"},       {"{99999999999999999999}", "out of range"},
        {"{0,}", "bad alignment"},   {"{0,x}", "bad alignment"},      {"{0,-}", "bad alignment"},
        {"{0,5x}", "bad alignment"}, {"{0,99999999}", "alignment too large"}, {"{0:{}", "'{' inside"},
        {"{1:Z}", "unknown number format"}, {"{1:F100}", "precision"}, {"{1:F999}", "precision"},
        {"{2:D}", "needs an integer"}, {"{2:X}", "needs an integer"},
    };
    for (const Case& c : cases) {
        try {
            FormatComposite(c.format, "a", 1, 2.5);
            ADD_FAILURE() << "no error for " << c.format;
        } catch (const FormatError& e) {
            // Only part of the message is fixed, so the wording around the reason may change.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.reason)) << c.format << ": " << e.what();
        }
    }
    // With no arguments at all, index 0 is already out of range.
    EXPECT_THROW(FormatComposite("{0}"), FormatError);
    // NaN prints as text under F2, but D needs a whole number and NaN is not one.
    EXPECT_THROW(FormatValue(std::numeric_limits<double>::quiet_NaN(), "D"), FormatError);
}
