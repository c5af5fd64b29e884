/*
 * Checks a sequence's timeline by stepping the engine frame by frame and comparing values,
 * positions and journal entries with ones worked out by hand. The tests build the steps before the
 * first frame, because a sequence that has started refuses new ones, then call Frames and look at
 * the results. Callbacks write to the journal in the order they run, and TakeJournal empties it,
 * so an expectation covers what happened since the last take. A frame lasts 0.1 s unless a test
 * passes another length.
 */
#include <gmock/gmock.h>

#include "tests/tween/TweenTestSupport.h"

namespace vornel::tween::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SequenceTest : public TweenTest {
protected:
    // A linear float tween journalling its start and completion as "<name>.start" / "<name>.complete".
    std::shared_ptr<FloatTween> Step(const std::string& name, float& value, float end, float duration) {
        auto t = Linear(value, end, duration);
        t->WhenStarted(Note(name + ".start")).WhenCompleted(Note(name + ".complete"));
        return t;
    }
    // Looks for the text in lines that begin with "Warning", the log type the fixture's sink puts
    // in front of the message. The search covers all lines since SetUp, not just those of the
    // latest call.
    bool Warned(const std::string& text) const {
        for (const auto& l : log)
            if (l.find("Warning") == 0 && l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SequenceTest, ChainedJoinedAndInsertedStepsRunAtTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    auto s = Sequence::Create();
    // Append places a step at the current end, Join at the start of the step appended last, and
    // Insert at a given time. So a runs 0 to 1, b 0 to 0.5, c 1 to 2 and d 0.25 to 0.75; the
    // interval then moves the end to 2.5, where the callback sits.
    s->Append(Step("a", a, 1, 1))
        .Join(Step("b", b, 1, 0.5f))
        .Append(Step("c", c, 1, 1))
        .Insert(0.25f, Step("d", d, 1, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(Note("end"));
    s->WhenStarted(Note("seq.start")).WhenCompleted(Note("seq.complete"));
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
    EXPECT_EQ(s->StepCount(), 5);

    // Quarter seconds are exact in floating point, so frames land right on the step boundaries. At
    // 0.25 s d starts in that same frame: a start time counts as reached once the clock equals it.
    Frames(1, 0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("seq.start", "a.start", "b.start", "d.start"));
    Frames(1, 0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("b.complete"));
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    Frames(1, 0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("d.complete"));
    Frames(1, 0.25f);
    // At 1 s one step ends and another begins; the ending one reports first.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.complete", "c.start"));
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Frames(2, 0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("c.complete"));
    Frames(1, 0.25f);
    EXPECT_THAT(journal, IsEmpty());  // the interval
    Frames(1, 0.25f);
    EXPECT_THAT(TakeJournal(), ElementsAre("end", "seq.complete"));
    EXPECT_FALSE(s->IsActive());
}

// Had the second move read its start when it was appended, it would run from 0 to 0 and x would
// stay at 0. It reads 5 at 1 s instead, so at 1.5 s it is half-way back at 2.5.
TEST_F(SequenceTest, AStepReadsItsStartWhenItsTurnComes) {
    auto transform = NewTransform();
    auto s = Sequence::Create();
    auto there = TransformTweens::MoveTo(transform, Vector3(5, 0, 0), 1);
    auto back = TransformTweens::MoveTo(transform, Vector3(0, 0, 0), 1);
    there->WithEase(Ease::Linear);
    back->WithEase(Ease::Linear);
    s->Append(there).Append(back);
    Frames(15);
    EXPECT_NEAR(transform->Position().x, 2.5f, 1e-4f);
    EXPECT_EQ(back->StartValue(), Vector3(5, 0, 0));
}

TEST_F(SequenceTest, ADelayedStepShiftsOnTheTimeline) {
    float a = 0, b = 0;
    auto s = Sequence::Create();
    auto late = Linear(b, 1, 1);
    late->WithDelay(0.5f);
    // The delay becomes part of the timeline: late waits from 1 to 1.5 and runs to 2.5. After 17
    // frames it is 0.2 s into its move.
    s->Append(Linear(a, 1, 1)).Append(late);
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
    Frames(17);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.2f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheStepsAndCallbacksRunEveryLoop) {
    float a = 0, b = 0;
    auto s = Sequence::Create();
    s->InsertCallback(0, Note("begin")).Append(Linear(a, 10, 1)).Append(Linear(b, 10, 1)).WithLoops(2);
    s->WhenLoopCompleted(Note("loop"));
    Frames(15);
    EXPECT_THAT(TakeJournal(), ElementsAre("begin"));
    EXPECT_FLOAT_EQ(a, 10.0f);
    EXPECT_NEAR(b, 5.0f, 1e-4f);
    Frames(10);  // 2.5 s: half-way through the first step of the second loop
    // The end of the first loop is reported before the callback at time 0 runs again. Rewinding
    // also puts b back to 0, although its turn in this loop has not come.
    EXPECT_THAT(TakeJournal(), ElementsAre("loop", "begin"));
    EXPECT_NEAR(a, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Frames(15);
    EXPECT_THAT(TakeJournal(), ElementsAre("loop"));
    EXPECT_FLOAT_EQ(b, 10.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, YoyoLoopsRunTheStepsBackAndPassCallbacksBackwards) {
    float a = 0, b = 0;
    auto s = Sequence::Create();
    s->Append(Linear(a, 10, 1)).AppendCallback(Note("mid")).Append(Linear(b, 10, 1)).WithLoops(2, LoopMode::Yoyo);
    Frames(20);
    EXPECT_THAT(TakeJournal(), ElementsAre("mid"));
    EXPECT_FLOAT_EQ(b, 10.0f);
    // The timeline is 2 s long, so on the way back 2.5 s stands for position 1.5, the middle of b.
    // At 3.5 s the position is 0.5, and "mid" at position 1 has been passed a second time.
    Frames(5);  // 2.5 s: the second loop runs back through b
    EXPECT_NEAR(b, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(a, 10.0f);
    Frames(10);  // 3.5 s: back through the callback into a
    EXPECT_THAT(TakeJournal(), ElementsAre("mid"));
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 5.0f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, NestedSequencesFollowTheirParent) {
    float a = 0, b = 0, c = 0;
    auto inner = Sequence::Create();
    inner->Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1));
    auto outer = Sequence::Create();
    outer->Append(inner).Append(Linear(c, 1, 1));
    EXPECT_FLOAT_EQ(outer->Duration(), 3.0f);
    Frames(25);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    EXPECT_TRUE(inner->IsNested());
    // The inner sequence has used up its 2 s by now, so the pause must not hold back the parent: c
    // still goes from 0.5 to 1.
    inner->Pause();  // steps follow their sequence
    Frames(5);
    EXPECT_FLOAT_EQ(c, 1.0f);
}

TEST_F(SequenceTest, CompleteRunsEveryStepToItsEndInOrder) {
    float a = 0, b = 0;
    auto s = Sequence::Create();
    s->Append(Step("a", a, 1, 1)).AppendCallback(Note("cb")).Append(Step("b", b, 2, 1));
    s->WhenCompleted(Note("seq.complete"));
    Frames(1);
    // Drops "a.start" from the first frame, leaving the journal to what Complete itself causes.
    // The step b has not begun at 0.1 s, yet it still gets its start callback before its
    // completion.
    TakeJournal();
    s->Complete();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.complete", "cb", "b.start", "b.complete", "seq.complete"));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
}

TEST_F(SequenceTest, KilledSequencesAndStepsStop) {
    float a = 0, b = 0;
    auto first = Linear(a, 1, 1);
    auto s = Sequence::Create();
    s->Append(first).Join(Linear(b, 1, 1));
    Frames(2);
    // Both values stand at 0.2 here. Two more frames take b to 0.4 while a stays, and the sequence
    // keeps running with one step less.
    first->Kill();  // only that step stops
    Frames(2);
    EXPECT_NEAR(a, 0.2f, 1e-4f);
    EXPECT_NEAR(b, 0.4f, 1e-4f);
    s->Kill();
    Frames(2);
    EXPECT_NEAR(b, 0.4f, 1e-4f);
}

TEST_F(SequenceTest, StepsThatCannotJoinAreRefusedWithAWarning) {
    float v = 0;
    auto started = Linear(v, 1, 1);
    Frames(1);
    auto s = Sequence::Create();
    s->Append(started);
    EXPECT_TRUE(Warned("the tween has started"));
    auto other = Sequence::Create();
    auto shared = Linear(v, 1, 1);
    other->Append(shared);
    s->Append(shared);
    EXPECT_TRUE(Warned("belongs to a sequence already"));
    s->Append(s);
    EXPECT_TRUE(Warned("cannot contain itself"));
    // A cycle through another sequence is refused like a direct one: s already sits in parent, so
    // parent cannot go into s. All four attempts leave s without steps.
    auto parent = Sequence::Create();
    parent->Append(s);
    s->Append(parent);
    EXPECT_TRUE(Warned("cannot contain itself"));
    EXPECT_EQ(s->StepCount(), 0);
    Frames(1);
    auto late = Linear(v, 1, 1);
    other->Append(late);
    EXPECT_TRUE(Warned("once the sequence has started"));
    EXPECT_EQ(other->StepCount(), 1);
}

TEST_F(SequenceTest, AStepWhoseTargetDiesIsSkippedSilently) {
    auto doomed = NewTransform("doomed");
    auto kept = NewTransform("kept");
    auto s = Sequence::Create();
    auto a = TransformTweens::MoveTo(doomed, Vector3(1, 0, 0), 1);
    a->WhenUpdated(Note("doomed.update"));
    s->Append(a).Join(TransformTweens::MoveTo(kept, Vector3(1, 0, 0), 1)
                          ->WithEase(Ease::Linear)
                          .WhenCompleted(Note("kept.complete")));
    Frames(2);
    SceneObject::DestroyImmediate(doomed->GetSceneObject());
    // Clears the "doomed.update" entries of the first two frames, so one written after the
    // target's death would show up below. The next ten frames reach 1.2 s, past the end of both
    // steps.
    TakeJournal();
    Frames(10);
    EXPECT_THAT(TakeJournal(), ElementsAre("kept.complete"));
    EXPECT_EQ(kept->Position(), Vector3(1, 0, 0));
    EXPECT_FALSE(a->IsActive());
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace vornel::tween::test
