/*
 * Exercises loading, switching and unloading of scenes through the engine's SceneManager. SetUp
 * writes three scene files and subscribes to the loaded, unloaded and active-changed signals,
 * whose handlers add a line of text to `events`. The recorder in each scene writes its hooks to
 * the shared journal. Comparing the two lists fixes the order of notifications and of component
 * hooks. Both are emptied when taken, so a bare TakeEvents or TakeJournal call drops what the
 * preparation left behind.
 */
#include <gmock/gmock.h>

#include "platform/engine/ContentError.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string SceneJson(const std::string& label) {
    // The label goes into the JSON unescaped, so it must not contain quotes or backslashes. It
    // becomes the prefix of the recorder's entries, such as "home.Awake".
    return R"({"objects": [
      {"name": "root", "components": [{"type": "TestRecorder", "fields": {"label": ")" + label + R"("}}]},
      {"name": "camera", "tag": "MainCamera"}
    ]})";
}

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteContent("Assets/Game/Start.scn", SceneJson("start"));
        WriteContent("Assets/Scenes/Home.scn", SceneJson("home"));
        WriteContent("Assets/Scenes/Fight.scn", SceneJson("fight"));
        SceneManager& sm = engine->Scenes();
        sm.SceneLoaded().Subscribe([this](const std::shared_ptr<Scene>& s, LoadSceneMode m) {
            events.push_back("loaded " + s->Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        sm.SceneUnloaded().Subscribe([this](const std::shared_ptr<Scene>& s) { events.push_back("unloaded " + s->Name()); });
        sm.ActiveSceneChanged().Subscribe([this](const std::shared_ptr<Scene>& from, const std::shared_ptr<Scene>& to) {
            // The previous scene may be null and is then written as "-"; the new one is used
            // unchecked.
            events.push_back("active " + (from ? from->Name() : std::string("-")) + " > " + to->Name());
        });
    }
    SceneManager& Scenes() { return engine->Scenes(); }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST_F(SceneManagerTest, StartSceneReplacesTheInitialEmptyScene) {
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Untitled");
    ASSERT_TRUE(engine->Start("Assets/Game/Start.scn"));
    auto start = Scenes().GetActiveScene();
    EXPECT_EQ(start->Name(), "Start");
    EXPECT_EQ(start->Path(), "Assets/Game/Start.scn");
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(start->RootCount(), 2);
    // The loaded signal comes last, so its handlers already find the new scene active.
    EXPECT_THAT(TakeEvents(), ElementsAre("unloaded Untitled", "active Untitled > Start", "loaded Start single"));
    EXPECT_THAT(TakeJournal(), ElementsAre("start.Awake", "start.OnEnable"));
    EXPECT_EQ(SceneObject::FindWithTag("MainCamera")->GetScene(), start);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneUntilSwitched) {
    engine->Start("Assets/Game/Start");  // extension optional
    auto start = Scenes().GetActiveScene();
    TakeEvents();
    auto home = Scenes().LoadScene("Assets/Scenes/Home.scn", LoadSceneMode::Additive);
    EXPECT_EQ(Scenes().GetActiveScene(), start);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    EXPECT_EQ(Scenes().GetSceneByName("Home"), home);
    EXPECT_EQ(Scenes().GetSceneByPath("Assets/Scenes/Home.scn"), home);
    EXPECT_EQ(Scenes().GetSceneAt(1), home);
    // The tag search covers all loaded scenes: one camera from Start and one from Home.
    EXPECT_EQ(SceneObject::FindObjectsWithTag("MainCamera").size(), 2u);
    // New objects join the active scene, which an additive load does not change.
    EXPECT_EQ(SceneObject::Create("made")->GetScene(), start);

    EXPECT_TRUE(Scenes().SetActiveScene(home));
    EXPECT_TRUE(Scenes().SetActiveScene(home));  // already active: no second notification
    EXPECT_EQ(SceneObject::Create("made")->GetScene(), home);
    EXPECT_THAT(TakeEvents(), ElementsAre("loaded Home additive", "active Start > Home"));
}

TEST_F(SceneManagerTest, UnloadDestroysTheObjectsAndTheSceneReadsAsNone) {
    engine->Start("Assets/Game/Start.scn");
    auto home = Scenes().LoadScene("Assets/Scenes/Home.scn", LoadSceneMode::Additive);
    auto homeRoot = home->RootObjects().front();
    // Home is made active so that unloading it also forces a switch back to Start.
    Scenes().SetActiveScene(home);
    TakeJournal();
    TakeEvents();

    EXPECT_TRUE(Scenes().UnloadScene("Home"));
    // The shared pointer still holds the object, so it can be asked about its state although it
    // now counts as null.
    EXPECT_TRUE(IsNull(home));
    EXPECT_FALSE(home->IsValid());
    EXPECT_TRUE(homeRoot->IsDestroyed());
    EXPECT_THAT(TakeJournal(), ElementsAre("home.OnDisable", "home.OnDestroy"));
    // The unloaded signal comes before the change of active scene.
    EXPECT_THAT(TakeEvents(), ElementsAre("unloaded Home", "active Home > Start"));
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Start");

    EXPECT_FALSE(Scenes().UnloadScene("Home"));
    EXPECT_FALSE(Scenes().UnloadScene("Start"));  // the last one stays
    // The two refused unloads above log one error between them.
    EXPECT_EQ(CountLogs(LogType::Error), 1);
    EXPECT_FALSE(Scenes().SetActiveScene(home));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveASingleLoadAndKeepRunning) {
    engine->Start("Assets/Game/Start.scn");
    auto keeper = SceneObject::Create("keeper");
    auto child = SceneObject::Create("child", keeper->GetTransform());
    AddRecorder(keeper, "K");
    SceneObject::KeepAcrossScenes(child);  // moves the whole root
    EXPECT_EQ(keeper->GetScene(), Scenes().KeptScene());
    EXPECT_EQ(Scenes().SceneCount(), 1);  // not among the loaded scenes
    TakeJournal();

    // With no mode given this is a single load, which replaces Start but leaves the kept scene
    // alone.
    Scenes().LoadScene("Assets/Scenes/Fight.scn");
    EXPECT_FALSE(keeper->IsDestroyed());
    EXPECT_EQ(SceneObject::Find("keeper/child"), child);
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Fight");
    // There is no entry for K: the kept recorder is neither disabled nor enabled again by the
    // load.
    EXPECT_THAT(TakeJournal(), ElementsAre("start.OnDisable", "start.OnDestroy", "fight.Awake", "fight.OnEnable"));
    // K was never stepped before, so its Start falls in this frame too.
    engine->Step(0.001f);
    // Loaded scenes first, then the kept objects.
    EXPECT_THAT(TakeJournal(), ElementsAre("fight.Start", "K.Start", "fight.Update", "K.Update", "fight.LateUpdate",
                                           "K.LateUpdate", "fight.Gui", "K.Gui"));
}

TEST_F(SceneManagerTest, FailedLoadChangesNothing) {
    engine->Start("Assets/Game/Start.scn");
    // Object "a" is fine and "b" is not, so the load fails only after part of the content was
    // acceptable.
    WriteContent("Assets/Scenes/Broken.scn", R"({"objects": [{"name": "a"}, {"name": "b", "components": [{"type": "Nope"}]}]})");
    TakeEvents();
    EXPECT_THROW(Scenes().LoadScene("Assets/Scenes/Missing.scn"), ContentError);
    try {
        Scenes().LoadScene("Assets/Scenes/Broken.scn");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        // The message names the file, the object and the component type, enough to find the
        // mistake in the content.
        EXPECT_THAT(e.what(), HasSubstr(R"(Assets/Scenes/Broken.scn: object "b": unknown component type "Nope")"));
    }
    EXPECT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Start");
    EXPECT_THAT(TakeEvents(), IsEmpty());
    // Start turns the same kind of failure into a false result and one logged error, where
    // LoadScene throws.
    EXPECT_FALSE(engine->Start("Assets/Scenes/Missing.scn"));
    EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesInTheNextFrame) {
    engine->Start("Assets/Game/Start.scn");
    // No mode is given, yet the scene count below goes from 1 to 2: the asynchronous load is
    // additive by default, unlike LoadScene.
    auto op = Scenes().LoadSceneAsync("Assets/Scenes/Home.scn");
    auto failing = Scenes().LoadSceneAsync("Assets/Scenes/Missing.scn");
    std::vector<std::string> completed;
    op->OnCompleted([&](const SceneLoadOperation& o) { completed.push_back(o.GetScene()->Name()); });
    // A failed load also completes. Its scene is null, so the handler must read Error() and not
    // the scene's name.
    failing->OnCompleted([&](const SceneLoadOperation& o) { completed.push_back("failed: " + o.Error()); });
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_EQ(Scenes().SceneCount(), 1);

    TakeJournal();
    engine->Step(0.001f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Scenes().SceneCount(), 2);
    // ASSERT, because the lines below index both entries.
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(completed[0], "Home");
    EXPECT_THAT(completed[1], HasSubstr("scene file not found"));
    EXPECT_EQ(failing->GetScene(), nullptr);
    // Loaded before the frame's updates, so the new objects start in the same frame.
    auto journal = TakeJournal();
    EXPECT_EQ(journal.front(), "home.Awake");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "home.Update"), journal.end());

    bool late = false;
    // The operation is already done, so the handler is called at once, inside OnCompleted.
    op->OnCompleted([&](const SceneLoadOperation&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(SceneManagerTest, ASingleLoadFromInsideAnUpdateReplacesTheCallersScene) {
    engine->Start("Assets/Game/Start.scn");
    auto caller = AddRecorder(SceneObject::Create("caller"), "C");
    // Created after the caller, so its Update would come later in the same frame. The load
    // destroys it before its turn.
    AddRecorder(SceneObject::Create("after"), "later");
    // This step uses up the Start hooks, so the hook set below meets a plain Update.
    engine->Step(0.001f);
    TakeJournal();
    caller->onHook = [&](Recorder& self, const std::string& hook) {
        if (hook != "Update") return;
        self.onHook = nullptr;
        // Destroys the very component whose Update is running; the step must still finish
        // normally.
        Scenes().LoadScene("Assets/Scenes/Fight.scn");
    };
    engine->Step(0.001f);
    auto journal = TakeJournal();
    EXPECT_TRUE(caller->IsDestroyed());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "later.Update"), 0);
    // The new scene wakes within the load call, in the middle of the frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fight.Awake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fight.Update"), 0);  // it starts in the next frame
    engine->Step(0.001f);
    journal = TakeJournal();
    EXPECT_EQ(journal.front(), "fight.Start");
}

TEST_F(SceneManagerTest, UnsubscribedHandlersAreNotCalled) {
    int calls = 0;
    auto id = Scenes().SceneLoaded().Subscribe([&](const std::shared_ptr<Scene>&, LoadSceneMode) { ++calls; });
    // Adding 10 rather than 1 tells the handlers apart: a total of 10 means only this one ran, 11
    // would mean both.
    auto other = Scenes().SceneLoaded().Subscribe([&](const std::shared_ptr<Scene>&, LoadSceneMode) { calls += 10; });
    EXPECT_TRUE(Scenes().SceneLoaded().Unsubscribe(id));
    // An id works once; removing it again reports false.
    EXPECT_FALSE(Scenes().SceneLoaded().Unsubscribe(id));
    Scenes().LoadScene("Assets/Scenes/Home.scn", LoadSceneMode::Additive);
    EXPECT_EQ(calls, 10);
    // The handler refers to the local `calls`, so it is removed before that variable goes out of
    // scope.
    Scenes().SceneLoaded().Unsubscribe(other);
}

TEST_F(SceneManagerTest, SceneNamesComeFromAssetNames) {
    EXPECT_EQ(SceneManager::SceneNameOf("Assets/Game/BuildResources/Scene/scene/Home.scn"), "Home");
    // A bare name has no folder or extension to drop and comes back unchanged.
    EXPECT_EQ(SceneManager::SceneNameOf("Home"), "Home");
    // SceneFile adds the missing extension and places the result under the content path.
    EXPECT_EQ(SceneManager::SceneFile("Assets/Game/Start"), Application::ContentFile("Assets/Game/Start.scn"));
}

}  // namespace
}  // namespace vornel::test
