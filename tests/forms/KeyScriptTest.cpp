/*
 * Checks the key scripts that drive input by frame number, first the parser and then the playback.
 * Parse turns text into actions with absolute frames, or throws an error that names the file and
 * line. The playback tests call the script's Step before the engine's step for each frame and read
 * the effects from a key probe, a button's click listener and the script's error list. A wait for
 * a UI object delays the actions after it, or ends the script when its limit runs out.
 */
#include <gmock/gmock.h>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "tests/forms/FormsFixture.h"
#include "tools/vornel/KeyScript.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tools::KeyScript;
using tools::KeyScriptError;
using Kind = KeyScript::Kind;

TEST(KeyScriptParse, AGoodScriptGivesItsActionsInOrder) {
    // The text mixes line endings, letter case, blank lines and a comment behind an action. A
    // frame with a plus counts from the action before it, so +10 after 5 gives 15 and +0 stays at
    // 15, while +40 after 32 gives 72.
    const auto script = KeyScript::Parse(
        "# the menu walk\r\n"
        "\n"
        "5 key Escape\r\n"
        "+10 KEY return   # enter the menu\n"
        "15 key a\n"
        "+0 key F5\n"
        "20 click 360,800.5\n"
        "+1 click ui:Main/frame/ok\n"
        "30 wait ui:Box/frame\n"
        "+2 wait ui:Box/frame/ok 12\n"
        "+40 wait\n",
        "menu.keys");
    const auto& a = script.Actions();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].kind, Kind::Key);
    EXPECT_EQ(a[0].key, KeyCode::Escape);
    EXPECT_EQ(a[0].frame, 5);
    // The comment and the blank line are counted too, so that messages match what an editor shows.
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].key, KeyCode::Return);
    EXPECT_EQ(a[1].frame, 15);
    EXPECT_EQ(a[2].key, KeyCode::A);
    EXPECT_EQ(a[3].key, KeyCode::F5);
    EXPECT_EQ(a[3].frame, 15);
    EXPECT_EQ(a[4].kind, Kind::ClickAt);
    EXPECT_EQ(a[4].position, Vector2(360, 800.5f));
    EXPECT_EQ(a[5].kind, Kind::ClickUi);
    EXPECT_EQ(a[5].path, "Main/frame/ok");
    EXPECT_EQ(a[5].frame, 21);
    EXPECT_EQ(a[6].kind, Kind::WaitUi);
    // A wait for an object without a number takes the default limit.
    EXPECT_EQ(a[6].limit, KeyScript::kDefaultWaitLimit);
    EXPECT_EQ(a[7].limit, 12);
    EXPECT_EQ(a[7].frame, 32);
    EXPECT_EQ(a[8].kind, Kind::Wait);
    EXPECT_EQ(a[8].frame, 72);
    EXPECT_EQ(script.LastFrame(), 72);
    EXPECT_FALSE(script.Finished());
    // A script without actions is finished before its first step.
    EXPECT_TRUE(KeyScript::Parse("# nothing\n\n", "empty.keys").Finished());
}

TEST(KeyScriptParse, KeyNamesAndTheirAliases) {
    const std::vector<std::pair<const char*, KeyCode>> names = {
        {"Escape", KeyCode::Escape}, {"esc", KeyCode::Escape},         {"Enter", KeyCode::Return},
        {"Z", KeyCode::Z},           {"7", KeyCode::Digit7},           {"Digit0", KeyCode::Digit0},
        {"Up", KeyCode::UpArrow},    {"PageDown", KeyCode::PageDown},  {"F12", KeyCode::F12},
        {"space", KeyCode::Space},   {"LeftShift", KeyCode::LeftShift}};
    for (const auto& [name, key] : names) EXPECT_EQ(KeyScript::KeyByName(name), key) << name;
    // An unknown or empty name gives no key at all instead of some default one.
    EXPECT_FALSE(KeyScript::KeyByName("F13"));
    EXPECT_FALSE(KeyScript::KeyByName(""));
}

// One refused line and the beginning of the message expected for it, without the file and line in
// front.
struct BadLine {
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the type.
// Failures then show the line's text instead of its bytes.
void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.text << '"'; }

class KeyScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(KeyScriptBadLine, IsRefusedNamingTheFileAndLine) {
    const std::string text = std::string("1 key A\n# fine so far\n") + GetParam().text + "\n";
    try {
        KeyScript::Parse(text, "t.keys");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const KeyScriptError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string("t.keys:3: ") + GetParam().message));
    }
}

// The frame is read before the action, so "jump 3" is a bad frame while "3 jump" is an unknown
// action. Frames and limits must be whole numbers from 1 up, and a limit is accepted only behind a
// UI path, which is why "3 wait 20" fails.
INSTANTIATE_TEST_SUITE_P(
    Lines, KeyScriptBadLine,
    ::testing::Values(BadLine{"12", "expected a frame number and an action"}, BadLine{"x key A", "bad frame \"x\""},
                      BadLine{"0 key A", "bad frame \"0\""}, BadLine{"+-3 key A", "bad frame \"+-3\""},
                      BadLine{"2.5 key A", "bad frame \"2.5\""}, BadLine{"jump 3", "bad frame \"jump\""},
                      BadLine{"3 jump", "unknown action \"jump\""}, BadLine{"3 key", "key takes one key name"},
                      BadLine{"3 key A B", "key takes one key name"}, BadLine{"3 key Esc2", "unknown key \"Esc2\""},
                      BadLine{"3 click", "click takes one place"}, BadLine{"3 click 1,2 3,4", "click takes one place"},
                      BadLine{"3 click 12", "bad position \"12\""}, BadLine{"3 click a,b", "bad position \"a,b\""},
                      BadLine{"3 click -1,5", "bad position \"-1,5\""}, BadLine{"3 click ui:", "bad UI path \"ui:\""},
                      BadLine{"3 click ui:Main//ok", "bad UI path"}, BadLine{"3 wait 20", "wait takes nothing"},
                      BadLine{"3 wait ui:Main 0", "bad frame limit \"0\""},
                      BadLine{"3 wait ui:Main 5 6", "wait takes nothing"}));

TEST(KeyScriptParse, FramesGoingBackAndUnreadableFilesAreRefused) {
    try {
        KeyScript::Parse("10 key A\n5 key B\n", "t.keys");
        FAIL();
    } catch (const KeyScriptError& e) {
        // Equal frames are allowed, as the first test shows, but an absolute frame may not be
        // smaller than the one before it. The message names both lines.
        EXPECT_STREQ(e.what(), "t.keys:2: frame 5 comes before frame 10 of line 1");
    }
    EXPECT_THROW(KeyScript::Load("/nonexistent/menu.keys"), KeyScriptError);
}

// Records, frame by frame, what the input says.
class InputProbe final : public Component {
public:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) log.push_back("down " + std::to_string(Time::FrameCount()));
        if (Input::GetKeyUp(KeyCode::Escape)) log.push_back("up " + std::to_string(Time::FrameCount()));
    }
    std::vector<std::string> log;
};

class KeyScriptRunTest : public FormsFixture {
protected:
    // Runs frames 1..count of the script, each after its Step.
    void Run(KeyScript& script, std::int64_t count) {
        for (std::int64_t frame = 1; frame <= count; ++frame) {
            // The script goes first, so that the components see its input in the same frame. The
            // counter is raised before the engine steps, because the click listener stores it as
            // the frame of the click.
            script.Step(frame);
            ++frames;
            Step();
        }
    }
    // A window "Menu" on the root with a button "ok" at (100, 200), 100 x 40.
    std::shared_ptr<ui::UiButton> MenuButton() {
        auto menu = std::make_shared<ui::UiComponent>("Menu");
        menu->SetSize(720, 1600);
        auto ok = std::make_shared<ui::UiButton>("ok");
        ok->SetPosition(100, 200);
        ok->SetSize(100, 40);
        menu->AddChild(ok);
        ui::UiRoot::Instance()->AddChild(menu);
        ok->AddClickListener(ui::UiEventListener::Callback0([this] { clicks.push_back(frames); }));
        // The root keeps the menu, and with it the button, after this function returns.
        return ok;
    }
    std::int64_t frames = 0;
    std::vector<std::int64_t> clicks;
};

TEST_F(KeyScriptRunTest, KeysGoDownInTheirFrameAndUpInTheNext) {
    auto probe = framework->AddComponent<InputProbe>();
    auto script = KeyScript::Parse("3 key Escape\n", "t.keys");
    // Setting up has already used some engine frames, so the expected numbers are counted from
    // here, not from zero.
    const auto start = Time::FrameCount();
    Run(script, 6);
    EXPECT_TRUE(script.Finished());
    EXPECT_THAT(probe->log, ElementsAre("down " + std::to_string(start + 3), "up " + std::to_string(start + 4)));
}

TEST_F(KeyScriptRunTest, ClicksHitAPlaceOnTheScreenOrTheCentreOfAUIObject) {
    MenuButton();
    // The button spans 100 to 200 by 200 to 240, so 150,220 is its centre. The frames become 2, 6,
    // 10 and 14.
    auto script =
        KeyScript::Parse("2 click 150,220\n+4 click ui:Menu/ok\n+4 click ui:Menu/nope\n+4 click 10,10\n", "t.keys");
    Run(script, 16);
    // A press in frame 2 is released in frame 3, and that is when the click counts. Likewise 6
    // gives 7. The third click finds no object, and the last falls outside the button.
    EXPECT_THAT(clicks, ElementsAre(3, 7));
    EXPECT_THAT(script.Errors(), ElementsAre("t.keys:3: no UI object ui:Menu/nope is shown; the click is skipped"));
    EXPECT_EQ(CountLogs(LogType::Error, "key script t.keys:3"), 1);
    EXPECT_TRUE(script.Finished());
}

TEST_F(KeyScriptRunTest, AWaitHoldsTheLinesAfterItUntilTheObjectIsShown) {
    auto ok = MenuButton();
    ok->SetVisible(false);
    auto script = KeyScript::Parse("2 wait ui:Menu/ok\n+1 click ui:Menu/ok\n10 wait\n", "t.keys");
    Run(script, 5);
    EXPECT_TRUE(clicks.empty());
    ok->SetVisible(true);  // shown from frame 6 on
    // Run would start again at frame 1, so the remaining frames are stepped by hand.
    for (std::int64_t frame = 6; frame <= 12; ++frame) {
        script.Step(frame);
        ++frames;
        Step();
    }
    // Shown in frame 6, four frames after the wait's frame: the click moves from 3 to 7 and lands at its release.
    EXPECT_THAT(clicks, ElementsAre(8));
    // The delay of four frames moves the last wait as well, from 10 to 14.
    EXPECT_EQ(script.LastFrame(), 14);
    EXPECT_TRUE(script.Errors().empty());
}

TEST_F(KeyScriptRunTest, AWaitThatRunsOutStopsTheScript) {
    MenuButton();
    auto script = KeyScript::Parse("1 wait ui:Menu/missing 3\n+1 click ui:Menu/ok\n", "t.keys");
    Run(script, 10);
    // Giving up counts as finished although the click was never made. The button is there and
    // visible, so the empty click list comes from the stop.
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(clicks.empty());
    EXPECT_THAT(script.Errors(),
                ElementsAre("t.keys:1: ui:Menu/missing was not shown within 3 frames; the key script stops"));
}

}  // namespace
}  // namespace vornel::game::test
