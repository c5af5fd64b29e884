/*
 * Runs Lua chunks against the toolkit and checks that objects, properties, enums, tables and
 * functions cross the binding in both directions. Each test has a Lua state of its own, with the
 * C++ types exposed before the first chunk runs. Globals set by one chunk are there for the next,
 * which lets a test run frames in between and then ask for the outcome. Since toolkit objects keep
 * Lua functions as callbacks, the state has to be the last of the two to go.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"
#include "platform/luabind/Handler.h"
#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "platform/uikit/UiButton.h"
#include "platform/uikit/UiEventContext.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

using ::testing::HasSubstr;

// Stands in for the game's helpers: an extension method scripts call on toolkit objects.
struct TestUiExtension {
    // The first parameter is the object before the colon in a script's call. It sets the listener
    // rather than adding one, so earlier click listeners are replaced.
    static void TestOnClick(const std::shared_ptr<UiObject>& object, const UiEventListener::Callback& callback) {
        object->SetOnlyClickListener(callback);
    }
};

class LuaUiKitTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        // The description of a type outlasts a single test while SetUp runs before each one, so
        // the flag keeps it from being registered twice. It comes before ExposeTypes, so that the
        // new state gets to know the extension too.
        static bool described = false;
        if (!described) {
            described = true;
            TypeBuilder<TestUiExtension>("TestUiExtension").Extension("TestOnClick", &TestUiExtension::TestOnClick);
        }
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
    }
    void TearDown() override {
        // Toolkit objects hold Lua functions: they go before the machine does.
        UiRoot::Reset();
        // A package added from a script holds its Lua loader function for later requests, so
        // packages have to go before the state as well.
        UiPackage::RemoveAllPackages();
        lua.reset();
        UiKitTest::TearDown();
    }
    // Gives back the chunk's return values in order, one Any for each. An error in the script
    // comes out as a C++ LuaError.
    std::vector<Any> Run(const std::string& code) { return lua->DoString(code, "test"); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(LuaUiKitTest, ScriptsBuildTreesAndListenToClicks) {
    // The first click calls both listeners, "ok" and "second". Removing count works because the
    // same function value is passed again, so the next click adds only "second". Set and the
    // extension then each replace what is there, giving "set" and "extension". The rawequal check
    // shows that data returns the very table that was stored, not a copy.
    auto r = Run(R"(
        local root = UiRoot.inst
        local panel = UiComponent("panel")
        root:AddChild(panel)
        local button = UiButton("ok")
        button:SetSize(100, 40)
        button:SetPosition(10, 20)
        panel:AddChild(button)
        clicks = {}
        local function count(context) clicks[#clicks + 1] = context.sender.name end
        button:AddClickListener(count)
        button:AddClickListener(function() clicks[#clicks + 1] = "second" end)
        button:FireClick()
        local removed = button:RemoveClickListener(count)
        button:FireClick()
        button.onClick:Set(function() clicks[#clicks + 1] = "set" end)
        button:FireClick()
        button:TestOnClick(function() clicks[#clicks + 1] = "extension" end)
        button:FireClick()
        local t = {}
        button.data = t
        return table.concat(clicks, ","), removed, rawequal(button.data, t), panel:GetChild("ok") == button,
               button.parent == panel, panel.numChildren, button.globalRect.y
    )");
    // The count of children comes back as a whole number and the rectangle's y as a float: 0 for
    // the panel plus 20 for the button.
    EXPECT_EQ(r, (std::vector<Any>{Any("ok,second,second,set,extension"), Any(true), Any(true), Any(true), Any(true),
                                   Any(1), Any(20.0)}));
}

TEST_F(LuaUiKitTest, ScriptsRegisterPackagesWithALoaderAndDriveControllers) {
    // Handed over as a global, so the description needs no escaping inside the Lua chunk.
    lua->SetGlobal("demoDescription", Any(std::string(kDemoPackage)));
    // main, done and playing are globals so that they are still there for the second chunk, after
    // frames have let the transition finish. The loader notes each request, which shows that it
    // gets the file's name, its extension and the wanted type as separate arguments.
    auto r = Run(R"(
        asked = {}
        local pkg = UiPackage.AddPackage(demoDescription, "demo", function(name, ext, type)
            asked[#asked + 1] = name .. ext .. ":" .. type
            return Texture2D(8, 8)
        end)
        main = UiPackage.CreateObject("demo", "Main")
        local c1 = main:GetController("c1")
        c1.selectedIndex = 1
        local shown = main:GetChild("ok").finalVisible and not main:GetChild("n6").finalVisible
        local loader = main:GetChild("img")
        UiRoot.inst:SetContentScaleFactor(720, 1600, ScreenMatchMode.MatchHeight)
        done = 0
        main:GetTransition("t0"):Play(function() done = done + 1 end)
        playing = main:GetTransition("t0")
        return pkg.name, shown, c1.selectedPage, loader.texture.width, asked[1],
               UiPackage.GetItemByURL("ui://demo/bg").type == PackageItemType.Image,
               main:GetChild("bar").title, UiRoot.inst.contentScaleFactor
    )");
    EXPECT_EQ(r[0], Any("demo"));
    EXPECT_EQ(r[1], Any(true));
    EXPECT_EQ(r[2], Any("box"));
    // The loader returned a texture of 8 x 8, yet the width is the one from the description.
    EXPECT_EQ(r[3], Any(100));  // the item's size
    EXPECT_EQ(r[4], Any("bg.png:Texture2D"));
    EXPECT_EQ(r[5], Any(true));
    EXPECT_EQ(r[6], Any("37%"));
    // MatchHeight looks at the height alone, 1080 / 1600 = 0.675, a number that binary floating
    // point cannot hold exactly, hence the tolerance.
    EXPECT_NEAR(r[7].AsFloat(), 1080.0 / 1600, 1e-6);
    Frames(10);
    EXPECT_EQ(Run("return done, playing.playing"), (std::vector<Any>{Any(1), Any(false)}));
}

TEST_F(LuaUiKitTest, ListsRenderTheirItemsThroughALuaFunction) {
    ASSERT_NE(Add(kDemoPackage, "demo"), nullptr);
    // The number of items is set last, when the default item and the renderer are known. The
    // renderer's index counts from 0 as in C++, not from 1 as is usual in Lua, so the child at 1
    // reads "row 1".
    auto r = Run(R"(
        list = UiList("list")
        list.defaultItem = "ui://demo/Item"
        local function render(i, item) item:GetChild("title").text = "row " .. i end
        list.itemRenderer = render
        list.numItems = 2
        return rawequal(list.itemRenderer, render), list:GetChildAt(1):GetChild("title").text, list.numItems
    )");
    EXPECT_EQ(r, (std::vector<Any>{Any(true), Any("row 1"), Any(2)}));
}

TEST_F(LuaUiKitTest, DropsCallLuaFunctionsAndBadArgumentsRaiseLuaErrors) {
    // The touch target is set by hand in place of a pointer. The drop starts at the child, which
    // has no drop listeners, and climbs to its parent, which takes it and gets the focus. The Lua
    // table passes through C++ and its fields can still be read in the listener.
    Run(R"(
        events = {}
        target = UiComponent("target")
        UiRoot.inst:AddChild(target)
        target:AddDropListener(function(context) events[#events + 1] = "drop " .. context.data.what end)
        local child = UiObject("child")
        target:AddChild(child)
        UiRoot.inst.touchTarget = child
        UiRoot.inst:DeliverDrop({what = "sword"})
    )");
    auto r = Run("return table.concat(events, ','), UiRoot.inst.focus == target");
    EXPECT_EQ(r, (std::vector<Any>{Any("drop sword"), Any(true)}));
    // A string that is no number cannot become a pivot; the error names the method, so the
    // script's faulty call can be found.
    EXPECT_THAT([&] { Run("UiObject():SetPivot('x')"); },
                ::testing::ThrowsMessage<lua::LuaError>(HasSubstr("SetPivot")));
}

}  // namespace
}  // namespace vornel::ui::test
