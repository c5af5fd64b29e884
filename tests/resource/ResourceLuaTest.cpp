/*
 * Loads assets from Lua scripts through a ResourceComponent and checks what comes back. Each test
 * hands the component to a script, and the script's callbacks either leave their results in Lua
 * globals, which C++ reads back, or raise an error that must show up in the engine log. Callbacks
 * run while frames are stepped, so the tests wait with StepUntil before they look at a result.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/luabind/LuaError.h"
#include "platform/luabind/LuaState.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {
namespace {

class ResourceLuaTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        lua.ExposeTypes();
        // Must follow the base SetUp, which creates the component.
        lua.SetGlobal("Resource", Any(resource));
    }
    std::string Global(const std::string& name) { return lua.GetGlobal(name).ToString(); }

    lua::LuaState lua;
};

TEST_F(ResourceLuaTest, ScriptsLoadThroughLuaCallbacks) {
    Write("Assets/hello.txt", "hello from disk");
    lua.DoString(R"(
        local function ok(name, asset, duration, userData)
            loaded = name .. "|" .. asset.text .. "|" .. userData.tag .. "|" .. tostring(duration >= 0)
            held = asset
        end
        local function failed(name, status, message, userData)
            failure = name .. "|" .. tostring(status == LoadResourceStatus.NotExist) .. "|" .. message
        end
        Resource:LoadAsset("Assets/hello.txt", LoadAssetCallbacks(ok, failed), {tag = "t"})
        Resource:LoadAsset("Assets/none.txt", LoadAssetCallbacks(ok, failed))
        pending = Resource.LoadingAssetCount
    )",
                 "test");
    // No frame has run since the script, so both requests still count, even the one for a missing
    // file: its failure is delivered later too.
    EXPECT_EQ(lua.GetGlobal("pending"), Any(2));
    EXPECT_TRUE(lua.GetGlobal("loaded").IsNone());
    ASSERT_TRUE(StepUntil([&] { return !lua.GetGlobal("loaded").IsNone() && !lua.GetGlobal("failure").IsNone(); }));
    EXPECT_EQ(Global("loaded"), "Assets/hello.txt|hello from disk|t|true");
    // rfind from position 0 matches only a prefix, which leaves the wording of the message open.
    EXPECT_EQ(Global("failure").rfind("Assets/none.txt|true|", 0), 0u) << Global("failure");

    lua.DoString(R"(
        assert(Resource:HasAsset("Assets/hello.txt") == HasAssetResult.Loaded)
        Resource:UnloadAsset(held)
        assert(Resource:HasAsset("Assets/hello.txt") == HasAssetResult.AssetOnDisk)
        assert(Resource.EditorResourceMode and Resource.ResourceMode == ResourceMode.Package)
    )",
                 "test");
}

TEST_F(ResourceLuaTest, ALuaErrorInACallbackReachesTheFrame) {
    Write("Assets/hello.txt", "x");
    ExceptionCapture exceptions;
    lua.DoString(R"(Resource:LoadAsset("Assets/hello.txt", LoadAssetCallbacks(function() error("bad callback") end)))",
                 "test");
    // The error leaves the manager's Update (the engine logs it); the request is delivered once.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadedAssetCount() == 1 && resource->LoadingAssetCount() == 0; }));
    // Further frames would bring out a second delivery, and with it a second logged exception.
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    ASSERT_EQ(exceptions.messages.size(), 1u);
    EXPECT_NE(exceptions.messages[0].find("test\"]:1: bad callback"), std::string::npos) << exceptions.messages[0];
}

}  // namespace
}  // namespace vornel::fw::test
