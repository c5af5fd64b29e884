/*
 * Shared ground for the SDK tests: a Java bridge that records calls instead of making them, and a
 * fixture that runs an engine frame by frame. The fixture resets process-wide state before and
 * after each test, then installs the log sink and bridge before the engine starts. Tests act on
 * the root object, advance time with Step, and check the recorded calls and captured log lines.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/JavaBridge.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/FrameworkLog.h"
#include "platform/framework/ReferencePool.h"
#include "src/app/ClientApp.h"
#include "src/app/LogHelper.h"
#include "src/sdk/SdkTypes.h"

namespace vornel::game::test {

// Records every call made on the activity it hands out as "<method>(<arg>, <arg>)".
class RecordingBridge : public JavaBridge {
public:
    // Only the current activity of the player class is handed out; a lookup of another class or
    // field gets null.
    std::shared_ptr<JavaObject> GetStaticObject(const std::string& className, const std::string& field) override {
        return className == ClientApp::kPlayerClass && field == "currentActivity" ? activity : nullptr;
    }
    Any Call(const std::shared_ptr<JavaObject>& target, const std::string& method, std::vector<Any> args) override {
        // Targets are compared by identity. Calls on other objects keep just the method name and
        // stay out of calls, so tests can compare that list exactly.
        if (target != activity) {
            foreign.push_back(method);
            return {};
        }
        std::string call = method + "(";
        // Arguments are turned into text, so a method SetUserProperty with k and LEVEL_UP is kept
        // as "SetUserProperty(k, LEVEL_UP)".
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i].AsString();
        calls.push_back(call + ")");
        return {};
    }

    // Funnel commands sent for the event name ("Execute" calls naming it as their nickname).
    int Funnel(const std::string& eventName) const {
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind("Execute(", 0) == 0 && c.find("\"nickname\":\"" + eventName + "\"") != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<JavaObject> activity = std::make_shared<JavaObject>("Activity");
    std::vector<std::string> calls;
    std::vector<std::string> foreign;  // calls on other targets
};

struct LogLine {
    LogType type;
    std::string message;
};

// A stepped engine with the SDK's types registered, the framework logging through the game's log sink into a
// captured engine log, and a recording bridge installed. The platform is Android unless a test changes it.
class SdkFixture : public ::testing::Test {
protected:
    // Order matters: static state is cleared first, and the sink, log helper and bridge are in
    // place before Start, so nothing logged or sent during start-up is lost.
    void SetUp() override {
        RegisterSdkTypes();
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        Application::Reset();
        // Test name and process id keep runs in parallel processes apart; anything left under the
        // same name is removed first.
        dir_ = std::filesystem::temp_directory_path() /
               ("vornel-sdk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        Application::SetPersistentDataPath(dir_.string());
        Application::SetPlatform(RuntimePlatform::Android);
        // The sink captures this, so TearDown must restore the default one before the fixture is
        // destroyed.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType type) {
            logs.push_back({type, m});
        });
        fw::FrameworkLog::SetLogHelper(&logHelper_);
        bridge = std::make_shared<RecordingBridge>();
        JavaBridge::SetCurrent(bridge);
        engine = std::make_unique<Engine>();
        // If this fails, googletest skips the test body but still runs TearDown, which copes with
        // what was set up so far.
        ASSERT_TRUE(engine->Start());
        root = SceneObject::Create("Framework");
    }

    void TearDown() override {
        // The engine goes first, while bridge, log helper and sink are still there for whatever
        // its shutdown calls or logs.
        engine.reset();
        JavaBridge::SetCurrent(nullptr);
        fw::FrameworkLog::SetLogHelper(static_cast<fw::ILogHelper*>(nullptr));
        EngineLog::RestoreDefaultSink();
        ClientApp::ResetStatics();
        Application::Reset();
        fw::ReferencePool::ClearAll();
        std::error_code ec;
        // The error_code overload does not throw on file system errors, so a failed clean-up does
        // not fail the test.
        std::filesystem::remove_all(dir_, ec);
    }

    // dt is in seconds and applies to each frame: Step(9, 0.5f) advances 4.5 s.
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }

    // Returned in the order they were logged, which lets tests match messages by index.
    std::vector<std::string> Messages(LogType type) const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.type == type) out.push_back(l.message);
        return out;
    }
    // Needs the whole message to be equal; for a part of the text, search the result of Messages.
    bool Logged(LogType type, const std::string& message) const {
        for (const auto& l : logs)
            if (l.type == type && l.message == message) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> root;
    std::shared_ptr<RecordingBridge> bridge;
    std::vector<LogLine> logs;

private:
    std::filesystem::path dir_;
    LogHelper logHelper_;
};

}  // namespace vornel::game::test
