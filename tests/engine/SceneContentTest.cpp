/*
 * Builds scenes from text passed in by the caller instead of from content files, then moves
 * objects into such a scene through the type registry. The sample text has two roots: a recorder,
 * whose label prefixes its journal entries, and a tagged camera. Because this load is additive,
 * the active scene stays as it was and new objects still go there.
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

const char* kHome = R"({"objects": [
  {"name": "root", "components": [{"type": "TestRecorder", "fields": {"label": "home"}}]},
  {"name": "Main Camera", "tag": "MainCamera"}
]})";

class SceneContentTest : public EngineTest {
protected:
    SceneManager& Scenes() { return engine->Scenes(); }
};

TEST_F(SceneContentTest, ContentReadElsewhereBuildsAnAdditiveScene) {
    auto start = Scenes().GetActiveScene();
    int loaded = 0;
    Scenes().SceneLoaded().Subscribe([&](const std::shared_ptr<Scene>&, LoadSceneMode mode) {
        EXPECT_EQ(mode, LoadSceneMode::Additive);
        ++loaded;
    });
    // No file exists: the content is what the caller read.
    auto home = Scenes().LoadSceneContent("Assets/Game/Scenes/Home.scn", kHome);
    EXPECT_EQ(home->Name(), "Home");
    EXPECT_EQ(home->Path(), "Assets/Game/Scenes/Home.scn");
    EXPECT_EQ(home->RootCount(), 2);
    EXPECT_EQ(Scenes().GetActiveScene(), start);
    EXPECT_EQ(Scenes().GetSceneByPath("Assets/Game/Scenes/Home.scn"), home);
    EXPECT_EQ(loaded, 1);
    // Awake and OnEnable have already run inside the load call, with no engine step.
    EXPECT_THAT(TakeJournal(), ElementsAre("home.Awake", "home.OnEnable"));
}

TEST_F(SceneContentTest, MalformedContentChangesNothing) {
    const int before = Scenes().SceneCount();
    try {
        // Valid JSON is rejected too when it has a field that objects do not know, such as
        // "colour".
        Scenes().LoadSceneContent("Assets/Game/Scenes/Bad.scn", R"({"objects": [{"name": "a", "colour": 1}]})");
        // Reached only if nothing was thrown.
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Assets/Game/Scenes/Bad.scn"));
    }
    EXPECT_THROW(Scenes().LoadSceneContent("Assets/Game/Scenes/Bad.scn", "not json"), ContentError);
    EXPECT_EQ(Scenes().SceneCount(), before);
    EXPECT_EQ(Scenes().GetSceneByName("Bad"), nullptr);
    // An empty journal shows that no component was woken before the failure.
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(SceneContentTest, ScriptsMoveObjectsIntoAScene) {
    auto home = Scenes().LoadSceneContent("Assets/Game/Scenes/Home.scn", kHome);
    // Created in the active scene, so it starts outside `home`.
    auto logicRoot = SceneObject::Create("[SceneLogic]");
    auto child = SceneObject::Create("child", logicRoot->GetTransform());
    ASSERT_NE(logicRoot->GetScene(), home);

    const TypeInfo* manager = TypeRegistry::Instance().Find("SceneManager");
    ASSERT_NE(manager, nullptr);
    // Called by name with arguments boxed in Any, as a script would. The null first argument to
    // invoke stands for the instance, which this method does not need.
    const MethodInfo* move = manager->FindMethod("MoveObjectToScene");
    ASSERT_NE(move, nullptr);
    std::vector<Any> args{Any(child), Any(home)};
    EXPECT_EQ(move->overloads.front().invoke(nullptr, args), Any(true));  // the root of the child moves
    EXPECT_EQ(logicRoot->GetScene(), home);
    // A moved root is added after the two that were loaded.
    EXPECT_EQ(home->RootObjects().back(), logicRoot);

    Scenes().UnloadScene(home);
    std::vector<Any> gone{Any(SceneObject::Create("late")), Any(home)};
    EXPECT_EQ(move->overloads.front().invoke(nullptr, gone), Any(false));  // an unloaded scene takes nothing
}

}  // namespace
}  // namespace vornel::test
