/*
 * Turns a screen model into a list of console lines and maps a pressed key back to a button.
 * Render stacks the parts from top to bottom as raw strings, then cuts the finished lines to the
 * width and drops what exceeds the height. Labels and key lookup both take their letters from
 * Keys, so the letter shown in brackets is the one ButtonForKey accepts, provided both get the
 * same button list in the same order. Loose buttons and box buttons are keyed separately, so one
 * letter can appear in both rows. No state is kept between calls; the caller advances the spinner
 * phase.
 */
#include "platform/uikit/present/TerminalScreen.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/uikit/present/TerminalText.h"

namespace vornel::ui {

namespace {

// The detour through unsigned char matters for UTF-8 text: its bytes above 0x7F can be negative as
// char, and std::tolower is undefined for those.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A button with a blank caption shows its answer word instead, with the first byte raised: answer
// "yes" becomes "Yes".
std::string Caption(const ScreenButton& b) {
    std::string caption = TerminalText::OneLine(b.caption);
    if (caption.empty() && !b.answer.empty()) {
        caption = b.answer;
        caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[0])));
    }
    return caption;
}

std::string ButtonRow(const std::vector<ScreenButton>& buttons) {
    const std::vector<char> keys = TerminalScreen::Keys(buttons);
    std::string row;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) row += "  ";
        row += TerminalScreen::Label(buttons[i], keys[i]);
    }
    return row;
}

// With 80 columns and the label "50%" the bar gets 80 - 1 - 2 - 2 - 3 - 1 = 71 cells; a fraction
// of 0.5 fills 35 of them, since the cast rounds down.
std::string ProgressLine(const ScreenProgress& p, int columns, bool unicode) {
    std::string label = std::to_string(p.Percent()) + "%";
    const std::string text = TerminalText::OneLine(p.text);
    if (!text.empty() && text != label) label += " " + text;
    // The label may take half the columns at most, which leaves the rest to the bar; the floor of
    // 4 keeps "100%" whole.
    label = TerminalText::Fit(label, std::max(4, columns / 2), unicode);
    const int barWidth = columns - 1 - 2 - 2 - TerminalText::Width(label) - 1;
    // Fewer than four cells, or a negative count on a narrow console, drops the bar and keeps the
    // label.
    if (barWidth < 4) return " " + label;
    const int filled = static_cast<int>(p.Fraction() * barWidth);
    return " [" + Repeat(unicode ? "\u2588" : "#", filled) + Repeat(unicode ? "\u2591" : ".", barWidth - filled) + "] " +
           label;
}

void AppendBox(std::vector<std::string>& out, const ScreenBox& box, int columns, bool unicode) {
    const std::string row = ButtonRow(box.buttons);
    const int maxInner = std::max(1, columns - 1 - 1 - 4);  // margin, two borders, two blanks
    // Wrap returns an empty line for empty text and for a trailing newline; these are popped so
    // that the box has no hollow rows at its end.
    std::vector<std::string> textLines = TerminalText::Wrap(box.text, maxInner);
    while (!textLines.empty() && textLines.back().empty()) textLines.pop_back();
    int inner = TerminalText::Width(row);
    for (const auto& l : textLines) inner = std::max(inner, TerminalText::Width(l));
    // std::clamp needs its lower bound not above the upper one, hence the inner min: on a narrow
    // console the preferred width of 20 shrinks to maxInner.
    inner = std::clamp(inner, std::min(20, maxInner), maxInner);

    const std::string h = unicode ? "\u2500" : "-";
    const std::string v = unicode ? "\u2502" : "|";
    out.push_back(" " + std::string(unicode ? "\u250c" : "+") + Repeat(h, inner + 2) + (unicode ? "\u2510" : "+"));
    auto boxLine = [&](const std::string& s) { out.push_back(" " + v + " " + TerminalText::Pad(s, inner, unicode) + " " + v); };
    for (const auto& l : textLines) boxLine(l);
    if (!row.empty()) {
        if (!textLines.empty()) boxLine("");
        const int w = TerminalText::Width(row);
        // Only the left half of the gap is added here, Pad fills the right: a row of 11 in a width
        // of 20 gets 4 blanks before it and 5 after.
        boxLine(w < inner ? std::string(static_cast<std::size_t>((inner - w) / 2), ' ') + row : row);
    }
    out.push_back(" " + std::string(unicode ? "\u2514" : "+") + Repeat(h, inner + 2) + (unicode ? "\u2518" : "+"));
}

}  // namespace

// Each pass runs over the whole list before the next begins, so a key set on a late button beats a
// letter derived for an early one. With answers "save" and "skip", no own keys and the caption
// "Skip", the first button takes s; the second finds s used and moves on through its caption to k.
std::vector<char> TerminalScreen::Keys(const std::vector<ScreenButton>& buttons) {
    std::vector<char> keys(buttons.size(), 0);
    auto used = [&keys](char k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
    auto take = [&](std::size_t i, char k) {
        k = Lower(k);
        // A key once given is never replaced, and bytes of non-ASCII letters are refused because a
        // single char could not stand for them.
        if (keys[i] != 0 || k == 0 || !(IsAsciiLetter(k) || (k >= '0' && k <= '9')) || used(k)) return;
        keys[i] = k;
    };
    for (std::size_t i = 0; i < buttons.size(); ++i) take(i, buttons[i].key);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i].answer.empty()) take(i, buttons[i].answer[0]);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (char c : buttons[i].caption)
            if (keys[i] == 0 && IsAsciiLetter(c)) take(i, c);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (char d = '1'; d <= '9' && keys[i] == 0; ++d) take(i, d);
    return keys;
}

std::string TerminalScreen::Label(const ScreenButton& button, char key) {
    const std::string caption = Caption(button);
    if (key == 0) return "[" + caption + "]";
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // Caption "Yes" with key y gives "[Y]es"; caption "Cancel" with key n gives "[N] Cancel".
    if (!caption.empty() && Lower(caption[0]) == key) return "[" + std::string(1, upper) + "]" + caption.substr(1);
    return "[" + std::string(1, upper) + "] " + caption;
}

int TerminalScreen::ButtonForKey(const std::vector<ScreenButton>& buttons, char key) {
    if (buttons.empty()) return -1;
    // Enter is handled before the lookup, so it picks the first button even when that button has
    // no key.
    if (key == '\r' || key == '\n') return 0;
    const std::vector<char> keys = Keys(buttons);
    const auto it = std::find(keys.begin(), keys.end(), Lower(key));
    // Buttons without a key hold 0 in the list, so a pressed 0 would match one of them; the test
    // on key rules that out.
    if (key == 0 || it == keys.end()) return -1;
    return static_cast<int>(it - keys.begin());
}

std::string TerminalScreen::Spinner(int phase, bool unicode) {
    static const std::array<const char*, 10> dots{"\u280b", "\u2819", "\u2839", "\u2838", "\u283c",
                                                  "\u2834", "\u2826", "\u2827", "\u2807", "\u280f"};
    static const std::array<const char*, 4> ascii{"|", "/", "-", "\\"};
    // The phase may grow without being reset, as the remainder wraps it: 12 shows frame 2 of the
    // dots or frame 0 of the ASCII set.
    const auto n = static_cast<unsigned>(phase < 0 ? -phase : phase);
    return unicode ? dots[n % dots.size()] : ascii[n % ascii.size()];
}

std::vector<std::string> TerminalScreen::Render(const ScreenModel& model, const Layout& layout) {
    // These minimums keep usable at 7 or more and the line limit at 1 or more, whatever size the
    // layout reports.
    const int columns = std::max(8, layout.columns);
    const int rows = std::max(2, layout.rows);
    const int usable = columns - 1;
    std::vector<std::string> out;
    if (model.Empty()) return out;

    out.push_back(Repeat(layout.unicode ? "\u2500" : "-", usable));
    if (model.title && !model.title->empty()) out.push_back(" " + TerminalText::OneLine(*model.title));
    if (model.progress) out.push_back(ProgressLine(*model.progress, columns, layout.unicode));
    for (const auto& line : model.lines)
        if (!line.text.empty()) out.push_back(" " + TerminalText::OneLine(line.text));
    if (model.waiting) out.push_back(" " + Spinner(layout.spinnerPhase, layout.unicode) + " waiting");
    if (!model.buttons.empty()) out.push_back(" " + ButtonRow(model.buttons));
    if (model.box) AppendBox(out, *model.box, columns, layout.unicode);

    // Cutting comes last, so the parts above may push lines of any length.
    for (auto& line : out) line = TerminalText::Fit(line, usable, layout.unicode);
    const auto limit = static_cast<std::size_t>(rows - 1);
    // The end of the list is kept because the buttons and the box stand there: with 24 rows the
    // limit is 23, and 30 lines lose their first 7.
    if (out.size() > limit) out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(limit));
    return out;
}

}  // namespace vornel::ui
