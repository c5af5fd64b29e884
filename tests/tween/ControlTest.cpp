/*
 * Drives tweens through completing, killing, restarting, changing their end and failing, and
 * checks the tweened value together with the callbacks that ran. Callbacks made by Note write into
 * a shared journal, and TakeJournal hands over its entries and empties it, so a later check sees
 * only what came after. Frames moves the engine on in steps of 0.1 seconds: a linear tween from 0
 * to 10 over one second stands at 3 after three frames. The tweens live in the single TweenManager
 * instance, which the later tests count and tick directly.
 */
#include <stdexcept>

#include <gmock/gmock.h>

#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ControlTest : public TweenTest {
protected:
    // The tween writes into the caller's variable, which therefore has to outlive it.
    std::shared_ptr<FloatTween> Journalled(float& value, float end, float duration) {
        auto t = Linear(value, end, duration);
        t->WhenUpdated(Note("update")).WhenCompleted(Note("complete")).WhenKilled(Note("kill"));
        return t;
    }
};

TEST_F(ControlTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
    struct Case {
        const char* name;
        void (*act)(Tween&);
        float value;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, {"update", "complete", "kill"}},
        {"Kill", [](Tween& t) { t.Kill(); }, 3.0f, {"kill"}},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, {"update", "complete", "kill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        auto t = Journalled(value, 10, 1);
        Frames(3);
        // Throws away the updates of the three frames, so the next comparison holds only what the
        // action itself caused.
        TakeJournal();
        c.act(*t);
        EXPECT_EQ(TakeJournal(), c.journal);
        EXPECT_NEAR(value, c.value, 1e-4f);
        EXPECT_FALSE(t->IsActive());
        Frames(3);  // nothing more happens
        EXPECT_THAT(journal, IsEmpty());
        EXPECT_NEAR(value, c.value, 1e-4f);
        t->Complete();
        t->Kill();
        EXPECT_THAT(journal, IsEmpty());
    }
}

TEST_F(ControlTest, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    float value = 2;
    auto t = Linear(value, 10, 1);
    // The end is relative, so it is added to the start value: 2 + 10 gives 12. Complete skips the
    // 5 second delay, but the start must still be read first or there would be nothing to add to.
    t->WithDelay(5).WithRelativeEnd().WhenStarted(Note("start")).WhenCompleted(Note("complete"));
    t->Complete();
    EXPECT_THAT(TakeJournal(), ElementsAre("start", "complete"));
    EXPECT_EQ(value, 12.0f);
}

TEST_F(ControlTest, CompleteFromInsideTheUpdateCallbackEndsTheFrame) {
    float value = 0;
    int updates = 0;
    auto t = Linear(value, 10, 1);
    t->WhenUpdated([&] {
         ++updates;
         if (value > 2.5f) t->Complete();
     }).WhenCompleted(Note("complete"));
    Frames(3);
    // The value runs 1, 2, 3, and only 3 passes the 2.5 limit. Completing from inside the callback
    // does not call it again, or the count would be 4; completing from outside does report one
    // more update.
    EXPECT_EQ(updates, 3);
    EXPECT_THAT(TakeJournal(), ElementsAre("complete"));
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(ControlTest, WithoutAutoKillACompletedTweenStaysAndRestarts) {
    float value = 0;
    auto t = Linear(value, 1, 0.5f);
    t->WithAutoKill(false).WhenKilled(Note("kill"));
    // Six frames pass the 0.5 second end, yet the tween counts as active because it has not been
    // killed.
    Frames(6);
    EXPECT_TRUE(t->IsActive());
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_THAT(journal, IsEmpty());
    t->Restart();
    EXPECT_EQ(value, 0.0f);
    Frames(2);
    EXPECT_NEAR(value, 0.4f, 1e-4f);
}

TEST_F(ControlTest, ChangeEndValueGoesOnFromTheCurrentValue) {
    auto transform = NewTransform();
    auto move = TransformTweens::MoveTo(transform, Vector3(10, 0, 0), 2);
    move->WithEase(Ease::Linear).WhenCompleted(Note("complete"));
    Frames(10);  // x = 5
    move->ChangeEndValue(Vector3(5, 4, 0), 0.5f);
    // The position at the moment of the change becomes the new start and the clock goes back to
    // zero. Two frames later y is 4 * 0.2 / 0.5 = 1.6.
    EXPECT_EQ(move->StartValue(), Vector3(5, 0, 0));
    EXPECT_EQ(move->Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(move->Duration(), 0.5f);
    EXPECT_EQ(transform->Position(), Vector3(5, 0, 0));  // no jump
    Frames(2);
    EXPECT_NEAR(transform->Position().y, 1.6f, 1e-4f);
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("complete"));
    EXPECT_EQ(transform->Position(), Vector3(5, 4, 0));
}

TEST_F(ControlTest, ChangeEndValueOfSpeedBasedAndNotYetStartedTweens) {
    auto transform = NewTransform();
    auto move = TransformTweens::MoveTo(transform, Vector3(10, 0, 0), 10);
    // When speed based, the last argument of MoveTo means units per second: 10 units at 10 take
    // one second, so five frames reach 5.
    move->WithSpeedBased().WithEase(Ease::Linear);
    Frames(5);                                   // x = 5
    move->ChangeEndValue(Vector3(5, 0, 20), 5);  // 20 units at 5 per second
    EXPECT_FLOAT_EQ(move->Duration(), 4.0f);
    move->ChangeEndValue(Vector3(5, 0, 10));  // the speed stays: 10 units
    EXPECT_FLOAT_EQ(move->Duration(), 2.0f);

    float value = 0;
    auto later = Linear(value, 10, 1);
    later->WithDelay(1);
    // No start has been read yet, so this replaces only the end and the duration. After one second
    // of delay the start is 4, and one of the two seconds then leads to 4 + 16 / 2 = 12.
    later->ChangeEndValue(20, 2);
    value = 4;
    Frames(20);  // the delay still runs; the start is read at its end
    EXPECT_EQ(later->StartValue(), 4.0f);
    EXPECT_NEAR(value, 12.0f, 1e-4f);
}

TEST_F(ControlTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallbacksOrErrors) {
    auto transform = NewTransform();
    auto move = TransformTweens::MoveTo(transform, Vector3(10, 0, 0), 1);
    move->WithEase(Ease::Linear).WhenUpdated(Note("update")).WhenCompleted(Note("complete")).WhenKilled(Note("kill"));
    float value = 0;
    auto bound = Linear(value, 1, 1);
    auto holder = SceneObject::Create("holder");
    bound->WithTarget(holder).WhenCompleted(Note("bound.complete")).WhenKilled(Note("bound.kill"));
    Frames(3);
    TakeJournal();
    SceneObject::DestroyImmediate(transform->GetSceneObject());
    SceneObject::Destroy(holder);  // at the end of the next frame
    EXPECT_FALSE(move->IsActive());
    Frames(20);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(bound->IsActive());
    // The first three frames give 0.3. The holder still exists during the next one, so the bound
    // tween makes one more step to 0.4 before it stops.
    EXPECT_NEAR(value, 0.4f, 1e-4f);
    // Controls on it do nothing.
    move->Complete();
    move->Restart();
    move->ChangeEndValue(Vector3(1, 1, 1), 1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(ControlTest, TweensOfAMissingTransformAreInactiveFromTheStart) {
    std::shared_ptr<Transform> none;
    // An empty pointer still yields a tween object, so the chained setters need no null check.
    auto move = TransformTweens::MoveTo(none, Vector3(1, 0, 0), 1);
    move->WhenCompleted(Note("complete"));
    EXPECT_FALSE(move->IsActive());
    Frames(20);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(ControlTest, KillTweensOfATargetLeavesOthersAlone) {
    auto a = NewTransform("a");
    auto b = NewTransform("b");
    auto moveA = TransformTweens::MoveTo(a, Vector3(1, 0, 0), 1);
    auto scaleA = TransformTweens::ScaleTo(a, Vector3(2, 2, 2), 1);
    auto moveB = TransformTweens::MoveTo(b, Vector3(1, 0, 0), 1);
    moveA->WhenCompleted(Note("a.complete"));
    auto& manager = TweenManager::Instance();
    EXPECT_EQ(manager.CountTweensOf(a.get()), 2);
    EXPECT_EQ(manager.PauseTweensOf(a.get()), 2);
    Frames(2);
    EXPECT_EQ(a->Position(), Vector3::zero);
    EXPECT_GT(b->Position().x, 0.0f);
    EXPECT_EQ(manager.PlayTweensOf(a.get()), 2);
    // The flag completes the tweens before they go, so the position jumps to its end although it
    // stood at zero while paused.
    EXPECT_EQ(manager.KillTweensOf(a.get(), true), 2);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.complete"));
    EXPECT_EQ(a->Position(), Vector3(1, 0, 0));
    EXPECT_FALSE(scaleA->IsActive());
    EXPECT_TRUE(moveB->IsActive());
    EXPECT_EQ(TransformTweens::StopTweens(b), 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(ControlTest, ErrorsInCallbacksAreLoggedAndInSettersKillTheTween) {
    float value = 0;
    auto t = Linear(value, 1, 1);
    t->WhenUpdated([] { throw std::runtime_error("update failed"); }).WhenCompleted(Note("complete"));
    // A failing setter ends the tween with one logged error and without its kill callback. A
    // failing update callback is logged on each of the ten frames, and its tween still completes.
    auto broken = FloatTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1, 1);
    broken->WhenKilled(Note("broken.kill"));
    Frames(10);
    EXPECT_THAT(TakeJournal(), ElementsAre("complete"));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(broken->IsActive());
    int updateErrors = 0, setterErrors = 0;
    for (const auto& l : log) {
        updateErrors += l.find("update failed") != std::string::npos;
        setterErrors += l.find("setter failed") != std::string::npos;
    }
    EXPECT_EQ(updateErrors, 10);
    EXPECT_EQ(setterErrors, 1);
}

TEST_F(ControlTest, CallbacksMayReplaceThemselvesAndKillOtherTweens) {
    float a = 0, b = 0;
    auto first = Linear(a, 1, 1);
    auto second = Linear(b, 1, 1);
    second->WhenKilled(Note("second.kill"));
    // The callback replaces itself while it runs and then still reads its captures, so the running
    // closure has to survive the replacement. The new one first runs on the next frame, hence two
    // entries from three frames.
    first->WhenUpdated([&] {
        first->WhenUpdated(Note("replaced"));
        second->Kill();
    });
    Frames(3);
    EXPECT_THAT(TakeJournal(), ElementsAre("second.kill", "replaced", "replaced"));
    // One that removes itself stays removed.
    float c = 0;
    int calls = 0;
    auto third = Linear(c, 1, 1);
    third->WhenUpdated([&] {
        ++calls;
        third->WhenUpdated(nullptr);
    });
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ControlTest, DestroyingTheEngineDropsEveryTweenSilently) {
    float value = 0;
    auto t = Linear(value, 1, 1);
    t->WhenKilled(Note("kill")).WhenCompleted(Note("complete"));
    Frames(2);
    // Losing the engine retires its tweens but not the manager, which is still ticked directly
    // below.
    engine.reset();
    EXPECT_FALSE(t->IsActive());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
    // Without an engine, tweens move when the manager is ticked by hand.
    float manual = 0;
    auto byHand = Linear(manual, 1, 1);
    TweenManager::Instance().Tick(0.25f, 0.25f);
    EXPECT_NEAR(manual, 0.25f, 1e-5f);
    byHand->Kill();
    // A new engine runs new tweens.
    engine = std::make_unique<Engine>();
    float other = 0;
    // The returned pointer is dropped at once, and the tween has to keep running without it.
    Linear(other, 1, 1);
    Frames(5);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
}

TEST_F(ControlTest, DeadTweensGiveTheirMemoryBack) {
    const std::size_t before = TweenPool::BlocksInUse();
    for (int i = 0; i < 100; ++i) {
        // The float lives on the heap because its tween outlasts the loop pass, and the kill
        // callback frees it. Nothing may write to it after that callback.
        float* v = new float(0);
        Linear(*v, 1, 0.1f)->WhenKilled([v] { delete v; });
    }
    EXPECT_EQ(TweenPool::BlocksInUse(), before + 100);
    Frames(2);
    EXPECT_EQ(TweenPool::BlocksInUse(), before);
}

}  // namespace
}  // namespace vornel::tween::test
