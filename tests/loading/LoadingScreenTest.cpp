/*
 * Tests the loading screen from opening to closing by driving its form through the fixture and
 * reading back the state of its parts. A test calls OpenLoading first, which leaves the form's id
 * in loadingId, then acts through the screen's own methods, pointer clicks or a Lua script, and
 * checks labels, controller pages and callbacks. Two further fixtures change the setup: one adds a
 * download component for the speed line, the other adds form groups that decide whether opening
 * another form closes the screen. State that is refreshed per frame, such as the speed line, needs
 * a Step before it is read.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/engine/Input.h"
#include "platform/engine/Texture2D.h"
#include "platform/framework/download/DownloadComponent.h"
#include "platform/framework/ui/OpenUIFormSuccessEventArgs.h"
#include "platform/luabind/LuaState.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiController.h"
#include "platform/uikit/UiLoader.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTextField.h"
#include "platform/uikit/UiTexture.h"
#include "src/app/RuntimeConfig.h"
#include "src/ui/UILogic.h"
#include "src/ui/UiKitExtension.h"
#include "tests/loading/LoadingFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;

class LoadingScreenTest : public LoadingFixture {};

TEST_F(LoadingScreenTest, OpensFromTheBuiltInResourcesWithEveryPartBound) {
    auto loading = OpenLoading();
    // Opening can fail without a log entry, so the message checks for an empty log before it takes
    // the last one.
    ASSERT_TRUE(loading) << (logs.empty() ? "" : logs.back());
    EXPECT_EQ(loadingId, 1);
    EXPECT_EQ(loading->Id, 1);
    // The streamed message is evaluated only when the check fails, that is when something was
    // counted, so front() is not reached on an empty log.
    EXPECT_EQ(Count("Warning"), 0) << logs.front();
    EXPECT_EQ(Count("Error"), 0) << logs.front();

    // Pairs each part's name with its null check, so a failure names the part that was not bound.
    // The strings repeat the member names as they are spelled in the class.
    const std::pair<const char*, bool> bound[] = {
        {"tilte", loading->tilte != nullptr},
        {"loadProgress", loading->loadProgress != nullptr},
        {"image", loading->image != nullptr},
        {"controller", loading->controller != nullptr},
        {"Boxcontroller", loading->Boxcontroller != nullptr},
        {"wiatuiMovieClip", loading->wiatuiMovieClip != nullptr},
        {"boxTilte", loading->boxTilte != nullptr},
        {"YesBtn", loading->YesBtn != nullptr},
        {"NOBtn", loading->NOBtn != nullptr},
        {"OKBtn", loading->OKBtn != nullptr},
        {"verLable", loading->verLable != nullptr},
        {"speedLable", loading->speedLable != nullptr},
        {"wiatui", loading->wiatui != nullptr},
        {"loadfx", loading->loadfx != nullptr},
        {"btnAgree", loading->btnAgree != nullptr},
        {"btnRefuse", loading->btnRefuse != nullptr},
        {"btnUrl", loading->btnUrl != nullptr},
    };
    for (const auto& [name, isBound] : bound) EXPECT_TRUE(isBound) << name;
    // EXPECT does not end a test, so all unbound parts are reported first. The checks below
    // dereference these pointers and would crash on a null one, hence the early return.
    if (::testing::Test::HasFailure()) return;

    auto window = loading->MainWin();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Size(), root->Size());
    // Page 0 is the progress page, page 1 holds the Yes/No and OK boxes and page 2 the agreement
    // box. Boxcontroller then picks between the Yes/No buttons (0) and the OK button (1).
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);
    EXPECT_EQ(loading->controller->PageCount(), 3);
    EXPECT_EQ(loading->Boxcontroller->PageCount(), 2);
    EXPECT_EQ(loading->verLable->Text(), "");
    EXPECT_EQ(loading->speedLable->Text(), "");
    EXPECT_EQ(loading->tilte->Text(), "Unpacking resources");
    EXPECT_EQ(loading->YesBtn->Title(), "Yes");
    EXPECT_EQ(loading->NOBtn->Title(), "No");
    EXPECT_EQ(loading->OKBtn->Title(), "OK");
    // This text is reached by its dotted path of child names instead of a bound member, so
    // renaming a node on that path breaks the lookup.
    EXPECT_EQ(UiKitExtension::FindChild(window, "n10.n10.n13")->Text(),
              "The first start loads resources without using mobile data");
    EXPECT_EQ(loading->btnAgree->Title(), "Agree");
    EXPECT_EQ(loading->loadProgress->Value(), 0);
    EXPECT_FALSE(loading->IsShowSpeed);
    // -1 is the value before any length is set. The script test at the end reads the same value
    // through Lua.
    EXPECT_EQ(loading->allLen, -1);
    // Compares pointers: loadfx has to be the very component the form returns for UILogic, not a
    // second instance.
    EXPECT_EQ(loading->loadfx, loading->GetComponent<UILogic>());

    // The background is picture number 1 of the package, a real 720 x 1600 image.
    EXPECT_EQ(loading->image->Url(), "ui://loading_1000/loading_image_01");
    ASSERT_TRUE(loading->image->Texture());
    auto picture = loading->image->Texture()->NativeTexture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 720);
    EXPECT_EQ(picture->Height(), 1600);
    EXPECT_FALSE(picture->Png().empty());
    EXPECT_LT(picture->Png().size(), 200u * 1024u);
}

TEST_F(LoadingScreenTest, ProgressVersionAndWaitingIndicator) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    // The last argument selects how the bar's title is written: 1 gives value and maximum, so 30
    // of 200 reads "30/200", and 0 gives a percentage, so 25 of 50 reads "50%".
    loading->SetProgress("Downloading resources...", 30, 200, 1);
    EXPECT_EQ(loading->tilte->Text(), "Downloading resources...");
    EXPECT_EQ(loading->loadProgress->TitleType(), ui::ProgressTitleType::ValueAndMax);
    EXPECT_EQ(loading->loadProgress->Title(), "30/200");
    loading->SetProgress("x", 25, 50, 0);
    EXPECT_EQ(loading->loadProgress->Title(), "50%");
    loading->SetVer("ver.1_2_3");
    EXPECT_EQ(loading->verLable->Text(), "ver.1_2_3");

    // The indicator starts hidden. Showing and hiding it must also start and stop its clip, which
    // is why both states are checked each time.
    EXPECT_FALSE(loading->wiatui->Visible());
    loading->ShowWait(true);
    EXPECT_TRUE(loading->wiatui->Visible());
    EXPECT_TRUE(loading->wiatuiMovieClip->Playing());
    loading->ShowWait(false);
    EXPECT_FALSE(loading->wiatui->Visible());
    EXPECT_FALSE(loading->wiatuiMovieClip->Playing());
}

TEST_F(LoadingScreenTest, TheLatestBoxOwnsItsButtons) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    std::vector<std::string> heard;
    // This callback records either answer, so if a later box ran it by mistake, the exact
    // comparison of heard would show an extra entry.
    loading->YesNOBox("first?", [&](bool yes) { heard.push_back(yes ? "first yes" : "first no"); });
    EXPECT_EQ(loading->controller->SelectedIndex(), 1);
    EXPECT_EQ(loading->Boxcontroller->SelectedIndex(), 0);
    EXPECT_EQ(loading->boxTilte->Text(), "first?");

    // An OK box over the Yes/No box: only the OK callback runs.
    loading->OKBox("then ok", [&] { heard.push_back("ok"); });
    EXPECT_EQ(loading->Boxcontroller->SelectedIndex(), 1);
    EXPECT_EQ(loading->boxTilte->Text(), "then ok");
    // The point is taken while the button is on screen, because ScreenPoint gives nothing once the
    // box has closed. The end of the test needs it for a click at the same place.
    const auto okPoint = ui::PointerClicker::ScreenPoint(*loading->OKBtn);
    ASSERT_TRUE(okPoint);
    Click(loading->OKBtn);
    EXPECT_THAT(heard, ElementsAre("ok"));
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);

    // A second Yes/No box replaces the first one's callback.
    heard.clear();
    loading->YesNOBox("a?", [&](bool) { heard.push_back("a"); });
    loading->YesNOBox("b?", [&](bool yes) { heard.push_back(yes ? "b yes" : "b no"); });
    // Only b's callback may answer. An entry "a" would mean that the replaced callback was still
    // attached to the button.
    Click(loading->NOBtn);
    EXPECT_THAT(heard, ElementsAre("b no"));
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);

    // The box's buttons are hidden on the progress page: a click where OK was reaches nothing.
    EXPECT_FALSE(ui::PointerClicker::ScreenPoint(*loading->OKBtn));
    // Click needs a button that is on screen, so the mouse is driven directly here. Press and
    // release are given a frame each, so that the input is handled as a full click.
    Input::InjectMousePosition(*okPoint);
    Input::InjectMouseButtonDown(0);
    Step();
    Input::InjectMouseButtonUp(0);
    Step();
    EXPECT_THAT(heard, ElementsAre("b no"));
}

TEST_F(LoadingScreenTest, APointerClickOnABoxButtonRunsItsCallback) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    std::vector<bool> answers;
    loading->YesNOBox("Continue?", [&](bool yes) { answers.push_back(yes); });
    // Lets a frame pass with the box open before the click, so the callback has to survive an
    // update of the screen.
    Step();
    Click(loading->YesBtn);
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);
    // A box without a callback still goes back to the progress page.
    loading->OKBox("done", {});
    Click(loading->OKBtn);
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);
}

TEST_F(LoadingScreenTest, TheAgreementBoxAnswersAndOpensTheAgreement) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    std::vector<std::string> heard;
    loading->AuthorizationBox([&] { heard.push_back("agree"); }, [&] { heard.push_back("refuse"); });
    EXPECT_EQ(loading->controller->SelectedIndex(), 2);
    // The link button is not an answer: neither callback runs and the agreement page stays open,
    // so the player can still agree or refuse afterwards.
    Click(loading->btnUrl);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(loading->controller->SelectedIndex(), 2);
    // The expected address is read from the configuration, so the test holds for whatever value is
    // configured there.
    const std::string url = RuntimeConfig::Current().Get(RuntimeConfig::AgreementUrl);
    EXPECT_TRUE(Logged("OpenURL: " + url));
    Click(loading->btnRefuse);
    EXPECT_THAT(heard, ElementsAre("refuse"));
    EXPECT_EQ(loading->controller->SelectedIndex(), 0);
    // The refusal closed the first box, so agreeing needs a new one. heard is not cleared in
    // between, which is why the final list holds both answers in order.
    loading->AuthorizationBox([&] { heard.push_back("agree"); }, [&] { heard.push_back("refuse"); });
    Click(loading->btnAgree);
    EXPECT_THAT(heard, ElementsAre("refuse", "agree"));
}

TEST_F(LoadingScreenTest, SpeedTextIsWholeKilobytes) {
    // The division by 1024 rounds down: 156672 is exactly 153 * 1024, and 157695 is one byte short
    // of 154 * 1024, so both read "153KB". Negative and NaN speeds must read as zero instead of
    // reaching the label.
    const std::pair<float, const char*> cases[] = {
        {0, "0KB"},
        {1023, "0KB"},
        {1024, "1KB"},
        {156672, "153KB"},
        {157695, "153KB"},
        {-5, "0KB"},
        {std::numeric_limits<float>::quiet_NaN(), "0KB"},
    };
    for (const auto& [speed, text] : cases) EXPECT_EQ(LoadingUILogic::SpeedText(speed), text) << speed;
}

// Registers a download component and keeps hold of it, so the label can be compared with the speed
// that the component itself reports.
class LoadingSpeedTest : public LoadingFixture {
protected:
    void AddComponents() override { download = framework->AddComponent<fw::DownloadComponent>(); }
    std::shared_ptr<fw::DownloadComponent> download;
};

TEST_F(LoadingSpeedTest, TheSpeedLineShowsOnlyWhileSwitchedOn) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    // The label starts out empty, so without this text the next check could not tell a cleared
    // label from one that was left alone.
    loading->speedLable->SetText("stale");
    Step();
    EXPECT_EQ(loading->speedLable->Text(), "");
    loading->IsShowSpeed = true;
    Step();
    // The first check ties the label to the component's speed, and the second pins the idle value,
    // so a wrong format cannot pass by appearing on both sides.
    EXPECT_EQ(loading->speedLable->Text(), LoadingUILogic::SpeedText(download->CurrentSpeed()));
    EXPECT_EQ(loading->speedLable->Text(), "0KB");
    loading->IsShowSpeed = false;
    Step();
    EXPECT_EQ(loading->speedLable->Text(), "");
}

class LoadingCloseTest : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        // The forms opened by the test name these two groups, so both must exist before a form is
        // opened into them.
        uiManager->AddUIGroup("UI", 50);
        uiManager->AddUIGroup("Box", 200);
        WriteForm("Assets/UI/Notice.tpl");
    }
    // Writes a minimal form as a content file. A failed ASSERT returns from this helper only, but
    // as it is called from SetUp, googletest then skips the test body.
    void WriteForm(const std::string& asset) {
        ASSERT_TRUE(FileUtil::WriteAllText(Application::ContentFile(asset),
                                           R"({"name": "Notice", "components": [{"type": "UIPackageLogic"}]})"));
    }
};

TEST_F(LoadingCloseTest, AFormOfTheGroupUIClosesTheScreenAndAnotherGroupDoesNot) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    // The window and the form are held here so that their disposed and destroyed flags can still
    // be read after the screen has closed.
    auto window = loading->MainWin();
    auto form = native->UIGroup.at(loadingId);
    EXPECT_EQ(packages->RefCount("loading_1000"), 1);

    // The group that must not close the screen comes first, while the screen is still open to
    // prove it.
    const std::int32_t box = uiManager->OpenUIForm("Assets/UI/Notice.tpl", "Box");
    ASSERT_TRUE(StepUntil([&] { return uiManager->HasUIForm(box); }));
    // HasUIForm turns true when the form is open. The extra frames give the loading screen time to
    // react, which matters most here, where no reaction is expected.
    Step(2);
    EXPECT_EQ(LoadingUILogic::Instance(), loading);
    EXPECT_TRUE(native->UIGroup.count(loadingId));

    const std::int32_t game = uiManager->OpenUIForm("Assets/UI/Notice.tpl", "UI");
    ASSERT_TRUE(StepUntil([&] { return uiManager->HasUIForm(game); }));
    Step(2);
    EXPECT_EQ(LoadingUILogic::Instance(), nullptr);
    EXPECT_FALSE(native->UIGroup.count(loadingId));
    EXPECT_TRUE(form->IsDestroyed());
    EXPECT_TRUE(window->IsDisposed());
    // The package was held once while the screen was open. Closing must give that reference back,
    // after which the package can no longer be found by name.
    EXPECT_EQ(packages->RefCount("loading_1000"), 0);
    EXPECT_EQ(ui::UiPackage::GetByName("loading_1000"), nullptr);
    EXPECT_EQ(events->Count(fw::OpenUIFormSuccessEventArgs::EventId()), 0);
}

TEST_F(LoadingScreenTest, PresentersSeeTheScreenWhileItIsOpen) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    loading->SetProgress("Downloading resources...", 30, 200, 1);
    loading->SetVer("ver.1_2_3");
    loading->ShowWait(true);
    // The model is a snapshot, so Describe is called again after each change to the screen.
    ui::ScreenModel model = ui::ScreenDescribers::Describe();
    EXPECT_EQ(model.title, std::optional<std::string>("Downloading resources..."));
    ASSERT_TRUE(model.progress);
    EXPECT_EQ(model.progress->value, 30);
    EXPECT_EQ(model.progress->max, 200);
    EXPECT_EQ(model.progress->text, "30/200");
    EXPECT_EQ(model.Line("version"), "ver.1_2_3");
    EXPECT_TRUE(model.waiting);
    EXPECT_FALSE(model.box);

    loading->YesNOBox("Continue?", [](bool) {});
    model = ui::ScreenDescribers::Describe();
    ASSERT_TRUE(model.box);
    EXPECT_EQ(model.box->text, "Continue?");
    ASSERT_EQ(model.box->buttons.size(), 2u);
    EXPECT_EQ(model.box->buttons[0].answer, "yes");
    EXPECT_EQ(model.box->buttons[0].caption, "Yes");
    EXPECT_EQ(model.box->buttons[0].object.Lock(), loading->YesBtn);
    EXPECT_EQ(model.box->buttons[1].answer, "no");
    // Kept to show below that a new box gets a different serial, by which it can be told from the
    // one it replaced.
    const std::uint64_t serial = model.box->serial;

    loading->OKBox("Done", {});
    model = ui::ScreenDescribers::Describe();
    ASSERT_TRUE(model.box);
    ASSERT_EQ(model.box->buttons.size(), 1u);
    EXPECT_EQ(model.box->buttons[0].answer, "ok");
    EXPECT_NE(model.box->serial, serial);

    loading->AuthorizationBox({}, {});
    model = ui::ScreenDescribers::Describe();
    ASSERT_TRUE(model.box);
    EXPECT_THAT(model.box->text, ::testing::HasSubstr("User Agreement and Privacy Policy"));
    ASSERT_EQ(model.box->buttons.size(), 3u);
    EXPECT_EQ(model.box->buttons[0].answer, "agree");
    EXPECT_EQ(model.box->buttons[1].answer, "refuse");
    // The link button is offered with an empty answer, since pressing it leaves the box open.
    EXPECT_EQ(model.box->buttons[2].answer, "");
    EXPECT_EQ(model.box->buttons[2].object.Lock(), loading->btnUrl);

    loading->IsShowSpeed = true;
    Step();
    EXPECT_EQ(ui::ScreenDescribers::Describe().Line("speed"), "0KB");

    // Once closed, the screen must drop out of the description: no box remains and its version
    // line is gone, while Describe itself still works.
    native->CloseUIForm(loadingId);
    Step();
    model = ui::ScreenDescribers::Describe();
    EXPECT_FALSE(model.box);
    EXPECT_NE(model.Line("version"), "ver.1_2_3");
}

TEST_F(LoadingScreenTest, ScriptsReachTheScreenThroughInstance) {
    auto loading = OpenLoading();
    ASSERT_TRUE(loading);
    lua::LuaState lua;
    // The types have to be exposed before the script runs, or LoadingUILogic would not be a known
    // name in it.
    lua.ExposeTypes();
    lua.DoString(R"(
        local screen = LoadingUILogic.Instance
        screen:SetVer("ver.lua")
        screen:OKBox("from lua", function() confirmed = true end)
        state = screen.state
        allLen = screen.allLen
        screen.IsShowSpeed = true
    )",
                 "loading");
    EXPECT_EQ(loading->verLable->Text(), "ver.lua");
    EXPECT_EQ(loading->boxTilte->Text(), "from lua");
    EXPECT_EQ(lua.GetGlobal("allLen").AsInt(), -1);
    EXPECT_TRUE(loading->IsShowSpeed);
    // The script only handed over its function, so confirmed is set by this click. It must happen
    // while lua is in scope, because the callback runs in that state.
    Click(loading->OKBtn);
    EXPECT_EQ(lua.GetGlobal("confirmed"), Any(true));
}

}  // namespace
}  // namespace vornel::game::test
