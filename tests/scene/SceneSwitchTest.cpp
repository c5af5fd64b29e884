/*
 * These tests load, activate, restart and unload scenes and check that engine scenes, root
 * objects, cameras, entities and script logics change together. Requests go by short scene name
 * through SceneExtension, while the scene manager itself is asked by full asset path. Loads and
 * unloads finish over several frames, so tests step until a condition holds, whereas switching,
 * quitting and the start of a restart take effect within the call and are checked at once.
 * Recording scripts write to one shared journal with a letter each, which makes the order of
 * callbacks across scenes visible.
 */
#include <gmock/gmock.h>

#include "platform/core/TypeBuilder.h"

#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/framework/entity/Entity.h"
#include "platform/framework/entity/EntityLogic.h"
#include "src/scene/SceneLoadEvent.h"
#include "tests/scene/SceneFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Arena() { return AssetUtility::GetScenePath("Arena"); }
std::string Other() { return AssetUtility::GetScenePath("Other"); }

// Records its object's activity changes.
class ActivityProbe : public Component {
public:
    // The journal is borrowed and not owned, so it must outlive the probe, which may still report
    // when its object is torn down.
    explicit ActivityProbe(std::vector<std::string>* journal) : journal_(journal) {}
    void OnEnable() override { journal_->push_back(Name() + " on"); }
    void OnDisable() override { journal_->push_back(Name() + " off"); }

private:
    std::vector<std::string>* journal_;
};

// The logic of the entities these tests show.
class PropLogic : public fw::EntityLogic {
public:
    // The lookup finds something only once SetUp has registered the type.
    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<PropLogic>(); }
};

// Provides two scenes with distinct object names and three recording scripts: A for Arena, O for
// Other, and F for the script a restart brings in.
class SceneSwitchTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The registry is shared by the whole process while SetUp runs for each test, so the type
        // is registered only when it is not there yet.
        if (!TypeRegistry::Instance().Find<PropLogic>())
            TypeBuilder<PropLogic>("SceneTestPropLogic").Base<fw::EntityLogic>().Constructor<>();
        WriteScene("Arena", ArenaScene());
        WriteScene("Other", ArenaScene("other "));
        AddRecordingScript("scene.arena", "A");
        AddRecordingScript("scene.other", "O");
        AddRecordingScript("scene.fresh", "F");
    }
    std::shared_ptr<SceneObject> CameraOf(const std::string& scene) { return Root(scene, "Main Camera"); }

    // What activity probes saw; a member, so it outlives the engine the probes are torn down with.
    std::vector<std::string> activity;
};

TEST_F(SceneSwitchTest, AnAdditiveLoadWithLogicLeavesTheActiveSceneAndTheRootsAsAuthored) {
    // The last argument writes this scene with an inactive root, to show that loading keeps the
    // authored state instead of forcing it on or off.
    WriteScene("Dormant", ArenaScene("", false));
    AddRecordingScript("scene.dormant", "D");
    auto arena = LoadWithLogic("Arena", "scene.arena", Any("a"));
    auto dormant = LoadWithLogic("Dormant", "scene.dormant");
    ASSERT_NE(arena, nullptr);
    ASSERT_NE(dormant, nullptr);
    EXPECT_EQ(engine->Scenes().GetActiveScene(), start);
    EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scn");
    EXPECT_TRUE(Root("Arena", "root")->ActiveSelf());
    EXPECT_FALSE(Root("Dormant", "root")->ActiveSelf());
    EXPECT_FALSE(arena->IsActive());
    // The logic sits on a root object of its own scene; OnInit, then OnEnter, and no activity call yet.
    EXPECT_EQ(arena->GetSceneObject()->Name(), "[SceneLogic]");
    EXPECT_EQ(arena->GetSceneObject()->Parent(), nullptr);
    // Dormant was loaded without user data, which reaches its script as nil.
    EXPECT_EQ(Journal(), "A OnInit a | A OnEnter a | D OnInit nil | D OnEnter nil");
}

TEST_F(SceneSwitchTest, SetActiveSceneSwitchesRootsCamerasAndLogics) {
    auto arena = LoadWithLogic("Arena", "scene.arena");
    auto other = LoadWithLogic("Other", "scene.other");
    ClearJournal();

    SceneExtension::SetActiveScene(scenes, "Arena");
    EXPECT_EQ(engine->Scenes().GetActiveScene(), EngineScene("Arena"));
    EXPECT_EQ(SceneExtension::ActiveScenePath, Arena());
    EXPECT_TRUE(arena->IsActive());
    EXPECT_EQ(scenes->MainCamera(), CameraOf("Arena"));
    // The start scene was active before; the scene manager did not load it, so it is not switched.
    EXPECT_EQ(Journal(), "A OnActive");

    ClearJournal();
    SceneExtension::SetActiveScene(scenes, "Other");
    // The scene being left is told before the one being entered, so a script can let go of things
    // before the next scene takes over.
    EXPECT_EQ(Journal(), "A OnInActive | O OnActive");
    EXPECT_FALSE(Root("Arena", "root")->ActiveSelf());
    // Cameras are switched along with the other roots; otherwise the camera of the scene just left
    // could still be the main one.
    EXPECT_FALSE(CameraOf("Arena")->ActiveSelf());
    EXPECT_TRUE(Root("Other", "root")->ActiveSelf());
    EXPECT_TRUE(CameraOf("Other")->ActiveSelf());
    EXPECT_EQ(scenes->MainCamera(), CameraOf("Other"));
    EXPECT_EQ(Camera::Main()->GetSceneObject(), CameraOf("Other"));
    EXPECT_EQ(SceneExtension::ActiveScenePath, Other());
    EXPECT_TRUE(other->IsActive());
    EXPECT_FALSE(arena->IsActive());

    ClearJournal();
    SceneExtension::SetActiveScene(scenes, "Arena");
    EXPECT_EQ(Journal(), "O OnInActive | A OnActive");
    EXPECT_TRUE(Root("Arena", "root")->ActiveSelf());
    EXPECT_TRUE(CameraOf("Arena")->ActiveSelf());
    EXPECT_FALSE(Root("Other", "root")->ActiveSelf());
}

TEST_F(SceneSwitchTest, SetActiveSceneOfTheActiveSceneRunsTheSwitchAnyway) {
    auto arena = LoadWithLogic("Arena", "scene.arena");
    SceneExtension::SetActiveScene(scenes, "Arena");
    Root("Arena", "root")->AddComponent<ActivityProbe>(&activity);
    // Adding the probe to an active object can itself record an entry, so only what the next
    // switch causes is kept.
    activity.clear();
    ClearJournal();
    SceneExtension::SetActiveScene(scenes, "Arena");
    EXPECT_EQ(Journal(), "A OnInActive | A OnActive");
    // There is no shortcut for a scene that is already active: its roots go off and on again, and
    // its script hears both calls in that order.
    EXPECT_THAT(activity, ElementsAre("root off", "root on"));
    EXPECT_TRUE(Root("Arena", "root")->ActiveSelf());
    EXPECT_EQ(SceneExtension::ActiveScenePath, Arena());
}

TEST_F(SceneSwitchTest, OperationsOnScenesThatAreNotLoadedDoNothing) {
    auto arena = LoadWithLogic("Arena", "scene.arena");
    ClearJournal();
    const auto before = logs.size();
    // "Nowhere" does not exist at all. "Start" is the engine's active scene but was not loaded by
    // the scene manager, so it has to be treated as not loaded too.
    for (const char* name : {"Nowhere", "Start"}) {
        SceneExtension::SetActiveScene(scenes, name);
        SceneExtension::Restart(scenes, name, std::make_shared<SceneLuaData>("scene.fresh"));
        SceneExtension::SafeUnloadScene(scenes, name, Any("x"));
    }
    // A null manager must be tolerated as well, by activation and by loading.
    SceneExtension::SetActiveScene(nullptr, "Arena");
    SceneExtension::LoadSceneAddLogic(nullptr, "Arena", nullptr);
    Step(3);
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(engine->Scenes().GetActiveScene(), start);
    EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scn");
    // An unchanged log size means these calls are ignored silently, without even a warning.
    EXPECT_EQ(logs.size(), before);
}

TEST_F(SceneSwitchTest, SafeUnloadQuitsTheLogicHidesEntitiesAndResetsTheActivePath) {
    WriteContent("Assets/Entities/Crate.tpl", R"({"name": "Crate"})");
    ASSERT_TRUE(entities->AddEntityGroup("Props", 60, 4, 60, 0));
    auto arena = LoadWithLogic("Arena", "scene.arena");
    SceneExtension::SetActiveScene(scenes, "Arena");
    entities->ShowEntity(5, *TypeRegistry::Instance().Find<PropLogic>(), "Assets/Entities/Crate.tpl", "Props");
    // Showing an entity takes some frames, so its presence has to be awaited before it can be
    // moved.
    ASSERT_TRUE(StepUntil([&] { return entities->HasEntity(5); }));
    // Placed under the scene's root, the entity would be destroyed together with the scene. The
    // unload therefore has to hide it first, so that the entity manager no longer counts it as
    // shown.
    entities->GetEntity(5)->GetTransform()->SetParent(Root("Arena", "root")->GetTransform());
    ClearJournal();

    SceneExtension::SafeUnloadScene(scenes, "Arena", Any("bye"));
    // Checked without stepping a frame: the logic quits and the entity is hidden inside the call,
    // while the engine scene itself goes away later.
    EXPECT_EQ(Journal(), "A OnQuit bye");
    EXPECT_FALSE(entities->HasEntity(5));
    // The active scene was unloaded: the runtime's active path falls back to the start scene at once.
    EXPECT_EQ(SceneExtension::ActiveScenePath, "Assets/Game/Start.scn");
    EXPECT_TRUE(arena->HasQuit());
    EXPECT_TRUE(StepUntil([&] { return EngineScene("Arena") == nullptr; }));
    EXPECT_FALSE(scenes->SceneIsLoaded(Arena()));
    // The journal is compared again once the scene is gone, to show that destroying the logic
    // object does not call OnQuit a second time.
    EXPECT_EQ(Journal(), "A OnQuit bye");
}

TEST_F(SceneSwitchTest, SafeUnloadOfAnInactiveSceneKeepsTheActivePath) {
    LoadWithLogic("Arena", "scene.arena");
    LoadWithLogic("Other", "scene.other");
    SceneExtension::SetActiveScene(scenes, "Other");
    SceneExtension::SafeUnloadScene(scenes, "Arena", {});
    // The path falls back to the start scene only when the active scene is the one unloaded; here
    // Other is active and stays so.
    EXPECT_EQ(SceneExtension::ActiveScenePath, Other());
    EXPECT_TRUE(StepUntil([&] { return EngineScene("Arena") == nullptr; }));
}

TEST_F(SceneSwitchTest, RestartKeepsTheObjectsAndEntersTheFreshScript100msLater) {
    auto old = LoadWithLogic("Arena", "scene.arena");
    ASSERT_NE(old, nullptr);
    // The cube and the logic's holder object are kept to show later that a restart reuses the
    // scene's objects and does not load them again.
    auto cube = old->FindName("cube");
    auto holder = old->GetSceneObject();
    ClearJournal();

    SceneExtension::Restart(scenes, "Arena", std::make_shared<SceneLuaData>("scene.fresh", Any("again")));
    EXPECT_EQ(Journal(), "A OnQuit nil | F OnInit again");
    // The shared pointer still holds the C++ object, so a plain null comparison would not notice
    // the destruction; IsNull asks about the engine's view of it.
    EXPECT_TRUE(IsNull(old));  // destroyed at once
    auto fresh = LogicOf("Arena");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetSceneObject(), holder);
    // The new logic replaces the old one on the same object, so exactly one may be left there.
    EXPECT_EQ(holder->GetComponents<SceneLogic>().size(), 1u);
    // A logic made by a restart has no asset name, unlike one made by a load, so code must not
    // rely on the field after a restart.
    EXPECT_EQ(fresh->SceneAssetName, "");
    EXPECT_FALSE(fresh->IsEnter);
    EXPECT_EQ(fresh->FindName("cube"), cube);

    // No time passes: no enter.
    Time::SetTimeScale(0.0f);
    // The 30 frames add up to 600 ms of real time, far beyond the 100 ms delay, but at scale 0
    // none of it counts.
    Step(30, 0.02f);
    EXPECT_EQ(Journal(), "A OnQuit nil | F OnInit again");
    Time::SetTimeScale(1.0f);
    Step(4, 0.02f);  // 80 ms
    EXPECT_EQ(Journal(), "A OnQuit nil | F OnInit again");
    Step(2, 0.02f);  // 120 ms
    EXPECT_EQ(Journal(), "A OnQuit nil | F OnInit again | F OnEnter again");
    EXPECT_TRUE(fresh->IsEnter);
    EXPECT_NE(fresh->timerHelper, nullptr);
    // Further frames show that the delayed enter happens once and does not repeat.
    Step(20);
    EXPECT_EQ(Journal(), "A OnQuit nil | F OnInit again | F OnEnter again");
}

TEST_F(SceneSwitchTest, ARestartedSceneUnloadedBeforeItsEnterNeverEnters) {
    LoadWithLogic("Arena", "scene.arena");
    SceneExtension::Restart(scenes, "Arena", std::make_shared<SceneLuaData>("scene.fresh"));
    // Unloading comes before any frame has run, so the fresh script has been initialized but its
    // delayed enter is still pending. It must hear OnQuit and then nothing more.
    SceneExtension::SafeUnloadScene(scenes, "Arena", {});
    Step(20);
    EXPECT_EQ(Journal(), "A OnInit nil | A OnEnter nil | A OnQuit nil | F OnInit nil | F OnQuit nil");
    EXPECT_EQ(EngineScene("Arena"), nullptr);
}

TEST_F(SceneSwitchTest, ASecondLoadOfASceneStillLoadingIsRefused) {
    SceneExtension::LoadSceneAddLogic(scenes, "Arena", std::make_shared<SceneLuaData>("scene.arena", Any(1)));
    // No frame runs between the two requests, so the first is certainly still loading. The
    // differing user data, 1 and 2, reveals which of them was honoured.
    SceneExtension::LoadSceneAddLogic(scenes, "Arena", std::make_shared<SceneLuaData>("scene.arena", Any(2)));
    EXPECT_NE(FindLog(LogType::Error, "场景正在加载中: Arena"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return scenes->SceneIsLoaded(Arena()); }));
    // A few extra frames give a wrongly accepted second request the chance to show up in the
    // journal.
    Step(3);
    EXPECT_EQ(Journal(), "A OnInit 1 | A OnEnter 1");
}

TEST_F(SceneSwitchTest, AnUnloadWhileTheSceneLoadsUnloadsItOnceLoadedWithoutLogic) {
    // Arena is requested with a logic and Other with an event, so both kinds of load are caught by
    // an unload while still in progress.
    SceneExtension::LoadSceneAddLogic(scenes, "Arena", std::make_shared<SceneLuaData>("scene.arena"));
    auto event = std::make_shared<SceneLoadEvent>();
    std::vector<std::string> heard;
    event->Success = [&](const std::string& path, float, const Any&) { heard.push_back("success " + path); };
    event->Failure = [&](const std::string& path, const std::string& message, const Any&) {
        heard.push_back("failure " + path + ": " + message);
    };
    scenes->LoadScene(Other(), Any(event));
    ASSERT_TRUE(scenes->SceneIsLoading(Arena()));
    // A scene that is still loading cannot be unloaded yet, so the call logs a warning and the
    // unload is carried out once loading ends.
    SceneExtension::SafeUnloadScene(scenes, "Arena", Any("early"));
    SceneExtension::SafeUnloadScene(scenes, "Other", Any("early"));
    EXPECT_NE(FindLog(LogType::Warning, "Arena is still loading"), nullptr);
    // All three states must be false for both scenes. Waiting for the end of loading alone could
    // stop in the gap before the postponed unload has finished.
    ASSERT_TRUE(StepUntil([&] {
        return !scenes->SceneIsLoading(Arena()) && !scenes->SceneIsLoading(Other()) &&
               !scenes->SceneIsLoaded(Arena()) && !scenes->SceneIsLoaded(Other()) &&
               !scenes->SceneIsUnloading(Arena()) && !scenes->SceneIsUnloading(Other());
    }));
    EXPECT_EQ(EngineScene("Arena"), nullptr);
    EXPECT_EQ(EngineScene("Other"), nullptr);
    // No logic was ever created, so the script heard neither OnInit nor OnQuit, and the "early"
    // data went nowhere.
    EXPECT_EQ(Journal(), "");
    // To the event's listener a load cut short this way counts as a failure, and no success is
    // reported before it.
    EXPECT_THAT(heard, ElementsAre(std::string("failure ") + Other() + ": Scene " + Other() +
                                   " was unloaded while it loaded."));
    // A leftover entry would make the next load of Arena unload itself right away, which the
    // reload below would reveal.
    EXPECT_FALSE(SceneExtension::HasPendingUnload(Arena()));
    // The scene can be loaded again afterwards, with its logic.
    auto again = LoadWithLogic("Arena", "scene.arena", Any("later"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Journal(), "A OnInit later | A OnEnter later");
}

TEST_F(SceneSwitchTest, APlainLoadWithASceneLoadEventGetsProgressAndSuccessButNoLogic) {
    auto event = std::make_shared<SceneLoadEvent>();
    event->userData = Any("mine");
    std::vector<std::string> heard;
    event->Update = [&](const std::string& path, float progress, const Any& data) {
        // The cast drops the fraction, so any progress below 1 is recorded as 0 and only a
        // finished load shows as 1.
        heard.push_back("update " + path + " " + std::to_string(static_cast<int>(progress)) + " " + data.ToString());
    };
    event->Success = [&](const std::string& path, float duration, const Any& data) {
        EXPECT_GE(duration, 0.0f);
        heard.push_back("success " + path + " " + data.ToString());
    };
    scenes->LoadScene(Arena(), Any(event));
    ASSERT_TRUE(StepUntil([&] { return scenes->SceneIsLoaded(Arena()); }));
    Step(2);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "success " + Arena() + " mine");
    // How many updates arrive is not fixed, so only the end is checked: a last update with
    // progress 1, directly followed by success.
    EXPECT_EQ(heard[heard.size() - 2], "update " + Arena() + " 1 mine");
    EXPECT_EQ(Root("Arena", SceneExtension::kSceneLogicName), nullptr);
    EXPECT_EQ(engine->Scenes().GetActiveScene(), start);
}

TEST_F(SceneSwitchTest, MissingAndBrokenScenesFailCleanly) {
    // Three ways to fail: Missing has no file, Broken is valid JSON with an unknown component
    // type, and Garbled is JSON that ends too soon.
    WriteScene("Broken", R"({"objects": [{"name": "root", "components": [{"type": "NoSuchComponent"}]}]})");
    WriteScene("Garbled", R"({"objects": [)");
    for (const char* name : {"Missing", "Broken", "Garbled"}) {
        // Names the scene in each failed check, since all three share the same loop body.
        SCOPED_TRACE(name);
        logs.clear();
        const std::string path = AssetUtility::GetScenePath(name);
        // With a request: an error names the scene and no logic comes.
        SceneExtension::LoadSceneAddLogic(scenes, name, std::make_shared<SceneLuaData>("scene.arena"));
        ASSERT_TRUE(StepUntil([&] { return !scenes->SceneIsLoading(path); }));
        Step(2);
        const LogLine* error = FindLog(LogType::Error, "Scene " + path + " did not load; its logic 'scene.arena'");
        EXPECT_NE(error, nullptr);
        EXPECT_FALSE(scenes->SceneIsLoaded(path));
        EXPECT_EQ(EngineScene(name), nullptr);
        // With a SceneLoadEvent: its Failure hears the manager's message.
        auto event = std::make_shared<SceneLoadEvent>();
        std::string failure;
        event->userData = Any(7);
        event->Failure = [&](const std::string& p, const std::string& message, const Any& data) {
            failure = p + " | " + data.ToString() + " | " + message;
        };
        // The path was just tried and failed, so this second attempt also shows that a failed load
        // leaves nothing behind that blocks another.
        scenes->LoadScene(path, Any(event));
        ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }));
        EXPECT_THAT(failure, HasSubstr(path + " | 7 | Cannot load scene '" + path + "'"));
        EXPECT_EQ(EngineScene(name), nullptr);
    }
    EXPECT_EQ(Journal(), "");
    // Only the start scene is left, so a load that fails halfway must also remove the partly built
    // scene.
    EXPECT_EQ(engine->Scenes().SceneCount(), 1);
}

TEST_F(SceneSwitchTest, ScriptsDriveScenesThroughTheSceneManager) {
    AddScript("scene.driver", "");
    Lua().DoString(R"(
        assert(SceneExtension.ActiveScenePath == "Assets/Game/Start.scn")
        ClientApp.Scene:LoadSceneAddLogic("Arena", SceneLuaData("scene.arena", "from lua"))
    )",
                   "driver");
    // One load at a time: the resource workers may finish two in either order.
    ASSERT_TRUE(StepUntil([&] { return LogicOf("Arena") != nullptr; }));
    // Lua functions are assigned to the event's callbacks here and have to be callable from C++
    // with path, value and user data in the same order as native handlers.
    Lua().DoString(R"(
        local e = SceneLoadEvent()
        e.userData = 3
        e.Success = function(path, duration, data) Record("loaded " .. path .. " " .. data) end
        e.Update = function(path, progress, data) end
        e.Failure = function(path, message, data) Record("failed " .. path) end
        ClientApp.Scene:LoadScene("Assets/Game/BuildResources/Scene/scene/Other.scn", e)
    )",
                   "driver");
    ASSERT_TRUE(StepUntil([&] { return scenes->SceneIsLoaded(Arena()) && scenes->SceneIsLoaded(Other()); }));
    Step(2);
    Lua().DoString(R"(
        ClientApp.Scene:SetActiveScene("Arena")
        Record("path " .. SceneExtension.ActiveScenePath)
        ClientApp.Scene:Restart("Arena", SceneLuaData("scene.fresh"))
    )",
                   "driver");
    // The restart delays its enter, so enough frames must pass before the unload; otherwise "F
    // OnEnter" would be missing from the journal.
    Step(10);
    Lua().DoString(R"(ClientApp.Scene:SafeUnloadScene("Arena", "done"))", "driver");
    EXPECT_TRUE(StepUntil([&] { return EngineScene("Arena") == nullptr; }));
    // The whole chain in order: Arena's load, Other's success with its user data 3, activation,
    // the new active path, then the restart from A to F, and finally the quit with the data given
    // to the unload.
    EXPECT_EQ(Journal(), "A OnInit from lua | A OnEnter from lua | loaded " + Other() + " 3 | A OnActive | path " +
                             Arena() + " | A OnQuit nil | F OnInit nil | F OnEnter nil | F OnQuit done");
    // The path is read from Lua at the start of the test and written here, showing that the script
    // works on the C++ variable itself and not on a copy.
    Lua().DoString("SceneExtension.ActiveScenePath = 'x'", "driver");
    EXPECT_EQ(SceneExtension::ActiveScenePath, "x");
}

}  // namespace
}  // namespace vornel::game::test
