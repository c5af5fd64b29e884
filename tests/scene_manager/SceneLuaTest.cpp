/*
 * Runs the scene manager from Lua against a real engine, with the component published as the
 * global `Scene`. C++ handlers turn delivered events into entries of the Lua table `got`, and the
 * test steps frames until that table has the expected length. Script chunks and frame steps
 * alternate, and values needed by a later chunk are kept in Lua globals.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/luabind/LuaState.h"
#include "tests/scene_manager/SceneManagerFixture.h"

namespace vornel::fw::test {
namespace {

class SceneLuaTest : public SceneManagerFixture {
protected:
    // The base setup comes first because it creates `scenes` and `events`, which are used here.
    // The table `got` must exist before an event can run one of the snippets.
    void SetUp() override {
        SceneManagerFixture::SetUp();
        lua = std::make_unique<lua::LuaState>();
        lua->ExposeTypes();
        lua->SetGlobal("Scene", Any(scenes));
        lua->DoString("got = {}", "setup");
        // Each handler puts the event arguments into the global `rec` and runs its snippet during
        // delivery. The snippets copy the fields into a new table, since the arguments are cleared
        // afterwards and keeping `rec` itself would lose them.
        auto asScript = [this](const char* code) {
            return [this, code](auto, std::shared_ptr<GameEventArgs> e) {
                lua->SetGlobal("rec", Any(e));
                lua->DoString(code, "handler");
            };
        };
        events->Subscribe(LoadSceneSuccessEventArgs::EventId(),
                          asScript("got[#got + 1] = {kind = 'loaded', name = rec.SceneAssetName, ud = rec.UserData}"));
        events->Subscribe(LoadSceneFailureEventArgs::EventId(),
                          asScript("got[#got + 1] = {kind = 'failed', name = rec.SceneAssetName, ud = rec.UserData, "
                                "message = rec.ErrorMessage}"));
        events->Subscribe(UnloadSceneSuccessEventArgs::EventId(),
                          asScript("got[#got + 1] = {kind = 'unloaded', name = rec.SceneAssetName, ud = rec.UserData}"));
    }
    // The Lua state is released last. The handlers use it, and the base teardown drops recorded
    // user data that may refer to Lua tables.
    void TearDown() override {
        SceneManagerFixture::TearDown();
        lua.reset();
    }
    int Got() { return static_cast<int>(lua->DoString("return #got", "count").front().AsInt()); }

    std::unique_ptr<lua::LuaState> lua;
};

TEST_F(SceneLuaTest, ScriptsLoadQueryAndUnloadScenes) {
    // The second argument selects the meaning: a table is user data, an integer is the priority.
    // The third request repeats Home while it is loading and must be refused. `home`, `fight` and
    // `data` are globals so that the later chunks can use them.
    lua->DoString(R"(
        home, fight = "Assets/Game/Scenes/Home.scn", "Assets/Game/Scenes/Fight.scn"
        assert(SceneComponent.GetSceneName(home) == "Home")
        assert(SceneComponent.GetSceneName("Assets/Game/Scenes/Home.txt") == nil)
        assert(type(LoadSceneSuccessEventArgs.EventId) == "number")
        assert(Scene:HasScene(home) and not Scene:HasScene("Assets/Game/Scenes/None.scn"))
        data = {tag = "t"}
        Scene:LoadScene(home, data)
        Scene:LoadScene(fight, 2)
        Scene:LoadScene(home)
        assert(Scene:SceneIsLoading(home) and not Scene:SceneIsLoaded(home))
        local names = Scene:GetLoadingSceneAssetNames()
        assert(names.Count == 2 and names[0] == home and names[1] == fight)
    )",
                  "test");
    // Three entries are due: both scenes loaded and the repeated Home request refused. Progress
    // events have no Lua handler, so they do not change the count.
    ASSERT_TRUE(StepUntil([&] { return Got() == 3; }));
    // Entries are looked up by kind and name because their order is not fixed. The nil user data
    // of Fight shows that its 2 was taken as a priority.
    lua->DoString(R"(
        local byKind = {}
        for _, g in ipairs(got) do byKind[g.kind .. " " .. g.name] = g end
        local loaded = byKind["loaded " .. home]
        assert(rawequal(loaded.ud, data), "the user data is the same table")
        assert(byKind["loaded " .. fight].ud == nil)
        local failed = byKind["failed " .. home]
        assert(failed.ud == nil and failed.message:find("it is being loaded", 1, true), failed.message)
        assert(Scene:SceneIsLoaded(home) and Scene:GetLoadedSceneAssetNames().Count == 2)

        local scene = Scene:GetScene(home)
        assert(scene.name == "Home" and scene.path == home)
        local logic = SceneObject("[SceneLogic]")
        assert(SceneManager.MoveObjectToScene(logic, scene) and logic.scene == scene)

        local camera = SceneObject("Main Camera")
        Scene.MainCamera = camera
        assert(rawequal(Scene.MainCamera, camera))
        Scene:UnloadScene(home, "bye")
        assert(Scene:SceneIsUnloading(home))
    )",
                  "test");
    // The first three entries stay in `got`, so the unload result must be the fourth and can be
    // read by its index.
    ASSERT_TRUE(StepUntil([&] { return Got() == 4; }));
    lua->DoString(R"(
        assert(got[4].kind == "unloaded" and got[4].name == home and got[4].ud == "bye")
        assert(not Scene:SceneIsLoaded(home) and Scene:GetScene(home) == nil)
    )",
                  "test");
}

}  // namespace
}  // namespace vornel::fw::test
