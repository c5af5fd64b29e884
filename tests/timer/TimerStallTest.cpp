#include "src/app/TimerHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <random>

#include "tests/timer/TimerTestUtil.h"

namespace vornel::game {
namespace {

using timertest::HeadCounter;
using timertest::JiffiesFor;
using timertest::Recorder;
using timertest::Where;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr float kFrame = 1.0f / 64;  // exact in binary, so the clock stays exact
constexpr std::int32_t kFrameMs = 16;

class TimerStallTest : public ::testing::Test {
protected:
    TimerStallTest() { helper.init(); }

    std::int32_t AddRecording(std::int32_t delay) {
        return helper.add(delay, 0, [this, delay](std::int32_t) {
            fired.push_back(delay);
            return false;
        });
    }

    TimerHelper helper;
    std::vector<std::int32_t> fired;
};

TEST_F(TimerStallTest, AfterALongStallTimersOfEveryLevelFireInDeadlineOrder) {
    // One timer per slot, spread over three levels.
    std::vector<std::int32_t> delays{100, 3'000, 7'000, 15'000, 600'000, 1'400'000};
    std::vector<std::int32_t> order = delays;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (std::int32_t d : order) AddRecording(d);

    helper.tick(1'500.0f);
    EXPECT_EQ(fired, delays);
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(HeadCounter(helper), JiffiesFor(1'500.0f, helper.JiffiesSec()));
}

TEST_F(TimerStallTest, AfterAStallTimersOfOneCoarseSlotFireInTheOrderTheyWereAdded) {
    // Both wait in level 1 slot 0; overdue when carried, they share one level-0 slot.
    AddRecording(9'000);
    AddRecording(6'000);
    helper.tick(20.0f);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{9'000, 6'000}));
}

TEST_F(TimerStallTest, StallOverEmptyWheelsAdvancesTheHeadsAsOneCounter) {
    helper.tick(5'000.0f);
    EXPECT_EQ(HeadCounter(helper), JiffiesFor(5'000.0f, helper.JiffiesSec()));
    EXPECT_GT(helper.GetWheel(2)->head, 0);
}

struct LateTimerCase {
    std::int32_t delay;
    float stallSecs;  // shorter than the delay
    friend std::ostream& operator<<(std::ostream& os, const LateTimerCase& c) {
        return os << "delay " << c.delay << " after a stall of " << c.stallSecs << " s";
    }
};

class StallThenStepTest : public TimerStallTest, public ::testing::WithParamInterface<LateTimerCase> {};

TEST_P(StallThenStepTest, TimerDueAfterTheStallStillFiresOnTime) {
    const LateTimerCase& c = GetParam();
    const std::int32_t sn = AddRecording(c.delay);
    const int levelBefore = Where(helper, sn)->level;
    helper.tick(c.stallSecs);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(HeadCounter(helper), JiffiesFor(c.stallSecs, helper.JiffiesSec()));
    EXPECT_LE(Where(helper, sn)->level, levelBefore);

    std::int32_t firedAt = -1;
    while (fired.empty() && helper.now() < c.delay + 1'000) {
        helper.tick(kFrame);
        if (!fired.empty()) firedAt = helper.now();
    }
    EXPECT_GE(firedAt, c.delay);
    EXPECT_LE(firedAt, c.delay + 20 + kFrameMs);
}

INSTANTIATE_TEST_SUITE_P(Delays, StallThenStepTest, ::testing::Values(
    LateTimerCase{6'000, 3.0f},          // level 1 while level 0 stays empty
    LateTimerCase{1'400'000, 1'000.0f},  // level 2
    LateTimerCase{2'000'000, 1'500.0f})); // carried from level 2 to level 1 inside the stall

// Placements during a tick use the clock at the end of the frame, so a timer that reaches level 0 in the middle
// of a long frame is placed as if the carry happened at the frame's end and fires early by the difference.
TEST_F(TimerStallTest, TimerCarriedIntoLevelZeroDuringAStallCountsFromTheEndOfTheFrame) {
    const std::int32_t sn = AddRecording(9'000);
    helper.tick(5.5f);  // level 0 wraps at 5,120 ms; the frame ends at 5,500 ms
    EXPECT_EQ(Where(helper, sn)->level, 0);
    std::int32_t firedAt = -1;
    while (fired.empty() && helper.now() < 10'000) {
        helper.tick(kFrame);
        if (!fired.empty()) firedAt = helper.now();
    }
    constexpr std::int32_t kExpected = 9'000 - (5'500 - 5'120);
    EXPECT_GE(firedAt, kExpected);
    EXPECT_LE(firedAt, kExpected + 20 + kFrameMs);
}

// Past about six days the single-precision clock no longer moves with 20 ms steps. A coarse timer then keeps its
// distance and is carried into the very slot being emptied; the carry must still end.
TEST_F(TimerStallTest, CarryEndsWhenTheClockStandsStill) {
    helper.tick(600'000.0f);
    const float frozen = helper.NowTime();
    const std::int32_t sn = AddRecording(1'310'700);  // level 1, 255 slots ahead: the slot behind the head
    ASSERT_EQ(Where(helper, sn)->level, 1);
    timertest::StepJiffies(helper, 256 * 256 + 256);
    EXPECT_EQ(helper.NowTime(), frozen);
    EXPECT_EQ(helper.Count(), 1);
    EXPECT_EQ(Where(helper, sn)->level, 1);
}

TEST_F(TimerStallTest, HugeDeltaEndsAndTheHelperKeepsWorking) {
    AddRecording(100);
    AddRecording(kMax);
    helper.tick(1.0e7f);
    EXPECT_EQ(fired, (std::vector<std::int32_t>{100, kMax}));
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(helper.now(), kMax);
    EXPECT_LT(helper.PileSecs(), helper.JiffiesSec());

    AddRecording(0);
    helper.tick(0.021f);
    EXPECT_EQ(fired.size(), 3u);
}

}  // namespace
}  // namespace vornel::game
