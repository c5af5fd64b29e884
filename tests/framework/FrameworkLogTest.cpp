/*
 * Checks how FrameworkLog passes messages to whatever sink is installed, whether that is an
 * ILogHelper object or a callable. The sink is static state that outlives a single test, so the
 * fixture removes it in TearDown and the tests that need one install their own. Calls run straight
 * through to the sink, which lets a test read its recorded entries right after logging. It also
 * lets a sink throw into the logging code or log again from inside itself.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkLog.h"

namespace vornel::fw {
namespace {

struct Entry {
    LogLevel level;
    std::string message;
};

// Keeps entries in arrival order, so a test can compare them by index. FrameworkLog is given its
// address, so it has to outlive the log calls made while it is installed.
class RecordingHelper : public ILogHelper {
public:
    void Log(LogLevel level, const std::string& message) override { entries.push_back({level, message}); }
    std::vector<Entry> entries;
};

class FrameworkLogTest : public ::testing::Test {
protected:
    // An empty LogFunction takes the sink out again. Without this a later test would log into a
    // helper or captured local that no longer exists.
    void TearDown() override { FrameworkLog::SetLogHelper(FrameworkLog::LogFunction()); }
};

TEST_F(FrameworkLogTest, EveryLevelReachesTheHelperWithItsMessage) {
    RecordingHelper helper;
    FrameworkLog::SetLogHelper(&helper);
    FrameworkLog::Debug("d");
    FrameworkLog::Info("i");
    FrameworkLog::Warning("w");
    FrameworkLog::Error("e");
    FrameworkLog::Fatal("f");
    FrameworkLog::Log(LogLevel::Info, "direct");

    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "d"}, {LogLevel::Info, "i"},  {LogLevel::Warning, "w"},
        {LogLevel::Error, "e"}, {LogLevel::Fatal, "f"}, {LogLevel::Info, "direct"},
    };
    // The size check is fatal because the loop below indexes entries by the expected count.
    ASSERT_EQ(helper.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(helper.entries[i].level, expected[i].first) << i;
        EXPECT_EQ(helper.entries[i].message, expected[i].second) << i;
    }
}

TEST_F(FrameworkLogTest, WithoutHelperMessagesGoNowhere) {
    // Holds whatever the test order, because TearDown removed the sink of the test before.
    EXPECT_FALSE(FrameworkLog::HasLogHelper());
    EXPECT_NO_THROW(FrameworkLog::Fatal("nobody listens"));
    EXPECT_NO_THROW(FrameworkLog::Error("nobody listens"));
}

TEST_F(FrameworkLogTest, ReplacingOrRemovingTheHelperRedirects) {
    RecordingHelper first;
    std::vector<Entry> second;
    FrameworkLog::SetLogHelper(&first);
    FrameworkLog::Info("one");
    // Installing a callable replaces the object helper outright: "two" must land in second and
    // leave first with its single entry.
    FrameworkLog::SetLogHelper([&](LogLevel level, const std::string& m) { second.push_back({level, m}); });
    FrameworkLog::Info("two");
    // The cast picks the ILogHelper* overload, since a bare nullptr could convert to the callable
    // type as well.
    FrameworkLog::SetLogHelper(static_cast<ILogHelper*>(nullptr));
    FrameworkLog::Info("three");

    ASSERT_EQ(first.entries.size(), 1u);
    EXPECT_EQ(first.entries[0].message, "one");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].message, "two");
    EXPECT_FALSE(FrameworkLog::HasLogHelper());
}

// The game's sink raises on Fatal; the exception must reach the code that logged.
TEST_F(FrameworkLogTest, HelperExceptionReachesTheCaller) {
    FrameworkLog::SetLogHelper([](LogLevel level, const std::string& m) {
        if (level == LogLevel::Fatal) throw std::runtime_error(m);
    });
    EXPECT_NO_THROW(FrameworkLog::Error("fine"));
    EXPECT_THROW(FrameworkLog::Fatal("boom"), std::runtime_error);
}

TEST_F(FrameworkLogTest, HelperMayLogAgainWithoutDeadlock) {
    std::vector<std::string> seen;
    FrameworkLog::SetLogHelper([&](LogLevel, const std::string& m) {
        seen.push_back(m);
        // The nested call happens while the outer one is still inside the sink, so a non-recursive
        // lock held around the sink call would hang here. The guard on "outer" stops the recursion
        // after one level.
        if (m == "outer") FrameworkLog::Info("inner");
    });
    FrameworkLog::Info("outer");
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace vornel::fw
