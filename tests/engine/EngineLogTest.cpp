/*
 * Checks how EngineLog passes messages to its subscribers and to its sink. A message logged on the
 * main thread reaches subscribers during the call, while one from another thread waits for the
 * next engine step; the sink gets both at once. The tests compare what subscribers collected with
 * `logs`, the fixture's record of what the sink saw, and the last test puts the default sink back
 * to check its output streams.
 */
#include <thread>

#include <gmock/gmock.h>

#include "tests/engine/EngineTestSupport.h"

namespace vornel::test {
namespace {

using ::testing::ElementsAre;

// One delivered message in a form that can be compared whole; ElementsAre needs the equality
// operator. The kind is kept as a number, so the tests also pin the values: error 0, assert 1,
// warning 2, log 3, exception 4.
struct Received {
    std::string message;
    std::string stackTrace;
    int type;
    friend bool operator==(const Received&, const Received&) = default;
};

class EngineLogTest : public EngineTest {
protected:
    // The callback holds a reference to `into`, so the vector must outlive the last message
    // delivered to it.
    EngineLog::SubscriptionId Collect(std::vector<Received>& into) {
        return EngineLog::Subscribe([&into](const std::string& m, const std::string& s, LogType t) {
            into.push_back({m, s, static_cast<int>(t)});
        });
    }
};

TEST_F(EngineLogTest, SubscribersReceiveMessageStackTraceAndKind) {
    std::vector<Received> got;
    Collect(got);
    EngineLog::LogError("e");
    EngineLog::LogAssert("a");
    EngineLog::LogWarning("w");
    EngineLog::Log("l");
    EngineLog::LogException("x", "at main.lua:3");
    EngineLog::LogException(std::runtime_error("thrown"));
    EXPECT_THAT(got, ElementsAre(Received{"e", "", 0}, Received{"a", "", 1}, Received{"w", "", 2},
                                 Received{"l", "", 3}, Received{"x", "at main.lua:3", 4}, Received{"thrown", "", 4}));
    EXPECT_EQ(logs.size(), 6u);  // the sink saw them too
}

TEST_F(EngineLogTest, UnsubscribeRemovesExactlyThatSubscription) {
    std::vector<Received> first, second;
    auto a = Collect(first);
    auto b = Collect(second);
    EXPECT_TRUE(EngineLog::Unsubscribe(a));
    EXPECT_FALSE(EngineLog::Unsubscribe(a));
    EngineLog::Log("m");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.size(), 1u);
    EngineLog::Unsubscribe(b);
}

TEST_F(EngineLogTest, ChangingSubscriptionsDuringDeliveryIsSafe) {
    std::vector<Received> late;
    // Captured by reference because the first subscriber is registered before the id it removes
    // exists; it is filled in before anything is logged.
    EngineLog::SubscriptionId victim = 0;
    int calls = 0;
    EngineLog::Subscribe([&](const std::string&, const std::string&, LogType) {
        ++calls;
        EngineLog::Unsubscribe(victim);
        Collect(late);
    });
    // Adding 100 makes a wrong call show up clearly: `calls` would be 101 instead of 1.
    victim = EngineLog::Subscribe([&](const std::string&, const std::string&, LogType) { calls += 100; });
    EngineLog::Log("first");
    EXPECT_EQ(calls, 1);        // the removed one was not called
    EXPECT_TRUE(late.empty());  // the added one starts with the next message
}

TEST_F(EngineLogTest, ASubscriberThatLogsDoesNotLoop) {
    int calls = 0;
    EngineLog::Subscribe([&](const std::string& m, const std::string&, LogType) {
        ++calls;
        // The nested message goes to the sink but not back to subscribers, which gives two log
        // entries for one call; otherwise this callback would call itself without end.
        EngineLog::Log("echo of " + m);
    });
    EngineLog::Log("m");
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[1].message, "echo of m");
}

TEST_F(EngineLogTest, AThrowingSubscriberIsReportedAndOthersStillRun) {
    std::vector<Received> got;
    EngineLog::Subscribe([](const std::string&, const std::string&, LogType) { throw std::runtime_error("bad"); });
    Collect(got);
    EngineLog::Log("m");
    // Just "m" arrives: the report about the thrown exception is seen in the sink's record and not
    // by the subscriber.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Exception), 1);
}

TEST_F(EngineLogTest, MessagesFromOtherThreadsArriveAtTheNextFrame) {
    std::vector<Received> got;
    Collect(got);
    // Joining first means the message has certainly been logged, so the empty list below shows
    // that delivery is held back and not that the thread was slow.
    std::thread([] { EngineLog::LogWarning("from worker"); }).join();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(logs.size(), 1u);  // the sink writes at once
    engine->Step(0.001f);
    EXPECT_THAT(got, ElementsAre(Received{"from worker", "", 2}));
}

TEST_F(EngineLogTest, TheDefaultSinkWritesLogsToStdoutAndTheRestToStderr) {
    EngineLog::RestoreDefaultSink();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EngineLog::Log("hello");
    EngineLog::LogError("broken");
    EngineLog::LogException("thrown", "trace line");
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "hello\n");
    EXPECT_EQ(err, "Error: broken\nException: thrown\ntrace line\n");

    // A null sink drops output altogether, unlike RestoreDefaultSink, which brings back writing to
    // the streams.
    EngineLog::SetSink(nullptr);
    ::testing::internal::CaptureStderr();
    EngineLog::LogError("silent");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace vornel::test
