/*
 * Gives the behaviour-tree tests a leaf that records its hook calls, a log recorder and a fixture
 * with a running engine. A test hands JSON text to Tree, advances the engine with Frames, and then
 * reads the journal, the variables or the execution status. The journal and the global variables
 * outlive a single test, so SetUp empties them before it starts the engine. The engine belongs to
 * the fixture and is released in TearDown.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/behavior/Action.h"
#include "platform/behavior/BehaviorComponent.h"
#include "platform/behavior/BehaviorManager.h"
#include "platform/behavior/BehaviorTypes.h"
#include "platform/behavior/GlobalVariables.h"
#include "platform/behavior/SharedBool.h"
#include "platform/behavior/SharedInt.h"
#include "platform/behavior/SharedString.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/behavior/TreeAsset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"

namespace vornel::bt::test {

// A leaf that writes every hook as "<label>.<Hook>" into a shared journal. It runs for `runFor` updates
// (Running), then gives Success or, with `succeed` false, Failure. Each update adds 1 to `counter`.
class Probe : public Action {
public:
    // The quoted names are the keys used under "variables" in the JSON; a key that is left out
    // keeps the default given here.
    TaskVar<SharedString> label{this, "label", "p"};
    TaskVar<SharedInt> runFor{this, "runFor", 0};
    TaskVar<SharedBool> succeed{this, "succeed", true};
    TaskVar<SharedInt> counter{this, "counter", 0};

    static std::vector<std::string>& Journal() {
        // A static inside an inline member function is one object for the whole program, so every
        // test source that includes this header sees the same journal.
        static std::vector<std::string> journal;
        return journal;
    }

    void OnAwake() override { Note("Awake"); }
    void OnStart() override {
        // Restarted with every run, so a leaf that a parent repeats goes through its full runFor
        // again.
        updates_ = 0;
        Note("Start");
    }
    TaskStatus OnUpdate() override {
        Note("Update");
        counter.SetValue(counter.Value() + 1);
        // The old count is compared, then raised. With runFor 2, updates 1 and 2 return Running
        // and update 3 gives the result, so a leaf needs runFor + 1 updates.
        if (updates_++ < runFor.Value()) return TaskStatus::Running;
        return succeed.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
    void OnEnd() override { Note("End"); }
    void OnReset() override { Note("Reset"); }
    void OnBehaviorComplete() override { Note("Complete"); }

private:
    void Note(const std::string& hook) { Journal().push_back(label.Value() + "." + hook); }
    int updates_ = 0;
};

// Captures engine log messages for the test's lifetime.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so the destructor has to take it out again.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            lines.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
    }
    ~LogCapture() { EngineLog::RestoreDefaultSink(); }
    // A copy would not be the sink's target, yet its destructor would remove the sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// A running engine with an empty scene, the probe task registered, a clean journal and global set.
class BehaviorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBehaviorTypes();
        // The registry lives across tests, so the type is registered by the first one and found by
        // the rest.
        if (!TaskRegistry::Instance().Has("Probe")) TaskRegistry::Instance().Register<Probe>("Probe");
        Probe::Journal().clear();
        GlobalVariables::Instance()->Clear();
        engine_ = std::make_unique<Engine>();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a started engine.
        ASSERT_TRUE(engine_->Start());
    }
    void TearDown() override { engine_.reset(); }

    static std::shared_ptr<TreeAsset> Asset(const std::string& json, const std::string& source = "test.asset") {
        return TreeAsset::Parse(json, source);
    }

    // A behaviour component on a new object; it starts when enabled unless told otherwise.
    std::shared_ptr<BehaviorComponent> Tree(const std::string& json, const std::string& objectName = "npc",
                                            bool start = true) {
        auto object = SceneObject::Create(objectName);
        auto tree = object->AddComponent<BehaviorComponent>();
        // Set before the asset, so the component already knows whether to start when it receives
        // the tree.
        tree->SetStartWhenEnabled(start);
        tree->SetAsset(Asset(json));
        return tree;
    }

    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }

    static std::vector<std::string>& Journal() { return Probe::Journal(); }
    static std::vector<std::string> TakeJournal() {
        // Copied before clearing, so the next call returns only what was recorded since.
        auto j = Probe::Journal();
        Probe::Journal().clear();
        return j;
    }

    std::unique_ptr<Engine> engine_;
};

}  // namespace vornel::bt::test
