/*
 * Moves time forward by hand, a few frames at a step, and looks at tweens, transitions, movie
 * clips and a progress bar on the way and at their end. Midway values are mostly checked as
 * ranges, so a test does not depend on the exact frame in which an animation starts, while end
 * values are checked exactly. The transition tests share the component from Panel(), whose two
 * items overlap in time, so one can be seen running while the other still waits.
 */
#include <gmock/gmock.h>

#include "platform/tween/Tween.h"
#include "platform/uikit/UiMovieClip.h"
#include "platform/uikit/UiProgressBar.h"
#include "platform/uikit/UiTransition.h"
#include "tests/uikit/UiKitTestSupport.h"

namespace vornel::ui::test {
namespace {

class AnimationTest : public UiKitTest {
protected:
    // A component with two children and a transition "t" over them.
    std::shared_ptr<UiComponent> Panel() {
        auto panel = std::make_shared<UiComponent>("panel");
        for (const char* name : {"a", "b"}) panel->AddChild(std::make_shared<UiObject>(name));
        auto t = std::make_shared<UiTransition>("t");
        t->AddItem({0, 1, "a", TransitionProperty::Alpha, 0.0f, 1, tween::Ease::Linear});
        // No start value is given here. This item covers 0.5 s to 1.5 s while the one for "a"
        // covers 0 s to 1 s, so both run at once for half a second.
        t->AddItem({0.5f, 1, "b", TransitionProperty::X, std::nullopt, 100, tween::Ease::Linear});
        panel->AddTransition(t);
        root->AddChild(panel);
        return panel;
    }
};

TEST_F(AnimationTest, TweenMoveReachesItsEndAndCallsItsCompletion) {
    auto box = std::make_shared<UiObject>("box");
    root->AddChild(box);
    int completed = 0;
    auto tween = box->TweenMove(100, 50, 1);
    tween->WithEase(tween::Ease::Linear).WhenCompleted([&] { ++completed; });
    Frames(6);
    EXPECT_GT(box->X(), 30);
    EXPECT_LT(box->X(), 70);
    // Both axes start at 0 and share one progress, and 50 is half of 100, so Y is half of X in
    // whatever frame this is asked: X 60 goes with Y 30.
    EXPECT_FLOAT_EQ(box->Y(), box->X() / 2);
    Frames(6);
    EXPECT_EQ(box->XY(), Vector2(100, 50));
    EXPECT_EQ(completed, 1);
    // The handle is still held after the end, so it can be asked and reports that it no longer
    // runs.
    EXPECT_FALSE(tween->IsActive());
    // Two tweens on different properties of one object run side by side; neither cancels the
    // other.
    box->TweenFade(0, 0.5f);
    box->TweenScale(2, 3, 0.5f);
    Frames(10);
    EXPECT_FLOAT_EQ(box->Alpha(), 0);
    EXPECT_EQ(Vector2(box->ScaleX(), box->ScaleY()), Vector2(2, 3));
}

TEST_F(AnimationTest, ATransitionPlaysItsItemsAndCallsItsCompletionOnce) {
    auto panel = Panel();
    auto t = panel->GetTransition("t");
    // The length is the latest end of an item, max(0 + 1, 0.5 + 1) = 1.5, not the sum of the
    // durations, which would be 2.
    EXPECT_FLOAT_EQ(t->TotalDuration(), 1.5f);
    int done = 0;
    t->Play([&] { ++done; });
    EXPECT_TRUE(t->Playing());
    Frames(4);
    EXPECT_GT(panel->GetChild("a")->Alpha(), 0.2f);
    EXPECT_LT(panel->GetChild("a")->Alpha(), 0.6f);
    EXPECT_FLOAT_EQ(panel->GetChild("b")->X(), 0);  // its item starts at 0.5 s
    Frames(4);
    EXPECT_GT(panel->GetChild("b")->X(), 0);
    EXPECT_LT(panel->GetChild("b")->X(), 100);
    EXPECT_TRUE(t->Playing());
    Frames(10);
    EXPECT_FALSE(t->Playing());
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(panel->GetChild("a")->Alpha(), 1);
    EXPECT_FLOAT_EQ(panel->GetChild("b")->X(), 100);
}

TEST_F(AnimationTest, StoppingATransitionByNameJumpsToTheEndAndRunsTheCallbackOnlyWhenAsked) {
    // The two flags are independent: the first decides which values the children are left with,
    // the second whether the callback given to Play runs.
    struct Case {
        bool setToComplete, processCallback;
        int callbacks;
    };
    for (const Case& c : {Case{true, false, 0}, Case{true, true, 1}, Case{false, false, 0}, Case{false, true, 1}}) {
        auto panel = Panel();
        auto t = panel->GetTransition("t");
        int callbacks = 0;
        t->Play([&] { ++callbacks; });
        Frames(4);
        const float midway = panel->GetChild("a")->Alpha();
        // Needed for the checks below: with "a" at 1 already, a jump to the end and a stop midway
        // would look the same.
        ASSERT_LT(midway, 1);
        t->Stop(c.setToComplete, c.processCallback);
        EXPECT_FALSE(t->Playing());
        const float expected = c.setToComplete ? 1 : midway;
        EXPECT_FLOAT_EQ(panel->GetChild("a")->Alpha(), expected);
        // After four frames the item of "b" has not begun. A plain stop leaves it at 0, while the
        // jump gives even an unstarted item its end value.
        EXPECT_FLOAT_EQ(panel->GetChild("b")->X(), c.setToComplete ? 100 : 0);
        Frames(20);  // nothing runs on afterwards
        EXPECT_FLOAT_EQ(panel->GetChild("a")->Alpha(), expected);
        EXPECT_EQ(callbacks, c.callbacks);
        panel->Dispose();
    }
}

TEST_F(AnimationTest, RoundsRepeatAndDisposingTheComponentEndsThemSilently) {
    auto panel = Panel();
    auto t = panel->GetTransition("t");
    int done = 0;
    // Two rounds of 1.5 s with one callback after the last, not one per round: 17 frames get past
    // the first end, 34 past the second.
    t->Play(2, 0, [&] { ++done; });
    Frames(17);
    EXPECT_TRUE(t->Playing());  // the second round
    EXPECT_EQ(done, 0);
    Frames(17);
    EXPECT_EQ(done, 1);
    // A count of -1 repeats without end, so the callback is not reached; done keeps the 1 from the
    // first Play.
    t->Play(-1, 0, [&] { ++done; });
    Frames(40);
    EXPECT_TRUE(t->Playing());
    panel->Dispose();
    Frames(20);
    EXPECT_FALSE(t->Playing());
    EXPECT_EQ(done, 1);
    // The manager is a singleton and outlives the panel, so a tween left in it would run on after
    // the component is gone.
    EXPECT_EQ(tween::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(AnimationTest, MovieClipsAdvanceWithTheFramesWhilePlaying) {
    // The clip is not added to the root: the frames move it on all the same.
    auto clip = std::make_shared<UiMovieClip>("clip");
    clip->SetFrameCount(4);
    clip->SetInterval(0.1f);
    Frames(3, 0.1f);
    EXPECT_EQ(clip->Frame(), 3);
    // Four frames have the indexes 0 to 3, so 3 + 2 = 5 wraps round to 1.
    Frames(2, 0.1f);
    EXPECT_EQ(clip->Frame(), 1);  // loops
    clip->SetPlaying(false);
    Frames(3, 0.1f);
    EXPECT_EQ(clip->Frame(), 1);
    clip->Advance(10);  // paused: still
    EXPECT_EQ(clip->Frame(), 1);
    clip->SetPlaying(true);
    // 0.25 s at 0.1 s a frame makes two whole steps, 1 + 2 = 3. The 10 s passed in while paused
    // were not saved up, or the clip would land elsewhere.
    clip->Advance(0.25f);
    EXPECT_EQ(clip->Frame(), 3);
    // The last index of four frames is 3, and a number beyond it leaves the clip there.
    clip->SetFrame(99);
    EXPECT_EQ(clip->Frame(), 3);
}

TEST_F(AnimationTest, AProgressBarTweensItsValue) {
    auto bar = std::make_shared<UiProgressBar>("bar");
    bar->SetValue(0);
    bar->TweenValue(80, 1)->WithEase(tween::Ease::Linear);
    Frames(5);
    EXPECT_GT(bar->Value(), 20);
    EXPECT_LT(bar->Value(), 60);
    Frames(7);
    // The title follows the value as a percentage, so the end of the tween is read from the text
    // the bar shows.
    EXPECT_EQ(bar->Title(), "80%");
}

}  // namespace
}  // namespace vornel::ui::test
