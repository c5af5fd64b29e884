/*
 * Checks ReferencePool, a static pool that hands out records by type and takes them back for
 * reuse. Tests follow a record from Acquire through Release to the next Acquire and compare the
 * counters kept for its type. Because those counters and the kept records are shared by the whole
 * process, the fixture empties the pool around each test. The last test puts the pool under load
 * from several threads and checks that no record is held by two of them at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/framework/FrameworkException.h"
#include "platform/framework/ReferencePool.h"

namespace vornel::fw {
namespace {

// Clear resets value and counts its own calls, so a test can see that a release cleared the record
// exactly once. It leaves taken alone, since the threaded test manages that flag itself.
struct Record : IReference {
    int value = 0;
    int clears = 0;
    std::atomic<bool> taken{false};
    void Clear() override {
        value = 0;
        ++clears;
    }
};

struct DerivedRecord : Record {};

class ReferencePoolTest : public ::testing::Test {
protected:
    // Clearing before as well as after also covers pool use from outside this fixture.
    void SetUp() override { ReferencePool::ClearAll(); }
    void TearDown() override { ReferencePool::ClearAll(); }
};

TEST_F(ReferencePoolTest, ReleasedRecordIsClearedAndHandedOutAgain) {
    auto first = ReferencePool::Acquire<Record>();
    first->value = 7;
    Record* address = first.get();
    ReferencePool::Release(first);

    // The test still holds its pointer after the release, which lets it see the cleared state of a
    // record that now lies in the pool.
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 1);

    auto second = ReferencePool::Acquire<Record>();
    EXPECT_EQ(second.get(), address);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 0);
    // Two acquires were served by one created record, so AddCount stays at 1. One release leaves 2
    // - 1 = 1 in use.
    EXPECT_EQ(ReferencePool::AcquireCount<Record>(), 2);
    EXPECT_EQ(ReferencePool::ReleaseCount<Record>(), 1);
    EXPECT_EQ(ReferencePool::AddCount<Record>(), 1);
    EXPECT_EQ(ReferencePool::UsingCount<Record>(), 1);
}

TEST_F(ReferencePoolTest, RecordsAreKeptUnderTheirDynamicType) {
    // Held through the base interface on purpose: the pool has to file the record by its runtime
    // type, not by the static type of the pointer.
    std::shared_ptr<IReference> derived = std::make_shared<DerivedRecord>();
    ReferencePool::Release(derived);

    EXPECT_EQ(ReferencePool::UnusedCount<DerivedRecord>(), 1);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 0);
    EXPECT_NE(ReferencePool::Acquire<Record>().get(), derived.get());
    EXPECT_EQ(ReferencePool::Acquire<DerivedRecord>().get(), derived.get());
}

TEST_F(ReferencePoolTest, InvalidReleasesAreRefused) {
    EXPECT_THROW(ReferencePool::Release(nullptr), FrameworkException);

    auto r = ReferencePool::Acquire<Record>();
    ReferencePool::Release(r);
    // Accepting a second release would put one record in the pool twice and later give it to two
    // users.
    EXPECT_THROW(ReferencePool::Release(r), FrameworkException);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 1);

    // Handed out once only, even after the refused second release.
    auto a = ReferencePool::Acquire<Record>();
    // The single kept record went to a, so b has to be a new one.
    auto b = ReferencePool::Acquire<Record>();
    EXPECT_NE(a.get(), b.get());
}

TEST_F(ReferencePoolTest, AddAndRemoveChangeOnlyTheKeptRecords) {
    ReferencePool::Add<Record>(5);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 5);
    EXPECT_EQ(ReferencePool::AddCount<Record>(), 5);

    ReferencePool::Remove<Record>(2);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 3);

    auto held = ReferencePool::Acquire<Record>();
    // Affects kept records alone. The one in held stays counted as in use and can still be
    // released afterwards.
    ReferencePool::RemoveAll<Record>();
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 0);
    EXPECT_EQ(ReferencePool::UsingCount<Record>(), 1);
    // Remove took 2 of the 5. Acquire then took one of the remaining 3, and RemoveAll dropped the
    // last 2, which makes 4.
    EXPECT_EQ(ReferencePool::GetInfo(typeid(Record)).removeCount, 4);

    ReferencePool::Release(held);
    EXPECT_EQ(ReferencePool::UnusedCount<Record>(), 1);
}

TEST_F(ReferencePoolTest, ConcurrentAcquireAndReleaseNeverShareARecord) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                auto r = ReferencePool::Acquire<Record>();
                // exchange returns the old flag. It would be true only if another thread held the
                // same record at this moment, so shared counts collisions.
                if (r->taken.exchange(true)) ++shared;
                r->value = i;
                // Must be reset before the release. Afterwards another thread may own the record,
                // and Clear does not reset the flag.
                r->taken = false;
                ReferencePool::Release(r);
            }
        });
    }
    // Joining first makes the counters final before they are read.
    for (auto& th : threads) th.join();

    EXPECT_EQ(shared.load(), 0);
    auto info = ReferencePool::GetInfo(typeid(Record));
    EXPECT_EQ(info.acquireCount, kThreads * kRounds);
    EXPECT_EQ(info.releaseCount, kThreads * kRounds);
    EXPECT_EQ(info.usingCount, 0);
    EXPECT_EQ(info.unusedCount, info.addCount);
    // A new record is needed only when none is kept, and at most 8 are out at once. So 8 * 2000 =
    // 16000 acquires may create no more than 8 records.
    EXPECT_LE(info.addCount, kThreads);
}

}  // namespace
}  // namespace vornel::fw
