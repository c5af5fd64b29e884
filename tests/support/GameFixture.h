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
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/LuaState.h"
#include "platform/uikit/UiRoot.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/app/TimerComponent.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game::test {

struct LogLine {
    LogType type;
    std::string message;
    std::string stackTrace;
};

// A stepped engine on a temporary folder (data, content and resources below it) with a captured log, and a
// framework object that carries the event pool, the resource manager (editor mode), the timers and the Lua host.
// A fixture adds its managers after StartEngine, fills the registry and calls StartLua; TearDown stops the engine,
// runs ResetLibraries and puts the process-wide state back.
class GameFixture : public ::testing::Test {
protected:
    void StartEngine(const std::string& name, int width, int height) {
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        std::string pattern = "/tmp/vornel-" + name + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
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
        Screen::SetResolution(width, height);
        ui::UiRoot::Reset();
    }
    // Called after content the start needs is written: the framework object with the components every game
    // fixture has.
    void AddFrameworkObject() {
        framework = SceneObject::Create("Framework");
        framework->AddComponent<fw::BaseComponent>();
        events = framework->AddComponent<fw::EventComponent>();
        resource = framework->AddComponent<fw::ResourceComponent>();
        timers = framework->AddComponent<TimerComponent>();
        host = framework->AddComponent<LuaComponent>();
    }
    // One frame starts the Lua host; then the Lua global Record(text), which appends to the global list `journal`.
    void StartLua() {
        Step();
        ASSERT_NE(host->Env(), nullptr);
        host->InitLua();
        Lua().DoString("journal = {} function Record(text) journal[#journal + 1] = text end", "fixture");
    }

    // Library state a fixture touched, reset after the engine stopped and before the process-wide state is.
    virtual void ResetLibraries() {}

    void TearDown() override {
        engine.reset();
        ui::UiRoot::Reset();
        ResetLibraries();
        ClientApp::ResetStatics();
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        EngineLog::RestoreDefaultSink();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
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
    // A module's script in the Lua host's store.
    void AddScript(const std::string& module, const std::string& source) {
        host->AddScripts(LuaComponent::ScriptAssetName(module), Bytes(source.begin(), source.end()));
    }

    lua::LuaState& Lua() { return *host->Env(); }
    // The journal the scripts wrote with Record, joined with the separator.
    std::string Journal(const std::string& separator = " | ") {
        return Lua().DoString("return table.concat(journal, '" + separator + "')", "journal").at(0).ToString();
    }
    void ClearJournal() { Lua().DoString("journal = {}", "journal"); }

    const LogLine* FindLog(LogType type, const std::string& part) const {
        for (const auto& l : logs)
            if (l.type == type && l.message.find(part) != std::string::npos) return &l;
        return nullptr;
    }
    int CountLogs(LogType type, const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.type == type && l.message.find(part) != std::string::npos) ++n;
        return n;
    }
    // Log lines of any kind that contain the text.
    int CountLogs(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.message.find(part) != std::string::npos) ++n;
        return n;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<LogLine> logs;
    std::shared_ptr<SceneObject> framework;
    std::shared_ptr<fw::EventComponent> events;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::shared_ptr<TimerComponent> timers;
    std::shared_ptr<LuaComponent> host;

private:
    LogHelper logHelper_;
};

}  // namespace vornel::game::test
