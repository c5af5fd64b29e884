/*
 * Gives tween tests a fresh engine that moves on just when a test calls Frames, with a log and a
 * journal to check afterwards. SetUp prepares the shared state and starts the engine, and TearDown
 * destroys it before the fixture's members go. The helpers make tweens and callbacks that refer to
 * the test's variables or to the fixture, so these must live as long as frames are stepped.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenTypes.h"
#include "platform/tween/ValueTween.h"

namespace vornel::tween::test {

// A started engine stepped by hand, a captured engine log and a journal callbacks write to.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTweenTypes();
        Tween::SetDefaultEase(Ease::OutQuad);
        // Set before the engine starts, so messages from its start are captured too.
        EngineLog::SetSink([this](const std::string& m, const std::string&, LogType t) {
            log.push_back(std::string(EngineLog::TypeName(t)) + ": " + m);
        });
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
    }
    void TearDown() override {
        // The engine goes first, so messages from its shutdown still reach the log. The sink holds
        // this fixture and has to be replaced before the fixture is gone.
        engine.reset();
        EngineLog::RestoreDefaultSink();
    }

    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }

    // A callback that writes `entry` into the journal.
    Tween::Callback Note(const std::string& entry) {
        return [this, entry] { journal.push_back(entry); };
    }
    // Leaves an empty journal behind, so the next check sees new entries alone.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    // A float tween over `value` with a linear ease.
    std::shared_ptr<FloatTween> Linear(float& value, float end, float duration) {
        auto t = FloatTween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
        // The default set in SetUp is OutQuad, which would stand at 0.75 rather than 0.5 half-way.
        t->WithEase(Ease::Linear);
        return t;
    }

    std::shared_ptr<Transform> NewTransform(const std::string& name = "o") {
        return SceneObject::Create(name)->GetTransform();
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
    std::vector<std::string> journal;
};

}  // namespace vornel::tween::test
