/*
 * Checks the stateless helpers behind the terminal display. TerminalText measures, cuts, pads and
 * wraps text by terminal columns, not by bytes or characters. TerminalScreen builds on such
 * widths: it gives each button a key and a label, finds the button for a typed key, and renders a
 * ScreenModel as a list of lines that fit a given size. Several tests render once with Unicode and
 * once with ASCII characters, as the terminal may not show the former.
 */
#include <gmock/gmock.h>

#include "platform/uikit/present/TerminalScreen.h"
#include "platform/uikit/present/TerminalText.h"

namespace vornel::ui::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(TerminalTextTest, WidthsCountWideCharactersTwiceAndMarksNot) {
    EXPECT_EQ(TerminalText::Width("abc"), 3);
    // Six bytes in UTF-8 and two characters, but four columns.
    EXPECT_EQ(TerminalText::Width("\u7248\u672c"), 4);        // two CJK ideographs
    EXPECT_EQ(TerminalText::Width("e\u0301"), 1);             // e + combining acute
    EXPECT_EQ(TerminalText::Width("\xef\xbc\x81"), 2);        // fullwidth exclamation mark
    EXPECT_EQ(TerminalText::Width("\x1b[31m"), 4);            // ESC counts nothing, the rest are printable
}

TEST(TerminalTextTest, FitCutsByColumnsWithoutSplittingAWideCharacter) {
    EXPECT_EQ(TerminalText::Fit("hello", 5), "hello");
    // The ellipsis takes one of the five columns, leaving four letters; without Unicode a single
    // dot does the same.
    EXPECT_EQ(TerminalText::Fit("hello world", 5), "hell\u2026");
    EXPECT_EQ(TerminalText::Fit("hello world", 5, false), "hell.");
    // 4 columns: one ellipsis column, three for text; the second ideograph would need columns 3 and 4.
    EXPECT_EQ(TerminalText::Fit("\u4e2d\u6587\u5b57", 4), "\u4e2d\u2026");
    // The ideograph fills two columns, so three blanks are added.
    EXPECT_EQ(TerminalText::Width(TerminalText::Pad("\u4e2d", 5)), 5);
    // The literal is split because "\x1bb" would be read as one longer hex escape.
    EXPECT_EQ(TerminalText::Fit("a\x1b" "b", 10), "a b");
}

TEST(TerminalTextTest, WrapBreaksAtBlanksThenInsideWords) {
    // "one two" fills the 7 columns exactly, and the blank at the break is dropped. A word longer
    // than the line is cut at the width, and an empty line in the text is kept.
    EXPECT_THAT(TerminalText::Wrap("one two three", 7), ElementsAre("one two", "three"));
    EXPECT_THAT(TerminalText::Wrap("abcdefghij", 4), ElementsAre("abcd", "efgh", "ij"));
    EXPECT_THAT(TerminalText::Wrap("a\n\nb", 4), ElementsAre("a", "", "b"));
    EXPECT_THAT(TerminalText::Wrap("\u4e2d\u6587\u4e2d\u6587\u4e2d", 4),
                ElementsAre("\u4e2d\u6587", "\u4e2d\u6587", "\u4e2d"));
}

TEST(TerminalScreenTest, ButtonKeysComeFromTheButtonTheAnswerWordOrTheCaption) {
    struct Case {
        std::vector<ScreenButton> buttons;
        std::vector<char> keys;
        std::vector<std::string> labels;
    };
    // A key set on the button comes first, then the first letter of the answer word, then a letter
    // of the caption. "Settings" finds "s" taken by "Start" and gets "e"; a caption without a
    // usable letter gets a digit, starting at 1 and not at the button's position. The label
    // brackets the letter in place if the text starts with it, and otherwise puts the key in
    // front.
    const std::vector<Case> cases{
        {{{"Yes", "yes"}, {"No", "no"}}, {'y', 'n'}, {"[Y]es", "[N]o"}},
        {{{"OK", "ok"}}, {'o'}, {"[O]K"}},
        {{{"Agree", "agree"}, {"Refuse", "refuse"}, {"Url", "", 'u'}}, {'a', 'r', 'u'}, {"[A]gree", "[R]efuse", "[U]rl"}},
        {{{"\u662f", "yes"}, {"\u5426", "no"}}, {'y', 'n'}, {"[Y] \u662f", "[N] \u5426"}},
        {{{"Start", ""}, {"Settings", ""}, {"\u9000\u51fa", ""}}, {'s', 'e', '1'}, {"[S]tart", "[E] Settings", "[1] \u9000\u51fa"}},
        {{{"", "ok"}}, {'o'}, {"[O]k"}},
    };
    for (const auto& c : cases) {
        // Keys returns one key per button in the same order, so both lists can be walked with one
        // index.
        EXPECT_EQ(TerminalScreen::Keys(c.buttons), c.keys);
        for (std::size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(TerminalScreen::Label(c.buttons[i], c.keys[i]), c.labels[i]);
    }
}

TEST(TerminalScreenTest, AKeyPicksItsButtonAndEnterTheFirst) {
    const std::vector<ScreenButton> buttons{{"Agree", "agree"}, {"Refuse", "refuse"}, {"Url", "", 'u'}};
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, 'r'), 1);
    // Case is ignored, as the labels show capitals while the keys are kept in lower case.
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, 'R'), 1);
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, 'u'), 2);
    // Enter may arrive as either character; with no buttons it finds nothing and gives -1, like an
    // unknown key.
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, '\r'), 0);
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, '\n'), 0);
    EXPECT_EQ(TerminalScreen::ButtonForKey(buttons, 'x'), -1);
    EXPECT_EQ(TerminalScreen::ButtonForKey({}, '\r'), -1);
}

TEST(TerminalScreenTest, RenderShowsEverythingWithinTheWidth) {
    ScreenModel m;
    m.title = "\u6b63\u5728\u66f4\u65b0";
    m.progress = ScreenProgress{37, 100, "37%"};
    m.SetLine("version", "v1.0.3");
    m.SetLine("speed", "153KB");
    m.waiting = true;
    m.box = ScreenBox{"A new version is ready. Update now?", {{"Yes", "yes"}, {"No", "no"}}};
    const auto lines = TerminalScreen::Render(m, {40, 24, true, 0});
    // One column of the 40 stays free: a line filling the last one could wrap in a terminal and
    // upset the count of rows to move up for a redraw.
    for (const auto& l : lines) EXPECT_LE(TerminalText::Width(l), 39) << l;
    EXPECT_THAT(lines, Contains(HasSubstr("\u6b63\u5728\u66f4\u65b0")));
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr("["), HasSubstr("] 37%"))));
    EXPECT_THAT(lines, Contains(HasSubstr("v1.0.3")));
    EXPECT_THAT(lines, Contains(HasSubstr("153KB")));
    EXPECT_THAT(lines, Contains(HasSubstr("waiting")));
    EXPECT_THAT(lines, Contains(HasSubstr("[Y]es  [N]o")));
    EXPECT_THAT(lines, Contains(HasSubstr("A new version")));
    EXPECT_THAT(lines, Contains(HasSubstr(" now?")));  // the box text wrapped onto a second line

    // The same model without Unicode draws the box's frame from plain ASCII characters.
    const auto ascii = TerminalScreen::Render(m, {40, 24, false, 0});
    EXPECT_THAT(ascii, Contains(HasSubstr("+----")));
    EXPECT_THAT(ascii, Contains(HasSubstr("| ")));
}

TEST(TerminalScreenTest, TheBarFillsByTheFraction) {
    ScreenModel m;
    m.progress = ScreenProgress{1, 2, ""};
    // ASCII output makes each cell of the bar one byte, so cells can be counted with std::count.
    const auto lines = TerminalScreen::Render(m, {30, 10, false, 0});
    ASSERT_EQ(lines.size(), 2u);  // the separator and the bar
    const std::string& bar = lines[1];
    const auto filled = std::count(bar.begin(), bar.end(), '#');
    const auto empty = std::count(bar.begin(), bar.end(), '.');
    EXPECT_GT(filled, 0);
    // The division rounds down: a bar of 15 cells at one half would have 7 filled.
    EXPECT_EQ(filled, (filled + empty) / 2) << bar;
    EXPECT_THAT(bar, HasSubstr("50%"));
}

TEST(TerminalScreenTest, ATallModelKeepsTheBoxAndDropsTheTop) {
    ScreenModel m;
    m.title = "title";
    for (int i = 0; i < 10; ++i) m.SetLine("l" + std::to_string(i), "line " + std::to_string(i));
    m.box = ScreenBox{"Box", {{"OK", "ok"}}};
    // Eight rows give at most seven lines. Title, ten lines and box do not fit, so lines are cut
    // from the top: the box holds the buttons and must remain usable, down to its bottom border.
    const auto lines = TerminalScreen::Render(m, {40, 8, false, 0});
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_THAT(lines.back(), HasSubstr("+---"));
    EXPECT_THAT(lines, Contains(HasSubstr("[O]K")));
    EXPECT_THAT(lines, ::testing::Not(Contains(HasSubstr("title"))));
}

// Not even the separator is drawn, so an idle screen leaves the terminal alone.
TEST(TerminalScreenTest, AnEmptyModelDrawsNothing) { EXPECT_TRUE(TerminalScreen::Render({}, {}).empty()); }

TEST(TerminalScreenTest, TheSpinnerTurns) {
    EXPECT_NE(TerminalScreen::Spinner(0, true), TerminalScreen::Spinner(1, true));
    // The ASCII spinner is back at its first character after four turns, so a growing turn count
    // can be passed as it is.
    EXPECT_EQ(TerminalScreen::Spinner(0, false), TerminalScreen::Spinner(4, false));
}

}  // namespace
}  // namespace vornel::ui::test
