/*
 * Calls TimerHelper back from inside its own handlers, which add, cancel, throw, tick, release or
 * even drop the helper. A tick first turns the wheels and gathers the due timers, then runs their
 * handlers one after another in an execute phase, and ExecuteCount tells how many still wait
 * there. Each test changes the helper in the middle of that phase and then checks what the rest of
 * the tick, and the ticks after it, still run.
 */
#include "src/app/TimerHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/timer/TimerTestUtil.h"

namespace vornel::game {
namespace {

using timertest::Recorder;
using timertest::StepJiffies;
using timertest::Where;

class TimerReentrancyTest : public ::testing::Test {
protected:
    TimerReentrancyTest() { helper.init(); }
    TimerHelper helper;
    Recorder rec;
};

TEST_F(TimerReentrancyTest, TimerAddedWithDelayZeroFromAHandlerFiresInALaterTick) {
    std::int32_t inner = 0;
    helper.add(0, 0, [&](std::int32_t) {
        inner = helper.add(0, 0, rec.Handler());
        return false;
    });
    // Fifty jiffies in one tick: the new timer waits in the slot of the next jiffy, not in this execute phase.
    helper.tick(1.0f);
    ASSERT_NE(inner, 0);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(Where(helper, inner)->slot, helper.GetWheel(0)->head);
    helper.tick(0.021f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{inner});
}

// All three timers share slot 0 and run in the order they were added. The handler captures victim
// by reference, so it sees the number assigned after its own add.
TEST_F(TimerReentrancyTest, CancelFromAnEarlierHandlerSkipsTheDueTimer) {
    std::int32_t victim = 0;
    std::int32_t countAfterCancel = -1;
    helper.add(0, 0, [&](std::int32_t) {
        helper.del(victim);
        countAfterCancel = helper.Count();
        return false;
    });
    victim = helper.add(0, 0, rec.Handler());
    const std::int32_t last = helper.add(0, 0, rec.Handler());
    helper.tick(0.03f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{last});
    EXPECT_EQ(countAfterCancel, 2);  // the running timer and the last one
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(helper.ExecuteCount(), 0);
}

// Without the cancel a cycle of 20 ms would run the handler in jiffies 1, 3, 5 and so on, ten
// times in twenty steps. The cancel has to win over the returned true.
TEST_F(TimerReentrancyTest, RepeatingTimerThatCancelsItselfAndReturnsTrueNeverRunsAgain) {
    int calls = 0;
    const std::int32_t sn = helper.add(0, 20, [&](std::int32_t own) {
        ++calls;
        helper.del(own);
        return true;
    });
    StepJiffies(helper, 20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_EQ(helper.FindTimer(sn), nullptr);
}

// The waiting timer is already gathered when the pool grows, so it must still be found after the
// storage has moved. The longest delay is 299 ms, slot 14 from the head, and the 0.5 s tick passes
// them all.
TEST_F(TimerReentrancyTest, HandlerMayScheduleManyTimersWhileOthersWaitToRun) {
    constexpr int kAdded = 2'000;  // enough to grow the timer pool several times during the execute phase
    int fired = 0;
    helper.add(0, 0, [&](std::int32_t) {
        for (int i = 0; i < kAdded; ++i) {
            helper.add(i % 300, 0, [&](std::int32_t) {
                ++fired;
                return false;
            });
        }
        return false;
    });
    const std::int32_t waiting = helper.add(0, 0, rec.Handler());
    helper.tick(0.03f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{waiting});
    EXPECT_EQ(helper.Count(), kAdded);
    helper.tick(0.5f);
    EXPECT_EQ(fired, kAdded);
    EXPECT_EQ(helper.Count(), 0);
}

// The exception leaves tick after the first handler. Two timers remain: the failed one and the one
// behind it, and only the latter still waits to run.
TEST_F(TimerReentrancyTest, ThrowingHandlerEndsTheTickAndTheRestRunNext) {
    const std::int32_t first = helper.add(0, 0, rec.Handler());
    int failures = 0;
    const std::int32_t failing = helper.add(0, 20, [&](std::int32_t) -> bool {
        ++failures;
        throw std::runtime_error("handler failed");
    });
    const std::int32_t after = helper.add(0, 0, rec.Handler());

    EXPECT_THROW(helper.tick(0.03f), std::runtime_error);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{first});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(helper.Count(), 2);
    EXPECT_EQ(helper.ExecuteCount(), 1);

    helper.tick(0.001f);  // no jiffy, but the waiting timer runs
    EXPECT_EQ(rec.calls, (std::vector<std::int32_t>{first, after}));

    // The failed timer is neither placed again nor forgotten.
    StepJiffies(helper, 10);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(helper.Count(), 1);
    ASSERT_NE(helper.FindTimer(failing), nullptr);
    // A null container means the timer hangs in no slot, so no tick can reach it and it lives
    // until del removes it.
    EXPECT_EQ(helper.FindTimer(failing)->container, nullptr);
    helper.del(failing);
    EXPECT_EQ(helper.Count(), 0);

    // Shows that the exception did not leave the helper marked as ticking; otherwise this tick
    // would only add time, as a tick from a handler does.
    const std::int32_t later = helper.add(0, 0, rec.Handler());
    helper.tick(0.03f);
    EXPECT_EQ(rec.calls.back(), later);
}

TEST_F(TimerReentrancyTest, HandlerThatCancelsItselfAndThrowsIsDropped) {
    helper.add(0, 20, [&](std::int32_t own) -> bool {
        helper.del(own);
        throw std::runtime_error("after cancel");
    });
    EXPECT_THROW(helper.tick(0.03f), std::runtime_error);
    EXPECT_EQ(helper.Count(), 0);
    // Would throw out of the test if the cancelled timer had been placed again.
    StepJiffies(helper, 5);
}

// The second timer is already gathered when the first handler releases the helper. Its handler
// must be destroyed without being run, which the expired weak pointer and the empty count show.
TEST_F(TimerReentrancyTest, ReleaseFromAHandlerStopsTheTick) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    helper.add(0, 0, [&](std::int32_t) {
        helper.release();
        return true;
    });
    helper.add(0, 0, [captured](std::int32_t) { return ++*captured > 0; });
    captured.reset();
    helper.tick(0.03f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_FALSE(helper.IsInitialized());
    EXPECT_EQ(helper.add(0, 0, rec.Handler()), 0);
    helper.tick(1.0f);
    EXPECT_TRUE(rec.calls.empty());
}

TEST(TimerHelperOwnership, OwnerMayDropTheHelperFromItsOwnHandler) {
    auto owned = std::make_shared<TimerHelper>();
    owned->init();
    Recorder rec;
    // Captures owned by reference: a copy would let the helper own itself through its timer. The
    // reset therefore drops the last owner while tick is still on the stack.
    owned->add(0, 0, [&](std::int32_t) {
        owned->release();
        owned.reset();
        return false;
    });
    owned->add(0, 0, rec.Handler());
    std::weak_ptr<TimerHelper> watch = owned;
    owned->tick(0.03f);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(rec.calls.empty());
}

// The inner call brings the clock to 0.121 s but turns no wheel, so the 40 ms timer stays put
// although it is overdue. The following tick of 0 finds about 0.101 s in the pile, five jiffies,
// and fires it.
TEST_F(TimerReentrancyTest, TickFromAHandlerOnlyAddsTime) {
    int outerCalls = 0;
    helper.add(0, 0, [&](std::int32_t) {
        ++outerCalls;
        helper.tick(0.1f);
        return false;
    });
    const std::int32_t later = helper.add(40, 0, rec.Handler());
    helper.tick(0.021f);
    EXPECT_EQ(outerCalls, 1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FLOAT_EQ(helper.NowTime(), 0.121f);
    helper.tick(0.0f);
    EXPECT_EQ(rec.calls, std::vector<std::int32_t>{later});
}

TEST_F(TimerReentrancyTest, HandlerDestructorThatCallsBackDuringReleaseIsIgnored) {
    struct CallsBackOnDestroy {
        explicit CallsBackOnDestroy(TimerHelper* owner) : h(owner) {}
        TimerHelper* h;
        ~CallsBackOnDestroy() {
            h->del(1);
            h->add(0, 0, [](std::int32_t) { return false; });
        }
    };
    // Held through a shared_ptr so that the destructor runs once, with the last copy of the
    // handler, and not for each copy made on the way into the helper. After guard.reset() that
    // happens inside release, where del(1) names the very timer being destroyed and add must be
    // refused.
    auto guard = std::make_shared<CallsBackOnDestroy>(&helper);
    helper.add(1'000, 0, [guard](std::int32_t) { return false; });
    guard.reset();
    helper.release();
    EXPECT_EQ(helper.Count(), 0);
    EXPECT_FALSE(helper.IsInitialized());
}

}  // namespace
}  // namespace vornel::game
