#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/scene/SceneComponent.h"
#include "platform/luabind/LuaState.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/TimerComponent.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/lua/LuaComponent.h"
#include "src/scene/SceneExtension.h"
#include "src/scene/SceneLoadEventRegister.h"
#include "src/scene/SceneLogic.h"
#include "src/scene/SceneLuaData.h"
#include "src/scene/SceneTypes.h"

namespace vornel::game::test {

struct LogLine {
    LogType type;
    std::string message;
    std::string stackTrace;
};

// A scene of the layout the switching relies on: "root" holding a clickable cube (layer 9, tag "Clickable", 5 units
// in front of the camera) and an inactive "hidden" branch (tag "Clickable" too) with a child "deep", and a main
// camera at the origin looking along +z.
inline std::string ArenaScene(const std::string& prefix = "", bool rootActive = true) {
    return R"({"objects": [
  {"name": "root", "active": )" + std::string(rootActive ? "true" : "false") + R"(, "children": [
    {"name": ")" + prefix + R"(cube", "tag": "Clickable", "layer": 9, "transform": {"localPosition": [0, 0, 5]},
     "components": [{"type": "BoxCollider"}]},
    {"name": "hidden", "tag": "Clickable", "active": false, "children": [{"name": ")" + prefix + R"(deep"}]}
  ]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}
]})";
}

// A stepped engine (screen 200 x 100) whose start scene "Assets/Game/Start.scn" holds the framework object: event
// pool, resource manager (editor mode on a temporary content folder), timers, Lua host, scene and entity managers
// and a SceneLoadEventRegister, with the registry filled, a captured log and the Lua global Record(text), which
// appends to the global list `journal`.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneTypes();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        SceneExtension::Reset();
        char pattern[] = "/tmp/vornel-scenes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::Reset();
        Application::SetPersistentDataPath(folder + "/data");
        Application::SetContentPath(folder + "/content");
        Application::SetResourcesPath(folder + "/resources");
        EngineLog::SetSink([this](const std::string& m, const std::string& trace, LogType t) {
            logs.push_back({t, m, trace});
        });
        fw::FrameworkLog::SetLogHelper(&logHelper_);
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        Screen::SetResolution(200, 100);
        ui::UiRoot::Reset();
        WriteContent(SceneExtension::StartScenePath(), R"({"objects": []})");
        start = engine->Scenes().LoadScene(SceneExtension::StartScenePath(), LoadSceneMode::Single);
        ASSERT_NE(start, nullptr);
        framework = SceneObject::Create("Framework");
        framework->AddComponent<fw::BaseComponent>();
        events = framework->AddComponent<fw::EventComponent>();
        resource = framework->AddComponent<fw::ResourceComponent>();
        timers = framework->AddComponent<TimerComponent>();
        host = framework->AddComponent<LuaComponent>();
        scenes = framework->AddComponent<fw::SceneComponent>();
        entities = framework->AddComponent<fw::EntityComponent>();
        framework->AddComponent<SceneLoadEventRegister>();
        ClientApp::FillRegistry();
        Step();
        ASSERT_NE(host->Env(), nullptr);
        host->InitLua();
        Lua().DoString("journal = {} function Record(text) journal[#journal + 1] = text end", "fixture");
    }

    void TearDown() override {
        engine.reset();
        ui::UiRoot::Reset();
        ClientApp::ResetStatics();
        SceneExtension::Reset();
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        EngineLog::RestoreDefaultSink();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    // Steps until the condition holds (the resource manager's workers need a little real time).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    void WriteContent(const std::string& assetName, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText(Application::ContentFile(assetName), text)) << assetName;
    }
    void WriteScene(const std::string& name, const std::string& text) {
        WriteContent(AssetUtility::GetScenePath(name), text);
    }
    // A module's script in the Lua host's store.
    void AddScript(const std::string& module, const std::string& source) {
        host->AddScripts(LuaComponent::ScriptAssetName(module), Bytes(source.begin(), source.end()));
    }
    // A script whose every callback records "<tag> <callback> <arguments>".
    void AddRecordingScript(const std::string& module, const std::string& tag) {
        AddScript(module, "local tag = '" + tag + R"('
local function R(...)
  local t = {tag}
  for i = 1, select("#", ...) do t[#t + 1] = tostring((select(i, ...))) end
  Record(table.concat(t, " "))
end
function OnInit(d) R("OnInit", d) end
function OnEnter(d) R("OnEnter", d) end
function OnPause() R("OnPause") end
function OnRecover() R("OnRecover") end
function OnActive() R("OnActive") end
function OnInActive() R("OnInActive") end
function OnQuit(d) R("OnQuit", d) end
function OnRayHit(o, p) R("OnRayHit", o.name, string.format("%.1f,%.1f,%.1f", p.x, p.y, p.z)) end
)");
    }

    // Loads the scene with logic and waits until the scene manager has it.
    std::shared_ptr<SceneLogic> LoadWithLogic(const std::string& name, const std::string& fn, const Any& data = {}) {
        SceneExtension::LoadSceneAddLogic(scenes, name, std::make_shared<SceneLuaData>(fn, data));
        // The logic comes with the load's success event, delivered in a later frame than the load itself.
        EXPECT_TRUE(StepUntil([&] { return LogicOf(name) != nullptr; })) << name;
        return LogicOf(name);
    }
    std::shared_ptr<Scene> EngineScene(const std::string& name) { return engine->Scenes().GetSceneByName(name); }
    std::shared_ptr<SceneObject> Root(const std::string& scene, const std::string& name) {
        auto s = EngineScene(scene);
        if (!s) return nullptr;
        for (const auto& r : s->RootObjects())
            if (r->Name() == name) return r;
        return nullptr;
    }
    std::shared_ptr<SceneLogic> LogicOf(const std::string& scene) {
        auto holder = Root(scene, SceneExtension::kSceneLogicName);
        return holder ? holder->GetComponent<SceneLogic>() : nullptr;
    }

    // A click (press, then release in the next frame) at a screen position (bottom-left origin).
    void Click(float x, float y) {
        Input::InjectMousePosition({x, y});
        Input::InjectMouseButtonDown(0);
        Step();
        Input::InjectMouseButtonUp(0);
        Step();
    }

    lua::LuaState& Lua() { return *host->Env(); }
    // The journal the scripts wrote with Record, joined with " | ".
    std::string Journal() {
        return Lua().DoString("return table.concat(journal, ' | ')", "journal").at(0).ToString();
    }
    void ClearJournal() { Lua().DoString("journal = {}", "journal"); }

    const LogLine* FindLog(LogType type, const std::string& part) const {
        for (const auto& l : logs)
            if (l.type == type && l.message.find(part) != std::string::npos) return &l;
        return nullptr;
    }
    int CountLogs(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.message.find(part) != std::string::npos) ++n;
        return n;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<LogLine> logs;
    std::shared_ptr<Scene> start;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<fw::EventComponent> events;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<TimerComponent> timers;
    std::shared_ptr<LuaComponent> host;
    std::shared_ptr<fw::SceneComponent> scenes;
    std::shared_ptr<fw::EntityComponent> entities;

private:
    LogHelper logHelper_;
};

}  // namespace vornel::game::test
