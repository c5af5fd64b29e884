/*
 * Steps the engine by chosen deltas and compares the clocks and the number of fixed steps that
 * result. A probe component counts its fixed updates and notes what the clock read during the
 * latest one. The fixture has already run one frame of zero length, so frame counts start from one
 * while the time is still zero.
 */
#include <gmock/gmock.h>

#include "platform/engine/Time.h"
#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

// Counts fixed steps and what the clock reads inside them.
class FixedProbe : public Component {
public:
    void FixedUpdate() override {
        // The count adds up, but the readings are overwritten, so after a frame with several steps
        // they describe the last one.
        ++steps;
        deltaInStep = Time::DeltaTime();
        timeInStep = Time::TimeSinceStart();
        inStep = Time::InFixedStep();
    }
    int steps = 0;
    float deltaInStep = 0;
    float timeInStep = 0;
    bool inStep = false;
};

class TimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        probe = SceneObject::Create("probe")->AddComponent<FixedProbe>();
        engine->Step(0);  // starts the probe
    }
    std::shared_ptr<FixedProbe> probe;
};

TEST_F(TimeTest, ScaledAndUnscaledClocks) {
    Time::SetTimeScale(0.5f);
    engine->Step(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.1f);
    // The second frame: SetUp ran the first with a delta of 0.
    EXPECT_EQ(Time::FrameCount(), 2);

    Time::SetTimeScale(0);
    engine->Step(0.1f);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.05f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.2f);

    // A negative scale is raised to 0, so time can stop but not run backwards.
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    engine->Step(-1);  // a negative delta counts as none
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.2f);
}

TEST_F(TimeTest, FixedStepsFollowAccumulatedScaledTime) {
    struct Case {
        std::vector<float> deltas;
        float scale;
        int steps;
    };
    // With a fixed step of 0.02, a frame of 0.05 runs 2 steps and leaves 0.01, and a further 0.01
    // completes the third. Scaled by 0.5, two frames of 0.04 add up to 0.04, which is 2 steps.
    const Case cases[] = {
        {{0.01f}, 1, 0},
        {{0.01f, 0.01f}, 1, 1},
        {{0.05f}, 1, 2},
        {{0.05f, 0.01f}, 1, 3},
        {{1.0f / 60, 1.0f / 60, 1.0f / 60}, 1, 2},
        {{0.04f, 0.04f}, 0.5f, 2},
        {{0.1f, 0.1f}, 0, 0},
    };
    for (const auto& c : cases) {
        // Rebuilds the fixture so that neither the step count nor the time left over from one case
        // reaches the next. The probe is a new one after SetUp.
        TearDown();
        SetUp();
        Time::SetTimeScale(c.scale);
        for (float dt : c.deltas) engine->Step(dt);
        EXPECT_EQ(probe->steps, c.steps) << "case with " << c.deltas.size() << " deltas, scale " << c.scale;
    }
}

TEST_F(TimeTest, FixedStepsSeeTheFixedClock) {
    // Steps fall at 0.02 and 0.04, so the last one reads 0.04; once the frame is over, DeltaTime
    // gives the frame's 0.05 again.
    engine->Step(0.05f);
    ASSERT_EQ(probe->steps, 2);
    EXPECT_TRUE(probe->inStep);
    EXPECT_FLOAT_EQ(probe->deltaInStep, 0.02f);
    EXPECT_FLOAT_EQ(probe->timeInStep, 0.04f);
    EXPECT_FALSE(Time::InFixedStep());
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::FixedTime(), 0.04f);

    Time::SetFixedDeltaTime(0.1f);
    Time::SetFixedDeltaTime(0);  // refused
    engine->Step(0.11f);  // time 0.16: one step of 0.1 from 0.04
    EXPECT_EQ(probe->steps, 3);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.1f);
}

TEST_F(TimeTest, AHugeFrameRunsAtMostTheStepLimitAndDropsTheBacklog) {
    // Ten seconds at 0.02 would ask for 500 steps. The next frame runs exactly one, which shows
    // that the steps beyond the limit were dropped and not postponed.
    engine->Step(10);
    EXPECT_EQ(probe->steps, Time::Current().maximumFixedStepsPerFrame);
    engine->Step(0.02f);
    EXPECT_EQ(probe->steps, Time::Current().maximumFixedStepsPerFrame + 1);
}

// The bounds hold from both sides: the value must still rise at the sixtieth step, and by then be
// within 1e-4 of 0.1 without passing it.
TEST_F(TimeTest, SmoothedDeltaFollowsChangesGradually) {
    float previous = Time::SmoothDeltaTime();
    for (int i = 0; i < 60; ++i) {
        engine->Step(0.1f);
        EXPECT_GT(Time::SmoothDeltaTime(), previous);
        EXPECT_LE(Time::SmoothDeltaTime(), 0.1f + 1e-6f);
        previous = Time::SmoothDeltaTime();
    }
    EXPECT_NEAR(Time::SmoothDeltaTime(), 0.1f, 1e-4f);
    engine->Step(0.5f);
    EXPECT_GT(Time::SmoothDeltaTime(), 0.1f);
    EXPECT_LT(Time::SmoothDeltaTime(), 0.5f);
    float beforePause = Time::SmoothDeltaTime();
    Time::SetTimeScale(0);
    engine->Step(0.1f);
    EXPECT_LT(Time::SmoothDeltaTime(), beforePause);  // follows the scaled delta
}

}  // namespace
}  // namespace vornel::test
