/*
 * Turns Any values into text and fills the placeholders of composite format strings.
 * FormatComposite parses a placeholder and hands its argument and format to FormatValue, which
 * sends numbers to FormatNumber and boxed values to BoxedText. FormatNumber turns a finite number
 * into a Decimal, then follows either a one-letter standard format or a custom pattern. Rounding
 * works on decimal digits and not in binary arithmetic, so 1.005 with "F2" gives 1.01. Bad formats
 * raise FormatError, and FormatComposite adds the placeholder's position to errors raised while a
 * value is formatted.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/Type.h"
#include "platform/core/Utf.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace vornel {

namespace {

constexpr int kMaxPrecision = 99;
// Caps the padding that one placeholder can ask for; a wider alignment is an error.
constexpr std::size_t kMaxAlignment = 1000000;
constexpr std::size_t kMaxIndex = 1000000;
// Shortest doubles switch to exponent notation from this decimal exponent on.
constexpr int kShortestExponentLimit = 15;

// A finite number as decimal digits: |value| = 0.digits x 10^point, digits without trailing zeros;
// zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Place of the decimal point counted from the first digit: 1234.5 is "12345" with point 4, and
    // 0.05 is "5" with point -1.
    int point = 0;

    bool IsZero() const { return digits.empty(); }
    // Positions before the first digit or past the last read as '0', so callers can walk over
    // leading zeros and over the trailing zeros that Trim removed.
    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
    }
    int Length() const { return static_cast<int>(digits.size()); }

    // Restores the normal form after each change of the digits. IsZero depends on it, since zero
    // must end up with no digits, and its point goes back to 0.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }

    // Keeps the first `keep` digits, rounding half away from zero.
    void RoundAt(int keep) {
        if (keep >= Length()) return;
        // The first digit lies at least one place beyond the rounding place, so the value is below
        // half a unit and becomes zero. 0.0006 at two decimals has point -3, hence keep -1.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // keep may be 0 here: 0.006 at two decimals has point -2, no digit stays, and the '6'
        // still rounds up to 0.01.
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
            // The carry ran past the first digit, so the number grows by one place. 9.995 at two
            // decimals turns "999" into "000", then "1000" with point 2, which Trim shortens to
            // "1": 10.00.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
        Trim();
    }
    // The digits to keep are those before the point plus the decimals: 1234.5678 at two decimals
    // keeps 4 + 2 = 6 digits.
    void RoundDecimals(int decimals) { RoundAt(point + decimals); }
};

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negating the smallest int64 directly would overflow, so 1 is added before the negation and
    // again after it in unsigned arithmetic.
    std::uint64_t magnitude =
        d.negative ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    // Set before Trim drops trailing zeros: 1200 becomes "12" with point 4.
    d.point = d.Length();
    d.Trim();
    return d;
}

// The value must be finite, because the code relies on an exponent in the text; FormatNumber
// handles the others first. to_chars without a precision gives the shortest digits that read back
// the same: 1234.5 is "1.2345e+03", so digits "12345" and point 3 + 1 = 4.
Decimal FromDouble(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars does not accept a leading '+'.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.point = exponent + 1;
    d.Trim();
    return d;
}

// Must be called after rounding, so that a negative value that became zero loses its minus sign.
std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

std::string Grouped(const std::string& integer) {
    std::string out;
    std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        // A comma follows a digit when the count of digits still to come is a multiple of three:
        // 1234567 has 6 left after the '1' and 3 after the '4', giving "1,234,567".
        std::size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string IntegerDigits(const Decimal& d) {
    if (d.point <= 0) return "0";
    std::string s;
    for (int i = 0; i < d.point; ++i) s.push_back(d.DigitAt(i));
    return s;
}

std::string Fixed(Decimal d, int decimals, bool group) {
    d.RoundDecimals(decimals);
    std::string integer = IntegerDigits(d);
    std::string out = Sign(d) + (group ? Grouped(integer) : integer);
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(d.DigitAt(d.point + i));
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool upper) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return std::string(1, upper ? 'E' : 'e') + (exponent < 0 ? "-" : "+") + digits;
}

std::string Exponential(Decimal d, int decimals, bool upper) {
    // One digit stands before the point, so decimals + 1 digits are kept. A carry moves the point
    // and with it the exponent: 9.996 with two decimals gives "1.00E+001".
    d.RoundAt(decimals + 1);
    std::string out = Sign(d);
    out.push_back(d.DigitAt(0));
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i) out.push_back(d.DigitAt(i));
    }
    return out + ExponentText(d.IsZero() ? 0 : d.point - 1, 3, upper);
}

// Shortest form: plain digits, or exponent notation for very large and very small values.
std::string General(const Decimal& d, int exponentLimit, bool upper) {
    if (d.IsZero()) return "0";
    int exponent = d.point - 1;
    std::string out = Sign(d);
    // With the limit of 15, 1e14 is written out and 1e15 becomes "1E+15". At the small end 0.0001
    // is written out and 0.00001 becomes "1E-05".
    if (exponent >= exponentLimit || exponent < -4) {
        out.push_back(d.digits[0]);
        if (d.Length() > 1) out += "." + d.digits.substr(1);
        return out + ExponentText(exponent, 2, upper);
    }
    out += IntegerDigits(d);
    // With a negative point the index starts below zero, and DigitAt supplies the zeros after the
    // decimal point: 0.05 gives "0", ".", "0", "5".
    if (d.Length() > d.point) {
        out.push_back('.');
        for (int k = 0; d.point + k < d.Length(); ++k) out.push_back(d.DigitAt(d.point + k));
    }
    return out;
}

struct Standard {
    char letter;
    std::optional<int> precision;
};

// "F", "x2", "N0": one letter and optional digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view spec) {
    if (spec.empty()) return Standard{'G', std::nullopt};
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    std::string_view digits = spec.substr(1);
    // A character that is not a digit makes the whole text a custom pattern, so this test comes
    // before the precision is judged: "F1a" is a pattern, "F123" an error.
    for (char d : digits)
        if (d < '0' || d > '9') return std::nullopt;
    Standard s{c, std::nullopt};
    if (digits.empty()) return s;
    if (digits.size() > 2) throw FormatError("precision of format '" + std::string(spec) + "' is out of range");
    int p = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), p);
    if (p > kMaxPrecision) throw FormatError("precision of format '" + std::string(spec) + "' is out of range");
    s.precision = p;
    return s;
}

// The integer a D or X format works on: integers, and floats with an integral value.
std::int64_t IntegerFor(const Any& value, std::string_view spec) {
    if (value.GetKind() == Any::Kind::Int) return value.AsInt();
    double f = value.AsFloat();
    // The range check keeps the cast defined. The upper bound is exclusive because 2^63 itself
    // does not fit in int64, while -2^63 does.
    if (std::isfinite(f) && std::floor(f) == f && f >= -9.2233720368547758e18 && f < 9.2233720368547758e18)
        return static_cast<std::int64_t>(f);
    throw FormatError("format '" + std::string(spec) + "' needs an integer");
}

std::string PadLeft(std::string s, int minDigits) {
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string Hexadecimal(std::int64_t v, int minDigits, bool upper) {
    // The cast through uint32 stops the sign from spreading into the upper half: -1 gives
    // "FFFFFFFF" and not sixteen digits.
    std::uint64_t bits = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()
                             ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                             : static_cast<std::uint64_t>(v);
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // The body runs once even for 0, which gives "0".
    do {
        s.insert(s.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    return PadLeft(std::move(s), minDigits);
}

std::string FormatStandard(const Any& value, const Decimal& d, const Standard& s, std::string_view spec) {
    bool upper = s.letter >= 'A' && s.letter <= 'Z';
    switch (s.letter) {
        case 'F': case 'f': return Fixed(d, s.precision.value_or(2), false);
        case 'N': case 'n': return Fixed(d, s.precision.value_or(2), true);
        case 'E': case 'e': return Exponential(d, s.precision.value_or(6), upper);
        case 'P': case 'p': {
            Decimal percent = d;
            // Moving the point by two places multiplies by 100 without rounding error: 0.1234
            // gives "12.34 %". Zero is left alone because its point must stay 0.
            if (!percent.IsZero()) percent.point += 2;
            return Fixed(percent, s.precision.value_or(2), true) + " %";
        }
        case 'D': case 'd': {
            Decimal i = FromInteger(IntegerFor(value, spec));
            // The sign is not counted as a digit: -42 with "D5" gives "-00042".
            return Sign(i) + PadLeft(IntegerDigits(i), s.precision.value_or(0));
        }
        case 'X': case 'x': return Hexadecimal(IntegerFor(value, spec), s.precision.value_or(0), upper);
        case 'G': case 'g': case 'R': case 'r': {
            int precision = s.precision.value_or(0);
            // "R" ignores its precision, and "G0" means the same as "G". Integers then print in
            // full, without the switch to an exponent.
            if (precision == 0 || s.letter == 'R' || s.letter == 'r') {
                if (value.GetKind() == Any::Kind::Int) return std::to_string(value.AsInt());
                return General(d, kShortestExponentLimit, upper || s.letter == 'R');
            }
            Decimal rounded = d;
            rounded.RoundAt(precision);
            // The precision also serves as the exponent limit: 1234 with "G2" rounds to 1200,
            // whose exponent 3 reaches 2, so the text is "1.2E+03".
            return General(rounded, precision, upper);
        }
        default: throw FormatError("unknown number format '" + std::string(spec) + "'");
    }
}

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// A pattern of digit placeholders ("0" always shows a digit, "#" only a significant one), one
// decimal point, "," for group separators (or, right before the point or the end, / 1000),
// "%" (x 100) and literal characters.
std::string FormatCustom(Decimal d, std::string_view pattern) {
    std::size_t pointAt = pattern.find('.');
    std::string_view integerPart = pattern.substr(0, pointAt);
    std::string_view fractionPart = pointAt == std::string_view::npos ? std::string_view() : pattern.substr(pointAt + 1);

    // firstZero counts slots while lastSlotAt is an index into the text; both stay -1 when the
    // pattern has none.
    int integerSlots = 0, firstZero = -1, lastSlotAt = -1;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (!IsPlaceholder(integerPart[i])) continue;
        if (integerPart[i] == '0' && firstZero < 0) firstZero = integerSlots;
        ++integerSlots;
        lastSlotAt = static_cast<int>(i);
    }
    bool group = false;
    int scaleCommas = 0;
    for (std::size_t i = 0; i < integerPart.size(); ++i) {
        if (integerPart[i] != ',') continue;
        // A comma with slots on both sides turns on grouping, and one after the last slot divides
        // by 1000. In "#,##0" the comma groups; in "0,," the two commas turn 12000000 into 12.
        if (static_cast<int>(i) < lastSlotAt) {
            group = group || integerPart.substr(0, i).find_first_of("0#") != std::string_view::npos;
        } else {
            ++scaleCommas;
        }
    }
    int fractionSlots = 0, minFraction = 0;
    for (char c : fractionPart) {
        if (!IsPlaceholder(c)) continue;
        ++fractionSlots;
        // Ends as the position of the last '0', since the slots up to there must show a digit:
        // "0.0#" shows one or two decimals.
        if (c == '0') minFraction = fractionSlots;
    }
    int percents = 0;
    for (char c : pattern) percents += c == '%';

    // Scaling comes before rounding, so the decimals are those of the number shown: 0.256 with
    // "0%" is 25.6 and prints "26%".
    if (!d.IsZero()) d.point += 2 * percents - 3 * scaleCommas;
    d.RoundDecimals(fractionSlots);

    // Slots from the first '0' to the last slot must show a digit, even a '#' among them: 5 with
    // "#0#" gives "05".
    int minInteger = firstZero < 0 ? 0 : integerSlots - firstZero;
    // Below 1 there are no integer digits, unlike in IntegerDigits, so "#.0" shows 0.5 as ".5".
    // The padding adds the "0" when the pattern asks for one.
    std::string integer = d.point > 0 ? IntegerDigits(d) : std::string();
    integer = PadLeft(integer, minInteger);
    std::string fraction;
    for (int i = 0; i < fractionSlots; ++i) fraction.push_back(d.DigitAt(d.point + i));
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();

    // The sign goes before literal text as well: -5 with "$0" gives "-$5".
    std::string out = Sign(d);
    int digitsLeft = static_cast<int>(integer.size());
    int slotsLeft = integerSlots;
    auto emitIntegerDigit = [&](std::size_t index) {
        out.push_back(integer[index]);
        --digitsLeft;
        if (group && digitsLeft > 0 && digitsLeft % 3 == 0) out.push_back(',');
    };
    for (char c : integerPart) {
        if (c == ',') continue;
        if (!IsPlaceholder(c)) {
            out.push_back(c);
            continue;
        }
        // The first slot takes every digit the pattern has no slot for.
        while (digitsLeft > slotsLeft) emitIntegerDigit(integer.size() - static_cast<std::size_t>(digitsLeft));
        // A slot stays empty while more slots than digits remain, which aligns the digits to the
        // right. 1234 with "00-0" gives "123-4": the first slot takes '1' and '2', the next '3',
        // and the last '4'.
        if (digitsLeft == slotsLeft && digitsLeft > 0) emitIntegerDigit(integer.size() - static_cast<std::size_t>(digitsLeft));
        --slotsLeft;
    }
    if (pointAt == std::string_view::npos) return out;
    // The point disappears along with an empty fraction: 3 with "0.##" gives "3".
    if (!fraction.empty()) out.push_back('.');
    std::size_t next = 0;
    for (char c : fractionPart) {
        if (!IsPlaceholder(c)) {
            if (c != ',') out.push_back(c);
            continue;
        }
        if (next < fraction.size()) out.push_back(fraction[next]);
        ++next;
    }
    return out;
}

std::string FormatNumber(const Any& value, std::string_view spec) {
    // Parsed before the check for special values, so a precision out of range throws for NaN and
    // infinities too.
    std::optional<Standard> standard = ParseStandard(spec);
    if (value.GetKind() == Any::Kind::Float) {
        double f = value.AsFloat();
        if (!std::isfinite(f)) {
            // D and X cannot show these values; IntegerFor is called just for the FormatError it
            // throws on them.
            if (standard && std::string_view("DdXx").find(standard->letter) != std::string_view::npos)
                IntegerFor(value, spec);
            if (std::isnan(f)) return "NaN";
            return f < 0 ? "-Infinity" : "Infinity";
        }
    }
    Decimal d = value.GetKind() == Any::Kind::Int ? FromInteger(value.AsInt()) : FromDouble(value.AsFloat());
    if (standard) return FormatStandard(value, d, *standard, spec);
    return FormatCustom(std::move(d), spec);
}

// Widening first makes the rounding follow the float's short decimal text: 1.005f gives "1.01",
// while a plain cast to double lies just below 1.005 and would give "1.00".
std::string Fixed2(float v) { return FormatNumber(Any(WidenFloat(v)), "F2"); }

std::string BoxedText(const Any& value) {
    if (auto* v = value.Unbox<Vector2>()) return "(" + Fixed2(v->x) + ", " + Fixed2(v->y) + ")";
    if (auto* v = value.Unbox<Vector3>()) return "(" + Fixed2(v->x) + ", " + Fixed2(v->y) + ", " + Fixed2(v->z) + ")";
    if (auto* v = value.Unbox<Vector4>())
        return "(" + Fixed2(v->x) + ", " + Fixed2(v->y) + ", " + Fixed2(v->z) + ", " + Fixed2(v->w) + ")";
    if (auto* q = value.Unbox<Quaternion>())
        return "(" + Fixed2(q->x) + ", " + Fixed2(q->y) + ", " + Fixed2(q->z) + ", " + Fixed2(q->w) + ")";
    if (auto* c = value.Unbox<Color>()) {
        auto f3 = [](float v) { return FormatNumber(Any(WidenFloat(v)), "F3"); };
        return "RGBA(" + f3(c->r) + ", " + f3(c->g) + ", " + f3(c->b) + ", " + f3(c->a) + ")";
    }
    if (auto* c = value.Unbox<Color32>())
        return "RGBA(" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) + ", " +
               std::to_string(c->a) + ")";
    if (auto* r = value.Unbox<Rect>())
        return "(x:" + Fixed2(r->x) + ", y:" + Fixed2(r->y) + ", width:" + Fixed2(r->width) +
               ", height:" + Fixed2(r->height) + ")";
    // A boxed type with no text form above shows its name from the registry, or what Any makes of
    // it when it is not registered.
    if (const TypeInfo* t = TypeRegistry::Instance().Find(std::type_index(value.Boxed()->CppType()))) return t->Name();
    return value.ToString();
}

// position is a byte offset from 0 into format. The parser goes on after its calls without a
// return, so this must always throw.
[[noreturn]] void Fail(std::string_view format, std::size_t position, const std::string& what) {
    throw FormatError("invalid format \"" + std::string(format) + "\": " + what + " at position " +
                      std::to_string(position));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// Reads decimal digits, saturating at limit + 1 so that huge numbers stay detectable.
std::size_t ReadNumber(std::string_view format, std::size_t& i, std::size_t limit) {
    std::size_t n = 0;
    while (i < format.size() && IsDigit(format[i])) {
        // Capping at each step also keeps the multiplication from overflowing, however many digits
        // follow; i still moves past all of them.
        n = std::min(n * 10 + static_cast<std::size_t>(format[i] - '0'), limit + 1);
        ++i;
    }
    return n;
}

std::string Aligned(std::string text, long alignment) {
    std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // Counted in UTF-16 units and not in bytes, so text outside ASCII lines up as the caller
    // asked. Text that is already wide enough is never cut, and alignment 0 adds nothing.
    std::size_t length = Utf::Utf16Length(text);
    if (length >= width) return text;
    std::string pad(width - length, ' ');
    return alignment < 0 ? text + pad : pad + text;
}

}  // namespace

double WidenFloat(float value) {
    // Infinities and NaN have no decimal digits to go through, so they are cast directly.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, result.ptr, widened);
    return widened;
}

std::string FormatValue(const Any& value, std::string_view format) {
    if (value.IsNone()) return "";
    switch (value.GetKind()) {
        case Any::Kind::Int:
        case Any::Kind::Float: return FormatNumber(value, format);
        case Any::Kind::Bool: return value.AsBool() ? "True" : "False";
        case Any::Kind::String: return value.AsString();
        case Any::Kind::Value: return BoxedText(value);
        default: return value.ToString();
    }
}

std::string FormatComposite(std::string_view format, std::span<const Any> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            // Text is read from left to right, so "{{{0}}}" with 5 is a literal brace, the
            // placeholder and another literal brace: "{5}".
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            Fail(format, i, "unopened '}'");
        }
        if (c != '{') {
            std::size_t next = format.find_first_of("{}", i);
            if (next == std::string_view::npos) next = n;
            out.append(format.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // open keeps the brace's position for errors that concern the whole placeholder.
        const std::size_t open = i++;
        if (i >= n) Fail(format, open, "unclosed '{'");
        if (!IsDigit(format[i])) Fail(format, i, format[i] == '}' ? "missing index" : "non-numeric index");
        const std::size_t indexAt = i;
        std::size_t index = ReadNumber(format, i, kMaxIndex);
        // Kept as written for the error message, because index may have been capped.
        std::string_view indexText = format.substr(indexAt, i - indexAt);
        SkipSpaces(format, i);
        // Running out of text is not reported here or in the matching test after the alignment;
        // the check for the closing brace covers it.
        if (i < n && format[i] != ',' && format[i] != ':' && format[i] != '}') Fail(format, indexAt, "non-numeric index");
        long alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            const std::size_t alignmentAt = i;
            // The minus sign must touch its digits; spaces may stand before it and after the
            // number.
            bool negative = i < n && format[i] == '-';
            if (negative) ++i;
            if (i >= n || !IsDigit(format[i])) Fail(format, alignmentAt, "bad alignment");
            std::size_t width = ReadNumber(format, i, kMaxAlignment);
            if (width > kMaxAlignment) Fail(format, alignmentAt, "alignment too large");
            SkipSpaces(format, i);
            if (i < n && format[i] != ':' && format[i] != '}') Fail(format, alignmentAt, "bad alignment");
            alignment = negative ? -static_cast<long>(width) : static_cast<long>(width);
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            std::size_t start = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            if (i < n && format[i] == '{') Fail(format, i, "'{' inside a format string");
            // The first '}' ends the format, so a doubled brace is not an escape in here. "{0:}"
            // gives an empty spec, which formats like "{0}".
            spec = format.substr(start, i - start);
        }
        if (i >= n) Fail(format, open, "unclosed '{'");
        // The tests above leave only '}' at this place, so one step ends the placeholder.
        ++i;
        if (index >= args.size())
            Fail(format, open,
                 "index " + std::string(indexText) + " is out of range for " + std::to_string(args.size()) +
                     (args.size() == 1 ? " argument" : " arguments"));
        std::string text;
        try {
            text = FormatValue(args[index], spec);
        } catch (const FormatError& e) {
            // The inner error knows the format but not where it stands, so it is thrown again with
            // the placeholder's position.
            Fail(format, open, e.what());
        }
        out += Aligned(std::move(text), alignment);
    }
    return out;
}

}  // namespace vornel
