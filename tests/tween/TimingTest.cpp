/*
 * Checks how a tween turns frame time into progress: speed, delay, time scale, loops, pause and
 * restart, and the order of its callbacks. The tests set options on a tween, step the engine with
 * Frames and compare values and counters with the time that has passed. Most values come from the
 * fixture's Linear tween, so progress is elapsed time over duration and the numbers can be worked
 * out by hand. Sums of 0.1 s are not exact in floating point, hence the small tolerances on values
 * in mid-run, while end values are often compared exactly.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "platform/engine/Component.h"
#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TimingTest : public TweenTest {};

// Runs a function in its Update.
class Updater : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // Update also runs when no function has been set, and calling an empty std::function
        // throws.
        if (onUpdate) onUpdate();
    }
};

TEST_F(TimingTest, SpeedBasedMoveCompletesWhenDistanceOverSpeedHasPassed) {
    // 10 units at 5 units per second: 2 s, however the frames cut it (float deltas must not lose a frame).
    struct Case {
        float dt;
        int frames;
    };
    // The first four cases add up to 2 s, so rounding in the sum must not push completion one
    // frame later. The last steps over the end: 6 frames make 1.8 s and the seventh makes 2.1 s.
    for (Case c : {Case{0.1f, 20}, Case{0.02f, 100}, Case{1.0f / 60.0f, 120}, Case{0.5f, 4}, Case{0.3f, 7}}) {
        SCOPED_TRACE(c.dt);
        auto transform = NewTransform();
        int completions = 0;
        auto move = TransformTweens::MoveTo(transform, Vector3(10, 0, 0), 5.0f);
        // With WithSpeedBased the last argument of MoveTo is read as units per second, so 10 units
        // at 5 take 2 s. The callback refers to a local of this loop turn, and the tween finishes
        // before that turn ends.
        move->WithSpeedBased().WithEase(Ease::Linear).WhenCompleted([&] { ++completions; });
        EXPECT_FLOAT_EQ(move->Duration(), 2.0f);
        Frames(c.frames - 1, c.dt);
        EXPECT_EQ(completions, 0);
        EXPECT_LT(transform->Position().x, 10.0f);
        Frames(1, c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(transform->Position(), Vector3(10, 0, 0));
        EXPECT_FALSE(move->IsActive());
    }
}

TEST_F(TimingTest, SpeedBasedDurationComesFromTheDistanceAtTheStart) {
    auto transform = NewTransform();
    auto move = TransformTweens::MoveTo(transform, Vector3(0, 0, 10), 5.0f);
    move->WithSpeedBased().WithDelay(0.5f);
    transform->SetPosition(Vector3(0, 0, 5));  // moved during the delay: 5 units left
    // Five frames use up the delay exactly, which is enough to start. The duration is fixed at
    // that point: 5 units at 5 per second give 1 s, not the 2 s of the distance at creation.
    Frames(5);
    EXPECT_TRUE(move->IsStarted());
    EXPECT_FLOAT_EQ(move->Duration(), 1.0f);
    // Relative ends measure the offset itself.
    auto relative = TransformTweens::MoveTo(NewTransform("r"), Vector3(3, 4, 0), 10.0f);
    // The offset (3, 4, 0) is 5 units long, so at 10 per second it takes 0.5 s. The duration can
    // be asked for before the tween has started.
    relative->WithRelativeEnd().WithSpeedBased();
    EXPECT_FLOAT_EQ(relative->Duration(), 0.5f);
    // A speed of 0 completes at once.
    auto still = TransformTweens::MoveTo(NewTransform("s"), Vector3(1, 0, 0), 0.0f);
    still->WithSpeedBased();
    Frames(1);
    EXPECT_FALSE(still->IsActive());
}

TEST_F(TimingTest, DelayPostponesTheStartAndItsLeftoverCounts) {
    float value = 0;
    auto t = Linear(value, 10, 1);
    t->WithDelay(0.25f).WhenStarted(Note("start"));
    Frames(2);
    EXPECT_THAT(journal, IsEmpty());
    value = 4;  // the start value is read when the delay ends
    Frames(1);  // 0.3 s: 0.05 s past the delay
    EXPECT_THAT(TakeJournal(), ElementsAre("start"));
    EXPECT_NEAR(t->Elapsed(), 0.05f, 1e-5f);
    // The frame passes the delay by 0.05 s, and that rest is not lost: 4 + (10 - 4) * 0.05 = 4.3.
    EXPECT_NEAR(value, 4.3f, 1e-4f);
    EXPECT_FLOAT_EQ(t->StartValue(), 4.0f);
}

TEST_F(TimingTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    auto a = Linear(scaled, 1, 1);
    auto b = Linear(unscaled, 1, 1);
    b->WithUnscaledTime();
    // With a scale of 0 the scaled tween gets no time and does not even start, while the other
    // keeps moving by 0.1 s a frame. Later, at scale 2, five frames give the scaled one its full
    // second.
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FALSE(a->IsStarted());
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    Frames(5);
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(unscaled, 1.0f);
    Time::SetTimeScale(2.0f);
    Frames(5);
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(scaled, 1.0f);
    // The scale is set through a static function and the fixture's own code does not put it back,
    // so the test does.
    Time::SetTimeScale(1.0f);
}

TEST_F(TimingTest, RestartLoopsBeginAgainAndYoyoLoopsRunBack) {
    struct Sample {
        int frames;  // of 0.1 s, from the start
        float value;
        int loops;
    };
    struct Case {
        LoopMode mode;
        std::vector<Sample> samples;
        float endValue;
    };
    // At frame 10 both modes show the end value with one loop counted: a frame that lands on a
    // loop's end shows that end, not the next loop's start. At frame 12 Restart is at 2 and Yoyo
    // at 8. The third loop runs forward in both, so both finish at 10.
    const Case cases[] = {
        {LoopMode::Restart, {{5, 5, 0}, {10, 10, 1}, {12, 2, 1}, {25, 5, 2}}, 10},
        {LoopMode::Yoyo, {{5, 5, 0}, {10, 10, 1}, {12, 8, 1}, {25, 5, 2}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        float value = 0;
        int loopCallbacks = 0;
        auto t = Linear(value, 10, 1);
        t->WithLoops(3, c.mode).WhenLoopCompleted([&] { ++loopCallbacks; });
        int done = 0;
        for (const auto& s : c.samples) {
            // Samples count frames from the start, so just the difference is stepped.
            Frames(s.frames - done);
            done = s.frames;
            EXPECT_NEAR(value, s.value, 1e-4f) << "after " << s.frames;
            EXPECT_EQ(t->CompletedLoops(), s.loops);
            EXPECT_EQ(loopCallbacks, s.loops);
        }
        Frames(30 - done);
        EXPECT_FLOAT_EQ(value, c.endValue);
        EXPECT_EQ(loopCallbacks, 3);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST_F(TimingTest, YoyoWithAnEvenLoopCountEndsAtTheStart) {
    float value = 0;
    auto t = Linear(value, 10, 1);
    // The second loop runs from 10 back to 0, so the finished tween rests on its start value, not
    // on the end it was given.
    t->WithLoops(2, LoopMode::Yoyo);
    Frames(20);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TimingTest, EndlessLoopsRunUntilCompletedAfterTheCurrentLoop) {
    float value = 0;
    auto t = Linear(value, 10, 1);
    t->WithLoops(-1, LoopMode::Yoyo).WhenCompleted(Note("complete"));
    EXPECT_EQ(t->Duration(true), std::numeric_limits<float>::infinity());
    Frames(105);  // 10.5 s: half-way through the eleventh loop, which runs forward
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(t->CompletedLoops(), 10);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // An endless tween has no final loop to jump to, so Complete goes to the end of the running
    // one. The eleventh runs forward and ends at 10.
    t->Complete();
    EXPECT_THAT(TakeJournal(), ElementsAre("complete"));
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TimingTest, CallbacksComeInTheirOrder) {
    float value = 0;
    auto t = Linear(value, 1, 0.2f);
    t->WithLoops(2)
        .WhenStarted(Note("start"))
        .WhenUpdated(Note("update"))
        .WhenLoopCompleted(Note("loop"))
        .WhenCompleted(Note("complete"))
        .WhenKilled(Note("kill"));
    // Two loops of 0.2 s take four frames, and the fifth must add nothing. In a frame that ends a
    // loop the update comes first, and the last one goes on with completion and then the kill
    // callback.
    Frames(5);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("start", "update", "update", "loop", "update", "update", "loop", "complete", "kill"));
}

TEST_F(TimingTest, ZeroDurationCompletesInTheFirstFrame) {
    float value = 0;
    auto t = Linear(value, 3, 0);
    t->WhenUpdated(Note("update")).WhenLoopCompleted(Note("loop")).WhenCompleted(Note("complete"));
    // One frame still passes through update, loop and completion, and the value lands on its end
    // although there is no duration to divide by.
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("update", "loop", "complete"));
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TimingTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    float value = 0;
    std::shared_ptr<FloatTween> made;
    auto updater = SceneObject::Create("u")->AddComponent<Updater>();
    updater->onUpdate = [&] {
        // Update runs in both frames, so without the check the second would replace the tween
        // under test.
        if (!made) made = Linear(value, 1, 1);
    };
    Frames(1);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->IsStarted());
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
}

TEST_F(TimingTest, PausedTweensKeepTheirPlaceAndRestartGoesBackToTheStart) {
    float value = 0;
    auto t = Linear(value, 10, 1);
    t->WithDelay(0.2f);
    Frames(5);
    EXPECT_NEAR(value, 3, 1e-4f);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    Frames(3);
    EXPECT_NEAR(value, 3, 1e-4f);
    // Elapsed leaves the delay out: 0.5 s have run, of which 0.2 s were waiting.
    EXPECT_NEAR(t->Elapsed(), 0.3f, 1e-5f);
    t->Play();
    Frames(1);
    EXPECT_NEAR(value, 4, 1e-4f);

    t->Restart();  // the start value at once, then the delay again
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(t->Elapsed(), 0.0f);
    Frames(2);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(value, 1, 1e-4f);
    // Passing false skips the delay, so the first frame already moves the value to 1. After the
    // plain restart above that took three frames.
    t->Restart(false);
    Frames(1);
    EXPECT_NEAR(value, 1, 1e-4f);
}

TEST_F(TimingTest, ElapsedAndDurationWithAndWithoutLoops) {
    float value = 0;
    auto t = Linear(value, 1, 0.5f);
    t->WithLoops(3);
    Frames(7);
    EXPECT_NEAR(t->Elapsed(), 0.7f, 1e-5f);
    // Without loops the time counts from the start of the current one: 0.7 - 0.5 = 0.2.
    EXPECT_NEAR(t->Elapsed(false), 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(t->Duration(), 0.5f);
    EXPECT_FLOAT_EQ(t->Duration(true), 1.5f);
}

}  // namespace
}  // namespace vornel::tween::test
