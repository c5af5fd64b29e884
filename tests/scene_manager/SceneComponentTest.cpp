/*
 * Drives the scene manager through whole load and unload cycles on small JSON scenes that the
 * fixture writes to disk. The usual path is a request on `scenes`, checks of the loading, loaded
 * and unloading queries right after the call, then frames stepped until the records in `seen` show
 * the outcome. Those records pile up across setup steps too, so tests clear them where older
 * entries could end a wait early or mix into an exact comparison. Engine-side lookups such as
 * GetSceneByPath check that the manager's answers agree with the scenes the engine really holds.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>

#include "platform/engine/SceneObject.h"
#include "tests/scene_manager/SceneManagerFixture.h"

namespace vornel::fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using SceneComponentTest = SceneManagerFixture;

TEST_F(SceneComponentTest, LoadsAdditivelyAndReportsProgressThenSuccessInLaterFrames) {
    auto active = EngineScenes().GetActiveScene();
    // The frame of the request is kept because each recorded event must carry a strictly later
    // one. An event raised inside LoadScene would have this same number and fail the comparison in
    // the loop below.
    const std::int32_t callFrame = Time::FrameCount();
    scenes->LoadScene(kHome, Any("home data"));
    scenes->LoadScene(kFight, 3);  // an integer is the load priority
    // Nothing is read inside the call.
    EXPECT_TRUE(scenes->SceneIsLoading(kHome));
    EXPECT_FALSE(scenes->SceneIsLoaded(kHome));
    EXPECT_THAT(scenes->GetLoadingSceneAssetNames(), ElementsAre(kHome, kFight));
    EXPECT_EQ(EngineScenes().GetSceneByPath(kHome), nullptr);

    ASSERT_TRUE(StepUntil([&] { return Saw("loaded", kHome) && Saw("loaded", kFight); }));
    std::vector<std::string> home;
    for (const auto& s : seen) {
        EXPECT_GT(s.frame, callFrame) << s.kind;
        if (s.sceneAssetName != kHome) continue;
        // The cast cuts the fraction off, so 1.0 becomes "progress 1" and anything from 0 up to
        // just below 1 becomes "progress 0".
        home.push_back(s.kind == "progress" ? "progress " + std::to_string(static_cast<int>(s.value)) : s.kind);
        EXPECT_EQ(s.userData, Any("home data")) << s.kind;
    }
    // Progress 0 while the file is read (when a frame passes meanwhile), then 1, then success.
    ASSERT_GE(home.size(), 2u);
    // The list is read from its end because the leading "progress 0" is optional. Two records are
    // "progress 1", "loaded"; three have "progress 0" in front. The ASSERT_GE above keeps the
    // index from wrapping below zero.
    EXPECT_EQ(home[home.size() - 2], "progress 1");
    EXPECT_EQ(home.back(), "loaded");
    EXPECT_LE(home.size(), 3u);
    if (home.size() == 3) {
        EXPECT_EQ(home.front(), "progress 0");
    }
    // For a "loaded" record the value is the duration. Zero is accepted, since a load may finish
    // without measurable time passing.
    for (const auto& s : seen) {
        if (s.kind == "loaded") {
            EXPECT_GE(s.value, 0.0f);
        }
    }

    auto scene = EngineScenes().GetSceneByPath(kHome);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Home");
    EXPECT_EQ(scenes->GetScene(kHome), scene);
    EXPECT_EQ(scene->RootObjects().front()->Name(), "home root");
    EXPECT_EQ(EngineScenes().GetActiveScene(), active);  // an additive load leaves the active scene alone
    EXPECT_TRUE(scenes->SceneIsLoaded(kHome));
    EXPECT_FALSE(scenes->SceneIsLoading(kHome));
    // The loading list above is compared in request order, but either load may finish first, so
    // the loaded list is compared without order.
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), ::testing::UnorderedElementsAre(kHome, kFight));
    EXPECT_THAT(scenes->GetLoadingSceneAssetNames(), IsEmpty());
    // The scene text served once; the resource manager does not keep it.
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
}

TEST_F(SceneComponentTest, RefusedAndFailedLoadsAreFailureEventsThatChangeNothing) {
    // This text is valid JSON that names an unknown component type, so the load gets past reading
    // the file and fails while the scene is built.
    Write("Assets/Game/Scenes/Broken.scn", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})");
    Write("Assets/Game/Start.scn", SceneJson("start root"));
    // Loading this one directly through the engine leaves the manager without a record of it,
    // while its path is already taken.
    EngineScenes().LoadScene("Assets/Game/Start.scn", LoadSceneMode::Additive);
    LoadNow(kFight);
    scenes->LoadScene(kHome);  // still loading when asked again below
    seen.clear();

    // `message` is only a part of the expected error text; the prefix that names the scene is
    // checked separately.
    struct Case {
        std::string name;
        std::string message;
    };
    const Case cases[] = {
        {"Assets/Game/Scenes/Home.txt", "a scene asset name is a relative asset name ending in \".scn\""},
        {"Assets/Game/Scenes/Home", "a scene asset name is a relative asset name ending in \".scn\""},
        {"../Home.scn", "a scene asset name is a relative asset name"},
        {"", "a scene asset name is a relative asset name"},
        {kHome, "it is being loaded"},
        {kFight, "it is already loaded"},
        {"Assets/Game/Start.scn", "the engine has loaded it already"},
        {"Assets/Game/Scenes/Missing.scn", "does not exist"},
        {"Assets/Game/Scenes/Broken.scn", "object \"a\": unknown component type \"Nope\""},
    };
    const int sceneCount = EngineScenes().SceneCount();
    // The user data made from the name marks each refused request. Home needs it: the earlier load
    // of Home carries no user data, so its success cannot be mistaken for the refusal of the
    // second request.
    for (const auto& c : cases) scenes->LoadScene(c.name, Any(c.name + " data"));
    // The wait ends with nine failures, one for each case, plus the success of the Home load that
    // was pending before them. The comparison adds 0 or 1 per record.
    ASSERT_TRUE(StepUntil([&] {
        int failures = 0;
        for (const auto& s : seen) failures += s.kind == "load failed";
        return failures == static_cast<int>(std::size(cases)) && Saw("loaded", kHome);
    }));
    for (const auto& c : cases) {
        // Records are found by user data instead of by position, because refusals and failed reads
        // need not arrive in the order of the requests.
        auto it = std::find_if(seen.begin(), seen.end(), [&](const SceneEvent& s) {
            return s.kind == "load failed" && s.userData == Any(c.name + " data");
        });
        ASSERT_NE(it, seen.end()) << c.name;
        EXPECT_EQ(it->sceneAssetName, c.name);
        EXPECT_THAT(it->errorMessage, HasSubstr("Cannot load scene '" + c.name + "': ")) << c.name;
        EXPECT_THAT(it->errorMessage, HasSubstr(c.message)) << c.name;
    }
    // Only the first Home load built a scene.
    EXPECT_EQ(EngineScenes().SceneCount(), sceneCount + 1);
    EXPECT_EQ(EngineScenes().GetSceneByName("Broken"), nullptr);
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Scenes/Broken.scn"));
    EXPECT_FALSE(scenes->SceneIsLoading("Assets/Game/Scenes/Missing.scn"));
    EXPECT_FALSE(scenes->SceneIsLoaded("Assets/Game/Start.scn"));  // loaded by the engine, not the manager
}

TEST_F(SceneComponentTest, PackageModeReadsScenesThroughTheVersionList) {
    Pack({kHome, kFight});
    InitPackage();
    // The rewrite has to follow Pack: the packed description of Fight then no longer fits the
    // file, while Home still matches its own. That gives one load that succeeds and one that is
    // reported as damaged.
    Write(kFight, SceneJson("altered after packing"));
    LoadNow(kHome);
    LoadNow(kFight);
    EXPECT_TRUE(scenes->SceneIsLoaded(kHome));
    EXPECT_FALSE(scenes->SceneIsLoaded(kFight));
    ASSERT_TRUE(Saw("load failed", kFight));
    EXPECT_THAT(seen.back().errorMessage, HasSubstr("is damaged"));
}

TEST_F(SceneComponentTest, UnloadsInALaterFrameAndRefusesWhatItDidNotLoad) {
    LoadNow(kHome, Any(1));
    // The scene and its root object are held by shared pointers so that IsDestroyed can still be
    // asked after the manager and the engine have let them go.
    auto scene = EngineScenes().GetSceneByPath(kHome);
    auto homeRoot = scene->RootObjects().front();
    seen.clear();

    const std::int32_t callFrame = Time::FrameCount();
    scenes->UnloadScene(kHome, Any("bye"));
    EXPECT_TRUE(scenes->SceneIsUnloading(kHome));
    EXPECT_THAT(scenes->GetUnloadingSceneAssetNames(), ElementsAre(kHome));
    EXPECT_FALSE(scene->IsDestroyed());
    // From here the requests conflict on purpose. Home is already unloading, so a second unload
    // and a load are both refused. Fight is refused an unload before its load and again while
    // loading; the load between the two is valid. The user data tells the refusals apart.
    scenes->UnloadScene(kHome, Any("twice"));
    scenes->LoadScene(kHome, Any("while unloading"));
    scenes->UnloadScene(kFight, Any("never loaded"));
    scenes->LoadScene(kFight);
    scenes->UnloadScene(kFight, Any("still loading"));

    ASSERT_TRUE(StepUntil([&] { return Saw("unloaded", kHome) && Saw("loaded", kFight); }));
    // The wait above watches just the two successes. The extra frames let a late or duplicate
    // event be recorded before the exact comparison below.
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_TRUE(scene->IsDestroyed());
    EXPECT_TRUE(homeRoot->IsDestroyed());
    EXPECT_FALSE(scenes->SceneIsLoaded(kHome));
    EXPECT_FALSE(scenes->SceneIsUnloading(kHome));
    EXPECT_EQ(scenes->GetScene(kHome), nullptr);

    std::vector<std::string> got;
    for (const auto& s : seen) {
        EXPECT_GT(s.frame, callFrame);
        // Progress records are left out because their number depends on how many frames the read
        // takes.
        if (s.kind == "progress") continue;
        got.push_back(s.kind + " " + s.sceneAssetName + " " + s.userData.ToString());
    }
    EXPECT_THAT(got, ::testing::UnorderedElementsAre("unloaded Assets/Game/Scenes/Home.scn bye",
                                                     "unload failed Assets/Game/Scenes/Home.scn twice",
                                                     "load failed Assets/Game/Scenes/Home.scn while unloading",
                                                     "unload failed Assets/Game/Scenes/Fight.scn never loaded",
                                                     "unload failed Assets/Game/Scenes/Fight.scn still loading",
                                                     "loaded Assets/Game/Scenes/Fight.scn none"));
    // Loaded again once it is gone.
    seen.clear();
    // The records were emptied first because LoadNow stops at either outcome, and the refused load
    // above left a "load failed" record for Home that would end the wait at once.
    LoadNow(kHome);
    EXPECT_TRUE(scenes->SceneIsLoaded(kHome));
}

TEST_F(SceneComponentTest, ScenesTheEngineUnloadsAreForgottenWithoutEvents) {
    LoadNow(kHome);
    seen.clear();
    // This unload bypasses the manager, yet its queries must be right straight after the call,
    // before another frame has run.
    EngineScenes().UnloadScene(EngineScenes().GetSceneByPath(kHome));
    EXPECT_FALSE(scenes->SceneIsLoaded(kHome));
    EXPECT_THAT(scenes->GetLoadedSceneAssetNames(), IsEmpty());
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_THAT(seen, IsEmpty());
}

TEST_F(SceneComponentTest, AFailureNobodyHearsIsLoggedOnce) {
    LogCapture log;
    events->Pool().Shutdown();  // drops every subscription
    scenes->LoadScene("Assets/Game/Scenes/Missing.scn");
    // The order matters: Home is not loaded at this point, so the unload is refused with the "has
    // not loaded it" message. The load that follows is valid and adds no warning.
    scenes->UnloadScene(kHome);
    scenes->LoadScene(kHome);
    // With the subscriptions gone nothing reaches `seen`, so the wait uses the manager's own
    // queries. The empty loading list shows that the load of the missing scene has ended too.
    ASSERT_TRUE(StepUntil([&] { return scenes->SceneIsLoaded(kHome) && scenes->GetLoadingSceneAssetNames().empty(); }));
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    std::vector<std::string> warnings;
    for (const auto& [level, message] : log.entries)
        if (level == LogLevel::Warning) warnings.push_back(message);
    EXPECT_THAT(warnings,
                ::testing::UnorderedElementsAre(
                    HasSubstr("Cannot load scene 'Assets/Game/Scenes/Missing.scn': "),
                    "Cannot unload scene 'Assets/Game/Scenes/Home.scn': the scene manager has not loaded it."));
}

TEST_F(SceneComponentTest, SceneNamesAndAssetChecks) {
    // Just the final ".scn" is cut off, so "battle.v2.scn" keeps its inner dot and gives
    // "battle.v2". No name comes back for a wrong or missing ending, an empty name before the
    // ending, a leading slash, a ".." part or a backslash.
    const std::pair<std::string, std::optional<std::string>> names[] = {
        {"Assets/Game/Scenes/Home.scn", "Home"},
        {"Start.scn", "Start"},
        {"Assets/Game/Scenes/battle.v2.scn", "battle.v2"},
        {"Assets/Game/Scenes/Home", std::nullopt},
        {"Assets/Game/Scenes/Home.scn.bytes", std::nullopt},
        {"Assets/Game/Scenes/.scn", std::nullopt},
        {"", std::nullopt},
        {"/Assets/Home.scn", std::nullopt},
        {"Assets/../Home.scn", std::nullopt},
        {"Assets\\Home.scn", std::nullopt},
    };
    for (const auto& [asset, name] : names) EXPECT_EQ(SceneComponent::GetSceneName(asset), name) << asset;

    EXPECT_TRUE(scenes->HasScene(kHome));
    EXPECT_FALSE(scenes->HasScene("Assets/Game/Scenes/Missing.scn"));
    // The file is really there, so the false answer comes from its ending and not from a failed
    // lookup.
    Write("Assets/Game/Scenes/Home.txt", "not a scene");
    EXPECT_FALSE(scenes->HasScene("Assets/Game/Scenes/Home.txt"));
}

TEST_F(SceneComponentTest, TheMainCameraIsACheckedObjectReference) {
    EXPECT_EQ(scenes->MainCamera(), nullptr);
    auto camera = SceneObject::Create("Main Camera");
    scenes->SetMainCamera(camera);
    EXPECT_EQ(scenes->MainCamera(), camera);
    // The local `camera` still keeps the C++ object alive here. MainCamera must therefore look at
    // the destroyed state and not merely at whether a pointer is stored.
    SceneObject::DestroyImmediate(camera);
    EXPECT_EQ(scenes->MainCamera(), nullptr);
}

TEST_F(SceneComponentTest, ADestroyedManagerDropsItsLoadsAndTheirText) {
    scenes->LoadScene(kHome);
    SceneObject::DestroyImmediate(scenes);
    // The manager is gone, so the wait asks the resource manager, whose read of the scene text was
    // already under way. Once it finishes there must be no scene, no text kept and no event.
    ASSERT_TRUE(StepUntil([&] { return resource->LoadingAssetCount() == 0; }));
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_EQ(EngineScenes().GetSceneByPath(kHome), nullptr);
    EXPECT_EQ(resource->LoadedAssetCount(), 0);
    EXPECT_THAT(seen, IsEmpty());
}

}  // namespace
}  // namespace vornel::fw::test
