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
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/entity/EntityComponent.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/framework/ui/UIComponent.h"
#include "platform/framework/ui/UIForm.h"
#include "platform/luabind/LuaState.h"
#include "platform/tween/TweenManager.h"
#include "platform/uikit/UiConfig.h"
#include "platform/uikit/UiObjectFactory.h"
#include "platform/uikit/UiPackage.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/TimerComponent.h"
#include "src/lua/LuaComponent.h"
#include "src/ui/LoaderExtension.h"
#include "src/ui/UIEntityHooks.h"
#include "src/ui/UIExtension.h"
#include "src/ui/UILogic.h"
#include "src/ui/UILuaData.h"
#include "src/ui/UIPackageManager.h"
#include "src/ui/UiTypes.h"

namespace vornel::game::test {

struct LogLine {
    LogType type;
    std::string message;
    std::string stackTrace;
};

// The package most form tests use: a "Main" window with a frame holding a title, a close button, children with
// the automatic-injection prefixes, a graph for models and a loader for videos; "Other" is a second window.
constexpr const char* kFormsPackage = R"(package forms
component Btn size=100,40 extension=button
  child title text size=100,40
component Frame size=300,200
  child title text text="Title"
  child ok button item=Btn pos=10,100
component Main size=720,1600
  child frame component item=Frame pos=10,10
  child _CloseUIButton button item=Btn pos=600,20
  child mx_label text text=auto
  child mx text text=short
  child ef_spark graph pos=0,400 size=50,50
  child model graph pos=100,300 size=200,200
  child movie loader pos=100,600 size=320,180
component Other size=100,100
  child mx_inner text text=x
)";

// A stepped engine (screen 720 x 1600) whose framework object carries the event pool, the resource manager
// (editor mode on a temporary content folder), the timers, the Lua host, the UI and entity managers and the UI
// package manager, with the registry filled, the UI groups of the launch step ("Package" -1, "UI" 50, "Main" 100,
// "Box" 200, "Tips" 550, "Guide" 580), the entity groups "Effect" and "UIEffect", a captured log and the Lua
// global Record(text), which appends to the global list `journal`.
class FormsFixture : public ::testing::Test {
protected:
    static constexpr const char* kPrefabs = "Assets/Game/BuildResources/UI/Prefabs/";

    void SetUp() override {
        RegisterUiTypes();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        UIExtension::ClearLists();
        UIEntityHooks::Install({}, {});
        UIEntityHooks::ResetIds();
        char pattern[] = "/tmp/vornel-forms-XXXXXX";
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
        Screen::SetResolution(720, 1600);
        ui::UiRoot::Reset();
        framework = SceneObject::Create("Framework");
        framework->AddComponent<fw::BaseComponent>();
        events = framework->AddComponent<fw::EventComponent>();
        resource = framework->AddComponent<fw::ResourceComponent>();
        timers = framework->AddComponent<TimerComponent>();
        host = framework->AddComponent<LuaComponent>();
        uiManager = framework->AddComponent<fw::UIComponent>();
        entities = framework->AddComponent<fw::EntityComponent>();
        packages = framework->AddComponent<UIPackageManager>();
        ClientApp::FillRegistry();
        LoaderExtension::Install();
        Step();
        ASSERT_NE(host->Env(), nullptr);
        host->InitLua();
        for (auto [name, depth] : std::vector<std::pair<const char*, int>>{
                 {"Package", -1}, {"UI", 50}, {"Main", 100}, {"Box", 200}, {"Tips", 550}, {"Guide", 580}})
            uiManager->AddUIGroup(name, depth);
        for (const char* group : {"Effect", "UIEffect"}) entities->AddEntityGroup(group, 60, 16, 60, 100);
        Lua().DoString("journal = {} function Record(text) journal[#journal + 1] = text end", "fixture");
        WritePackage("forms", kFormsPackage);
    }

    void TearDown() override {
        engine.reset();
        ui::UiRoot::Reset();
        ui::UiPackage::RemoveAllPackages();
        ui::UiObjectFactory::Clear();
        ui::UiConfig::Reset();
        tween::TweenManager::Instance().KillAll();
        UIExtension::ClearLists();
        UIEntityHooks::Install({}, {});
        ClientApp::ResetStatics();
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
    void WritePackage(const std::string& name, const std::string& description) {
        WriteContent(std::string(kPrefabs) + name + "_fui.bytes", description);
    }
    // A form template of the package carrying a UILogic with these template fields (a JSON object).
    void WriteForm(const std::string& name, const std::string& package = "forms",
                   const std::string& logicFields = "{}") {
        WriteContent(std::string(kPrefabs) + name + ".tpl", R"({"name": ")" + name + R"(", "components": [
            {"type": "UIAssets", "fields": {"PackageName": ")" + package +
                                                                R"(", "Depends": [{"asset": ")" + package +
                                                                R"(_fui.bytes"}]}},
            {"type": "UILogic", "fields": )" + logicFields + "}]}");
    }
    // An entity template (an object with a child) under the models folder.
    void WriteEntity(const std::string& assetName) {
        WriteContent(assetName, R"({"name": "Model", "children": [{"name": "Body"}]})");
    }
    // A module's script in the Lua host's store.
    void AddScript(const std::string& module, const std::string& source) {
        host->AddScripts(LuaComponent::ScriptAssetName(module), Bytes(source.begin(), source.end()));
    }

    // Opens the form with a UILuaData of the module and waits until it is open; the serial id.
    std::int32_t Open(const std::string& asset, const std::string& group, const std::string& fn,
                      const Any& userData = {}) {
        const std::int32_t id = UIExtension::OpenUI(uiManager, asset, group, std::make_shared<UILuaData>(fn, userData));
        EXPECT_TRUE(StepUntil([&] { return uiManager->HasUIForm(id); })) << asset << " did not open";
        return id;
    }
    bool IsOpen(std::int32_t id) const { return uiManager->HasUIForm(id); }
    std::shared_ptr<UILogic> Logic(std::int32_t id) const {
        auto form = uiManager->GetUIForm(id);
        return form ? std::dynamic_pointer_cast<UILogic>(form->Logic()) : nullptr;
    }
    void Escape() { UIExtension::EscapeUI(uiManager); }

    lua::LuaState& Lua() { return *host->Env(); }
    // The journal the scripts wrote with Record, joined with " ".
    std::string Journal() { return Lua().DoString("return table.concat(journal, ' ')", "journal").at(0).ToString(); }
    void ClearJournal() { Lua().DoString("journal = {}", "journal"); }
    // A variable of a form's script environment.
    static Any EnvVar(const std::shared_ptr<UILogic>& logic, const std::string& name) {
        return logic->scriptEnv.Table().RawGet(name);
    }

    int CountLogs(LogType type, const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.type == type && l.message.find(part) != std::string::npos) ++n;
        return n;
    }
    const LogLine* FindLog(LogType type, const std::string& part) const {
        for (const auto& l : logs)
            if (l.type == type && l.message.find(part) != std::string::npos) return &l;
        return nullptr;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<LogLine> logs;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<fw::EventComponent> events;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<TimerComponent> timers;
    std::shared_ptr<LuaComponent> host;
    std::shared_ptr<fw::UIComponent> uiManager;
    std::shared_ptr<fw::EntityComponent> entities;
    std::shared_ptr<UIPackageManager> packages;

private:
    LogHelper logHelper_;
};

}  // namespace vornel::game::test
