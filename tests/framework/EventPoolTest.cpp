/*
 * Checks how an EventPool keeps handlers per event id, queues records and delivers them, from one
 * thread and from several. A record is acquired from ReferencePool, filled and fired; FireNow
 * delivers it at once, while Fire leaves it for the next Update. After delivery it is cleared and
 * returned, which the tests observe through the record's own clear count and the unused count of
 * its kind. The reference pools are process-wide and are emptied around each fixture test, whereas
 * the EventPool is a fixture member and starts new every time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/framework/EventPool.h"
#include "platform/framework/ReferencePool.h"
#include "tests/framework/LogCapture.h"

namespace vornel::fw {
namespace {

// Record whose fields read -1 once cleared, so a test holding on to it can tell a returned record
// from a filled one.
class NumberEventArgs : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<NumberEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {
        source = -1;
        number = -1;
        ++clears;
    }
    // Returns a shared pointer to this same record, so acquiring and filling fit in one
    // expression. The record must already be owned by a shared pointer, as one from Acquire is.
    std::shared_ptr<NumberEventArgs> Fill(int s, int n) {
        source = s;
        number = n;
        return SharedAs<NumberEventArgs>();
    }
    int source = -1;
    int number = -1;
    // Clear does not reset this, so it counts over the record's whole life: acquired new,
    // delivered once and returned gives 1.
    int clears = 0;
};

// A second kind with its own id, for checking that kinds are kept apart. One instance also serves
// as an event sender.
class OtherEventArgs : public GameEventArgs {
public:
    static int EventId() { return EventIdOf<OtherEventArgs>(); }
    int Id() const override { return EventId(); }
    void Clear() override {}
};

std::shared_ptr<NumberEventArgs> Number(int source, int number) {
    return ReferencePool::Acquire<NumberEventArgs>()->Fill(source, number);
}

class EventPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ReferencePool::ClearAll(); }
    void TearDown() override { ReferencePool::ClearAll(); }

    // Subscribes a handler that appends the numbers it hears to `heard`.
    EventHandlerId Listen(std::vector<int>& heard) {
        // The vector is captured by reference and must outlive any delivery to this handler. The
        // static cast relies on the pool passing only records with this event id.
        return pool.Subscribe(NumberEventArgs::EventId(), [&heard](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
            heard.push_back(std::static_pointer_cast<NumberEventArgs>(e)->number);
        });
    }

    EventPool pool;
};

TEST(EventIdTest, EachRecordKindHasItsOwnStableId) {
    EXPECT_EQ(NumberEventArgs::EventId(), NumberEventArgs::EventId());
    EXPECT_NE(NumberEventArgs::EventId(), OtherEventArgs::EventId());
    EXPECT_EQ(NumberEventArgs().Id(), NumberEventArgs::EventId());
}

TEST_F(EventPoolTest, QueuedFireWaitsForUpdateAndKeepsFiringOrder) {
    std::vector<int> heard;
    Listen(heard);
    for (int i = 0; i < 5; ++i) pool.Fire(nullptr, Number(0, i));

    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(pool.QueuedCount(), 5);
    pool.Update();
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pool.QueuedCount(), 0);
}

TEST_F(EventPoolTest, FiresFromSeveralThreadsAreAllDeliveredInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::map<int, std::vector<int>> bySource;
    // The map needs no lock: handlers run inside Update, which is called on the test's thread
    // after all workers have joined. Only acquiring and firing happen concurrently.
    pool.Subscribe(NumberEventArgs::EventId(), [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        auto n = std::static_pointer_cast<NumberEventArgs>(e);
        bySource[n->source].push_back(n->number);
    });

    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop goes on changing its variable while
    // earlier threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) pool.Fire(nullptr, Number(t, i));
        });
    for (auto& th : threads) th.join();
    pool.Update();

    ASSERT_EQ(bySource.size(), static_cast<std::size_t>(kThreads));
    // The 4 * 500 = 2000 records may interleave in any way between threads, so order is required
    // only within one source.
    for (const auto& [source, numbers] : bySource) {
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kPerThread)) << source;
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << source;
    }
}

TEST_F(EventPoolTest, HandlersHearTheSenderAndOnlyTheirEventId) {
    auto sender = std::make_shared<OtherEventArgs>();
    std::shared_ptr<Object> seenSender;
    int numberCalls = 0;
    int otherCalls = 0;
    pool.Subscribe(NumberEventArgs::EventId(), [&](std::shared_ptr<Object> s, std::shared_ptr<GameEventArgs>) {
        seenSender = s;
        ++numberCalls;
    });
    pool.Subscribe(OtherEventArgs::EventId(), [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) {
        ++otherCalls;
    });

    pool.FireNow(sender, Number(0, 1));
    EXPECT_EQ(numberCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(seenSender, sender);
}

TEST_F(EventPoolTest, FireNowDeliversAtOnceAndReturnsTheRecord) {
    std::vector<int> heard;
    Listen(heard);
    auto e = Number(0, 9);
    pool.FireNow(nullptr, e);

    // The handler read 9 before the record was cleared. The test's own pointer then shows the
    // state after the return: one clear and number back at -1.
    EXPECT_EQ(heard, (std::vector<int>{9}));
    EXPECT_EQ(pool.QueuedCount(), 0);
    EXPECT_EQ(e->clears, 1);
    EXPECT_EQ(e->number, -1);
    EXPECT_EQ(ReferencePool::UnusedCount<NumberEventArgs>(), 1);
}

TEST_F(EventPoolTest, DeliveredRecordsGoBackToThePoolCleared) {
    std::vector<int> heard;
    Listen(heard);
    // Keeps the records reachable after delivery. All three are acquired before Update returns any
    // of them, so they are three separate objects and the unused count reaches 3.
    std::vector<std::shared_ptr<NumberEventArgs>> fired;
    for (int i = 0; i < 3; ++i) {
        fired.push_back(Number(0, i));
        pool.Fire(nullptr, fired.back());
    }
    pool.Fire(nullptr, ReferencePool::Acquire<OtherEventArgs>());  // nobody listens: still returned
    pool.Update();

    EXPECT_EQ(ReferencePool::UnusedCount<NumberEventArgs>(), 3);
    EXPECT_EQ(ReferencePool::UnusedCount<OtherEventArgs>(), 1);
    for (const auto& e : fired) {
        EXPECT_EQ(e->clears, 1);
        EXPECT_EQ(e->number, -1);
    }
}

TEST_F(EventPoolTest, UnsubscribeRemovesExactlyTheSubscriptionNamed) {
    int calls = 0;
    // One handler subscribed twice gets two ids, so a subscription is identified by its id and not
    // by the callable.
    EventHandler same = [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) { ++calls; };
    const int id = NumberEventArgs::EventId();
    EventHandlerId first = pool.Subscribe(id, same);
    EventHandlerId second = pool.Subscribe(id, same);
    ASSERT_TRUE(first.IsValid());
    ASSERT_NE(first, second);
    EXPECT_EQ(pool.Count(id), 2);

    EXPECT_TRUE(pool.Unsubscribe(id, first));
    EXPECT_FALSE(pool.Check(id, first));
    EXPECT_TRUE(pool.Check(id, second));
    EXPECT_FALSE(pool.Unsubscribe(id, first));
    // The id is live, but under another event id, so nothing is removed. The second subscription
    // therefore still gets the record fired below, which makes one call.
    EXPECT_FALSE(pool.Unsubscribe(OtherEventArgs::EventId(), second));

    pool.FireNow(nullptr, Number(0, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(EventPoolTest, CallerIdentityCanBeSubscribedOncePerEventId) {
    const int id = NumberEventArgs::EventId();
    EventHandler h = [](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) {};
    EventHandlerId identity = EventHandlerId::New();

    EXPECT_TRUE(pool.Subscribe(id, identity, h));
    // An identity has to be unique only within one event id: the repeat is refused here, while the
    // same identity is accepted for the other event.
    EXPECT_FALSE(pool.Subscribe(id, identity, h));
    EXPECT_TRUE(pool.Subscribe(OtherEventArgs::EventId(), identity, h));
    // A default-made id is not valid and cannot name a subscription.
    EXPECT_FALSE(pool.Subscribe(id, EventHandlerId(), h));
    EXPECT_EQ(pool.Count(id), 1);
}

TEST_F(EventPoolTest, MissingHandlerOrRecordDoesNothingWithAWarning) {
    test::LogCapture log;
    EventHandlerId none = pool.Subscribe(NumberEventArgs::EventId(), EventHandler());
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(pool.Count(NumberEventArgs::EventId()), 0);

    pool.Fire(nullptr, nullptr);
    pool.FireNow(nullptr, nullptr);
    EXPECT_EQ(pool.QueuedCount(), 0);
    // One warning each for the empty handler, the null Fire and the null FireNow.
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 3);
}

TEST_F(EventPoolTest, UnsubscribingDuringDeliverySkipsTheRemovedHandler) {
    const int id = NumberEventArgs::EventId();
    std::vector<std::string> calls;
    // Declared ahead of the first handler so that it can be captured by reference; its value is
    // filled in before anything is fired.
    EventHandlerId b;
    EventHandlerId a = pool.Subscribe(id, [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) {
        calls.push_back("a");
        pool.Unsubscribe(id, a);  // itself
        pool.Unsubscribe(id, b);  // one not yet called
    });
    b = pool.Subscribe(id, [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) { calls.push_back("b"); });
    pool.Subscribe(id, [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) { calls.push_back("c"); });

    pool.FireNow(nullptr, Number(0, 0));
    pool.FireNow(nullptr, Number(0, 1));
    // The first record calls "a", which removes itself and "b", and then still reaches "c". The
    // second record finds only "c".
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c"}));
    EXPECT_EQ(pool.Count(id), 1);
}

TEST_F(EventPoolTest, SubscribingDuringDeliveryHearsFromTheNextRecord) {
    const int id = NumberEventArgs::EventId();
    std::vector<int> late;
    bool added = false;
    pool.Subscribe(id, [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs>) {
        // Adds the listener once; without this, each further record would subscribe another.
        if (added) return;
        added = true;
        Listen(late);
    });

    pool.Fire(nullptr, Number(0, 1));
    pool.Fire(nullptr, Number(0, 2));
    pool.Update();
    // Both records go out in the same Update. Record 1 adds the listener but does not reach it,
    // and record 2 does, so the limit is per record and not per Update.
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST_F(EventPoolTest, RecordsFiredDuringDispatchWaitForTheNextUpdate) {
    std::vector<int> heard;
    Listen(heard);
    pool.Subscribe(NumberEventArgs::EventId(), [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        int n = std::static_pointer_cast<NumberEventArgs>(e)->number;
        // Record 1 fires 11, and 11 fails the test, so the chain ends there. The new record stays
        // queued when the first Update returns.
        if (n < 3) pool.Fire(nullptr, Number(0, n + 10));
    });

    pool.Fire(nullptr, Number(0, 1));
    pool.Update();
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(pool.QueuedCount(), 1);
    pool.Update();
    EXPECT_EQ(heard, (std::vector<int>{1, 11}));
}

TEST_F(EventPoolTest, AThrowingHandlerLosesNoOtherRecord) {
    std::vector<int> heard;
    pool.Subscribe(NumberEventArgs::EventId(), [&](std::shared_ptr<Object>, std::shared_ptr<GameEventArgs> e) {
        int n = std::static_pointer_cast<NumberEventArgs>(e)->number;
        if (n == 1) throw std::runtime_error("handler failed");
        heard.push_back(n);
    });
    for (int i = 0; i < 3; ++i) pool.Fire(nullptr, Number(0, i));

    // Record 0 is delivered and record 1 throws out of Update, which leaves record 2 queued for
    // the next call.
    EXPECT_THROW(pool.Update(), std::runtime_error);
    EXPECT_EQ(heard, (std::vector<int>{0}));
    EXPECT_EQ(ReferencePool::UnusedCount<NumberEventArgs>(), 2);  // the failed record went back too
    pool.Update();
    EXPECT_EQ(heard, (std::vector<int>{0, 2}));
}

TEST_F(EventPoolTest, ShutdownReturnsQueuedRecordsUndeliveredAndDropsHandlers) {
    std::vector<int> heard;
    Listen(heard);
    pool.Fire(nullptr, Number(0, 1));
    pool.Fire(nullptr, Number(0, 2));
    pool.Shutdown();

    EXPECT_EQ(pool.QueuedCount(), 0);
    EXPECT_EQ(pool.Count(NumberEventArgs::EventId()), 0);
    EXPECT_EQ(ReferencePool::UnusedCount<NumberEventArgs>(), 2);
    // Updating after shutdown is allowed and finds neither records nor handlers.
    pool.Update();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace vornel::fw
