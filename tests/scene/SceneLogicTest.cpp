/*
 * These tests attach a Lua script to a loaded scene and check what the scene's logic component
 * passes to it: lifecycle callbacks, frame hooks, pause, timers, object lookup and click rays.
 * Scripts are registered under a module name, a load binds one of them to the scene, and simulated
 * frames then drive it. Results are read from a shared journal the scripts write to, from the
 * captured log, and from the script's own environment table. Time scale and injected input are
 * global, so tests that change the scale set it back to 1 before they end.
 */
#include <gmock/gmock.h>

#include "platform/engine/Time.h"
#include "platform/engine/camera/Camera.h"
#include "platform/uikit/UiComponent.h"
#include "tests/scene/SceneFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// HitLayer is a bit mask and not a layer index, so this value selects layer 9 alone.
constexpr int kClickLayerMask = 1 << 9;

// Writes the Arena scene before each test. Tests that need a second loaded scene write it
// themselves with a name prefix, so that objects of the two scenes can be told apart.
class SceneLogicTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        WriteScene("Arena", ArenaScene());
    }
};

TEST_F(SceneLogicTest, ALoadedSceneRunsItsScriptInItsOwnEnvironment) {
    AddScript("scene.arena", R"(
counter = 0
function OnInit(d) Record("init " .. d .. " layer " .. self.HitLayer) counter = counter + 1 end
function OnEnter(d) Record("enter " .. d .. " " .. self.SceneName .. " " .. self.SceneAssetName) end
)");
    // Names the script does not define fall through to the globals; its own globals stay in its environment.
    Lua().DoString("counter = 100", "fixture");
    // The user data given here travels through the load request and arrives as the argument of
    // both OnInit and OnEnter.
    auto logic = LoadWithLogic("Arena", "scene.arena", Any("hello"));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->SceneAssetName, AssetUtility::GetScenePath("Arena"));
    EXPECT_EQ(logic->UserData, Any("hello"));
    EXPECT_TRUE(logic->IsEnter);
    EXPECT_NE(logic->timerHelper, nullptr);
    EXPECT_EQ(logic->HitLayer, 0);
    EXPECT_EQ(logic->GetScene(), EngineScene("Arena"));
    EXPECT_EQ(logic->SceneName(), "Arena");
    EXPECT_EQ(Journal(), "init hello layer 0 | enter hello Arena " + AssetUtility::GetScenePath("Arena"));
    // The chunk sets counter to 0 and OnInit adds one, so the environment holds 1. Had the script
    // written to the globals instead, the 100 checked next would have been replaced.
    EXPECT_EQ(logic->scriptEnv.Table().RawGet("counter"), Any(std::int64_t{1}));
    EXPECT_EQ(Lua().DoString("return counter", "check").at(0), Any(std::int64_t{100}));
    EXPECT_EQ(logic->scriptEnv.Table().RawGet("self").As<SceneLogic>(), logic);
}

TEST_F(SceneLogicTest, CallbacksForwardWithTheirNamesAndPerFrameHooksObeyPause) {
    AddRecordingScript("scene.rec", "A");
    AddScript("scene.frames", R"(
updates, fixed, late = 0, 0, 0
function OnUpdate(e, r) updates = updates + 1 lastElapse, lastReal = e, r end
function onFixedUpdate() fixed = fixed + 1 end
function onLateUpdate() late = late + 1 end
-- The upper-case spellings are not scene callbacks.
function OnFixedUpdate() error("wrong name") end
function OnLateUpdate() error("wrong name") end
)");
    auto logic = LoadWithLogic("Arena", "scene.frames");
    ASSERT_NE(logic, nullptr);
    // Reads straight from the script's environment, so a counter the script never set cannot be
    // mistaken for a global of the same name.
    auto env = [&](const char* name) { return logic->scriptEnv.Table().RawGet(name).AsInt(); };
    Time::SetTimeScale(0.5f);
    Step(5, 0.02f);
    EXPECT_EQ(env("updates"), 5);
    EXPECT_GT(env("late"), 4);
    EXPECT_GT(env("fixed"), 0);
    // The script gets scaled time first and real time second: a 0.02 s frame at scale 0.5 arrives
    // as 0.01 and 0.02.
    EXPECT_FLOAT_EQ(static_cast<float>(logic->scriptEnv.Table().RawGet("lastElapse").AsFloat()), 0.01f);
    EXPECT_FLOAT_EQ(static_cast<float>(logic->scriptEnv.Table().RawGet("lastReal").AsFloat()), 0.02f);

    logic->Pause(true);
    EXPECT_TRUE(logic->IsPause());
    // Pausing holds back OnUpdate only. The late and fixed hooks must keep counting, so all three
    // values are captured here for comparison.
    const auto updates = env("updates"), fixed = env("fixed"), late = env("late");
    Step(10, 0.02f);
    EXPECT_EQ(env("updates"), updates);
    EXPECT_GT(env("late"), late);
    EXPECT_GT(env("fixed"), fixed);
    logic->Pause(false);
    Step();
    // Exactly one more update: the ten paused frames are not made up for after the pause ends.
    EXPECT_EQ(env("updates"), updates + 1);
    Time::SetTimeScale(1.0f);
    // The upper-case functions raise an error when called, so the absence of that message shows
    // that they were never picked up as callbacks.
    EXPECT_EQ(FindLog(LogType::Error, "wrong name"), nullptr);
}

// One Pause method serves both directions: true reaches the script as OnPause, false as OnRecover.
TEST_F(SceneLogicTest, PauseAndRecoverReachTheScript) {
    AddRecordingScript("scene.rec", "A");
    auto logic = LoadWithLogic("Arena", "scene.rec", Any("d"));
    ASSERT_NE(logic, nullptr);
    logic->Pause(true);
    logic->Pause(false);
    EXPECT_EQ(Journal(), "A OnInit d | A OnEnter d | A OnPause | A OnRecover");
}

TEST_F(SceneLogicTest, ASceneTimerWaitsWhilePausedAndFiresOnUnpausedScaledTime) {
    AddScript("scene.timer", R"(
fired = {}
function OnEnter()
  id = self:CreateTimer(500, 0, function(sn) fired[#fired + 1] = Time.frameCount return false end)
end
)");
    auto logic = LoadWithLogic("Arena", "scene.timer");
    ASSERT_NE(logic, nullptr);
    // The count needs Lua's length operator, so a small chunk runs with the scene's environment as
    // its globals; that is where the fired table lives.
    auto firedCount = [&] { return Lua().DoString("return #fired", "n", logic->scriptEnv.Table()).at(0).AsInt(); };
    Step(10, 0.02f);  // 200 ms
    logic->Pause(true);
    Step(100, 0.02f);  // two seconds paused
    EXPECT_EQ(firedCount(), 0);
    logic->Pause(false);
    // 10 + 13 frames of 20 ms make 460 ms, short of the 500 ms delay. If the two paused seconds
    // counted, the timer would have fired by now.
    Step(13, 0.02f);  // 460 ms unpaused in all
    EXPECT_EQ(firedCount(), 0);
    Step(4, 0.02f);  // 540 ms
    EXPECT_EQ(firedCount(), 1);
    Step(50, 0.02f);
    EXPECT_EQ(firedCount(), 1);  // one-shot
}

TEST_F(SceneLogicTest, SceneTimersFollowScaledTimeAndCanBeDeleted) {
    // The second timer is deleted before it is due, and its handler raises an error, so a failed
    // deletion would show up in the log.
    AddScript("scene.timer", R"(
fired = 0
function OnEnter()
  self:CreateTimer(100, 0, function() fired = fired + 1 return false end)
  local gone = self:CreateTimer(100, 0, function() error("deleted timers never fire") end)
  self:DeleteTimer(gone)
end
)");
    auto logic = LoadWithLogic("Arena", "scene.timer");
    ASSERT_NE(logic, nullptr);
    auto fired = [&] { return logic->scriptEnv.Table().RawGet("fired").AsInt(); };
    Time::SetTimeScale(0.0f);
    // At scale 0 these 50 frames add up to one second of real time but no scaled time, so the 100
    // ms timer must not move.
    Step(50, 0.02f);
    EXPECT_EQ(fired(), 0);
    Time::SetTimeScale(0.5f);
    Step(8, 0.02f);  // 80 ms of scaled time
    EXPECT_EQ(fired(), 0);
    Step(8, 0.02f);  // 160 ms: due at 100 ms, fired by the wheel's next jiffies
    EXPECT_EQ(fired(), 1);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(FindLog(LogType::Error, "deleted timers"), nullptr);
}

TEST_F(SceneLogicTest, ATimerHandlerErrorIsLoggedAndEndsThatTimerOnly) {
    // Both timers have the same delay and interval. The first handler fails on its first call,
    // while the second returns true and must go on repeating beside it.
    AddScript("scene.timer", R"(
ticks = 0
function OnEnter()
  self:CreateTimer(20, 20, function() error("timer broke") end)
  self:CreateTimer(20, 20, function() ticks = ticks + 1 return true end)
end
)");
    auto logic = LoadWithLogic("Arena", "scene.timer");
    ASSERT_NE(logic, nullptr);
    auto ticks = [&] { return logic->scriptEnv.Table().RawGet("ticks").AsInt(); };
    Step(10, 0.02f);
    const auto first = ticks();
    EXPECT_GT(first, 0);
    Step(10, 0.02f);
    EXPECT_GT(ticks(), first);
    // The 20 frames cover 400 ms, time for many 20 ms intervals. A single log entry therefore
    // shows that the failed timer was dropped and not retried.
    EXPECT_EQ(CountLogs("timer broke"), 1);
}

TEST_F(SceneLogicTest, FindNameSearchesEveryObjectOfItsSceneOnly) {
    // The prefix gives the second scene names such as "other cube", which must stay out of reach
    // of a search made from Arena.
    WriteScene("Other", ArenaScene("other "));
    AddScript("scene.find", "");
    auto logic = LoadWithLogic("Arena", "scene.find");
    LoadWithLogic("Other", "scene.find");
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        bool found;
    };
    // The expected hits include objects at different depths and inactive ones. The misses are an
    // object of the other loaded scene, a name from outside Arena and a name that nothing has.
    for (const Case& c : {Case{"cube", true}, Case{"deep", true}, Case{"hidden", true}, Case{"root", true},
                          Case{"other cube", false}, Case{"Framework", false}, Case{"nothing", false}}) {
        auto object = logic->FindName(c.name);
        EXPECT_EQ(object != nullptr, c.found) << c.name;
        if (object) {
            EXPECT_EQ(object->Name(), c.name);
            EXPECT_EQ(object->GetScene(), EngineScene("Arena")) << c.name;
        }
    }
    // The inactive descendant is found by a script too.
    EXPECT_EQ(Lua().DoString("return self:FindName('deep').name", "find", logic->scriptEnv.Table()).at(0),
              Any("deep"));
}

TEST_F(SceneLogicTest, FindTagKeepsToItsSceneAndSkipsInactiveObjectsUnlessAsked) {
    WriteScene("Other", ArenaScene("other "));
    AddScript("scene.find", "");
    auto logic = LoadWithLogic("Arena", "scene.find");
    auto other = LoadWithLogic("Other", "scene.find");
    ASSERT_NE(logic, nullptr);
    ASSERT_NE(other, nullptr);
    // Reduces the result to names in the order returned, so the ElementsAre checks below fix the
    // order as well as the content.
    auto names = [](const lua::Array<std::shared_ptr<SceneObject>>& objects) {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->Name());
        return out;
    };
    EXPECT_THAT(names(logic->FindTag("Clickable", false)), ElementsAre("cube"));
    EXPECT_THAT(names(logic->FindTag("Clickable", true)), ElementsAre("cube", "hidden"));
    EXPECT_THAT(names(other->FindTag("Clickable", false)), ElementsAre("other cube"));
    // A tag without matches yields an empty array in both modes, so callers can loop over the
    // result without a special case.
    EXPECT_THAT(names(logic->FindTag("Nobody", true)), IsEmpty());
    EXPECT_THAT(names(logic->FindTag("Nobody", false)), IsEmpty());
    // Scripts get an array.
    EXPECT_EQ(Lua().DoString("return self:FindTag('Clickable', true).Length", "find", logic->scriptEnv.Table()).at(0),
              Any(std::int64_t{2}));
}

TEST_F(SceneLogicTest, ClicksCastARayFromTheMainCameraAgainstTheHitLayers) {
    AddRecordingScript("scene.rec", "A");
    auto logic = LoadWithLogic("Arena", "scene.rec");
    ASSERT_NE(logic, nullptr);
    // Activating the scene puts its camera in place as the main camera, which the click rays start
    // from.
    SceneExtension::SetActiveScene(scenes, "Arena");
    ASSERT_NE(Camera::Main(), nullptr);
    ClearJournal();

    // HitLayer 0: nothing is hit and nothing is logged.
    Click(100, 50);
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(CountLogs(SceneLogic::kRayHitLog), 0);

    // The cube's layer: the hit is logged and reaches "OnRayHit" with the object and the point.
    Lua().DoString("self.HitLayer = " + std::to_string(kClickLayerMask), "layer", logic->scriptEnv.Table());
    EXPECT_EQ(logic->HitLayer, kClickLayerMask);
    Click(100, 50);
    EXPECT_EQ(CountLogs(std::string(SceneLogic::kRayHitLog) + "cube"), 1);
    EXPECT_EQ(Journal(), "A OnRayHit cube 0.0,0.0,4.5");

    // A miss (the corner of the screen) and another layer hit nothing.
    ClearJournal();
    Click(2, 2);
    // Layer 3 gives the mask 8, which shares no bit with the cube's mask of 512, so the same click
    // that hit before now finds nothing.
    logic->HitLayer = 1 << 3;
    Click(100, 50);
    EXPECT_EQ(Journal(), "");
    // ClearJournal leaves the log alone, so the count still includes the first hit, and 1 means
    // that neither later click added another.
    EXPECT_EQ(CountLogs(SceneLogic::kRayHitLog), 1);

    // Holding the button is no click; only the release casts.
    logic->HitLayer = kClickLayerMask;
    // Press and release are injected separately here, to leave three whole frames with the button
    // held between them.
    Input::InjectMousePosition({100, 50});
    Input::InjectMouseButtonDown(0);
    Step(3);
    EXPECT_EQ(Journal(), "");
    Input::InjectMouseButtonUp(0);
    Step();
    EXPECT_EQ(Journal(), "A OnRayHit cube 0.0,0.0,4.5");
}

TEST_F(SceneLogicTest, AClickOverTheUIIsLoggedButNotHandedToTheScript) {
    AddRecordingScript("scene.rec", "A");
    auto logic = LoadWithLogic("Arena", "scene.rec");
    ASSERT_NE(logic, nullptr);
    SceneExtension::SetActiveScene(scenes, "Arena");
    logic->HitLayer = kClickLayerMask;
    auto panel = std::make_shared<ui::UiComponent>("panel");
    panel->SetSize(200, 100);
    // The opaque 200 by 100 panel covers the click at (100, 50), which makes it a click over the
    // UI.
    panel->SetOpaque(true);
    ui::UiRoot::Instance()->AddChild(panel);
    ClearJournal();
    Click(100, 50);
    // The ray is still cast and its hit logged. Only the hand-over to OnRayHit is held back, which
    // is why log and journal differ.
    EXPECT_EQ(CountLogs(std::string(SceneLogic::kRayHitLog) + "cube"), 1);
    EXPECT_EQ(Journal(), "");
    // Without the panel the same click reaches the script.
    panel->RemoveFromParent();
    Click(100, 50);
    EXPECT_EQ(Journal(), "A OnRayHit cube 0.0,0.0,4.5");
}

TEST_F(SceneLogicTest, APausedSceneCastsNoClickRays) {
    AddRecordingScript("scene.rec", "A");
    auto logic = LoadWithLogic("Arena", "scene.rec");
    ASSERT_NE(logic, nullptr);
    SceneExtension::SetActiveScene(scenes, "Arena");
    logic->HitLayer = kClickLayerMask;
    logic->Pause(true);
    // Pausing has itself recorded an OnPause, which has to go before the journal can be expected
    // to be empty.
    ClearJournal();
    Click(100, 50);
    EXPECT_EQ(Journal(), "");
    // Unlike a click over the UI, a paused scene logs no hit either.
    EXPECT_EQ(CountLogs(SceneLogic::kRayHitLog), 0);
}

TEST_F(SceneLogicTest, AScriptErrorIsLoggedWithItsTracebackAndTheSceneGoesOn) {
    AddScript("scene.faulty", R"(
updates = 0
function OnEnter() error("enter failed") end
function OnUpdate() updates = updates + 1 if updates == 2 then error("update failed") end end
function OnPause() Record("paused") end
)");
    auto logic = LoadWithLogic("Arena", "scene.faulty");
    ASSERT_NE(logic, nullptr);
    const LogLine* enter = FindLog(LogType::Error, "enter failed");
    ASSERT_NE(enter, nullptr);
    EXPECT_THAT(enter->message, HasSubstr("Scene Arena: \"OnEnter\""));
    // The module name scene.faulty appears in the traceback as the path scene/faulty.
    EXPECT_THAT(enter->stackTrace, HasSubstr("scene/faulty"));
    Step(5);
    EXPECT_NE(FindLog(LogType::Error, "update failed"), nullptr);
    EXPECT_GE(logic->scriptEnv.Table().RawGet("updates").AsInt(), 5);
    logic->Pause(true);
    EXPECT_EQ(Journal(), "paused");
}

TEST_F(SceneLogicTest, AScriptThatFailsToRunLeavesTheSceneWithoutCallbacks) {
    // OnInit is already defined when the chunk raises its error, so an empty journal shows that a
    // failed chunk's functions are not used, even those that exist by then.
    AddScript("scene.broken", "function OnInit() Record('never') end error('chunk failed')");
    auto logic = LoadWithLogic("Arena", "scene.broken");
    ASSERT_NE(logic, nullptr);
    EXPECT_NE(FindLog(LogType::Error, "chunk failed"), nullptr);
    EXPECT_EQ(Journal(), "");
    Step(3);
    // Unloading must still complete although no script callbacks are there to take part.
    SceneExtension::SafeUnloadScene(scenes, "Arena", {});
    EXPECT_TRUE(StepUntil([&] { return EngineScene("Arena") == nullptr; }));
}

TEST_F(SceneLogicTest, WithoutASceneRequestOrScriptTheLogicDoesNothing) {
    struct Case {
        const char* what;
        Any userData;
        const char* error;
    };
    // The first case passes user data that is no script request and expects no error. The second
    // passes a real request for a module without a script and expects exactly that to be logged.
    const Case cases[] = {
        {"no request", Any("not a request"), nullptr},
        {"unknown module", Any(std::make_shared<SceneLuaData>("scene.missing")), "no script for module 'scene.missing'"},
    };
    for (const Case& c : cases) {
        logs.clear();
        auto object = SceneObject::Create(SceneExtension::kSceneLogicName);
        auto logic = object->AddComponent<SceneLogic>();
        // The lifecycle methods are called by hand on a bare object, so no scene load is involved,
        // and each of them has to cope with an unbound environment.
        logic->OnInit(c.userData);
        logic->OnEnter(c.userData);
        EXPECT_FALSE(logic->scriptEnv.IsBound()) << c.what;
        logic->Pause(true);
        logic->Pause(false);
        Step(2);
        logic->OnQuit(Any());
        EXPECT_EQ(logic->timerHelper, nullptr) << c.what;
        // Without a timer helper no timer can be made, and the returned id is 0.
        EXPECT_EQ(logic->CreateTimer(10, 0, [](std::int32_t) { return false; }), 0) << c.what;
        if (c.error) {
            EXPECT_NE(FindLog(LogType::Error, c.error), nullptr) << c.what;
        } else {
            EXPECT_EQ(FindLog(LogType::Error, ""), nullptr) << c.what;
        }
        SceneObject::Destroy(object);
        Step();
    }
}

TEST_F(SceneLogicTest, QuitBeforeEnterOnlyCallsOnQuitAndClears) {
    AddRecordingScript("scene.rec", "A");
    auto object = SceneObject::Create(SceneExtension::kSceneLogicName);
    auto logic = object->AddComponent<SceneLogic>();
    logic->OnInit(Any(std::make_shared<SceneLuaData>("scene.rec", Any("x"))));
    logic->OnQuit(Any("bye"));
    EXPECT_EQ(Journal(), "A OnInit x | A OnQuit bye");
    EXPECT_TRUE(logic->HasQuit());
    EXPECT_FALSE(logic->scriptEnv.IsBound());
    // The stored update callback has to go together with the environment; otherwise later frames
    // would still call into a script that has quit.
    EXPECT_FALSE(logic->luaOnUpdate);
    // After quit nothing of the script runs, also not an enter.
    logic->OnEnter(Any());
    logic->Pause(true);
    Step(3);
    EXPECT_EQ(Journal(), "A OnInit x | A OnQuit bye");
    // A normal enter creates the timer helper, so its absence shows that the OnEnter after quit
    // stopped early and did not merely skip the script.
    EXPECT_EQ(logic->timerHelper, nullptr);
}

}  // namespace
}  // namespace vornel::game::test
