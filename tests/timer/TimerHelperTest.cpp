/*
 * Exercises a timer wheel of four levels, each 256 times coarser than the one below, from the slot
 * a delay lands in to the tick that runs its handler. A call to add hangs the timer in a slot and
 * returns its number; tick piles up frame time and spends it in whole jiffies, and when a level
 * wraps, timers of the next one are carried down. The tests read positions through Where and
 * GetWheel and collect fired numbers in a Recorder. A helper refuses timers until init has run, so
 * the fixture calls it in its constructor.
 */
#include "src/app/TimerHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>

#include "tests/timer/TimerTestUtil.h"

namespace vornel::game {
namespace {

using timertest::Recorder;
using timertest::SlotRef;
using timertest::StepJiffies;
using timertest::Where;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class TimerHelperTest : public ::testing::Test {
protected:
    TimerHelperTest() { helper.init(); }
    TimerHelper helper;
    Recorder rec;
};

// Numbering belongs to the instance, so two helpers can both hand out 1. Starting there leaves 0
// free as the answer of add for a refused timer. Calling fetchSn draws a number itself: after two
// adds it gives 3.
TEST_F(TimerHelperTest, SerialNumbersStartAtOneOnEveryHelper) {
    TimerHelper unscaled;
    unscaled.init();
    EXPECT_EQ(helper.add(100, 0, rec.Handler()), 1);
    EXPECT_EQ(unscaled.add(100, 0, rec.Handler()), 1);
    EXPECT_EQ(helper.add(100, 0, rec.Handler()), 2);
    EXPECT_EQ(helper.fetchSn(), 3);
}

TEST_F(TimerHelperTest, InitBuildsFourLinkedLevels) {
    struct Level {
        std::int32_t dialSize;
        std::int32_t timeRange;
    };
    // A slot is as wide as the whole range of the level below, and a range is 256 slots: 20 * 256
    // = 5,120. The last level would span 335,544,320 * 256 = 85,899,345,920 ms, more than an int32
    // holds, so its range stops at kMax.
    const Level expected[] = {{20, 5'120}, {5'120, 1'310'720}, {1'310'720, 335'544'320}, {335'544'320, kMax}};
    for (int i = 0; i < TimerHelper::kLevels; ++i) {
        SCOPED_TRACE(i);
        const TimerHelper::Wheel* w = helper.GetWheel(i);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dialSize, expected[i].dialSize);
        EXPECT_EQ(w->timeRange, expected[i].timeRange);
        EXPECT_EQ(w->jiffies_msec, 20);
        EXPECT_EQ(w->head, 0);
        // For the last level i + 1 equals kLevels, where GetWheel returns null, so this line also
        // checks that the chain ends.
        EXPECT_EQ(w->nextWheel, helper.GetWheel(i + 1));
    }
    EXPECT_EQ(helper.GetWheel(TimerHelper::kLevels), nullptr);
}

// The float nearest to 0.02 lies slightly below it, about 0.4e-9. The jiffy is the next float up,
// about 1.4e-9 above, and the tight tolerance tells the two apart.
TEST_F(TimerHelperTest, JiffyInSecondsLiesJustAboveTwentyMilliseconds) {
    EXPECT_GT(helper.JiffiesSec(), 0.02f);
    EXPECT_NEAR(static_cast<double>(helper.JiffiesSec()) - 0.02, 1.4e-9, 0.1e-9);
}

// Follows from the jiffy being a hair longer than 0.02f: the whole delta stays in the pile, the
// head does not move and even a timer with delay 0 keeps waiting.
TEST_F(TimerHelperTest, TickOfExactlyTwentyMillisecondsCompletesNoJiffy) {
    helper.add(0, 0, rec.Handler());
    helper.tick(0.02f);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(helper.GetWheel(0)->head, 0);
    EXPECT_EQ(helper.PileSecs(), 0.02f);
}

// Negative delays behave like 0: due in the slot the next jiffy takes.
class ImmediateDelayTest : public TimerHelperTest, public ::testing::WithParamInterface<std::int32_t> {};

// The two short ticks pile up 15 + 10 = 25 ms, which crosses one jiffy only on the second call.
// The long tick at the end would expose a timer left behind in a slot.
TEST_P(ImmediateDelayTest, FiresOnceWhenTheNextJiffyCompletes) {
    const std::int32_t sn = helper.add(GetParam(), 0, rec.Handler());
    EXPECT_EQ(Where(helper, sn), (SlotRef{0, 0}));
    helper.tick(0.015f);
    EXPECT_TRUE(rec.calls.empty());
    helper.tick(0.010f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
    EXPECT_EQ(helper.Count(), 0);
    helper.tick(1.0f);
    EXPECT_EQ(rec.calls.size(), 1u);
}

// 19 is the largest delay that still rounds down to slot 0, and kMin covers the most negative
// value the parameter can hold.
INSTANTIATE_TEST_SUITE_P(Delays, ImmediateDelayTest, ::testing::Values(0, 19, -1, -5'000, kMin));

// 30 / 20 rounds down to slot 1, which the second jiffy empties. The first tick spends one jiffy
// and leaves about 5 ms; with the next 25 ms that makes 30, enough for the second.
TEST_F(TimerHelperTest, DelayThirtyFiresInTheSecondJiffy) {
    const std::int32_t sn = helper.add(30, 0, rec.Handler());
    EXPECT_EQ(Where(helper, sn), (SlotRef{0, 1}));
    helper.tick(0.025f);
    EXPECT_TRUE(rec.calls.empty());
    helper.tick(0.025f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
}

struct PlacementCase {
    int jiffiesBefore;  // jiffies stepped before the add
    std::int32_t delay;
    SlotRef where;
    // GoogleTest uses this operator to describe the parameter in its output; without it the struct
    // would be shown as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const PlacementCase& c) {
        return os << "delay " << c.delay << " after " << c.jiffiesBefore << " jiffies";
    }
};

class PlacementTest : public TimerHelperTest, public ::testing::WithParamInterface<PlacementCase> {};

// The steps before the add turn the heads, so a case can check both the level chosen from the
// delay and the slot counted from the current head.
TEST_P(PlacementTest, LandsInTheSlotThatCoversTheDelay) {
    const PlacementCase& c = GetParam();
    StepJiffies(helper, c.jiffiesBefore);
    const std::int32_t sn = helper.add(c.delay, 0, rec.Handler());
    EXPECT_EQ(Where(helper, sn), c.where) << "delay " << c.delay;
}

// Delays below 5,120 go to level 0, where 5,000 / 20 = 250. On level 1 the step to slot 1 comes
// one jiffy before 2 * 5,120 = 10,240, hence the pair 10,219 and 10,220. After 200 jiffies, 2,000
// ms is 100 slots ahead: (200 + 100) % 256 = 44. After 300 jiffies level 0 has wrapped once and
// the level 1 head is at 1, so 10,240 lands in slot 2.
INSTANTIATE_TEST_SUITE_P(Delays, PlacementTest, ::testing::Values(
    PlacementCase{0, 20, {0, 1}},
    PlacementCase{0, 5'000, {0, 250}},
    PlacementCase{0, 5'119, {0, 255}},
    PlacementCase{0, 5'120, {1, 0}},
    PlacementCase{0, 10'219, {1, 0}},
    PlacementCase{0, 10'220, {1, 1}},
    PlacementCase{0, 1'310'719, {1, 255}},
    PlacementCase{0, 1'310'720, {2, 0}},
    PlacementCase{0, 335'544'319, {2, 255}},
    PlacementCase{0, 335'544'320, {3, 0}},
    PlacementCase{0, 400'000'000, {3, 0}},
    PlacementCase{0, kMax, {3, 5}},
    // Slot indices are relative to the head and wrap around the dial.
    PlacementCase{200, 2'000, {0, 44}},
    PlacementCase{100, 5'120, {1, 0}},
    PlacementCase{300, 10'240, {1, 2}}));

// The 256th jiffy wraps level 0 and brings the timer down. By then its 5,120 ms have passed, so it
// goes into the slot at the head and runs with the 257th jiffy, one jiffy after the carry.
TEST_F(TimerHelperTest, LevelOneTimerIsCarriedDownWhenLevelZeroWraps) {
    const std::int32_t sn = helper.add(5'120, 0, rec.Handler());
    StepJiffies(helper, 255);
    EXPECT_EQ(Where(helper, sn), (SlotRef{1, 0}));
    StepJiffies(helper, 1);
    EXPECT_EQ(Where(helper, sn), (SlotRef{0, 0}));
    EXPECT_TRUE(rec.calls.empty());
    StepJiffies(helper, 1);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
}

TEST_F(TimerHelperTest, DelayOfLevelTwoIsCarriedThroughLevelOneAndFiresOnTime) {
    constexpr std::int32_t kDelay = 1'400'000;
    constexpr float kFrame = 1.0f / 64;  // exact in binary, so the clock stays exact
    // A frame is 15.625 ms; rounding up to 16 keeps the upper bound on the firing time valid.
    constexpr std::int32_t kFrameMs = 16;
    const std::int32_t sn = helper.add(kDelay, 0, rec.Handler());
    std::vector<int> levels{Where(helper, sn)->level};
    std::int32_t firedAt = -1;
    // The limit on now() ends the loop when the timer never fires; firedAt then stays -1 and fails
    // the lower bound below.
    while (rec.calls.empty() && helper.now() < kDelay + 1'000) {
        helper.tick(kFrame);
        // The firing has to be tested first, because a fired one-shot timer is gone and Where
        // would have no position to give.
        if (!rec.calls.empty()) {
            firedAt = helper.now();
        } else if (Where(helper, sn)->level != levels.back()) {
            levels.push_back(Where(helper, sn)->level);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 1, 0}));
    EXPECT_GE(firedAt, kDelay);
    EXPECT_LE(firedAt, kDelay + 20 + kFrameMs);
    EXPECT_EQ(helper.Count(), 0);
}

struct RepeatCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const RepeatCase& c) { return os << c.name; }
    std::vector<bool> answers;
    // A period of 100 ms puts the timer five slots past the head, and that slot is emptied by the
    // sixth jiffy from there: 1, 7, 13.
    std::vector<int> firingSteps;  // jiffy steps after the add at which the handler runs
};

class RepeatTest : public TimerHelperTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, RepeatsEverySixthJiffyWhileTheHandlerReturnsTrue) {
    const RepeatCase& c = GetParam();
    const std::int32_t sn = helper.add(0, 100, rec.Handler(c.answers));
    std::vector<int> firedAt;
    // Forty steps run well past the last expected firing at 13, so an unwanted further repeat
    // would show up in firedAt.
    for (int step = 1; step <= 40; ++step) {
        const std::size_t before = rec.calls.size();
        StepJiffies(helper, 1);
        if (rec.calls.size() > before) firedAt.push_back(step);
    }
    EXPECT_EQ(firedAt, c.firingSteps);
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(helper.FindTimer(sn), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Answers, RepeatTest, ::testing::Values(
    RepeatCase{"ReturnsFalse", {false}, {1}},
    RepeatCase{"ReturnsTrueTwice", {true, true, false}, {1, 7, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of 35 ms do not line up with jiffies, so a handler often runs late. Counting the next
// period from the old deadline would make some gaps shorter than 100 ms. The upper bound is six
// jiffies, 120 ms, plus one frame.
TEST_F(TimerHelperTest, RepeatIsMeasuredFromTheFrameClockNotTheOldDeadline) {
    std::vector<std::int32_t> times;
    helper.add(0, 100, [&](std::int32_t) {
        times.push_back(helper.now());
        return times.size() < 3;
    });
    for (int i = 0; i < 40; ++i) helper.tick(0.035f);
    ASSERT_EQ(times.size(), 3u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 100);
        EXPECT_LE(times[i] - times[i - 1], 120 + 35);
    }
}

// The delays 0 to 980 ms fill slots 0 to 49 with one timer each, and one second turns the head by
// exactly those 50 slots. Adding them shuffled, with a fixed seed, shows that the order comes from
// the wheel and not from the adds.
TEST_F(TimerHelperTest, OneLongTickFiresEveryDueTimerInDeadlineOrder) {
    std::vector<std::int32_t> delays(50);
    for (std::size_t i = 0; i < delays.size(); ++i) delays[i] = static_cast<std::int32_t>(i) * 20;
    std::vector<std::int32_t> shuffled = delays;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::int32_t> fired;
    for (std::int32_t d : shuffled) {
        helper.add(d, 0, [&fired, d](std::int32_t) {
            fired.push_back(d);
            return false;
        });
    }
    helper.tick(1.0f);
    EXPECT_EQ(helper.GetWheel(0)->head, 50);
    EXPECT_EQ(fired, delays);
    EXPECT_EQ(helper.Count(), 0);
}

TEST_F(TimerHelperTest, OneShotOverloadPassesTheNumberAndFiresOnce) {
    std::vector<std::int32_t> calls;
    const std::int32_t sn = helper.add(40, [&](std::int32_t n) { calls.push_back(n); });
    EXPECT_EQ(helper.FindTimer(sn)->cycle, 0);
    helper.tick(0.5f);
    helper.tick(0.5f);
    EXPECT_EQ(calls, std::vector<std::int32_t>{sn});
    EXPECT_EQ(helper.Count(), 0);
}

// Both overloads answer 0 for an empty std::function, and NextSn staying at 0 shows that a refusal
// uses up no number.
TEST_F(TimerHelperTest, EmptyHandlersAreRefused) {
    EXPECT_EQ(helper.add(10, 0, TimerHandler{}), 0);
    EXPECT_EQ(helper.add(10, std::function<void(std::int32_t)>{}), 0);
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(helper.NextSn(), 0);
}

TEST_F(TimerHelperTest, CancelRemovesTheTimerFromItsSlotAndKeepsTheOthersInOrder) {
    const std::int32_t a = helper.add(40, 0, rec.Handler());
    const std::int32_t b = helper.add(40, 0, rec.Handler());
    const std::int32_t c = helper.add(40, 0, rec.Handler());
    // 40 / 20 = 2, so all three timers share this slot, and b is the middle one whose removal must
    // relink both neighbours.
    const TimerHelper::TimerList& slot = helper.GetWheel(0)->vecDial[2];
    helper.del(b);
    EXPECT_EQ(helper.Count(), 2);
    ASSERT_EQ(slot.Size(), 2);
    EXPECT_EQ(slot.First()->sn, a);
    EXPECT_EQ(TimerHelper::TimerList::Next(slot.First())->sn, c);
    helper.tick(0.1f);
    EXPECT_EQ(rec.calls, (std::vector<std::int32_t>{a, c}));
}

// Numbers run far past the table size while old timers live on, so numbers share buckets and cancels hit every
// position of a chain.
TEST_F(TimerHelperTest, EveryLiveNumberStaysFindableThroughGrowthAndCancels) {
    std::vector<std::int32_t> live;
    for (int i = 0; i < 100; ++i) live.push_back(helper.add(60'000, 0, rec.Handler()));
    for (int i = 0; i < 20'000; ++i) {
        const std::int32_t sn = helper.add(60'000, i % 2 == 0 ? 100 : 0, rec.Handler());
        // One add in ten survives, which together with the first 100 leaves 2,100 live timers. No
        // tick runs in this test, so timers leave only through del.
        if (i % 10 == 0) {
            live.push_back(sn);
        } else {
            helper.del(sn);
        }
    }
    std::shuffle(live.begin(), live.end(), std::mt19937(11));
    while (!live.empty()) {
        ASSERT_EQ(helper.Count(), static_cast<std::int32_t>(live.size()));
        // Looking up every live number costs time in proportion to the list, so the full check
        // runs only when the size is a multiple of 300, seven times from 2,100 down to 300.
        if (live.size() % 300 == 0) {
            for (std::int32_t sn : live) ASSERT_EQ(helper.FindTimer(sn)->sn, sn);
        }
        const std::int32_t gone = live.back();
        live.pop_back();
        helper.del(gone);
        ASSERT_EQ(helper.FindTimer(gone), nullptr);
    }
    EXPECT_EQ(helper.Count(), 0);
}

// Cancelling a number that is not live must leave everything else alone.
struct DeadNumberCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const DeadNumberCase& c) { return os << c.name; }
    // Brings the helper into the state of the case and returns a number that is not live there.
    std::function<std::int32_t(TimerHelper&, Recorder&)> make;
};

class DeadNumberTest : public TimerHelperTest, public ::testing::WithParamInterface<DeadNumberCase> {};

TEST_P(DeadNumberTest, DelChangesNothing) {
    const std::int32_t dead = GetParam().make(helper, rec);
    // The Fired case has already recorded a call, which must not count against the witness.
    rec.calls.clear();
    const std::int32_t witness = helper.add(100, 0, rec.Handler());
    const std::int32_t count = helper.Count();
    helper.del(dead);
    EXPECT_EQ(helper.Count(), count);
    helper.tick(0.5f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{witness});
}

INSTANTIATE_TEST_SUITE_P(Numbers, DeadNumberTest, ::testing::Values(
    DeadNumberCase{"Fired", [](TimerHelper& h, Recorder& r) {
        const std::int32_t sn = h.add(0, 0, r.Handler());
        h.tick(0.05f);
        return sn;
    }},
    DeadNumberCase{"Cancelled", [](TimerHelper& h, Recorder& r) {
        const std::int32_t sn = h.add(0, 0, r.Handler());
        h.del(sn);
        return sn;
    }},
    DeadNumberCase{"NeverHandedOut", [](TimerHelper&, Recorder&) { return 999; }},
    DeadNumberCase{"Zero", [](TimerHelper&, Recorder&) { return 0; }},
    DeadNumberCase{"Negative", [](TimerHelper&, Recorder&) { return -1; }}),
    [](const auto& info) { return std::string(info.param.name); });

// However a timer ends, its handler (and what it captured) is released.
struct EndCase {
    const char* name;
    friend std::ostream& operator<<(std::ostream& os, const EndCase& c) { return os << c.name; }
    std::int32_t cycle;
    // Has to end the timer for good by the time it returns, since the test checks the weak pointer
    // straight after.
    void (*end)(TimerHelper&, std::int32_t sn);
};

class HandlerLifetimeTest : public TimerHelperTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HandlerLifetimeTest, HandlerIsDestroyedWhenTheTimerEnds) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    // The handler answers true on its first call and false on its second. A one-shot timer ends
    // after the first call despite the true, because its cycle is 0. With a cycle of 20 it runs in
    // jiffies 1 and 3, so the four steps of that case suffice.
    const std::int32_t sn = helper.add(0, GetParam().cycle, [captured](std::int32_t) { return ++*captured < 2; });
    // Leaves the copy inside the handler as the only owner, so the weak pointer expires exactly
    // when the helper destroys the handler.
    captured.reset();
    ASSERT_FALSE(watch.expired());
    GetParam().end(helper, sn);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(helper.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, HandlerLifetimeTest, ::testing::Values(
    EndCase{"OneShotFired", 0, [](TimerHelper& h, std::int32_t) { h.tick(0.05f); }},
    EndCase{"RepeatReturnsFalse", 20, [](TimerHelper& h, std::int32_t) { StepJiffies(h, 4); }},
    EndCase{"Cancelled", 0, [](TimerHelper& h, std::int32_t sn) { h.del(sn); }},
    EndCase{"Released", 20, [](TimerHelper& h, std::int32_t) { h.release(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerHelperLifecycle, DoesNothingBeforeInitAndAfterRelease) {
    TimerHelper h;
    Recorder rec;
    EXPECT_FALSE(h.IsInitialized());
    EXPECT_EQ(h.add(0, 0, rec.Handler()), 0);
    h.tick(1.0f);
    h.del(1);
    EXPECT_EQ(h.NowTime(), 0.0f);
    EXPECT_EQ(h.GetWheel(0), nullptr);

    h.init();
    EXPECT_EQ(h.add(0, 0, rec.Handler()), 1);
    h.add(5'000, 20, rec.Handler({true}));
    h.release();
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.ExecuteCount(), 0);
    EXPECT_EQ(h.GetWheel(0), nullptr);
    EXPECT_EQ(h.add(0, 0, rec.Handler()), 0);
    h.del(1);
    // Ten seconds would reach both released timers, including the one with a delay of 5,000 ms.
    h.tick(10.0f);
    EXPECT_TRUE(rec.calls.empty());

    // A new init gives fresh wheels; numbers keep counting.
    h.init();
    // 1 and 2 went out before the release and refused adds took no number, so this one is 3.
    const std::int32_t sn = h.add(0, 0, rec.Handler());
    EXPECT_EQ(sn, 3);
    h.tick(0.05f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
}

TEST_F(TimerHelperTest, SecondInitKeepsLiveTimers) {
    const std::int32_t sn = helper.add(40, 0, rec.Handler());
    helper.init();
    EXPECT_EQ(helper.Count(), 1);
    helper.tick(0.1f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
}

// The constructor throws, so a bad length never reaches init. Even at 100 a level 3 slot is 100 *
// 256^3 = 1,677,721,600 ms, which still fits an int32.
TEST(TimerHelperLifecycle, RejectsJiffyLengthsOutsideOneToHundred) {
    for (std::int32_t bad : {0, -20, 101}) EXPECT_THROW(TimerHelper{bad}, std::invalid_argument) << bad;
    for (std::int32_t good : {1, 100}) {
        TimerHelper h(good);
        h.init();
        EXPECT_EQ(h.GetWheel(1)->dialSize, good * 256);
    }
}

TEST(TimerHelperIntpow, WrapsLikeInt32Arithmetic) {
    struct Case {
        std::int32_t n, m, expected;
    };
    // Exponents of 0 and below give 1. 256^4 is 2^32, whose low 32 bits are 0, and 2^31 is one
    // past kMax and comes out as kMin.
    const Case cases[] = {{256, 0, 1}, {256, -3, 1}, {256, 1, 256},  {256, 3, 16'777'216},
                          {2, 10, 1'024}, {-3, 3, -27}, {256, 4, 0}, {2, 31, kMin}};
    for (const Case& c : cases) EXPECT_EQ(TimerHelper::intpow(c.n, c.m), c.expected) << c.n << "^" << c.m;
}

// With the clock at 1,000 ms, adding kMax would overflow. A wrapped, negative deadline would look
// overdue and fire at once, so the deadline is clamped to kMax and ten more seconds must stay
// silent.
TEST_F(TimerHelperTest, FarDeadlinesSaturateInsteadOfWrapping) {
    helper.tick(1.0f);
    const std::int32_t sn = helper.add(kMax, 0, rec.Handler());
    EXPECT_EQ(helper.FindTimer(sn)->deadline, kMax);
    EXPECT_EQ(Where(helper, sn)->level, 3);
    for (int i = 0; i < 100; ++i) helper.tick(0.1f);
    EXPECT_TRUE(rec.calls.empty());
}

class NonFiniteDeltaTest : public TimerHelperTest, public ::testing::WithParamInterface<float> {};

// A NaN that got into the pile would make every later comparison false and stop the wheel for
// good. The last tick brings the pile from 10 to 25 ms and shows that jiffies still complete.
TEST_P(NonFiniteDeltaTest, AddsNoTime) {
    helper.tick(0.01f);
    helper.tick(GetParam());
    EXPECT_EQ(helper.NowTime(), 0.01f);
    EXPECT_EQ(helper.PileSecs(), 0.01f);
    const std::int32_t sn = helper.add(0, 0, rec.Handler());
    helper.tick(0.015f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{sn});
}

INSTANTIATE_TEST_SUITE_P(Deltas, NonFiniteDeltaTest,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity()));

}  // namespace
}  // namespace vornel::game
