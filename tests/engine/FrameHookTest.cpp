/*
 * Covers the callbacks that run once per engine frame, outside any component. The tests add and
 * remove hooks by the id that AddFrameHook returns, step the engine and look at which callbacks
 * ran, in which order and with which times. They also cover changes made while hooks are running,
 * a hook that throws, and the separate notice given at the engine's destruction.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

class FrameHookTest : public EngineTest {};

TEST_F(FrameHookTest, HooksRunAfterUpdateAndBeforeLateUpdateWithBothDeltas) {
    AddRecorder(SceneObject::Create("o"), "A");
    std::vector<std::pair<float, float>> deltas;
    engine->AddFrameHook([&](float dt, float unscaledDt) {
        Recorder::Journal().push_back("hook");
        deltas.emplace_back(dt, unscaledDt);
    });
    // Drops the Awake and OnEnable entries from attaching the recorder.
    TakeJournal();
    // The scale applies to the first delta only: a step of 0.1 gives 0.1 * 0.5 = 0.05 scaled and
    // 0.1 unscaled.
    Time::SetTimeScale(0.5f);
    engine->Step(0.1f);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.Start", "A.Update", "hook", "A.LateUpdate", "A.Gui"));
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_FLOAT_EQ(deltas[0].first, 0.05f);
    EXPECT_FLOAT_EQ(deltas[0].second, 0.1f);
}

TEST_F(FrameHookTest, HooksAddedOrRemovedDuringThePassTakeEffectInTheirFrame) {
    std::vector<std::string> calls;
    int second = 0;
    int third = 0;
    // The lambda captures second and third by reference, since neither id is known yet. By the
    // first Step, second holds its real id, while third is still 0 and makes the hook add exactly
    // one more.
    int first = engine->AddFrameHook([&](float, float) {
        calls.push_back("first");
        if (!third) third = engine->AddFrameHook([&](float, float) { calls.push_back("third"); });
        engine->RemoveFrameHook(second);
    });
    second = engine->AddFrameHook([&](float, float) { calls.push_back("second"); });
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    engine->Step(0.1f);
    EXPECT_THAT(calls, ElementsAre("first"));  // the new hook waits for the next frame; the removed one is gone
    calls.clear();
    engine->Step(0.1f);
    EXPECT_THAT(calls, ElementsAre("first", "third"));
    // Removal reports whether the id was registered, so a repeated or unknown id yields false.
    EXPECT_TRUE(engine->RemoveFrameHook(first));
    EXPECT_FALSE(engine->RemoveFrameHook(first));
    EXPECT_FALSE(engine->RemoveFrameHook(12345));
    calls.clear();
    engine->Step(0.1f);
    EXPECT_THAT(calls, ElementsAre("third"));
}

TEST_F(FrameHookTest, AHookThatThrowsIsLoggedAndTheOthersRun) {
    int runs = 0;
    engine->AddFrameHook([](float, float) { throw std::runtime_error("hook failed"); });
    engine->AddFrameHook([&](float, float) { ++runs; });
    engine->Step(0.1f);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(CountLogs(LogType::Exception), 1);
}

TEST_F(FrameHookTest, TheEndNoticeRunsOnceWhenTheEngineIsDestroyedAndHooksStopAtShutdown) {
    int frames = 0, ends = 0, removedEnds = 0;
    // The second callback is the end notice. Shutdown stops the frame calls but does not trigger
    // it; only destroying the engine does.
    engine->AddFrameHook([&](float, float) { ++frames; }, [&] { ++ends; });
    int removed = engine->AddFrameHook([](float, float) {}, [&] { ++removedEnds; });
    // Removing a hook also discards its end notice, so removedEnds stays 0.
    engine->RemoveFrameHook(removed);
    engine->Step(0.1f);
    engine->Shutdown();
    engine->Step(0.1f);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(ends, 0);
    engine.reset();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(removedEnds, 0);
}

}  // namespace
}  // namespace vornel::test
