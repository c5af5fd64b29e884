/*
 * Converts text between UTF-8 and UTF-16 and measures or cuts UTF-8 text by UTF-16 units. The
 * functions that read UTF-8 loop on DecodeNext, which moves their offset by at least one byte per
 * call, so the loops end with the text. AppendUtf16 and AppendUtf8 are the matching writers.
 * Nothing is kept between calls, so a unit lookup or substring starts again from the first byte.
 */
#include "platform/core/Utf.h"

#include <algorithm>

namespace vornel {

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Expects a code point as DecodeNext returns it, at most 0x10FFFF. U+1F600 less 0x10000 is 0xF600,
// whose upper ten bits 0x3D and lower ten bits 0x200 give D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

}  // namespace

// On a bad sequence the offset stops at the byte that failed to fit, which is then read afresh: E2
// 82 41 gives U+FFFD for two bytes, then the letter A.
char32_t Utf::DecodeNext(std::string_view s, std::size_t& offset) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(offset);
    if (b0 < 0x80) {
        ++offset;
        return b0;
    }
    int need;
    // These bounds narrow only the first continuation byte; later ones accept 80..BF. E0 80 fails
    // at 80, so the lead E0 is replaced alone.
    unsigned char lower = 0x80, upper = 0xBF;
    char32_t cp;
    if (b0 < 0xC2) {
        ++offset;  // a stray continuation byte or an overlong two-byte lead
        return kReplacement;
    } else if (b0 < 0xE0) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 < 0xF0) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lower = 0xA0;  // overlong
        if (b0 == 0xED) upper = 0x9F;  // surrogates
    } else if (b0 < 0xF5) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lower = 0x90;  // overlong
        if (b0 == 0xF4) upper = 0x8F;  // above U+10FFFF
    } else {
        ++offset;
        return kReplacement;
    }
    std::size_t i = offset + 1;
    for (int k = 0; k < need; ++k, ++i) {
        // The lead and the continuation bytes that fit so far form one bad sequence.
        if (i >= s.size()) {
            offset = i;
            return kReplacement;
        }
        unsigned char b = byte(i);
        unsigned char lo = k == 0 ? lower : 0x80, hi = k == 0 ? upper : 0xBF;
        if (b < lo || b > hi) {
            offset = i;
            return kReplacement;
        }
        // Each step adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    offset = i;
    return cp;
}

std::u16string Utf::ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result: each unit written uses up at least one byte, and a pair uses
    // four.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeNext(utf8, i));
    return out;
}

void Utf::AppendUtf8(std::string& out, char32_t cp) {
    // Keeps the output well-formed; ToUtf8 relies on this for lone surrogates.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::string Utf::ToUtf8(std::u16string_view utf16) {
    std::string out;
    // A starting size only, as one unit can need three bytes; the string grows when it must.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char16_t u = utf16[i];
        if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

bool Utf::IsValid(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        char32_t cp = DecodeNext(utf8, i);
        // A genuine U+FFFD is three bytes; a replacement for a bad sequence never is EF BF BD.
        if (cp == kReplacement && utf8.substr(start, i - start) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

// Matches ToUtf16(utf8).size() without building the string.
std::size_t Utf::Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) n += DecodeNext(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

// For the letter a followed by U+1F600, index 0 is a, 1 is D83D, 2 is DE00 and 3 gives nullopt.
std::optional<char16_t> Utf::Utf16UnitAt(std::string_view utf8, std::size_t index) {
    std::size_t unit = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeNext(utf8, i);
        if (cp < 0x10000) {
            if (unit == index) return static_cast<char16_t>(cp);
            ++unit;
            continue;
        }
        std::u16string pair;
        AppendUtf16(pair, cp);
        if (unit == index) return pair[0];
        if (unit + 1 == index) return pair[1];
        unit += 2;
    }
    return std::nullopt;
}

std::string Utf::Utf16Substring(std::string_view utf8, std::size_t start, std::size_t length) {
    std::u16string units = ToUtf16(utf8);
    if (start >= units.size()) return "";
    // Limits length by subtraction, since start + length could wrap for a huge length; the check
    // above keeps the difference positive.
    length = std::min(length, units.size() - start);
    return ToUtf8(std::u16string_view(units).substr(start, length));
}

}  // namespace vornel
