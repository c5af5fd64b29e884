/*
 * Checks how a form's Lua script is driven through its life: loading, opening, per-frame updates,
 * events, timers, navigation and closing. Each test registers a small script, opens a prefab with
 * it, and reads the outcome from the journal that scripts fill through Record, from variables in
 * the script's environment, or from the log. Closing takes effect at once, while forms opened
 * through ChangeUI and BackUI load over later frames, so those tests step until the form is open.
 * Script failures must end up in the log and leave the form closable.
 */
#include <gmock/gmock.h>

#include "platform/engine/Time.h"
#include "platform/framework/ui/UIGroup.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/CloseUIFormEventArgs.h"
#include "tests/forms/FormScripts.h"
#include "tests/forms/FormsFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class FormHooksTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        AddScript("forms.rec", kRecorderScript);
        for (const char* name : {"A", "B", "C"}) WriteForm(name);
    }
};

// The numbers in OnDepthChanged are the group depth and the form's place in the group: A opens at
// 1 and B above it at 2. A hears OnCover only after B has run its own opening hooks, and it is not
// paused, so closing B brings A just OnReveal and no OnResume.
TEST_F(FormHooksTest, AFormCoveredAndRevealedByAnotherHearsEveryHookInOrder) {
    const std::int32_t a = Open("A", "UI", "forms.rec");
    EXPECT_EQ(Journal(), "A.OnInitVariable A.OnInit A.OnOpen A.OnDepthChanged(50,1) A.OnResume A.OnReveal");
    ClearJournal();
    const std::int32_t b = Open("B", "UI", "forms.rec");
    EXPECT_EQ(Journal(), "B.OnInitVariable B.OnInit B.OnOpen B.OnDepthChanged(50,2) B.OnResume B.OnReveal A.OnCover");
    ClearJournal();
    UIExtension::SafeCloseUIForm(uiManager, b);
    EXPECT_EQ(Journal(), "B.OnCover B.OnPause B.OnClose A.OnReveal");
    ClearJournal();
    // A is already on top here, so refocusing it changes no depth or cover state and calls a
    // single hook.
    uiManager->RefocusUIForm(uiManager->GetUIForm(a));
    EXPECT_EQ(Journal(), "A.OnRefocus");
}

TEST_F(FormHooksTest, PerFrameHooksRunWhileTheFormIsOpen) {
    AddScript("forms.frames", R"(
        updates, lates, fixed = 0, 0, 0
        function OnUpdate(elapse, real) updates = updates + 1 lastReal = real end
        function LateUpdate() lates = lates + 1 end
        function FixedUpdate() fixed = fixed + 1 end)");
    const std::int32_t id = Open("A", "UI", "forms.frames");
    auto logic = Logic(id);
    // Updates may already have run while the form was opening, so the check compares against this
    // count rather than zero.
    const auto before = EnvVar(logic, "updates").AsInt();
    Step(3);
    EXPECT_EQ(EnvVar(logic, "updates").AsInt(), before + 3);
    // Late and fixed updates are checked against lower bounds only; the fixed one allows for a
    // step that falls outside the three frames.
    EXPECT_GE(EnvVar(logic, "lates").AsInt(), 3);
    EXPECT_GE(EnvVar(logic, "fixed").AsInt(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(EnvVar(logic, "lastReal").AsFloat()), 0.02f);
    UIExtension::SafeCloseUIForm(uiManager, id);
    // The environment can still be read after the close, which is how the frozen counter is
    // observed.
    const auto closed = EnvVar(logic, "updates").AsInt();
    Step(3);
    EXPECT_EQ(EnvVar(logic, "updates").AsInt(), closed);
}

// The close would also call OnClose, OnPause and other hooks; those the script does not define are
// skipped without logging an error.
TEST_F(FormHooksTest, AScriptWithOnlyOnOpenGetsOnlyThatCall) {
    AddScript("forms.open", R"(function OnOpen(data) Record("open " .. tostring(data)) end)");
    const std::int32_t id = Open("A", "UI", "forms.open", Any(std::string("gift")));
    UIExtension::SafeCloseUIForm(uiManager, id);
    Step();
    EXPECT_EQ(Journal(), "open gift");
    EXPECT_EQ(CountLogs(LogType::Error, ""), 0);
}

// A pooled instance keeps the logic object and the script it was first bound to. The second open
// therefore skips OnInit and runs OnOpen of forms.first with the new data "two", although the
// request names forms.second.
TEST_F(FormHooksTest, ACachedFormOpensAgainWithOnOpenOnlyAndKeepsItsFirstScript) {
    AddScript("forms.first", R"(
        function OnInit(data) Record("init " .. data) end
        function OnOpen(data) Record("first " .. data .. " " .. tostring(self.isCloseOnEsc)) self.isCloseOnEsc = false end)");
    AddScript("forms.second", R"(function OnOpen(data) Record("second") end)");
    const std::int32_t first = Open("A", "UI", "forms.first", Any(std::string("one")));
    auto logic = Logic(first);
    EXPECT_FALSE(logic->isCloseOnEsc);
    UIExtension::SafeCloseUIForm(uiManager, first);
    Step(2);  // the instance goes back to the pool
    const std::int32_t second = Open("A", "UI", "forms.second", Any(std::string("two")));
    EXPECT_EQ(Logic(second), logic);
    // The last "true" shows that isCloseOnEsc is set back on reopening: the first OnOpen had left
    // it false.
    EXPECT_EQ(Journal(), "init one first one true first two true");
    // luaData belongs to the latest request, so its fn differs from the script that is actually
    // running.
    EXPECT_EQ(logic->luaData->fn, "forms.second");
}

// The chunk's "opens = 0" runs once, when the script is first bound. The two opens then count 1
// and 2; running the chunk again on reopening would give 1.
TEST_F(FormHooksTest, ScriptGlobalsSurviveCloseAndReopen) {
    AddScript("forms.count", R"(opens = 0 function OnOpen(data) opens = opens + 1 end)");
    const std::int32_t first = Open("A", "UI", "forms.count");
    auto logic = Logic(first);
    UIExtension::SafeCloseUIForm(uiManager, first);
    Step(2);
    Open("A", "UI", "forms.count");
    EXPECT_EQ(EnvVar(logic, "opens").AsInt(), 2);
    // The environment falls through to the globals, and "self" is the form logic.
    EXPECT_EQ(EnvVar(logic, "self").As<UILogic>(), logic);
    // Script "globals" live in the form's own environment, so they do not leak into the shared Lua
    // globals.
    EXPECT_TRUE(Lua().GetGlobal("opens").IsNone());
}

TEST_F(FormHooksTest, AnErrorInAHookIsLoggedWithItsTracebackAndTheFormStaysUsable) {
    AddScript("forms.broken", R"(
        function OnOpen(data) local t = nil; return t.field end
        function OnEscape() Record("escape") end
        function OnClose(data) Record("close") end)");
    const std::int32_t id = Open("A", "UI", "forms.broken");
    const LogLine* error = FindLog(LogType::Error, "\"OnOpen\"");
    ASSERT_NE(error, nullptr);
    EXPECT_THAT(error->message, HasSubstr("Assets/Game/BuildResources/LuaScripts/forms/broken.bytes:2"));
    EXPECT_THAT(error->stackTrace, HasSubstr("traceback"));
    EXPECT_TRUE(IsOpen(id));
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(id));
    // The failed OnOpen does not unhook the others: escape still calls OnEscape and then closes
    // the form, which calls OnClose.
    Escape();
    EXPECT_FALSE(IsOpen(id));
    EXPECT_EQ(Journal(), "escape close");
}

// OnOpen is already defined when the chunk raises its error, yet it must not be bound: a chunk
// that does not run to its end contributes no hooks, and the journal stays empty.
TEST_F(FormHooksTest, AScriptThatFailsToLoadLeavesAFormWithoutScript) {
    AddScript("forms.syntax", "function OnOpen(data) Record('x') end\nerror('broken at load')");
    const std::int32_t id = Open("A", "UI", "forms.syntax");
    EXPECT_NE(FindLog(LogType::Error, "broken at load"), nullptr);
    EXPECT_FALSE(Logic(id)->luaOnOpen);
    EXPECT_EQ(Journal(), "");
    Escape();
    EXPECT_FALSE(IsOpen(id));
}

// Here nothing is found to run, so the environment is not even bound. The form still joins its
// group list, which is what lets escape find and close it.
TEST_F(FormHooksTest, AModuleWithoutScriptOpensAFormWithoutScriptThatStillCloses) {
    const std::int32_t id = Open("A", "UI", "forms.nope");
    const LogLine* error = FindLog(LogType::Error, "forms.nope");
    ASSERT_NE(error, nullptr);
    EXPECT_THAT(error->message, HasSubstr("no script for module 'forms.nope'"));
    auto logic = Logic(id);
    EXPECT_FALSE(logic->scriptEnv.IsBound());
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(id));
    // Windows and timers work without a script too.
    EXPECT_TRUE(logic->GetOrCreateWindow("Main"));
    Escape();
    EXPECT_FALSE(IsOpen(id));
    EXPECT_THAT(UIExtension::s_UIGroupList, IsEmpty());
}

TEST_F(FormHooksTest, CloseHandsItsDataToOnCloseAndFiresTheCloseEvent) {
    AddScript("forms.close", R"(function OnClose(data) Record("close " .. tostring(data)) end)");
    std::vector<std::string> closed;
    events->Subscribe(CloseUIFormEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e) {
                          // The event's sender is the form logic, and its UserData is the request
                          // the form was opened with, not the value given to Close.
                          auto args = std::dynamic_pointer_cast<CloseUIFormEventArgs>(e);
                          EXPECT_TRUE(std::dynamic_pointer_cast<UILogic>(sender));
                          closed.push_back(args->UIAssetName + " " + std::to_string(args->SerialId) + " " +
                                           args->GroupName + " " + args->UserData.As<UILuaData>()->fn);
                      });
    const std::int32_t id = Open("A", "Box", "forms.close");
    // Close is called twice on purpose. The second call finds the form closed and must neither run
    // OnClose again with nil nor fire a second event.
    Lua().DoString(
        "local form = ClientApp.UI:GetUIForm(" + std::to_string(id) + ").Logic form:Close('bye') form:Close()", "test");
    EXPECT_FALSE(IsOpen(id));
    Step();
    EXPECT_EQ(Journal(), "close bye");
    EXPECT_THAT(closed, ElementsAre("A " + std::to_string(id) + " Box forms.close"));
    EXPECT_THAT(UIExtension::s_BoxGroupList, IsEmpty());
}

TEST_F(FormHooksTest, EventsReachOnEventAndTheRequestKnowsItsForm) {
    AddScript("forms.events", R"(function OnEvent(name, arg) Record(name .. "=" .. arg.n) end)");
    const std::int32_t id = Open("A", "UI", "forms.events");
    // The Lua table passes through FireEvent unchanged enough for the hook to read its field: name
    // "ping" and n = 5 give "ping=5".
    Lua().DoString("ClientApp.UI:GetUIForm(" + std::to_string(id) + ").Logic:FireEvent('ping', { n = 5 })", "test");
    EXPECT_EQ(Journal(), "ping=5");
    auto logic = Logic(id);
    EXPECT_EQ(logic->GetPackageName(), "A");
    EXPECT_EQ(logic->luaData->UIFormAssetName, AssetUtility::GetUIPath("A"));
    EXPECT_EQ(logic->luaData->GroupName, "UI");
}

// Two timers are created and one is deleted inside OnOpen, so one remains. It is counted by the
// unscaled helper and not the scaled one, which is why a time scale of 0 does not stop it.
TEST_F(FormHooksTest, TimersRunOnRealTimeAndAreDeletedWhenTheFormCloses) {
    AddScript("forms.timer", R"(
        ticks = 0
        function OnOpen(data)
            self:CreateTimer(40, 40, function(sn) ticks = ticks + 1 return true end)
            local once = self:CreateTimer(1000, 0, function(sn) Record("never") return false end)
            self:DeleteTimer(once)
        end)");
    const std::int32_t id = Open("A", "UI", "forms.timer");
    auto logic = Logic(id);
    EXPECT_EQ(logic->timerList.size(), 1u);
    EXPECT_EQ(timers->unscaledTimeHelper->Count(), 1);
    EXPECT_EQ(timers->helper->Count(), 0);
    Time::SetTimeScale(0);  // real time goes on
    // Ten frames of 0.02 s cover 200 ms, room for about five ticks of 40 ms; the bound of 3 below
    // leaves slack.
    Step(10);
    // The scale is set through a static call, so it is put back before the checks rather than left
    // at 0.
    Time::SetTimeScale(1);
    const auto ticks = EnvVar(logic, "ticks").AsInt();
    EXPECT_GE(ticks, 3);
    UIExtension::SafeCloseUIForm(uiManager, id);
    EXPECT_THAT(logic->timerList, IsEmpty());
    EXPECT_EQ(timers->unscaledTimeHelper->Count(), 0);
    Step(10);
    EXPECT_EQ(EnvVar(logic, "ticks").AsInt(), ticks);
    EXPECT_EQ(Journal(), "");
}

TEST_F(FormHooksTest, ATimerHandlerErrorIsLoggedAndEndsThatTimer) {
    AddScript("forms.badtimer",
              R"(function OnOpen(data) self:CreateTimer(20, 20, function(sn) error("tick failed") end) end)");
    Open("A", "UI", "forms.badtimer");
    // Five frames cover 100 ms, enough for several ticks of a 20 ms timer, so exactly one logged
    // error shows that the first failure removed it.
    Step(5);
    EXPECT_EQ(CountLogs(LogType::Error, "tick failed"), 1);
    EXPECT_EQ(timers->unscaledTimeHelper->Count(), 0);
}

// Every ChangeUI links the new request to the one it leaves through LastLuaData, giving C to B to
// A. BackUI follows that link one step and reopens the earlier request with its own group and
// data.
TEST_F(FormHooksTest, ChangeUIAndBackUIWalkTheChainWithEachFormsOwnData) {
    AddScript("forms.nav", R"(
        function OnOpen(data) Record(self:GetPackageName() .. ":" .. tostring(data)) end)");
    const std::int32_t a = Open("A", "UI", "forms.nav", Any(std::string("a-data")));
    auto aRequest = Logic(a)->luaData;

    const std::int32_t b =
        Logic(a)->ChangeUI("B", "Box", std::make_shared<UILuaData>("forms.nav", Any(std::string("b-data"))));
    EXPECT_FALSE(IsOpen(a));
    // ChangeUI returns the new serial id before the form has loaded, so Logic(b) may be used only
    // after this wait.
    ASSERT_TRUE(StepUntil([&] { return IsOpen(b); }));
    EXPECT_EQ(Logic(b)->luaData->LastLuaData, aRequest);
    const std::int32_t c =
        Logic(b)->ChangeUI("C", "UI", std::make_shared<UILuaData>("forms.nav", Any(std::string("c-data"))));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(c); }));

    const std::int32_t b2 = Logic(c)->BackUI();
    EXPECT_FALSE(IsOpen(c));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(b2); }));
    EXPECT_EQ(uiManager->GetUIForm(b2)->GetUIGroup()->Name(), "Box");
    EXPECT_NE(FindLog(LogType::Log, "luaData.LastLuaData.UIFormAssetName: " + AssetUtility::GetUIPath("B") +
                                        " luaData.LastLuaData.GroupName Box"),
              nullptr);
    const std::int32_t a2 = Logic(b2)->BackUI();
    ASSERT_TRUE(StepUntil([&] { return IsOpen(a2); }));
    // The same request object comes back, not a copy, so data stored in it survives the round
    // trip.
    EXPECT_EQ(Logic(a2)->luaData, aRequest);
    // A was opened directly and has no earlier request: BackUI returns -1 but still closes the
    // form.
    EXPECT_EQ(Logic(a2)->BackUI(), -1);
    EXPECT_FALSE(IsOpen(a2));
    EXPECT_EQ(Journal(), "A:a-data B:b-data C:c-data B:b-data A:a-data");
}

// Going back must rebuild the path with its subfolder. Using just the prefab name "Main" would
// lose "shop/" and look in the wrong place.
TEST_F(FormHooksTest, BackUIFindsFormsInSubfoldersOfTheUIFolder) {
    WriteContent(std::string(kPrefabs) + "shop/forms_fui.bytes", kFormsPackage);
    WriteContent(std::string(kPrefabs) + "shop/Main.tpl", R"({"name": "Main", "components": [
        {"type": "UIAssets", "fields": {"PackageName": "forms", "Depends": [{"asset": "forms_fui.bytes"}]}},
        {"type": "UILogic"}]})");
    const std::int32_t shop = Open("shop/Main", "UI", "forms.rec");
    const std::int32_t b = Logic(shop)->ChangeUI("B", "UI", std::make_shared<UILuaData>("forms.rec"));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(b); }));
    const std::int32_t back = Logic(b)->BackUI();
    // The wait also ends when loading stops without an open form, so a failed load is reported by
    // the next assertion without using up the whole wait.
    ASSERT_TRUE(StepUntil([&] { return IsOpen(back) || !uiManager->IsLoadingUIForm(back); }));
    ASSERT_TRUE(IsOpen(back));
    EXPECT_EQ(uiManager->GetUIForm(back)->UIFormAssetName(), AssetUtility::GetUIPath("shop/Main"));
}

}  // namespace
}  // namespace vornel::game::test
