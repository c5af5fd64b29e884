/*
 * Gives the scene tests a running engine with resource, event and scene components on one object,
 * two ready scene files and a record of what was delivered. SetUp subscribes a handler for each of
 * the five scene event types; each handler copies its event into a SceneEvent and appends it to
 * `seen`. Tests then make requests on `scenes`, step frames through the base fixture and search
 * `seen`, which keeps the order of delivery.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/scene/LoadSceneFailureEventArgs.h"
#include "platform/framework/scene/LoadSceneSuccessEventArgs.h"
#include "platform/framework/scene/LoadSceneUpdateEventArgs.h"
#include "platform/framework/scene/SceneComponent.h"
#include "platform/framework/scene/SceneTypes.h"
#include "platform/framework/scene/UnloadSceneFailureEventArgs.h"
#include "platform/framework/scene/UnloadSceneSuccessEventArgs.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {

// What a handler saw of one delivered scene event (records are cleared after delivery).
struct SceneEvent {
    std::string kind;  // "progress", "loaded", "load failed", "unloaded", "unload failed"
    std::string sceneAssetName;
    std::string errorMessage;
    float value = 0;  // progress or duration
    Any userData;
    // The frame in which the handler ran, which lets a test prove that an event was not raised
    // inside the request.
    std::int32_t frame = 0;
};

// The named object comes first, so it is the front of RootObjects. The name is pasted in
// unescaped, so it must not contain quotes or backslashes.
inline std::string SceneJson(const std::string& rootName) {
    return R"({"objects": [{"name": ")" + rootName + R"("}, {"name": "Main Camera", "tag": "MainCamera"}]})";
}

// An engine whose framework object carries a resource manager (editor mode, content below the test's folder),
// an event component and a scene manager, with every delivered scene event recorded.
class SceneManagerFixture : public ResourceFixture {
protected:
    static constexpr const char* kHome = "Assets/Game/Scenes/Home.scn";
    static constexpr const char* kFight = "Assets/Game/Scenes/Fight.scn";

    void SetUp() override {
        RegisterSceneManagerTypes();
        ResourceFixture::SetUp();
        // `root` comes from the base setup, and the Record calls below subscribe on `events`, so
        // both must exist by then.
        events = root->AddComponent<EventComponent>();
        scenes = root->AddComponent<SceneComponent>();
        Write(kHome, SceneJson("home root"));
        Write(kFight, SceneJson("fight root"));
        Record<LoadSceneUpdateEventArgs>("progress", [](SceneEvent& s, const LoadSceneUpdateEventArgs& e) {
            s.sceneAssetName = e.SceneAssetName;
            s.value = e.Progress;
            s.userData = e.UserData;
        });
        Record<LoadSceneSuccessEventArgs>("loaded", [](SceneEvent& s, const LoadSceneSuccessEventArgs& e) {
            s.sceneAssetName = e.SceneAssetName;
            s.value = e.Duration;
            s.userData = e.UserData;
        });
        Record<LoadSceneFailureEventArgs>("load failed", [](SceneEvent& s, const LoadSceneFailureEventArgs& e) {
            s.sceneAssetName = e.SceneAssetName;
            s.errorMessage = e.ErrorMessage;
            s.userData = e.UserData;
        });
        Record<UnloadSceneSuccessEventArgs>("unloaded", [](SceneEvent& s, const UnloadSceneSuccessEventArgs& e) {
            s.sceneAssetName = e.SceneAssetName;
            s.userData = e.UserData;
        });
        // No message is copied for this kind, so errorMessage stays empty in "unload failed"
        // records. Tests that need the text read it from the log.
        Record<UnloadSceneFailureEventArgs>("unload failed", [](SceneEvent& s, const UnloadSceneFailureEventArgs& e) {
            s.sceneAssetName = e.SceneAssetName;
            s.userData = e.UserData;
        });
    }
    // The records may hold user data owned by the engine or by a script, so they are dropped
    // before the base takes the engine down.
    void TearDown() override {
        seen.clear();
        ResourceFixture::TearDown();
    }

    // Subscribes one handler for the event type E. `fill` runs during delivery, while the
    // arguments still have their values. The cast to E is unchecked and relies on E::EventId()
    // belonging to E. The handler keeps `this`, so the fixture must outlive its use.
    template <class E, class F>
    void Record(const std::string& kind, F fill) {
        events->Subscribe(E::EventId(), [this, kind, fill](auto, std::shared_ptr<GameEventArgs> e) {
            SceneEvent s;
            s.kind = kind;
            s.frame = Time::FrameCount();
            fill(s, static_cast<const E&>(*e));
            seen.push_back(std::move(s));
        });
    }

    // The kinds seen so far, "kind name" each.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.kind + " " + s.sceneAssetName);
        return out;
    }

    // Matches any record since the last clear, not just the newest. To wait for a second event
    // with the same kind and name, clear `seen` first.
    bool Saw(const std::string& kind, const std::string& name) const {
        for (const auto& s : seen)
            if (s.kind == kind && s.sceneAssetName == name) return true;
        return false;
    }

    // Loads through the manager and waits for the outcome.
    void LoadNow(const std::string& name, const Any& userData = {}) {
        // Either outcome ends the wait, so callers must check which one came. An old record for
        // the same name ends it too. A timeout fails the test, but the assertion returns from this
        // helper only and the caller carries on.
        scenes->LoadScene(name, userData);
        ASSERT_TRUE(StepUntil([&] { return Saw("loaded", name) || Saw("load failed", name); })) << name;
    }

    SceneManager& EngineScenes() { return engine->Scenes(); }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<SceneComponent> scenes;
    std::vector<SceneEvent> seen;
};

}  // namespace vornel::fw::test
