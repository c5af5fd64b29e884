/*
 * Runs the UI manager from Lua scripts to check that its methods, properties, overloads, errors
 * and event records are usable there. The fixture's manager is handed to the Lua state, one script
 * opens forms, engine frames let them load, and a second script inspects and closes them. Event
 * handlers in C++ pass each record on to Lua, where results collect in global variables that the
 * C++ side reads back as text. The scripts' own asserts check the rest.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/ui_manager/UIManagerFixture.h"

namespace vornel::fw::test {
namespace {

using ::testing::HasSubstr;

class UILuaTest : public UIManagerFixture {
protected:
    void SetUp() override {
        // The base set-up creates the manager, so it has to run before the manager can be handed
        // to Lua.
        UIManagerFixture::SetUp();
        lua.ExposeTypes();
        lua.SetGlobal("UIManager", Any(ui));
        lua.DoString("ClientApp = { UI = UIManager }", "setup");
    }
    std::string Global(const std::string& name) { return lua.GetGlobal(name).ToString(); }

    // As a member of the derived class, the state is destroyed before the fixture's component
    // pointers.
    lua::LuaState lua;
};

TEST_F(UILuaTest, ScriptsOpenQueryAndCloseFormsThroughTheManager) {
    // The event records as Lua sees them.
    events->Subscribe(OpenUIFormSuccessEventArgs::EventId(), [this](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        lua.SetGlobal("ev", Any(std::shared_ptr<Object>(e)));
        lua.DoString("if ev.UserData then opened = ev.UIForm.SerialId .. '|' .. ev.UserData.tag .. '|' .. tostring(ev.Duration >= 0) end",
                     "handler");
    });
    // Appends to one string, so the number and order of the close events can be checked together.
    events->Subscribe(CloseUIFormCompleteEventArgs::EventId(), [this](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        lua.SetGlobal("ev", Any(std::shared_ptr<Object>(e)));
        lua.DoString("closed = (closed or '') .. ev.SerialId .. '|' .. ev.UIFormAssetName .. '|' .. ev.UIGroup.Name .. '|' .."
                     " tostring(ev.UserData) .. ';'",
                     "handler");
    });
    // The third argument of OpenUIForm is a table in one call and a boolean in the other, and each
    // must reach the matching overload. The ids are stored as globals because locals end with this
    // chunk. The failing call shows the C++ exception arriving as a Lua error that pcall can
    // catch.
    lua.DoString(R"(
        local ui = ClientApp.UI
        assert(ui:AddUIGroup("Tips", 550))
        assert(ui:GetUIGroup("Tips").Depth == 550 and ui:HasUIGroup("Tips") and ui.UIGroupCount == 3)
        serial = ui:OpenUIForm("Assets/UI/A.tpl", "UI", { tag = "t" })
        paused = ui:OpenUIForm("Assets/UI/B.tpl", "Box", true)
        assert(ui:IsLoadingUIForm(serial) and not ui:HasUIForm(serial))
        assert(ui:GetAllLoadingUIFormSerialIds().Count == 2)
        local ok, message = pcall(function() ui:OpenUIForm("Assets/UI/A.tpl", "Nope") end)
        missingGroup = message
    )",
                 "open");
    EXPECT_THAT(Global("missingGroup"), HasSubstr("UI group 'Nope' does not exist"));
    // The form can be open before its queued event has set "opened", so both are awaited.
    ASSERT_TRUE(StepUntil([&] { return !lua.GetGlobal("opened").IsNone() && ui->GetAllLoadedUIForms().size() == 2; }));
    EXPECT_EQ(Global("opened"), "1|t|true");

    // The rawequal checks require that every route to a form gives Lua the same object, not merely
    // an equal wrapper. Closing takes effect at once, which lets the script test it without a
    // frame in between.
    lua.DoString(R"(
        local ui = ClientApp.UI
        local form = ui:GetUIForm(serial)
        assert(form.SerialId == serial and form.UIFormAssetName == "Assets/UI/A.tpl")
        assert(form.UIGroup.Name == "UI" and form.DepthInUIGroup == 1 and not form.PauseCoveredUIForm)
        assert(form.Logic.Available and form.Logic.Visible and form.Logic.Name == "A")
        assert(rawequal(form.Logic.UIForm, form) and form.Logic.CachedTransform ~= nil)
        assert(ui:GetUIForm(paused).PauseCoveredUIForm)
        assert(rawequal(ui:GetUIForm("Assets/UI/A.tpl"), form) and ui:GetUIForms("Assets/UI/A.tpl").Count == 1)
        assert(ui:GetUIGroup("UI"):HasUIForm(serial) and rawequal(ui:GetUIGroup("UI").CurrentUIForm, form))
        form.Logic.Visible = false
        assert(not form.Logic.Visible)
        form.Logic.Visible = true
        ui:RefocusUIForm(form)
        ui:CloseUIForm(form, "bye")
        assert(not ui:HasUIForm(serial) and not ui:IsValidUIForm(form))
        ui:CloseUIForm(paused)
        ok, notOpen = pcall(function() ui:CloseUIForm(serial) end)
    )",
                 "close");
    EXPECT_THAT(Global("notOpen"), HasSubstr("Can not find UI form '1'"));
    Settle(1);
    // Both events arrive in one frame, in the order of the closes. The second close passed no user
    // data, which Lua prints as nil.
    EXPECT_EQ(Global("closed"), "1|Assets/UI/A.tpl|UI|bye;2|Assets/UI/B.tpl|Box|nil;");
    EXPECT_EQ(ui->UnusedInstanceCount(), 2);
}

}  // namespace
}  // namespace vornel::fw::test
