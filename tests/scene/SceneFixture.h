#pragma once

#include <memory>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/scene/SceneComponent.h"
#include "src/hotupdate/AssetUtility.h"
#include "src/scene/SceneExtension.h"
#include "src/scene/SceneLoadEventRegister.h"
#include "src/scene/SceneLogic.h"
#include "src/scene/SceneLuaData.h"
#include "src/scene/SceneTypes.h"
#include "tests/support/GameFixture.h"

namespace vornel::game::test {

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
class SceneFixture : public GameFixture {
protected:
    void SetUp() override {
        RegisterSceneTypes();
        SceneExtension::Reset();
        StartEngine("scenes", 200, 100);
        if (HasFatalFailure()) return;
        WriteContent(SceneExtension::StartScenePath(), R"({"objects": []})");
        start = engine->Scenes().LoadScene(SceneExtension::StartScenePath(), LoadSceneMode::Single);
        ASSERT_NE(start, nullptr);
        AddFrameworkObject();
        scenes = framework->AddComponent<fw::SceneComponent>();
        entities = framework->AddComponent<fw::EntityComponent>();
        framework->AddComponent<SceneLoadEventRegister>();
        ClientApp::FillRegistry();
        StartLua();
    }
    void ResetLibraries() override { SceneExtension::Reset(); }

    void WriteScene(const std::string& name, const std::string& text) {
        WriteContent(AssetUtility::GetScenePath(name), text);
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

    std::shared_ptr<Scene> start;
    std::shared_ptr<fw::SceneComponent> scenes;
    std::shared_ptr<fw::EntityComponent> entities;
};

}  // namespace vornel::game::test
