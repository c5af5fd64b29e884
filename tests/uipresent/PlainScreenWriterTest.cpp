/*
 * Feeds successive states of a ScreenModel to PlainScreenWriter and checks the lines that each
 * Update returns. The writer remembers what it has written, so a result depends on the calls
 * before it and an unchanged model gives no lines. Most tests therefore edit one model step by
 * step with one writer, and the order of the steps matters. Progress has looser rules than the
 * rest, so that a long download does not flood the output.
 */
#include <gmock/gmock.h>

#include "platform/uikit/present/PlainScreenWriter.h"

namespace vornel::ui::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The empty text leaves the percentage alone on the line.
ScreenProgress Progress(double value, double max = 100) { return {value, max, ""}; }

ScreenBox YesNo(const std::string& text) {
    return {text, {{"Yes", AnswerWord::Yes}, {"No", AnswerWord::No}}};
}

TEST(PlainScreenWriterTest, EachChangeOfTitleLinesAndBoxGivesOneLine) {
    PlainScreenWriter w;
    ScreenModel m;
    m.title = "Checking";
    m.SetLine("version", "1.0.0");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: title: Checking", "screen: version: 1.0.0"));
    // The same model again is silent, because Update compares it with what was last written.
    EXPECT_THAT(w.Update(m), IsEmpty());

    m.SetLine("speed", "153KB");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: speed: 153KB"));
    // The speed is changed before the title, yet the title is written first: the order is the
    // writer's, not that of the edits.
    m.SetLine("speed", "160KB");
    m.title = "Downloading";
    EXPECT_THAT(w.Update(m), ElementsAre("screen: title: Downloading", "screen: speed: 160KB"));

    // The line break in the text becomes a blank, which keeps the box on one output line.
    m.box = YesNo("New version.\nUpdate now?");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: box: New version. Update now? [Yes] [No]"));
    EXPECT_THAT(w.Update(m), IsEmpty());
    m.box = ScreenBox{"Network error", {{"OK", AnswerWord::Ok}}};  // a box replaced by another while open
    // Replacing a box writes just the new one; "box closed" is kept for when no box is left.
    EXPECT_THAT(w.Update(m), ElementsAre("screen: box: Network error [OK]"));
    m.box.reset();
    EXPECT_THAT(w.Update(m), ElementsAre("screen: box closed"));
    EXPECT_THAT(w.Update(m), IsEmpty());
}

TEST(PlainScreenWriterTest, ALineThatGoesAndComesBackIsWrittenAgain) {
    PlainScreenWriter w;
    ScreenModel m;
    m.SetLine("speed", "0KB");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: speed: 0KB"));
    // An empty value removes the line from the model. Nothing is written for that, but the writer
    // must forget the old value, or the same "0KB" coming back would look unchanged.
    m.SetLine("speed", "");
    EXPECT_THAT(m.lines, IsEmpty());
    EXPECT_THAT(w.Update(m), IsEmpty());
    m.SetLine("speed", "0KB");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: speed: 0KB"));
}

TEST(PlainScreenWriterTest, TheSameBoxShownAgainIsANewBox) {
    PlainScreenWriter w;
    ScreenModel m;
    m.box = YesNo("Retry?");
    EXPECT_THAT(w.Update(m), ElementsAre("screen: box: Retry? [Yes] [No]"));
    // The text and buttons stay equal, so the serial alone tells the writer that this is another
    // box.
    m.box->serial = 1;
    EXPECT_THAT(w.Update(m), ElementsAre("screen: box: Retry? [Yes] [No]"));
}

TEST(PlainScreenWriterTest, ProgressIsWrittenAtEachNewTenth) {
    PlainScreenWriter w;
    ScreenModel m;
    std::vector<std::string> written;
    // The steps of 3 end at 99, so 100 is fed separately. The first value in each new tenth is
    // written as it is: 9 gives nothing, 12 is written, 15 and 18 are silent, then comes 21. 99 is
    // silent too, as 90 already stood for its tenth.
    for (int v = 0; v <= 100; v += 3) {
        m.progress = Progress(v);
        for (auto& l : w.Update(m)) written.push_back(l);
    }
    m.progress = Progress(100);
    for (auto& l : w.Update(m)) written.push_back(l);
    EXPECT_THAT(written, ElementsAre("screen: progress: 0%", "screen: progress: 12%", "screen: progress: 21%",
                                     "screen: progress: 30%", "screen: progress: 42%", "screen: progress: 51%",
                                     "screen: progress: 60%", "screen: progress: 72%", "screen: progress: 81%",
                                     "screen: progress: 90%", "screen: progress: 100%"));
}

TEST(PlainScreenWriterTest, ProgressJitterAtABoundaryIsNotRepeatedButARestartIs) {
    PlainScreenWriter w;
    ScreenModel m;
    m.progress = Progress(20);
    EXPECT_THAT(w.Update(m), ElementsAre("screen: progress: 20%"));
    // 19 falls back into the tenth below, but so small a step is taken as jitter: neither it nor
    // the return to 20 is written. The drop to 1 is large enough to count as a restart.
    m.progress = Progress(19);
    EXPECT_THAT(w.Update(m), IsEmpty());
    m.progress = Progress(20);
    EXPECT_THAT(w.Update(m), IsEmpty());
    m.progress = Progress(1);  // a new download starts
    EXPECT_THAT(w.Update(m), ElementsAre("screen: progress: 1%"));
    // Progress that disappears writes nothing but is forgotten, so the same 1% is written when it
    // returns.
    m.progress.reset();
    EXPECT_THAT(w.Update(m), IsEmpty());
    m.progress = Progress(1);
    EXPECT_THAT(w.Update(m), ElementsAre("screen: progress: 1%"));
}

TEST(PlainScreenWriterTest, ProgressTextOtherThanThePercentageIsShownWithIt) {
    PlainScreenWriter w;
    ScreenModel m;
    m.progress = ScreenProgress{512, 1024, "512/1024"};
    EXPECT_THAT(w.Update(m), ElementsAre("screen: progress: 50% 512/1024"));
    // A fresh writer keeps the earlier 50% from influencing the result. Here the text equals the
    // computed percentage, 1 / 3 giving 33%, so it is not written twice.
    PlainScreenWriter w2;
    m.progress = ScreenProgress{1, 3, "33%"};
    EXPECT_THAT(w2.Update(m), ElementsAre("screen: progress: 33%"));
    PlainScreenWriter w3;
    // A maximum of 0 gives 0% whatever the value is.
    m.progress = ScreenProgress{5, 0, ""};  // no maximum yet
    EXPECT_THAT(w3.Update(m), ElementsAre("screen: progress: 0%"));
}

TEST(PlainScreenWriterTest, WaitingAndLooseButtons) {
    PlainScreenWriter w;
    ScreenModel m;
    m.waiting = true;
    // A button without a caption is shown by its answer word.
    m.buttons = {{"Start", ""}, {"", AnswerWord::Ok}};
    EXPECT_THAT(w.Update(m), ElementsAre("screen: waiting", "screen: buttons: [Start] [ok]"));
    m.waiting = false;
    // Buttons that go away are not reported, unlike the end of the waiting.
    m.buttons.clear();
    EXPECT_THAT(w.Update(m), ElementsAre("screen: waiting ended"));
}

TEST(PlainScreenWriterTest, ControlCharactersInTextsCannotBreakTheLine) {
    PlainScreenWriter w;
    ScreenModel m;
    // The escape character becomes a blank, so "[2J" remains as harmless-looking text instead of
    // clearing a terminal. "\r\n" and the tab with its blank each shrink to a single blank.
    m.title = "a\x1b[2Jb\r\nc\t d";
    EXPECT_THAT(w.Update(m), ElementsAre("screen: title: a [2Jb c d"));
}

}  // namespace
}  // namespace vornel::ui::test
