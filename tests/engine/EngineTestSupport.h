/*
 * Shared support for the engine tests: it runs an engine against a temporary folder and records
 * what the engine does. Each test built on the fixture gets a new engine and an emptied journal,
 * plus a list of the log messages received while its sink is installed. Recording components write
 * their lifecycle hooks to that journal, and a test drains it between steps to compare the exact
 * order. The journal is static and outlives a test, whereas the log list belongs to the fixture.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/core/TypeBuilder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace vornel::test {

// The numbers are repeated by hand in RegisterTestTypes, so a new enumerator has to be added in
// both places.
enum class Mood : std::int32_t { Calm = 0, Angry = 7 };

// Records every hook as "<label>.<Hook>" into a shared journal; tests hook in behaviour through callbacks.
class Recorder : public Component {
public:
    // A function-local static shared by every Recorder, so hooks of different objects land in one
    // sequence. It lives as long as the process, which is why SetUp clears it.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

    const TypeInfo* Type() const override { return TypeRegistry::Instance().Find<Recorder>(); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(1)" : "Focus(0)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(1)" : "Pause(0)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnImmediateGui() override { Note("Gui"); }

    std::string label = "R";
    std::int32_t count = 0;
    float speed = 0;
    bool flag = false;
    Mood mood = Mood::Calm;
    Vector3 offset;
    std::shared_ptr<SceneObject> target;
    std::shared_ptr<Component> other;
    std::function<void(Recorder&, const std::string& hook)> onHook;

private:
    // The entry is written before the callback runs. Hooks triggered inside the callback therefore
    // follow it, as in "A.Update", "B.Awake", and a callback that throws still leaves its entry.
    void Note(const std::string& hook) {
        Journal().push_back(label + "." + hook);
        if (onHook) onHook(*this, hook);
    }
};

// A component that is not described in the registry.
class Plain : public Component {};

// Called from every SetUp. The early return keeps the second and later calls from describing the
// same types again.
inline void RegisterTestTypes() {
    if (TypeRegistry::Instance().Find<Recorder>()) return;
    ReflectEnum<Mood>("TestMood", {{"Calm", 0}, {"Angry", 7}});
    TypeBuilder<Recorder>("TestRecorder")
        .Base<Component>()
        .Constructor<>()
        .Field("label", &Recorder::label)
        .Field("count", &Recorder::count)
        .Field("speed", &Recorder::speed)
        .Field("flag", &Recorder::flag)
        .Field("mood", &Recorder::mood)
        .Field("offset", &Recorder::offset)
        .Field("target", &Recorder::target)
        .Field("other", &Recorder::other);
}

struct LogEntry {
    LogType type;
    std::string message;
};

// A running engine with fresh content, resources and persistent data folders and a captured log.
class EngineTest : public ::testing::Test {
protected:
    // The paths and the log sink are in place before the engine is constructed, so messages logged
    // during construction are captured too.
    void SetUp() override {
        Application::Reset();
        char pattern[] = "/tmp/vornel-engine-XXXXXX";
        // mkdtemp writes the generated name over the X characters, so the pattern has to be a
        // writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Application::SetPersistentDataPath(folder + "/data");
        Application::SetContentPath(folder + "/content");
        Application::SetResourcesPath(folder + "/resources");
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) { logs.push_back({t, m}); });
        Recorder::Journal().clear();
        engine = std::make_unique<Engine>();
        RegisterTestTypes();
    }

    // The engine goes first, while the sink and the log list it writes to still exist. The sink
    // captures this fixture and must be gone before the fixture is.
    void TearDown() override {
        engine.reset();
        EngineLog::RestoreDefaultSink();
        EngineLog::UnsubscribeAll();
        // With an error code, remove_all reports a failed deletion without throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Application::Reset();
    }

    void WriteFile(const std::string& path, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText(path, text)) << path;
    }
    void WriteContent(const std::string& assetName, const std::string& text) {
        WriteFile(Application::ContentFile(assetName), text);
    }

    // Returns the entries and leaves the journal empty, so the next check sees just the hooks that
    // ran after this call.
    std::vector<std::string> TakeJournal() { return std::exchange(Recorder::Journal(), {}); }

    int CountLogs(LogType type) const {
        int n = 0;
        for (const auto& l : logs) n += l.type == type;
        return n;
    }

    static std::shared_ptr<Recorder> AddRecorder(const std::shared_ptr<SceneObject>& o, const std::string& label) {
        // Set the label before attaching so that Awake is journalled under it.
        auto r = std::make_shared<Recorder>();
        r->label = label;
        // On an active object this call already runs Awake and OnEnable, so an onHook set on the
        // returned recorder is too late for them.
        o->AttachComponent(r);
        return r;
    }

    std::string folder;
    std::unique_ptr<Engine> engine;
    std::vector<LogEntry> logs;
};

using Journal = std::vector<std::string>;

}  // namespace vornel::test
