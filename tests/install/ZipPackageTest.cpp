/*
 * Tests the extraction that runs to its end within one call and announces its progress in two
 * ways. An optional observer is called directly during the extraction, while
 * UnZIPProgressEventArgs records go through the framework's event pool and arrive only when the
 * engine steps. The fixture subscribes to those events and copies what it receives into "seen" and
 * "senders". Further tests cover an archive that does not open, an observer that throws, a missing
 * event pool and the event record by itself.
 */
#include <gmock/gmock.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/framework/BaseComponent.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/webrequest/WebRequestSuccessEventArgs.h"
#include "src/app/ClientApp.h"
#include "src/app/QualityChangeEventArgs.h"
#include "src/hotupdate/install/UnZIPProgressEventArgs.h"
#include "src/hotupdate/install/ZipError.h"
#include "src/hotupdate/install/ZipPackage.h"
#include "tests/install/InstallFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;

// The values of one delivered event. The comparison operator lets ElementsAre check whole records
// at once.
struct Seen {
    std::int32_t type, progress, max;
    bool operator==(const Seen&) const = default;
};

// A stepped engine with the framework's event pool in the registry; the test records every
// UnZIPProgressEventArgs delivered.
class ZipPackageTest : public InstallFixture {
protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The pools are static, and the test that counts released records needs them to start
        // empty.
        fw::ReferencePool::ClearAll();
        ClientApp::ResetStatics();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        root = SceneObject::Create("Framework");
        root->AddComponent<fw::BaseComponent>();
        events = root->AddComponent<fw::EventComponent>();
        // Comes after the components are added, so that the registry can find the event component.
        ClientApp::FillRegistry();
        engine->Step(0.02f);
        // The handler copies the numbers and does not keep the record, because records go back to
        // the reference pool after delivery and may then be filled anew.
        events->Subscribe(UnZIPProgressEventArgs::EventId(),
                          [this](const std::shared_ptr<Object>& from, const std::shared_ptr<fw::GameEventArgs>& e) {
                              auto* p = dynamic_cast<UnZIPProgressEventArgs*>(e.get());
                              // Stops the handler before a null pointer is used, should an event
                              // of another type arrive under this id.
                              ASSERT_NE(p, nullptr);
                              seen.push_back({p->EventType, p->Progress, p->MaxProgress});
                              senders.push_back(from);
                          });
    }
    void TearDown() override {
        // The engine goes before the statics and the pools are reset, so that its components do
        // not shut down against a registry that is already empty.
        engine.reset();
        ClientApp::ResetStatics();
        fw::ReferencePool::ClearAll();
        InstallFixture::TearDown();
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> root;
    std::shared_ptr<fw::EventComponent> events;
    std::vector<Seen> seen;
    std::vector<std::shared_ptr<Object>> senders;
};

TEST_F(ZipPackageTest, FiresAProgressEventBeforeEveryEntryAndNotifiesTheEnd) {
    // Covers a folder, a file in it, a name that climbs out and a file that already exists. Three
    // entries count as written, the folder among them, and one as skipped.
    WriteArchive(Path("p.zip"), {{"a/", ""}, {"a/one.txt", "1"}, {"../bad.txt", "x"}, {"two.txt", "2"}});
    ASSERT_TRUE(FileUtil::WriteAllText(Path("out/two.txt"), "older"));
    std::vector<std::tuple<ZipProgressKind, std::int64_t, std::int64_t>> notes;
    auto sender = std::make_shared<Object>();
    const auto result = ZipPackage::UnZIP(Path("p.zip"), Path("out"), sender,
                                          [&](ZipProgressKind kind, std::int64_t done, std::int64_t total) {
                                              notes.emplace_back(kind, done, total);
                                          });
    EXPECT_EQ(result.total, 4);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(Read("out/a/one.txt"), "1");
    EXPECT_EQ(Read("out/two.txt"), "2");
    EXPECT_FALSE(std::filesystem::exists(Path("bad.txt")));

    // The records are queued and delivered in firing order by the next dispatch.
    EXPECT_TRUE(seen.empty());
    engine->Step(0.02f);
    const auto before = static_cast<std::int32_t>(ZipProgressKind::BeforeExtractEntry);
    // The event carries the number of entries finished before the current one, so it runs from 0
    // to 3 and never shows 4 of 4. The skipped entry is announced like the others.
    EXPECT_THAT(seen, ElementsAre(Seen{before, 0, 4}, Seen{before, 1, 4}, Seen{before, 2, 4}, Seen{before, 3, 4}));
    for (const auto& s : senders) EXPECT_EQ(s, sender);
    // All four records must be back in the pool once they are delivered.
    EXPECT_EQ(fw::ReferencePool::ReleaseCount<UnZIPProgressEventArgs>(), 4);

    EXPECT_TRUE(Logged(fw::LogLevel::Info, "BeforeExtractEntry   0 / 4"));
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "BeforeExtractEntry   3 / 4"));
    // Four entries with a note before and after each make eight, and the closing AfterExtractAll
    // makes nine.
    ASSERT_EQ(notes.size(), 9u);
    EXPECT_EQ(notes[0], std::make_tuple(ZipProgressKind::BeforeExtractEntry, std::int64_t{0}, std::int64_t{4}));
    EXPECT_EQ(notes[1], std::make_tuple(ZipProgressKind::AfterExtractEntry, std::int64_t{1}, std::int64_t{4}));
    EXPECT_EQ(notes.back(), std::make_tuple(ZipProgressKind::AfterExtractAll, std::int64_t{4}, std::int64_t{4}));
}

TEST_F(ZipPackageTest, AnArchiveThatCannotBeOpenedThrowsAndFiresNothing) {
    bool notified = false;
    // The exception comes before the observer is called or an event is queued; the step below
    // would deliver a queued one.
    EXPECT_THROW(ZipPackage::UnZIP(Path("missing.zip"), Path("out"), nullptr,
                                   [&](ZipProgressKind, std::int64_t, std::int64_t) { notified = true; }),
                 ZipError);
    engine->Step(0.02f);
    EXPECT_FALSE(notified);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ZipPackageTest, AnObserverErrorStopsTheExtractionAndPassesOn) {
    WriteArchive(Path("p.zip"), {{"one.txt", "1"}, {"two.txt", "2"}});
    EXPECT_THROW(ZipPackage::UnZIP(Path("p.zip"), Path("out"), nullptr,
                                   [](ZipProgressKind kind, std::int64_t done, std::int64_t) {
                                       // Throws after the first entry is complete, so "one.txt"
                                       // must stay on disk and "two.txt" must never be started.
                                       if (kind == ZipProgressKind::AfterExtractEntry && done == 1)
                                           throw std::runtime_error("stop");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(Read("out/one.txt"), "1");
    EXPECT_FALSE(std::filesystem::exists(Path("out/two.txt")));
}

TEST_F(ZipPackageTest, WithoutAnEventPoolItStillExtracts) {
    // Empties the registry that SetUp filled. The component and its subscription still exist, so
    // an empty "seen" shows that nothing was fired.
    ClientApp::ResetStatics();
    WriteArchive(Path("p.zip"), {{"one.txt", "1"}});
    const auto result = ZipPackage::UnZIP(Path("p.zip"), Path("out"));
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(Read("out/one.txt"), "1");
    engine->Step(0.02f);
    EXPECT_TRUE(seen.empty());
}

TEST(UnZIPProgressEventArgsTest, FillSetsAndClearKeepsAndTheIdIsItsOwn) {
    auto e = std::make_shared<UnZIPProgressEventArgs>();
    // Fill returns the record itself, which lets a caller fill it and pass it on in one
    // expression.
    EXPECT_EQ(e->Fill(1, 7, 9), e);
    // Clear leaves the three values in place, so a record taken from the pool again holds old
    // numbers until Fill is called.
    e->Clear();
    EXPECT_EQ(e->EventType, 1);
    EXPECT_EQ(e->Progress, 7);
    EXPECT_EQ(e->MaxProgress, 9);
    EXPECT_EQ(e->Id(), UnZIPProgressEventArgs::EventId());
    EXPECT_NE(UnZIPProgressEventArgs::EventId(), QualityChangeEventArgs::EventId());
    EXPECT_NE(UnZIPProgressEventArgs::EventId(), fw::WebRequestSuccessEventArgs::EventId());
    EXPECT_STREQ(ZipProgressKindName(ZipProgressKind::AfterExtractAll), "AfterExtractAll");
}

}  // namespace
}  // namespace vornel::game::test
