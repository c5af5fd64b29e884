/*
 * Checks which open form the escape action reaches and how forms are closed in groups. UIExtension
 * keeps static lists of serial ids for the groups "UI", "Box" and "Guide", with the newest at the
 * end. Opening a form with a Lua request puts its id on the list of its group, and closing takes
 * it off. The first tests work on the lists alone, the others open real forms and compare the
 * lists, the open forms and the callbacks their scripts recorded.
 */
#include <gmock/gmock.h>

#include "platform/engine/Input.h"
#include "platform/framework/ui/UIGroup.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/OpenUIFormStartEventArgs.h"
#include "tests/forms/FormScripts.h"
#include "tests/forms/FormsFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The stack rules on their own: pushes (group given) and pops (no group), then the stacks and the escape target.
struct StackCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Run in order. A null group marks a removal, which is given the id alone.
    std::vector<std::pair<std::int32_t, const char*>> ops;
    std::vector<std::int32_t> ui;
    std::vector<std::int32_t> box;
    std::vector<std::int32_t> guide;
    // The id that escape would go to, or -1 when there is none.
    std::int32_t top;
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class UIStackRules : public ::testing::TestWithParam<StackCase> {
protected:
    // The lists are static and outlive a test, so they are emptied before and after each case. No
    // engine is started here.
    void SetUp() override { UIExtension::ClearLists(); }
    void TearDown() override { UIExtension::ClearLists(); }
};

TEST_P(UIStackRules, StacksAndEscapeTarget) {
    const StackCase& c = GetParam();
    for (const auto& [id, group] : c.ops) {
        if (group) {
            UIExtension::AddUIToList(id, group);
        } else {
            UIExtension::DelUIFromList(id);
        }
    }
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAreArray(c.ui));
    EXPECT_THAT(UIExtension::s_BoxGroupList, ElementsAreArray(c.box));
    EXPECT_THAT(UIExtension::s_GuideGroupList, ElementsAreArray(c.guide));
    EXPECT_EQ(UIExtension::GetTopUIFromList(), c.top);
}

// Adding an id that is already listed moves it to the end: 1, 2, 1 gives 2, 1. Group names are
// matched exactly, so "ui" is not "UI". A removal takes the id from one list only: with 7 in all
// three, just the guide entry goes, and escape, blocked until then, reaches the 7 in "Box".
INSTANTIATE_TEST_SUITE_P(
    Cases, UIStackRules,
    ::testing::Values(
        StackCase{"Empty", {}, {}, {}, {}, -1},
        StackCase{"ReopeningAAfterBPutsAOnTop", {{1, "UI"}, {2, "UI"}, {1, "UI"}}, {2, 1}, {}, {}, 1},
        StackCase{"BoxAboveUIWhateverTheOrder", {{5, "Box"}, {1, "UI"}, {2, "UI"}}, {1, 2}, {5}, {}, 5},
        StackCase{"GuideDisablesEscape", {{1, "UI"}, {5, "Box"}, {9, "Guide"}}, {1}, {5}, {9}, -1},
        StackCase{"GuideGoneEscapeComesBack", {{1, "UI"}, {5, "Box"}, {9, "Guide"}, {9, nullptr}}, {1}, {5}, {}, 5},
        StackCase{"OtherGroupsAreNeverStacked", {{1, "Main"}, {2, "Tips"}, {3, "Package"}, {4, "ui"}}, {}, {}, {}, -1},
        StackCase{"PopLooksInGuideThenBoxThenUI", {{7, "UI"}, {7, "Box"}, {7, "Guide"}, {7, nullptr}}, {7}, {7}, {}, 7},
        StackCase{"PopOfAnUnknownIdDoesNothing", {{1, "UI"}, {4, nullptr}}, {1}, {}, {}, 1}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

class UIStackTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        AddScript("forms.rec", kRecorderScript);
        // The names only hint at a group. The group is chosen when a form is opened, not in its
        // template.
        for (const char* name : {"A", "B", "BoxA", "GuideA", "MainA", "TipsA", "PackageA"}) WriteForm(name);
    }
};

TEST_F(UIStackTest, EscapeClosesTheTopFormOfTheStackFirst) {
    const std::int32_t a = Open("A", "UI", "forms.rec");
    const std::int32_t b = Open("B", "UI", "forms.rec");
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(a, b));
    // A closes and opens again: it is on top now.
    UIExtension::SafeCloseUIForm(uiManager, a);
    const std::int32_t a2 = Open("A", "UI", "forms.rec");
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(b, a2));
    // Drops what the openings and the first close recorded, so that the text below holds the
    // escapes alone.
    ClearJournal();

    Escape();
    EXPECT_FALSE(IsOpen(a2));
    EXPECT_TRUE(IsOpen(b));
    Escape();
    EXPECT_FALSE(IsOpen(b));
    EXPECT_THAT(UIExtension::s_UIGroupList, IsEmpty());
    Escape();  // nothing left: nothing happens
    // A form hears OnEscape before it is closed, and the form below is revealed only after the
    // upper one has finished closing. The third escape adds nothing.
    EXPECT_EQ(Journal(),
              "A.OnEscape A.OnCover A.OnPause A.OnClose B.OnReveal B.OnEscape B.OnCover B.OnPause B.OnClose");
}

TEST_F(UIStackTest, BoxFormsGoBeforeUIFormsAndGuideFormsStopEscape) {
    // The box form is opened before the UI form, so the order of opening alone would make the UI
    // form the first to go.
    const std::int32_t box = Open("BoxA", "Box", "forms.rec");
    const std::int32_t a = Open("A", "UI", "forms.rec");
    const std::int32_t guide = Open("GuideA", "Guide", "forms.rec");
    ClearJournal();
    Escape();
    Escape();
    // An open guide form is not closed by escape itself, and it also keeps the forms of the other
    // groups from hearing it.
    EXPECT_TRUE(IsOpen(box) && IsOpen(a) && IsOpen(guide));
    EXPECT_EQ(Journal(), "");

    // Closing the guide form takes its id off the guide list, which makes the box form the target
    // again.
    UIExtension::SafeCloseUIForm(uiManager, guide);
    Escape();
    EXPECT_FALSE(IsOpen(box));
    EXPECT_TRUE(IsOpen(a));
    Escape();
    EXPECT_FALSE(IsOpen(a));
}

TEST_F(UIStackTest, FormsOfOtherGroupsAreNeverEscaped) {
    const std::int32_t main = Open("MainA", "Main", "forms.rec");
    const std::int32_t tips = Open("TipsA", "Tips", "forms.rec");
    ClearJournal();
    Escape();
    // These forms are open but on none of the lists, so escape has no target and their scripts
    // hear nothing.
    EXPECT_TRUE(IsOpen(main) && IsOpen(tips));
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(UIExtension::GetTopUIFromList(), -1);
}

TEST_F(UIStackTest, AFormThatKeepsItselfOnEscapeHearsItAndStaysOpen) {
    AddScript("forms.keep", R"(
        function OnOpen(data) self.isCloseOnEsc = false end
        function OnEscape() Record("escaped") end)");
    const std::int32_t a = Open("A", "UI", "forms.keep");
    Escape();
    // The second call shows that the form also stays on the list: it is asked again and declines
    // again.
    Escape();
    EXPECT_TRUE(IsOpen(a));
    EXPECT_EQ(Journal(), "escaped escaped");
}

TEST_F(UIStackTest, AStaleIdAtTheTopIsRemovedByTheFirstEscape) {
    const std::int32_t a = Open("A", "UI", "forms.rec");
    // Puts an id without a form above the real one. The first escape is used up by removing it,
    // and only the second closes the form.
    UIExtension::AddUIToList(4242, "UI");  // no such form
    ClearJournal();
    Escape();
    EXPECT_TRUE(IsOpen(a));
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(a));
    EXPECT_EQ(Journal(), "");
    Escape();
    EXPECT_FALSE(IsOpen(a));
}

TEST_F(UIStackTest, TheEscapeKeyReachesTheTopForm) {
    // The other tests call the escape function themselves. Here the key press has to travel
    // through the ClientApp component, so it is added first.
    framework->AddComponent<ClientApp>();
    const std::int32_t a = Open("A", "UI", "forms.rec");
    Input::InjectKeyDown(KeyCode::Escape);
    Input::InjectKeyUp(KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(IsOpen(a));
}

TEST_F(UIStackTest, CloseAllUIKeepsPackageFormsAndLoadingOnes) {
    const std::int32_t package = Open("PackageA", "Package", "forms.rec");
    const std::int32_t a = Open("A", "UI", "forms.rec");
    const std::int32_t box = Open("BoxA", "Box", "forms.rec");
    const std::int32_t tips = Open("TipsA", "Tips", "forms.rec");
    // OpenUI is used without any step after it, because Open would wait until the form is open and
    // nothing would be loading when everything is closed.
    const std::int32_t loading =
        UIExtension::OpenUI(uiManager, "MainA", "Main", std::make_shared<UILuaData>("forms.rec"));
    ASSERT_TRUE(uiManager->IsLoadingUIForm(loading));

    UIExtension::CloseAllUI(uiManager);
    EXPECT_TRUE(IsOpen(package));
    EXPECT_FALSE(IsOpen(a) || IsOpen(box) || IsOpen(tips));
    EXPECT_TRUE(uiManager->IsLoadingUIForm(loading));
    EXPECT_THAT(UIExtension::s_UIGroupList, IsEmpty());
    EXPECT_THAT(UIExtension::s_BoxGroupList, IsEmpty());
}

TEST_F(UIStackTest, CloseGroupUIClosesOneGroupOnly) {
    const std::int32_t a = Open("A", "UI", "forms.rec");
    const std::int32_t b = Open("B", "UI", "forms.rec");
    const std::int32_t box = Open("BoxA", "Box", "forms.rec");
    // A group that does not exist is ignored: the call neither throws nor closes a form.
    UIExtension::CloseGroupUI(uiManager, "Nope");
    EXPECT_TRUE(IsOpen(a) && IsOpen(b) && IsOpen(box));
    UIExtension::CloseGroupUI(uiManager, "UI");
    EXPECT_FALSE(IsOpen(a) || IsOpen(b));
    EXPECT_TRUE(IsOpen(box));
}

TEST_F(UIStackTest, CloseGroupUIExKeepsTheNamedForms) {
    for (const char* name : {"Keep1", "42", "Drop1", "Drop2"}) WriteForm(name);
    std::map<std::string, std::int32_t> ids;
    for (const char* name : {"Keep1", "42", "Drop1", "Drop2"}) ids[name] = Open(name, "Box", "forms.rec");
    const std::int32_t a = Open("A", "UI", "forms.rec");
    // From Lua, with a kept name given as a number: names are compared as text.
    Lua().DoString(R"(ClientApp.UI:CloseGroupUIEx("Box", "Keep1", 42))", "test");
    EXPECT_TRUE(IsOpen(ids["Keep1"]));
    EXPECT_TRUE(IsOpen(ids["42"]));
    EXPECT_FALSE(IsOpen(ids["Drop1"]));
    EXPECT_FALSE(IsOpen(ids["Drop2"]));
    EXPECT_TRUE(IsOpen(a));
    // The kept forms stay listed in the order they were opened, and the two closed ones have left
    // the list.
    EXPECT_THAT(UIExtension::s_BoxGroupList, ElementsAre(ids["Keep1"], ids["42"]));
    // An unknown group is accepted here too. The test fails only if the call throws.
    UIExtension::CloseGroupUIEx(uiManager, "Nope", {});
}

TEST_F(UIStackTest, OpenUIGivesTheSerialIdBeforeTheFormLoadsAndTheStartEventCarriesIt) {
    std::vector<std::shared_ptr<OpenUIFormStartEventArgs>> started;
    events->Subscribe(OpenUIFormStartEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e) {
                          EXPECT_EQ(sender, std::static_pointer_cast<Object>(uiManager));
                          auto args = std::dynamic_pointer_cast<OpenUIFormStartEventArgs>(e);
                          auto copy = std::make_shared<OpenUIFormStartEventArgs>();
                          // Keeps a copy of the values, so the checks further down do not depend
                          // on what happens to the event object after delivery.
                          copy->Fill(args->SerialId, args->UIAssetName, args->UserData);
                          started.push_back(copy);
                      });
    auto request = std::make_shared<UILuaData>("forms.rec", Any(7));
    const std::int32_t id = UIExtension::OpenUI(uiManager, "A", "UI", request);
    EXPECT_GT(id, 0);
    // No step has run yet: the id is already valid, but the form is loading and is not on the
    // list. It gets there once it is open.
    EXPECT_FALSE(IsOpen(id));
    EXPECT_TRUE(uiManager->IsLoadingUIForm(id));
    EXPECT_THAT(UIExtension::s_UIGroupList, IsEmpty());

    ASSERT_TRUE(StepUntil([&] { return IsOpen(id); }));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->SerialId, id);
    EXPECT_EQ(started[0]->UIAssetName, AssetUtility::GetUIPath("A"));
    // The event carries the very request object that was passed in, not a copy.
    EXPECT_EQ(started[0]->UserData.As<UILuaData>(), request);
    EXPECT_THAT(UIExtension::s_UIGroupList, ElementsAre(id));
    // The caller gave the request only the script and the data. The asset path and the group have
    // been written into it during the opening, so one request object describes one form.
    EXPECT_EQ(request->UIFormAssetName, AssetUtility::GetUIPath("A"));
    EXPECT_EQ(request->GroupName, "UI");
}

TEST_F(UIStackTest, AFormOpenedWithoutALuaRequestRunsWithoutScriptStackOrEvents) {
    // Goes to the UI component directly, with plain text as user data. Without a UILuaData there
    // is no script to bind, the id is not listed, and escape passes the form by.
    const std::int32_t id = uiManager->OpenUIForm(AssetUtility::GetUIPath("A"), "UI", Any(std::string("plain data")));
    ASSERT_TRUE(StepUntil([&] { return IsOpen(id); }));
    auto logic = Logic(id);
    ASSERT_TRUE(logic);
    EXPECT_FALSE(logic->luaData);
    EXPECT_FALSE(logic->scriptEnv.IsBound());
    EXPECT_THAT(UIExtension::s_UIGroupList, IsEmpty());
    Escape();
    EXPECT_TRUE(IsOpen(id));
    uiManager->CloseUIForm(id);
    EXPECT_EQ(Journal(), "");
}

TEST_F(UIStackTest, ScriptsUseTheStackThroughTheUIManager) {
    Lua().DoString(R"(
        opened = ClientApp.UI:OpenUI("A", "UI", UILuaData("forms.rec", { gold = 3 }))
        UIExtension.AddUIToList(77, "Box")
        UIExtension.AddUIToList(78, "Box")
        UIExtension.DelUIFromList(77)
        boxTop = UIExtension.s_BoxGroupList[0]
        boxCount = UIExtension.s_BoxGroupList.Count
    )",
                   "test");
    // OpenUI gives the serial id to Lua as well, while the form is still loading, so the wait
    // below can use it.
    const std::int32_t id = static_cast<std::int32_t>(Lua().GetGlobal("opened").AsInt());
    // The list counts from 0 and has a Count, unlike a Lua table. Of 77 and 78 only 78 is left.
    EXPECT_EQ(Lua().GetGlobal("boxTop").AsInt(), 78);
    EXPECT_EQ(Lua().GetGlobal("boxCount").AsInt(), 1);
    ASSERT_TRUE(StepUntil([&] { return IsOpen(id); }));
    // Box ids come before UI ids, so the leftover 78 would take the escape meant for the real
    // form.
    UIExtension::DelUIFromList(78);
    Lua().DoString("ClientApp.UI:EscapeUI()", "test");
    EXPECT_FALSE(IsOpen(id));
    const std::int32_t b = Open("B", "UI", "forms.rec");
    // The second call names an id that was never opened and must pass without an error.
    Lua().DoString("ClientApp.UI:SafeCloseUIForm(" + std::to_string(b) + ") ClientApp.UI:SafeCloseUIForm(9999)",
                   "test");
    EXPECT_FALSE(IsOpen(b));
}

}  // namespace
}  // namespace vornel::game::test
