/*
 * Checks how a form's logic makes windows from a UI package and hands them and their children to
 * its script. Each test writes a form template and a script, opens the form and then compares the
 * script's variables with m_WindowMap and the window tree. Variables are filled from an injection
 * table, which comes from the template or the script, or by the name prefixes of the children.
 * Later tests follow the windows through reuse, depth changes and the destruction of the form.
 */
#include <gmock/gmock.h>

#include "platform/framework/entity/EntityGroup.h"
#include "platform/uikit/ModelHolder.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiGraph.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/ui/GetOrCreateWindowEventArgs.h"
#include "tests/forms/FormsFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Walks down from the object one name at a time. For "frame/ok/title" it takes "frame" from 0 to
// the slash at 5, "ok" from 6 to the slash at 8, and "title" from 9 to the end. The result is null
// when a name is not found or when an object on the way cannot have children.
std::shared_ptr<ui::UiObject> Child(const std::shared_ptr<ui::UiObject>& object, const std::string& path) {
    std::shared_ptr<ui::UiObject> current = object;
    std::size_t start = 0;
    while (current) {
        const std::size_t slash = path.find('/', start);
        auto component = std::dynamic_pointer_cast<ui::UiComponent>(current);
        // Without a further slash, npos is passed on as the length, which makes substr take the
        // rest of the path.
        current = component
                      ? component->GetChild(path.substr(start, slash == std::string::npos ? slash : slash - start))
                      : nullptr;
        // The last name has been looked up. Going on would set start from npos and begin the path
        // again.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return current;
}

class FormWindowTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        AddScript("forms.window", R"(
            function OnOpen(data)
                win = self:GetOrCreateWindow("Main")
                if win then win.visible = true end
            end)");
    }

    // Looks only at windows the logic has already made. It creates none, so a null result means
    // the script never got that window.
    std::shared_ptr<ui::UiObject> Window(const std::shared_ptr<UILogic>& logic, const std::string& name) {
        auto it = logic->m_WindowMap.find(name);
        return it == logic->m_WindowMap.end() ? nullptr : it->second;
    }
};

TEST_F(FormWindowTest, TheTemplatesTableInjectsTheWindowAndNestedChildrenAndWarnsOfMissingOnes) {
    // The member is a string that itself holds JSON, hence the escaped quotes. Of its four entries
    // the first two can be found. "frame.nope.deep" breaks at a missing middle name, and
    // "mx_label.x" asks for a child of a text.
    WriteForm("Inj", "forms",
              R"({"m_UIComponentInjections": "[{\"WindowName\": \"main\", \"ComponentName\": \"Main\", )"
              R"(\"injections\": [{\"VariableName\": \"title\", \"ComponentName\": \"frame.title\"}, )"
              R"({\"VariableName\": \"okTitle\", \"ComponentName\": \"frame.ok.title\"}, )"
              R"({\"VariableName\": \"lost\", \"ComponentName\": \"frame.nope.deep\"}, )"
              R"({\"VariableName\": \"leaf\", \"ComponentName\": \"mx_label.x\"}]}]"})");
    const std::int32_t id = Open("Inj", "UI", "forms.window");
    auto logic = Logic(id);
    auto window = Window(logic, "Main");
    ASSERT_TRUE(window);
    // The window itself is stored under its WindowName "main", while the script's own win holds
    // the same object as the return value.
    EXPECT_EQ(EnvVar(logic, "main").As<ui::UiObject>(), window);
    EXPECT_EQ(EnvVar(logic, "win").As<ui::UiObject>(), window);
    EXPECT_EQ(EnvVar(logic, "title").As<ui::UiObject>(), Child(window, "frame/title"));
    EXPECT_EQ(EnvVar(logic, "okTitle").As<ui::UiObject>(), Child(window, "frame/ok/title"));
    // A path that cannot be followed leaves its variable unset and costs one warning, which gives
    // the whole path and then the name that was not found. The other variables are still filled.
    EXPECT_TRUE(EnvVar(logic, "lost").IsNone());
    EXPECT_TRUE(EnvVar(logic, "leaf").IsNone());
    EXPECT_EQ(CountLogs(LogType::Warning, "ComponentName: frame.nope.deep   nope"), 1);
    EXPECT_EQ(CountLogs(LogType::Warning, "ComponentName: mx_label.x   x"), 1);
    // The injection table reads back as the template wrote it.
    EXPECT_THAT(logic->InjectionTable(), HasSubstr(R"({"VariableName":"okTitle","ComponentName":"frame.ok.title"})"));
}

TEST_F(FormWindowTest, AnInjectionTableThatIsNotJsonFailsTheTemplateNamingTheMember) {
    WriteForm("Bad", "forms", R"({"m_UIComponentInjections": "[{\"WindowName\": 3}]"})");
    // OpenUI is called directly because Open would report a form that does not open as a failure.
    // The wait is for the loading to end, whichever way it ends.
    const std::int32_t id = UIExtension::OpenUI(uiManager, "Bad", "UI", std::make_shared<UILuaData>("forms.window"));
    ASSERT_TRUE(StepUntil([&] { return !uiManager->IsLoadingUIForm(id); }));
    EXPECT_FALSE(IsOpen(id));
    EXPECT_NE(
        FindLog(LogType::Warning, "UILogic.m_UIComponentInjections: injection table: [0].WindowName: expects a string"),
        nullptr);
}

TEST_F(FormWindowTest, TheMainWindowComesOnceAndEachFetchFiresTheWindowEvent) {
    WriteForm("Inj", "forms",
              R"({"m_UIComponentInjections": "[{\"WindowName\": \"main\", \"ComponentName\": \"Main\", )"
              R"(\"injections\": [{\"VariableName\": \"title\", \"ComponentName\": \"frame.title\"}]}]"})");
    std::vector<std::string> fetched;
    events->Subscribe(GetOrCreateWindowEventArgs::EventId(),
                      [&](const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
                          auto args = std::dynamic_pointer_cast<GetOrCreateWindowEventArgs>(e);
                          // The values are turned into text while the event is being delivered, so
                          // the later comparison does not depend on the argument object.
                          fetched.push_back(args->UIAssetName + " " + args->WindowName + " " + args->Window->Name() +
                                            " " + std::to_string(args->SerialId) + " " + args->GroupName + " " +
                                            args->UserData.As<UILuaData>()->fn);
                      });
    const std::int32_t id = Open("Inj", "Box", "forms.window");
    auto logic = Logic(id);
    auto window = Window(logic, "Main");
    // Emptying the variable makes a second injection visible: if the next fetch filled it again,
    // the check below would find the title.
    logic->scriptEnv.Table().RawSet("title", Any());
    EXPECT_EQ(logic->GetOrCreateWindow("Main"), window);
    EXPECT_TRUE(EnvVar(logic, "title").IsNone());  // injected when made, not again
    // Lets the event of the second fetch arrive before the events are counted. The first fetch was
    // made by the script's OnOpen.
    Step();
    const std::string expected = "Inj Main Main " + std::to_string(id) + " Box forms.window";
    EXPECT_THAT(fetched, ElementsAre(expected, expected));
    EXPECT_EQ(window->Parent(), ui::UiRoot::Instance());
    EXPECT_FLOAT_EQ(window->Width(), ui::UiRoot::Instance()->Width());
    EXPECT_FLOAT_EQ(window->Height(), ui::UiRoot::Instance()->Height());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::UiComponent>(window)->Batching());
}

TEST_F(FormWindowTest, ScriptsReplaceTheTableAndPlaceWindowsInParents) {
    WriteForm("A");
    // The template brings no table, so the script builds one. It must do so before it asks for the
    // window, because variables are injected when a window is made.
    AddScript("forms.table", R"(
        function OnOpen(data)
            local entry = UIInjection()
            entry.WindowName = "other"
            entry.ComponentName = "Other"
            entry.injections:Add(Injection("inner", "mx_inner"))
            self:InjectionVariable({ entry })
            holder = UiComponent("holder")
            holder:AddChild(UiComponent("old"))
            placed = self:GetOrCreateWindow("Other", holder, true)
            missing = self:GetOrCreateWindow("NoSuchWindow")
        end)");
    const std::int32_t id = Open("A", "UI", "forms.table");
    auto logic = Logic(id);
    auto other = Window(logic, "Other");
    ASSERT_TRUE(other);
    EXPECT_EQ(EnvVar(logic, "other").As<ui::UiObject>(), other);
    EXPECT_EQ(EnvVar(logic, "inner").As<ui::UiObject>(), Child(other, "mx_inner"));
    auto holder = EnvVar(logic, "holder").As<ui::UiComponent>();
    ASSERT_TRUE(holder);
    // The holder had the child "old" before. With true as the third argument the new window
    // replaces what the parent held, so one child remains instead of two.
    EXPECT_EQ(holder->NumChildren(), 1);
    EXPECT_EQ(holder->GetChildAt(0), other);
    EXPECT_TRUE(EnvVar(logic, "missing").IsNone());
    // A window that cannot be made gives the script nil and leaves no empty entry in the map.
    EXPECT_FALSE(logic->m_WindowMap.contains("NoSuchWindow"));
}

TEST_F(FormWindowTest, AutomaticInjectionTakesPrefixedChildrenAndShowsNamedEffects) {
    WriteForm("A");
    // The effect's name is the child's name without its prefix: ef_spark leads to the effect path
    // of "spark", so the entity template must be there before the form opens.
    WriteEntity(AssetUtility::GetEffectPath("spark"));
    AddScript("forms.auto", R"(
        function OnOpen(data)
            self:SetAutoInjectionVariable(true)
            self:GetOrCreateWindow("Main")
        end
        function OnAttachEntity(graph, entity, data) Record("attached " .. graph.name .. " " .. entity.EntityAssetName) end)");
    const std::int32_t id = Open("A", "UI", "forms.auto");
    auto logic = Logic(id);
    auto window = Window(logic, "Main");
    EXPECT_EQ(EnvVar(logic, "mx_label").As<ui::UiObject>(), Child(window, "mx_label"));
    // This child is named just "mx", without the underscore, so it does not count as prefixed and
    // gets no variable.
    EXPECT_TRUE(EnvVar(logic, "mx").IsNone());
    ASSERT_EQ(logic->WaitEntitysID.size(), 1u);
    // The id is copied now because the list is emptied once the entity is shown, and the entity is
    // then looked up by it.
    const std::int32_t effect = logic->WaitEntitysID[0];
    ASSERT_TRUE(StepUntil([&] { return logic->WaitEntitysID.empty(); }));
    auto entity = entities->GetEntity(effect);
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetEntityGroup()->Name(), "Effect");
    auto graph = std::dynamic_pointer_cast<ui::UiGraph>(Child(window, "ef_spark"));
    // The graph shows the model through a holder placed as its native object, whose target is the
    // entity's scene object.
    auto holder = std::dynamic_pointer_cast<ui::ModelHolder>(graph->NativeObject());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Target(), entity->GetSceneObject());
    EXPECT_EQ(Journal(), "attached ef_spark " + AssetUtility::GetEffectPath("spark"));
}

TEST_F(FormWindowTest, AnEffectThatCannotBeShownCostsTheEffectNotTheWindow) {
    WriteForm("A");
    // Replaces the empty hooks of the fixture by a show hook that throws, as if the group were
    // missing, and a second hook that does nothing. The fixture's ResetLibraries puts empty hooks
    // back.
    UIEntityHooks::Install(
        [](const std::string&, const std::string& group, const Any&) -> std::int32_t {
            throw std::runtime_error("entity group '" + group + "' does not exist");
        },
        [](std::int32_t) {});
    AddScript("forms.auto", R"(
        function OnOpen(data)
            self:SetAutoInjectionVariable(true)
            win = self:GetOrCreateWindow("Main")
        end)");
    const std::int32_t id = Open("A", "UI", "forms.auto");
    auto logic = Logic(id);
    // The exception does not leave GetOrCreateWindow: the script gets its window and the prefixed
    // text, and the failure ends as one logged error naming the child.
    EXPECT_TRUE(EnvVar(logic, "win").As<ui::UiObject>());
    EXPECT_TRUE(EnvVar(logic, "mx_label").As<ui::UiObject>());
    EXPECT_EQ(CountLogs(LogType::Error, "effect ef_spark: entity group 'Effect' does not exist"), 1);
}

TEST_F(FormWindowTest, TheCloseButtonClosesAndWindowsComeBackHiddenWithoutTheirListeners) {
    WriteForm("A");
    // The count in opened survives the first close because the second opening gets the same logic
    // and environment. Only the first opening shows the window and adds a listener, so whatever
    // the second one finds was left by the reuse.
    AddScript("forms.reuse", R"(
        function OnOpen(data)
            win = self:GetOrCreateWindow("Main")
            opened = (opened or 0) + 1
            if opened == 1 then
                win.visible = true
                win:SetOnClick(function() Record("window clicked") end)
            end
        end
        function OnClose(data) Record("closed") end)");
    const std::int32_t first = Open("A", "UI", "forms.reuse");
    auto logic = Logic(first);
    auto window = Window(logic, "Main");
    ASSERT_TRUE(logic->m_CloseBttun);
    EXPECT_EQ(logic->m_CloseBttun, Child(window, "_CloseUIButton"));
    EXPECT_TRUE(window->HasClickListeners());
    ui::UiRoot::Instance()->DeliverClick(logic->m_CloseBttun);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->HasClickListeners());

    // The steps let the closed form become free for reuse. The assertion after the opening makes
    // sure that the same logic came back, since the checks below would prove nothing on a new one.
    Step(2);
    const std::int32_t second = Open("A", "UI", "forms.reuse");
    ASSERT_EQ(Logic(second), logic);
    EXPECT_EQ(Window(logic, "Main"), window);
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->HasClickListeners());
    // The script's listener on the window is gone, but the close button has one again, so the
    // second click closes the form as the first did.
    EXPECT_TRUE(logic->m_CloseBttun->HasClickListeners());
    ui::UiRoot::Instance()->DeliverClick(logic->m_CloseBttun);
    EXPECT_FALSE(IsOpen(second));
    EXPECT_EQ(Journal(), "closed closed");
}

TEST_F(FormWindowTest, TheMainWindowSortsByTheFormsDepth) {
    WriteForm("A");
    WriteForm("B");
    AddScript("forms.depth", R"(
        function OnInit(data) self:GetOrCreateWindow("Main") end
        function OnDepthChanged(group, depth) Record(group .. "+" .. depth) end)");
    const std::int32_t a = Open("A", "Box", "forms.depth");
    // The sorting order is the group's depth plus the form's depth within it: 200 + 1 here and 200
    // + 2 for the second form.
    EXPECT_EQ(Window(Logic(a), "Main")->SortingOrder(), 201);
    const std::int32_t b = Open("B", "Box", "forms.depth");
    EXPECT_EQ(Window(Logic(b), "Main")->SortingOrder(), 202);
    UIExtension::SafeCloseUIForm(uiManager, a);
    // With the first form gone the second moves down from 2 to 1, and its window follows. The
    // journal shows that opening the second form sent the first no new depth.
    EXPECT_EQ(Window(Logic(b), "Main")->SortingOrder(), 201);
    EXPECT_EQ(Journal(), "200+1 200+2 200+1");
}

TEST_F(FormWindowTest, DestroyingTheFormDisposesItsWindowsAndLetsTheScriptGo) {
    WriteForm("A");
    AddScript("forms.gone", R"(
        function OnOpen(data) self:GetOrCreateWindow("Main") self:CreateTimer(20, 20, function() Record("tick") return true end) end
        function OnUpdate() Record("update") end)");
    const std::int32_t id = Open("A", "UI", "forms.gone");
    auto logic = Logic(id);
    auto window = Window(logic, "Main");
    // Destroys the form's object directly instead of closing the form. The logic stays readable
    // only because the test holds a shared pointer to it.
    SceneObject::DestroyImmediate(logic->GetSceneObject());
    EXPECT_TRUE(window->IsDisposed());
    EXPECT_FALSE(logic->scriptEnv.IsBound());
    EXPECT_FALSE(logic->luaOnUpdate);
    EXPECT_TRUE(logic->m_WindowMap.empty());
    EXPECT_EQ(timers->unscaledTimeHelper->Count(), 0);
    // OnUpdate may have written during the opening, so the journal starts empty here. After that,
    // a surviving update or timer would show up as "update" or "tick".
    ClearJournal();
    Step(5);
    EXPECT_EQ(Journal(), "");
}

}  // namespace
}  // namespace vornel::game::test
