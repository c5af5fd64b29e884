/*
 * Checks that a Lua script can use the UI helpers, the drag and drop agent and the package
 * manager. C++ hands objects over as globals, runs one script and reads the results back from
 * other globals.
 */
#include <gmock/gmock.h>

#include "platform/luabind/LuaState.h"
#include "platform/uikit/UiComponent.h"
#include "platform/uikit/UiGraph.h"
#include "src/ui/ModelHolderDragDrop.h"
#include "tests/ui/UiFixture.h"

namespace vornel::game::test {
namespace {

class UiLuaTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Comes after the base set-up, which registers the UI types the script is going to use.
        lua.ExposeTypes();
    }
    lua::LuaState lua;
};

TEST_F(UiLuaTest, ScriptsCallTheHelpersAsMethodsOfToolkitObjects) {
    auto top = std::make_shared<ui::UiComponent>("top");
    auto a = std::make_shared<ui::UiComponent>("a");
    a->AddChild(std::make_shared<ui::UiGraph>("model"));
    top->AddChild(a);
    // DoString runs the script at once, so its inputs must be set first.
    lua.SetGlobal("top", Any(top));
    lua.SetGlobal("packages", Any(packages));
    lua.DoString(R"(
        local graph = top:FindChild("a.model")
        found = graph.name
        missing = top:FindChild("a.none") == nil
        local holder = graph:SetModelHolderTarget(nil)
        holderMade = holder ~= nil
        clicks = 0
        top:SetOnClick(function(context) clicks = clicks + 1 end)
        top:StopTransition("t", true)
        agent = ModelHolderDragDrop.inst.dragAgent.name
        dragging = ModelHolderDragDrop.inst.dragging
        local package = packages:AddPackage("package fromlua\ncomponent Main size=10,10\n", "fromlua",
            function(name, ext, type) return nil end)
        packageName = package.name
        refs = packages:RefCount("fromlua")
    )",
                 "helpers");
    // Only names the script assigned without local can be read here.
    EXPECT_EQ(lua.GetGlobal("found").ToString(), "model");
    EXPECT_EQ(lua.GetGlobal("missing"), Any(true));
    EXPECT_EQ(lua.GetGlobal("holderMade"), Any(true));
    EXPECT_EQ(lua.GetGlobal("agent").ToString(), "DragDropAgent");
    EXPECT_EQ(lua.GetGlobal("dragging"), Any(false));
    EXPECT_EQ(lua.GetGlobal("packageName").ToString(), "fromlua");
    EXPECT_EQ(lua.GetGlobal("refs").AsInt(), 1);
    // The script has ended, yet its listener must still work: this call runs the Lua function and
    // takes clicks from 0 to 1.
    top->OnClick().Call();
    EXPECT_EQ(lua.GetGlobal("clicks").AsInt(), 1);
}

}  // namespace
}  // namespace vornel::game::test
