#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vornel::ui {

// Text measured and cut in console columns: East Asian wide characters take two, combining marks none.
class TerminalText {
public:
    static int CodePointWidth(char32_t c);
    static int Width(std::string_view utf8);
    // Control characters (C0, DEL, C1) become blanks, so content text cannot move the cursor or send escapes.
    static std::string Printable(std::string_view utf8);
    // Cut to at most `columns`; a cut text ends with an ellipsis (counted in the columns).
    static std::string Fit(std::string_view utf8, int columns, bool unicode = true);
    // Fit, then blanks up to exactly `columns`.
    static std::string Pad(std::string_view utf8, int columns, bool unicode = true);
    // Lines of at most `columns`: breaks at newlines, at blanks where it can, else inside a word.
    static std::vector<std::string> Wrap(std::string_view utf8, int columns);
    // Every run of whitespace (newlines included) as one blank, without blanks at the ends.
    static std::string OneLine(std::string_view utf8);
};

}  // namespace vornel::ui
