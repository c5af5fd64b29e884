/*
 * Tests the component that pings an address at a fixed interval and keeps the last, smallest,
 * largest and average time. Real pings are replaced by fakes that the test finishes by hand, so
 * results and timing are exact and no network is used. A test sets the address, finishes or
 * ignores the newest fake, and steps frames: the probe reads a finished ping in one frame and
 * replaces an unanswered one when the interval ends.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/Ping.h"
#include "platform/engine/Time.h"
#include "src/sdk/PingSpeed.h"
#include "tests/sdk/SdkTestSupport.h"

namespace vornel::game::test {
namespace {

// A ping that finishes only when told to.
class FakePing : public Ping {
public:
    explicit FakePing(const std::string& address) : Ping(address, NoProbe{}) {}
    using Ping::Finish;
};

// The probe with fake pings; the test finishes them.
class FakePingSpeed : public PingSpeed {
public:
    // Shared ownership keeps each ping inspectable after the probe has let go of it.
    std::vector<std::shared_ptr<FakePing>> started;

protected:
    // The probe receives the very object that the test holds, so finishing it here is what the
    // probe sees.
    std::shared_ptr<Ping> CreatePing(const std::string& address) override {
        started.push_back(std::make_shared<FakePing>(address));
        return started.back();
    }
};

class PingSpeedTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        probe = root->AddComponent<FakePingSpeed>();
        Step();  // started
    }

    // Runs frames of 0.5 s until the next interval starts a ping.
    void RunInterval() {
        // The loop is bounded at 20 frames, or 10 s, twice the 5 s interval, so a probe that never
        // pings fails instead of hanging. A failed assertion here leaves this helper only, not the
        // calling test.
        auto before = probe->started.size();
        for (int i = 0; i < 20 && probe->started.size() == before; ++i) Step(1, 0.5f);
        ASSERT_EQ(probe->started.size(), before + 1);
    }

    std::shared_ptr<FakePingSpeed> probe;
};

TEST_F(PingSpeedTest, SettingTheAddressStartsAPingAtOnce) {
    EXPECT_EQ(probe->Time, 0);
    EXPECT_EQ(probe->MinTime, -1);
    EXPECT_EQ(probe->MaxTime, -1);
    probe->SetIp("");
    EXPECT_TRUE(probe->started.empty());
    EXPECT_EQ(probe->count, 0);
    probe->SetIp("10.1.2.3");
    ASSERT_EQ(probe->started.size(), 1u);
    EXPECT_EQ(probe->started[0]->ip(), "10.1.2.3");
    EXPECT_EQ(probe->ping, probe->started[0]);
    EXPECT_EQ(probe->count, 1);
    // A second address releases the ping in flight.
    probe->SetIp("10.9.9.9");
    EXPECT_TRUE(probe->started[0]->IsDestroyed());
    EXPECT_EQ(probe->count, 2);
}

TEST_F(PingSpeedTest, WithoutAnAddressNoPingStarts) {
    // 15 s pass, three times the interval. The elapsed time is still below the interval at the
    // end, so the timer keeps wrapping round even with nothing to ping.
    Step(30, 0.5f);
    EXPECT_TRUE(probe->started.empty());
    EXPECT_EQ(probe->count, 0);
    EXPECT_LT(probe->m_LastOperationElapse, probe->m_PingInterval);
}

struct ProbeCase {
    const char* label;
    std::vector<int> results;  // per ping started; -1: never finishes
    int time, minTime, maxTime, average, count;
};

TEST_F(PingSpeedTest, ResultsAcrossIntervals) {
    // The average divides the sum of results by all pings started when a result arrives: {-1, 40}
    // gives 40 / 2 = 20, and {10, 10, 11} gives 31 / 3 = 10. It is not recomputed when a ping
    // merely starts, so {12, -1} stays at 12.
    const std::vector<ProbeCase> cases{
        {"one result", {30}, 30, 30, 30, 30, 1},
        {"smallest, largest and average", {30, 10, 50}, 50, 10, 50, 30, 3},
        {"a later smaller result", {40, 20}, 20, 20, 40, 30, 2},
        {"zero is a result", {0, 8}, 8, 0, 8, 4, 2},
        {"abandoned pings count in the average", {-1, 40}, 40, 40, 40, 20, 2},
        {"an unanswered last ping leaves the last result", {12, -1}, 12, 12, 12, 12, 2},
        {"integer division", {10, 10, 11}, 11, 10, 11, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a fresh probe with zeroed figures; the previous one stays on the object
        // but is disabled.
        probe->SetEnabled(false);
        probe = root->AddComponent<FakePingSpeed>();
        Step();
        probe->SetIp("192.0.2.1");
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            // Setting the address already started the first ping, so an interval is awaited only
            // from the second result on.
            if (i > 0) RunInterval();
            if (c.results[i] >= 0) probe->started.back()->Finish(c.results[i]);
            // The probe picks up a finished ping during a frame, so the result is not visible
            // before this step.
            Step();
        }
        EXPECT_EQ(probe->Time, c.time);
        EXPECT_EQ(probe->MinTime, c.minTime);
        EXPECT_EQ(probe->MaxTime, c.maxTime);
        EXPECT_EQ(probe->AverageTime, c.average);
        EXPECT_EQ(probe->count, c.count);
    }
}

TEST_F(PingSpeedTest, AFinishedPingIsReadOnceAndReleased) {
    probe->SetIp("192.0.2.1");
    auto first = probe->started[0];
    first->Finish(25);
    Step();
    EXPECT_EQ(probe->ping, nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(probe->allTime, 25);
    // If the ping were kept, each of these frames would add another 25.
    Step(3);
    EXPECT_EQ(probe->allTime, 25);
}

TEST_F(PingSpeedTest, AnUnansweredPingIsAbandonedAtEveryInterval) {
    probe->SetIp("192.0.2.1");
    for (int interval = 1; interval <= 3; ++interval) {
        SCOPED_TRACE(interval);
        auto pending = probe->started.back();
        RunInterval();
        // Giving up on a ping sets the last time to -1 but leaves the smallest, largest and
        // average untouched, while the replacement ping raises count.
        EXPECT_EQ(probe->Time, -1);
        EXPECT_EQ(probe->count, interval + 1);
        EXPECT_TRUE(pending->IsDestroyed());
        EXPECT_EQ(probe->MinTime, -1);
        EXPECT_EQ(probe->MaxTime, -1);
        EXPECT_EQ(probe->AverageTime, 0);
    }
}

TEST_F(PingSpeedTest, TheIntervalRunsOnUnscaledTime) {
    // With a scale of 0, scaled time stands still, so only unscaled time can bring the second
    // ping.
    Time::SetTimeScale(0);
    probe->SetIp("192.0.2.1");
    probe->m_LastOperationElapse = 0;
    // Nine frames make 4.5 s, just short of the interval. Since 0.5 is exact in binary, the tenth
    // gives exactly 5, which shows that reaching the interval is enough.
    Step(9, 0.5f);
    EXPECT_EQ(probe->started.size(), 1u);
    Step(1, 0.5f);  // 5 s reached exactly
    EXPECT_EQ(probe->started.size(), 2u);
    EXPECT_EQ(probe->m_LastOperationElapse, 0.0f);
    Time::SetTimeScale(1);
}

TEST_F(PingSpeedTest, DestroyingTheProbeReleasesItsPing) {
    probe->SetIp("192.0.2.1");
    auto pending = probe->started.back();
    SceneObject::DestroyImmediate(probe);
    EXPECT_TRUE(pending->IsDestroyed());
}

}  // namespace
}  // namespace vornel::game::test
