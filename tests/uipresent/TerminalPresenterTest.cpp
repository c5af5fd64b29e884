/*
 * Runs TerminalPresenter against real UI objects: engine steps and presenter frames alternate, the
 * presenter reads the screen through the describers, writes it to a string stream, and answers
 * boxes by clicking their buttons through the toolkit. A button's listener records the click and
 * hides its box, which the presenter sees in a later frame. Tests then compare the clicks, the
 * engine log and the written output. The first fixture covers plain output with an answer policy;
 * the second adds a console whose keys arrive through a pipe. Some console tests replace the
 * describers with a model they edit directly.
 */
#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include <gmock/gmock.h>

#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/present/ConsoleLogSink.h"
#include "platform/uikit/present/TerminalPresenter.h"
#include "tests/uipresent/PresentTestSupport.h"

namespace vornel::ui::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each pair is a caption and its answer word. The order counts, since Enter takes the first
// button. "Url" has an empty word: clicking it is not an answer.
const std::vector<std::pair<std::string, std::string>> kYesNo{{"Yes", "yes"}, {"No", "no"}};
const std::vector<std::pair<std::string, std::string>> kOk{{"OK", "ok"}};
const std::vector<std::pair<std::string, std::string>> kAgreement{{"Agree", "agree"}, {"Refuse", "refuse"}, {"Url", ""}};

class TerminalPresenterTest : public PresentTest {
protected:
    // The presenter writes into the fixture's `out`, so it must not outlive the fixture. A given
    // word must be one that FromWord knows, as its result is dereferenced at once; an empty word
    // keeps the default policy, under which a box stays open.
    TerminalPresenter::Options Plain(const std::string& word = {}) {
        TerminalPresenter::Options o;
        o.mode = TerminalPresenter::Mode::Plain;
        o.out = &out;
        if (!word.empty()) o.policy = *AnswerPolicy::FromWord(word);
        return o;
    }

    // Engine frames, each followed by the presenter's frame, as the runner does.
    void Run(TerminalPresenter& p, int frames) {
        // One answer takes several of these frames, as the click passes through the toolkit and
        // the box then has to be seen closed. Hence the tests run a few frames more than a single
        // step.
        for (int i = 0; i < frames; ++i) {
            engine->Step(0.02f);
            p.Frame();
        }
    }

    // Splits at line feeds; a final line feed does not add an empty line.
    std::vector<std::string> OutLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    std::ostringstream out;
};

TEST_F(TerminalPresenterTest, APolicyClicksTheButtonOfItsAnswerThroughTheToolkit) {
    struct Case {
        const char* word;
        const std::vector<std::pair<std::string, std::string>>* box;
        const char* clicked;  // "" when the policy leaves the box open
    };
    // "yes" and "no" are broad: they also take a lone OK, and Agree or Refuse respectively. "ok",
    // "agree" and "refuse" match just their own word, so "ok" leaves a Yes/No box open.
    const Case cases[] = {
        {"yes", &kYesNo, "Yes"},   {"yes", &kOk, "OK"},   {"yes", &kAgreement, "Agree"},
        {"no", &kYesNo, "No"},     {"no", &kOk, "OK"},    {"no", &kAgreement, "Refuse"},
        {"ok", &kYesNo, ""},       {"ok", &kOk, "OK"},    {"ok", &kAgreement, ""},
        {"agree", &kYesNo, ""},    {"agree", &kOk, ""},   {"agree", &kAgreement, "Agree"},
        {"refuse", &kYesNo, ""},   {"refuse", &kOk, ""},  {"refuse", &kAgreement, "Refuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.box->front().first);
        // All cases share one gtest test, so the fixture is rebuilt by hand to get a fresh engine,
        // UI root, describer list and log. SetUp does not touch `out`, which is why it is emptied
        // separately. The last SetUp is paired with the TearDown that gtest runs.
        TearDown();
        SetUp();
        out.str("");
        auto box = MakeBox("Question", *c.box);
        Describe(box);
        TerminalPresenter p(Plain(c.word));
        Run(p, 8);
        if (*c.clicked) {
            EXPECT_THAT(box->clicks, ElementsAre(c.clicked));
            std::string answer;
            // The log names the clicked button's word, not the policy's: "yes" on the agreement
            // logs "answer: agree (policy)".
            for (std::size_t i = 0; i < box->buttons.size(); ++i)
                if (box->buttons[i]->Title() == c.clicked) answer = box->answers[i];
            EXPECT_THAT(Logs("answer: "), ElementsAre("answer: " + answer + " (policy)"));
            EXPECT_THAT(OutLines(), Contains(HasSubstr("screen: box closed")));
        } else {
            EXPECT_THAT(box->clicks, IsEmpty());
            EXPECT_TRUE(box->Shown());
            // Eight frames pass with the box open, but the notice comes once.
            ASSERT_EQ(Logs("answer: ").size(), 1u);
            EXPECT_THAT(Logs("answer: ")[0], HasSubstr("--answer " + std::string(c.word) + " does not answer it"));
        }
    }
}

TEST_F(TerminalPresenterTest, PlainLinesShowWhatTheUserSaw) {
    auto box = MakeBox("Network error", kOk);
    Describe(box, "Checking for updates");
    TerminalPresenter p(Plain("ok"));
    Run(p, 6);
    // The describer still reports the title after the box has closed, so the title is not written
    // again.
    EXPECT_THAT(OutLines(), ElementsAre("screen: title: Checking for updates", "screen: box: Network error [OK]",
                                        "screen: box closed"));
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: ok (policy)"));
}

TEST_F(TerminalPresenterTest, WithoutConsoleAndPolicyABoxIsLoggedOnceAndWaits) {
    auto box = MakeBox("Update now?", kYesNo);
    Describe(box);
    TerminalPresenter p(Plain());
    EXPECT_FALSE(p.IsConsole());
    EXPECT_FALSE(p.IsInteractive());
    // Twenty frames must add neither a second notice nor a second line for the box.
    Run(p, 20);
    EXPECT_THAT(box->clicks, IsEmpty());
    EXPECT_TRUE(box->Shown());
    EXPECT_THAT(Logs("answer: "),
                ElementsAre("answer: none for the box \"Update now? [Yes] [No]\": there is no console and no --answer; "
                            "it stays open"));
    EXPECT_THAT(OutLines(), ElementsAre("screen: box: Update now? [Yes] [No]"));
}

TEST_F(TerminalPresenterTest, TheClickGoesWhereThePointerIsLikeAPersons) {
    auto box = MakeBox("Question", kOk);
    Describe(box);
    // A panel drawn over the button takes the press: the button's listener must not run.
    auto cover = std::make_shared<UiComponent>("cover");
    // The cover is opaque, fills the whole 360 x 640 root and sorts above the box, so a press at
    // the button's place lands on the cover.
    cover->SetOpaque(true);
    cover->SetPosition(0, 0);
    cover->SetSize(360, 640);
    cover->SetSortingOrder(10);
    UiRoot::Instance()->AddChild(cover);
    TerminalPresenter p(Plain("ok"));
    Run(p, 10);
    // The answer is logged when the click is made, before its effect is known. The second line
    // then tells that the box did not close, and ten frames bring no further attempt.
    EXPECT_THAT(box->clicks, IsEmpty());
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: ok (policy)",
                                              "answer: the box is still open after the click on \"OK\""));

    // Uncovered, the same box shown again is answered again.
    cover->SetVisible(false);
    // The box was never hidden, so the new serial is what makes it count as a new box and be
    // answered again.
    box->Show(1);
    Run(p, 6);
    EXPECT_THAT(box->clicks, ElementsAre("OK"));
}

TEST_F(TerminalPresenterTest, ABoxShownAgainIsAnsweredAgain) {
    auto box = MakeBox("Retry?", kOk);
    Describe(box);
    // The policy "yes" takes the lone OK, so both log lines say "ok".
    TerminalPresenter p(Plain("yes"));
    Run(p, 6);
    box->Show(1);
    Run(p, 6);
    EXPECT_THAT(box->clicks, ElementsAre("OK", "OK"));
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: ok (policy)", "answer: ok (policy)"));
}

TEST_F(TerminalPresenterTest, AButtonThatIsNotShownCannotBeClicked) {
    auto box = MakeBox("Question", kYesNo);
    Describe(box);
    // The test's describer lists buttons without looking at their visibility, so the policy still
    // picks "Yes". The presenter refuses at the click, and no "answer: yes" is logged.
    box->buttons[0]->SetVisible(false);
    TerminalPresenter p(Plain("yes"));
    Run(p, 6);
    EXPECT_THAT(box->clicks, IsEmpty());
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: cannot click \"Yes\": the button is not shown"));
}

TEST_F(TerminalPresenterTest, TheGenericDescriberReadsAnyForm) {
    // No describer is added at first, so Describe falls back to reading the UI objects themselves.
    // A text is keyed by its path, "box/text", and buttons are reported as loose buttons instead
    // of as a box.
    auto box = MakeBox("Hello", {{"Start", ""}, {"Quit", ""}});
    auto bar = std::make_shared<UiProgressBar>("bar");
    bar->SetSize(200, 20);
    bar->SetMax(200);
    // 50 of 200 is the 25% expected below.
    bar->SetValue(50);
    UiRoot::Instance()->AddChild(bar);
    auto hidden = std::make_shared<UiTextField>("hidden");
    hidden->SetText("not shown");
    hidden->SetVisible(false);
    box->panel->AddChild(hidden);

    const ScreenModel m = ScreenDescribers::Describe();
    EXPECT_THAT(m.lines, ElementsAre(ScreenLine{"box/text", "Hello"}));
    ASSERT_TRUE(m.progress);
    EXPECT_EQ(m.progress->Percent(), 25);
    EXPECT_EQ(m.progress->text, "25%");
    ASSERT_EQ(m.buttons.size(), 2u);
    EXPECT_EQ(m.buttons[0].caption, "Start");
    // The described button refers to the real UI object, which is what a click needs.
    EXPECT_EQ(m.buttons[1].object.Lock(), box->buttons[1]);
    EXPECT_FALSE(m.box);

    // A describer that answers true takes over; one that throws is logged once and skipped.
    const int id = ScreenDescribers::Add([](ScreenModel& model) {
        model.title = "mine";
        return true;
    });
    // Describe is called twice with this one in place: "mine" must come back both times, with one
    // log line for the failure.
    ScreenDescribers::Add([](ScreenModel&) -> bool { throw std::runtime_error("broken"); });
    EXPECT_EQ(ScreenDescribers::Describe().title, "mine");
    EXPECT_EQ(ScreenDescribers::Describe().title, "mine");
    EXPECT_THAT(Logs("screen describer failed"), ElementsAre("screen describer failed: broken"));
    EXPECT_TRUE(ScreenDescribers::Remove(id));
    // An id that has already been removed is refused.
    EXPECT_FALSE(ScreenDescribers::Remove(id));
}

// A console driven through a pipe: the screen is drawn with escapes, keys come from the pipe.
class ConsolePresenterTest : public TerminalPresenterTest {
protected:
    void SetUp() override {
        TerminalPresenterTest::SetUp();
        ASSERT_EQ(pipe(keys), 0);
        // With a non-blocking write end, a full pipe makes Press fail instead of hanging the test.
        fcntl(keys[1], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        // Both descriptors are closed here, so a test that closes one itself must put a valid one
        // in its place.
        close(keys[0]);
        close(keys[1]);
        TerminalPresenterTest::TearDown();
    }
    // The mode is forced, since a string stream is no terminal, and the fixed size of 60 x 20
    // keeps the layout independent of where the tests run. A spinner rate of 0 keeps time from
    // causing redraws.
    TerminalPresenter::Options Console() {
        TerminalPresenter::Options o;
        o.mode = TerminalPresenter::Mode::Console;
        o.out = &out;
        o.inFd = keys[0];
        o.spinnerSeconds = 0;
        o.columns = 60;
        o.rows = 20;
        return o;
    }
    // The bytes wait in the pipe until a later Frame reads them.
    void Press(const std::string& bytes) { ASSERT_EQ(write(keys[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    int keys[2] = {-1, -1};
};

TEST_F(ConsolePresenterTest, AKeyAnswersTheBox) {
    auto box = MakeBox("Update now?", kYesNo);
    Describe(box);
    TerminalPresenter p(Console());
    EXPECT_TRUE(p.IsConsole());
    EXPECT_TRUE(p.IsInteractive());
    Run(p, 3);
    EXPECT_THAT(p.DrawnLines(), Contains(HasSubstr("[Y]es  [N]o")));
    EXPECT_THAT(box->clicks, IsEmpty());
    EXPECT_THAT(Logs("answer: "), IsEmpty());  // a person is there: no notice
    Press("\x1b[Ax");                           // an arrow key and a key of no button change nothing
    Run(p, 3);
    EXPECT_THAT(box->clicks, IsEmpty());
    Press("N");
    Run(p, 1);
    Press("n");  // typed again while the first answer is being clicked: it must not answer the next box
    Run(p, 3);
    EXPECT_THAT(box->clicks, ElementsAre("No"));
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: no (key)"));
    // With the box gone the model is empty, and an empty model draws nothing, not even a
    // separator.
    EXPECT_THAT(p.DrawnLines(), IsEmpty());
    // The new box must stay open: this proves that the second "n" was dropped and not kept for
    // later.
    box->Show(1);
    Run(p, 4);
    EXPECT_THAT(box->clicks, ElementsAre("No"));
    EXPECT_TRUE(box->Shown());
}

TEST_F(ConsolePresenterTest, WhenTheInputEndsNobodyCanAnswerAnyMore) {
    auto box = MakeBox("Update now?", kYesNo);
    Describe(box);
    TerminalPresenter p(Console());
    // Closing the only write end gives the reader an end of input. The slot is then filled with
    // /dev/null, so that TearDown closes a descriptor that is really open.
    close(keys[1]);
    keys[1] = open("/dev/null", O_WRONLY);
    Run(p, 4);
    EXPECT_FALSE(p.IsInteractive());
    EXPECT_THAT(Logs("answer: "), ElementsAre(HasSubstr("the console takes no keys and there is no --answer")));
    EXPECT_TRUE(box->Shown());
}

TEST_F(ConsolePresenterTest, EnterTakesTheFirstButtonAndOtherButtonsAreClicksNotAnswers) {
    auto box = MakeBox("Agreement", kAgreement);
    Describe(box);
    // The panel's children are the text at 0 and the buttons at 1 to 3, so this is "Url". The new
    // listener replaces the one from MakeBox, which would hide the box.
    box->panel->GetChildAt(3)->SetOnlyClickListener([] { EngineLog::Log("opened the page"); });
    TerminalPresenter p(Console());
    Run(p, 2);
    EXPECT_THAT(p.DrawnLines(), Contains(HasSubstr("[A]gree  [R]efuse  [U]rl")));
    Press("u");
    Run(p, 4);
    // A button with no answer word is logged as "click:", and the box goes on taking keys.
    EXPECT_THAT(Logs("click: "), ElementsAre("click: Url (key)"));
    EXPECT_THAT(Logs("opened"), ElementsAre("opened the page"));
    EXPECT_TRUE(box->Shown());
    // Enter arrives as a carriage return and takes the first button, "Agree".
    Press("\r");
    Run(p, 4);
    EXPECT_THAT(box->clicks, ElementsAre("Agree"));
    EXPECT_THAT(Logs("answer: "), ElementsAre("answer: agree (key)"));
}

TEST_F(ConsolePresenterTest, ItRedrawsOnlyWhenTheScreenChangesAndLogLinesGoAbove) {
    ScreenModel model;
    model.title = "Loading";
    model.progress = ScreenProgress{10, 100, "10%"};
    auto o = Console();
    // The model is captured by reference, so each edit below is what the next Frame sees.
    o.describe = [&model] { return model; };
    TerminalPresenter p(o);
    p.Frame();
    const std::string first = out.str();
    EXPECT_THAT(first, HasSubstr("Loading"));
    EXPECT_THAT(first, HasSubstr("10%"));
    p.Frame();
    p.Frame();
    EXPECT_EQ(out.str(), first);

    model.progress->value = 20;
    p.Frame();
    // Cuts off the first drawing, leaving just what the change added.
    const std::string second = out.str().substr(first.size());
    // Back to the top of the screen (three lines: separator, title, bar), clear, draw again.
    EXPECT_EQ(second.rfind("\r\x1b[2A\x1b[J", 0), 0u) << second;
    EXPECT_THAT(second, HasSubstr("20%"));

    out.str("");
    // The drawn screen is cleared first, then the log text goes out with a line feed, then the
    // screen is drawn again below it. Without the clearing, the text would land inside the old
    // drawing.
    p.PrintLogLine("a log line\nits second line");
    const std::string logged = out.str();
    EXPECT_EQ(logged.rfind("\r\x1b[2A\x1b[Ja log line\nits second line\n", 0), 0u) << logged;
    EXPECT_THAT(logged.substr(logged.find("its second line\n")), HasSubstr("20%"));

    out.str("");
    // This sequence would set a terminal's window title. The escape character must not get through
    // from a log text.
    p.PrintLogLine("\x1b]0;title\x07 sneaky");
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("\x1b]0")));
}

TEST_F(ConsolePresenterTest, TheSpinnerTurnsWithRedrawsOrAtItsRate) {
    ScreenModel model;
    model.waiting = true;
    auto o = Console();
    o.describe = [&model] { return model; };
    TerminalPresenter slow(o);
    slow.Frame();
    const auto drawn = slow.DrawnLines();
    slow.Frame();
    EXPECT_EQ(slow.DrawnLines(), drawn);  // nothing else changed and no rate: it stays
    // Any change that forces a redraw also moves the spinner on. The last lines are compared
    // because the title is added above the spinner.
    model.title = "t";
    slow.Frame();
    EXPECT_NE(slow.DrawnLines().back(), drawn.back());

    // So short a period has passed by the next frame, which makes the spinner turn with an
    // unchanged model.
    o.spinnerSeconds = 1e-9;
    out.str("");
    TerminalPresenter fast(o);
    fast.Frame();
    const auto before = fast.DrawnLines();
    fast.Frame();
    EXPECT_NE(fast.DrawnLines(), before);
}

TEST_F(ConsolePresenterTest, TheLogSinkRoutesEngineLogLinesAboveTheScreen) {
    TerminalPresenter p(Console());
    {
        // The sink works on the presenter, so its scope ends first. `true` makes it quiet: the
        // plain message is dropped, the warning passes. No frame has been drawn, so the output
        // holds no escapes around the line.
        ConsoleLogSink sink(p, true);
        EngineLog::Log("hidden when quiet");
        EngineLog::LogWarning("careful");
    }
    EXPECT_EQ(out.str(), "Warning: careful\n");
    // The second text follows on a line of its own, after the message with its level in front.
    EXPECT_EQ(ConsoleLogSink::Format("boom", "at x", LogType::Error), "Error: boom\nat x");
}

}  // namespace
}  // namespace vornel::ui::test
