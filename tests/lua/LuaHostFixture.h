/*
 * Gives the Lua tests a running engine with the game's components on one start object, and helpers
 * to step it, run Lua code, store scripts and search the captured log. SetUp clears static state,
 * starts the engine, adds the components, fills the registry and steps once so that the components
 * start. TearDown destroys the engine first, while the log sink and helper are still installed.
 * Derived suites change the set of components by overriding AddComponents.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/LocalizationComponent.h"
#include "platform/framework/ProcedureComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/resource/ResourceComponent.h"
#include "platform/luabind/LuaError.h"
#include "src/app/BattleSimulateComponet.h"
#include "src/app/ClientApp.h"
#include "src/app/FpsComponent.h"
#include "src/app/LogHelper.h"
#include "src/app/QualitySettingComponent.h"
#include "src/app/SafeArea.h"
#include "src/app/TimerComponent.h"
#include "src/app/boot/BootTypes.h"
#include "src/lua/Lang.h"
#include "src/lua/LuaComponent.h"

namespace vornel::game::test {

struct LogEntry {
    std::string message;
    std::string stackTrace;
    LogType type;
};

// A stepped engine whose start object carries the framework's components and the game's, with the registry
// filled, the engine log captured (the framework logs through the game's log sink) and a temporary folder for
// the persistent data and the built-in resources.
class LuaHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBootTypes();
        // Pools, registry and text table are static and would carry over from an earlier test in
        // the same process.
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        Lang::langdic.clear();
        // Suite and test name give each test its own folder. A parameterized test has slashes in
        // its names, so its folder is nested.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::current_path() / "lua_tmp" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::Reset();
        Application::SetPersistentDataPath(Path("data"));
        Application::SetResourcesPath(Path("Resources"));
        // The sink captures this, so TearDown has to restore the default before the fixture is
        // destroyed.
        EngineLog::SetSink([this](const std::string& m, const std::string& trace, LogType type) {
            logs.push_back({m, trace, type});
        });
        fw::FrameworkLog::SetLogHelper(&logHelper_);
        engine = std::make_unique<Engine>();
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown.
        ASSERT_TRUE(engine->Start());
        root = SceneObject::Create("Framework");
        AddComponents();
        ClientApp::FillRegistry();
        Step();  // components start
    }

    void TearDown() override {
        engine.reset();
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        EngineLog::RestoreDefaultSink();
        ClientApp::ResetStatics();
        Lang::langdic.clear();
        fw::ReferencePool::ClearAll();
        Application::Reset();
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The components of the start object; a test suite may add others first.
    virtual void AddComponents() {
        root->AddComponent<fw::BaseComponent>();
        root->AddComponent<fw::EventComponent>();
        // An override that does not assign this leaves resource null.
        resource = root->AddComponent<fw::ResourceComponent>();
        root->AddComponent<fw::LocalizationComponent>();
        root->AddComponent<TimerComponent>();
        root->AddComponent<QualitySettingComponent>();
        root->AddComponent<FpsComponent>();
        root->AddComponent<SafeArea>();
        root->AddComponent<BattleSimulateComponet>();
        host = root->AddComponent<LuaComponent>();
    }

    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).generic_string(); }
    void WriteFile(const std::string& name, const std::string& text) const {
        // ASSERT_TRUE returns from this helper only; the calling test goes on, marked as failed.
        ASSERT_TRUE(FileUtil::WriteAllText(Path(name), text));
    }

    // Stores a module's source under its script asset name.
    void AddScript(const std::string& module, const std::string& source) {
        host->AddScripts(LuaComponent::ScriptAssetName(module), Bytes(source.begin(), source.end()));
    }

    // Results come in return order from index 0. The chunk name appears in error positions as
    // [string "test"]. Env() is null without a machine, so this may be called only while one
    // exists.
    std::vector<Any> Run(const std::string& code) { return host->Env()->DoString(code, "test"); }
    // This is a raw read, so a metatable on the global table is not consulted.
    Any Global(const std::string& name) { return host->Env()->Globals().RawGet(name); }

    // The message of the Lua error the snippet raises, or a marker when it raises none.
    std::string ErrorOf(const std::string& code) {
        try {
            Run(code);
        } catch (const lua::LuaError& e) {
            return e.Message();
        }
        return "<no error>";
    }

    bool Logged(LogType type, const std::string& message) const {
        for (const auto& e : logs)
            if (e.type == type && e.message == message) return true;
        return false;
    }
    bool LoggedContaining(LogType type, const std::string& part) const {
        for (const auto& e : logs)
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    // These references keep their objects alive past engine.reset(), until the fixture itself is
    // destroyed.
    std::shared_ptr<SceneObject> root;
    std::shared_ptr<LuaComponent> host;
    std::shared_ptr<fw::ResourceComponent> resource;
    std::vector<LogEntry> logs;

private:
    std::filesystem::path dir_;
    LogHelper logHelper_;
};

}  // namespace vornel::game::test
