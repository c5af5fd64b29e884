/*
 * Measures, cuts, pads and wraps UTF-8 text by console columns instead of bytes. The text is
 * decoded to code points, and CodePointWidth gives each one 0, 1 or 2 columns from the range
 * tables; Width sums these, while Fit and Wrap add them up until the line is full. Pad builds on
 * Fit, and Fit on Printable, so control characters are already blanks when widths are counted.
 * OneLine does no measuring and leaves the cutting to its caller.
 */
#include "platform/uikit/present/TerminalText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Utf.h"

namespace vornel::ui {

namespace {

using Range = std::pair<char32_t, char32_t>;

// Both ends of a range are inclusive, here and in the wide table, so a single code point is
// written as a pair of equal values.
constexpr std::array<Range, 12> kZeroWidth{{
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
}};

constexpr std::array<Range, 17> kWide{{
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x20000, 0x3FFFD},
}};

template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t c) {
    // The scan is linear and does not rely on the order of the ranges.
    return std::any_of(ranges.begin(), ranges.end(), [c](const Range& r) { return c >= r.first && c <= r.second; });
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }
// The wide blank 0x3000 is a place to break a line like the others, but it counts two columns
// because it lies inside a kWide range.
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

int TerminalText::CodePointWidth(char32_t c) {
    if (c == 0 || IsControl(c) || InRanges(kZeroWidth, c)) return 0;
    return InRanges(kWide, c) ? 2 : 1;
}

int TerminalText::Width(std::string_view utf8) {
    int w = 0;
    for (char32_t c : Utf::CodePoints(utf8)) w += CodePointWidth(c);
    return w;
}

std::string TerminalText::Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : Utf::CodePoints(utf8)) Utf::AppendUtf8(out, IsControl(c) ? U' ' : c);
    return out;
}

std::string TerminalText::Fit(std::string_view utf8, int columns, bool unicode) {
    if (columns <= 0) return {};
    const std::string text = Printable(utf8);
    if (Width(text) <= columns) return text;
    const std::string ellipsis = unicode ? "\u2026" : ".";
    // One column is held back for the ellipsis: "abcdef" in 4 columns gives "abc" plus the
    // ellipsis. Three wide characters in 4 columns leave just one, as the second would reach 4
    // with room for 3.
    const int room = columns - 1;
    std::string out;
    int w = 0;
    for (char32_t c : Utf::CodePoints(text)) {
        const int cw = CodePointWidth(c);
        // A mark of width 0 passes this test even when the room is used up, so it stays with the
        // character before it.
        if (w + cw > room) break;
        Utf::AppendUtf8(out, c);
        w += cw;
    }
    return out + ellipsis;
}

std::string TerminalText::Pad(std::string_view utf8, int columns, bool unicode) {
    std::string out = Fit(utf8, columns, unicode);
    // Measured again because Fit can come out short, when a wide character did not fit in the last
    // free column.
    const int w = Width(out);
    if (w < columns) out.append(static_cast<std::size_t>(columns - w), ' ');
    return out;
}

std::vector<std::string> TerminalText::Wrap(std::string_view utf8, int columns) {
    std::vector<std::string> lines;
    if (columns <= 0) return lines;
    std::size_t start = 0;
    // The comparison includes the end, so empty text and text after a final newline still yield
    // one empty line.
    while (start <= utf8.size()) {
        const std::size_t nl = utf8.find('\n', start);
        const std::string_view paragraph = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::vector<char32_t> cps;
        for (char32_t c : Utf::CodePoints(paragraph)) cps.push_back(IsControl(c) ? U' ' : c);
        std::size_t i = 0;
        do {
            std::size_t end = i;
            std::size_t lastBreak = std::string::npos;
            int w = 0;
            while (end < cps.size()) {
                const int cw = CodePointWidth(cps[end]);
                if (w + cw > columns) break;
                if (IsBlank(cps[end])) lastBreak = end;
                w += cw;
                ++end;
            }
            // The cut fell inside a word, so it moves back to the last blank: "hello world" in 8
            // columns stops at "hello wo" and returns to "hello". A blank at the very start of the
            // line does not count, since breaking there would give an empty line.
            if (end < cps.size() && !IsBlank(cps[end]) && lastBreak != std::string::npos && lastBreak > i) end = lastBreak;
            // Without this step i would stay where it is and the loop would not end.
            if (end == i && end < cps.size()) ++end;  // a character wider than the line still goes somewhere
            std::string line;
            for (std::size_t k = i; k < end; ++k) Utf::AppendUtf8(line, cps[k]);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(std::move(line));
            i = end;
            while (i < cps.size() && IsBlank(cps[i])) ++i;  // a wrapped line does not start with blanks
        } while (i < cps.size());
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::string TerminalText::OneLine(std::string_view utf8) {
    std::string out;
    bool blank = false;
    for (char32_t c : Utf::CodePoints(utf8)) {
        if (IsControl(c) || IsBlank(c)) {
            blank = true;
            continue;
        }
        // A blank is written only once a visible character follows, which drops those at both
        // ends: "  a\n\n b " becomes "a b".
        if (blank && !out.empty()) out += ' ';
        blank = false;
        Utf::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace vornel::ui
