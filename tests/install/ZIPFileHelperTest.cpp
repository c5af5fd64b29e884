/*
 * Tests the routine that unpacks an archive over several frames. Start() begins a run whose
 * callbacks append to "progress" and "completions", and Step() advances the frame number before it
 * steps the engine, so a test can tell in which frame each report came. The first stretch of a run
 * happens inside the UnZIP call itself, in frame 0, and later stretches need Step(). The tests
 * cover the pacing, skipped entries, archives that do not open, overlapping runs and the helper
 * being destroyed or inactive.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneObject.h"
#include "src/app/YieldHelper.h"
#include "src/hotupdate/install/ZIPFileHelper.h"
#include "tests/install/InstallFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;

// A stepped engine with a "zip" object carrying the helper; every callback is recorded with the number of the
// step it came in (0: within the call, before any step).
class ZIPFileHelperTest : public InstallFixture {
protected:
    void SetUp() override {
        InstallFixture::SetUp();
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->Start());
        zipObject = SceneObject::Create("zip");
        helper = zipObject->AddComponent<ZIPFileHelper>();
        engine->Step(0.02f);
    }
    void TearDown() override {
        // The engine goes while the vectors that the callbacks write to still exist.
        engine.reset();
        InstallFixture::TearDown();
    }

    // Archive of `count` files "f<i>.txt" holding "<i>".
    void WriteNumbered(const std::string& name, int count) {
        std::vector<FixtureEntry> entries;
        for (int i = 0; i < count; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", std::to_string(i)});
        WriteArchive(Path(name), entries);
    }

    // The callbacks capture the fixture and read "frames" when they are called, not when the run
    // starts. Anything reported before this function returns therefore carries the current number,
    // which is 0 if no Step() came before.
    void Start(const std::string& archive, const std::string& folder = "out") {
        helper->UnZIP(
            Path(archive), Path(folder),
            [this](std::int64_t done, std::int64_t total) { progress.push_back({done, total, frames}); },
            [this](bool ok) { completions.push_back({ok, frames}); });
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++frames;  // what the step calls back is filed under its number
            engine->Step(0.02f);
        }
    }

    struct Progress {
        std::int64_t done, total;
        int frame;
    };
    struct Completion {
        bool ok;
        int frame;
    };

    std::unique_ptr<Engine> engine;
    std::shared_ptr<SceneObject> zipObject;
    std::shared_ptr<ZIPFileHelper> helper;
    std::vector<Progress> progress;
    std::vector<Completion> completions;
    int frames = 0;
};

// 45 entries: the routine waits for the end of the frame after entries 20 and 40 and reports every entry.
TEST_F(ZIPFileHelperTest, WaitsForTheEndOfTheFrameEveryTwentyEntries) {
    WriteNumbered("n.zip", 45);
    // The counter is static and may already be above zero from earlier tests, so only the
    // difference is compared.
    const int uses = YieldHelper::useCount;
    Start("n.zip");
    EXPECT_EQ(helper->totalCount, 45);
    // Entry 20 is already counted here although its report is still to come: the count goes up
    // before the wait and the callback runs after it.
    EXPECT_EQ(helper->doneCount, 20);  // the first run reaches the first wait within the call
    EXPECT_TRUE(helper->IsRunning());
    // Two steps finish the run; the extra ones would expose a late report or a second completion.
    Step(4);
    ASSERT_EQ(progress.size(), 45u);
    std::vector<int> perFrame(3, 0);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].done, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(progress[i].total, 45);
        // Guards the index into perFrame, which has slots for frames 0 to 2 only.
        ASSERT_LT(progress[i].frame, 3);
        ++perFrame[static_cast<std::size_t>(progress[i].frame)];
    }
    // The report of entry 20 (and 40) comes after its wait, in the next frame.
    EXPECT_THAT(perFrame, ElementsAre(19, 20, 6));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].ok);
    // Entries 40 to 45 are reported in frame 2, and the completion follows in that same frame.
    EXPECT_EQ(completions[0].frame, 2);
    EXPECT_EQ(YieldHelper::useCount - uses, 2);
    EXPECT_FALSE(helper->IsRunning());
    EXPECT_EQ(FilesBelow("out").size(), 45u);
    EXPECT_EQ(Read("out/f44.txt"), "44");
    EXPECT_TRUE(Logged(fw::LogLevel::Info, Path("n.zip") + "  targetPath: " + Path("out")));
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "paht is:" + Path("n.zip")));
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "dirpath is:" + Path("out")));
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "解压完成：" + Path("n.zip")));
}

TEST_F(ZIPFileHelperTest, AFolderEntryIsCreatedAndCountsAsOneEntry) {
    WriteArchive(Path("d.zip"), {{"a/", ""}, {"a/b.txt", "b"}});
    Start("d.zip");
    ASSERT_EQ(completions.size(), 1u);  // fewer entries than a step: done within the call
    EXPECT_TRUE(completions[0].ok);
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].done, 1);
    EXPECT_EQ(progress[1].done, 2);
    EXPECT_EQ(progress[1].total, 2);
    EXPECT_TRUE(std::filesystem::is_directory(Path("out/a")));
    EXPECT_EQ(Read("out/a/b.txt"), "b");
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "Create  file paht " + Path("out") + "/a/"));
}

TEST_F(ZIPFileHelperTest, UnsafeAndUnwritableEntriesAreSkippedAndTheRunSucceeds) {
    // The third field marks a symbolic link, whose content is its target. Three entries must be
    // passed over, each for another reason: a name that climbs out, a link, and a name already
    // taken by a folder.
    WriteArchive(Path("m.zip"), {{"../up.txt", "x"}, {"link", "/etc", true}, {"blocked", "y"}, {"ok.txt", "ok"}});
    // The target lies one level down, so "../up.txt" would land in "box" and show up in the
    // listing below.
    std::filesystem::create_directories(Path("box/out/blocked"));
    Start("m.zip", "box/out");
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].ok);
    // Entries that were passed over still count and are reported, so progress reaches the total.
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_EQ(helper->doneCount, 4);
    EXPECT_THAT(FilesBelow("box"), ElementsAre("out/ok.txt"));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"../up.txt\""));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"link\""));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"blocked\""));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Warning, "3 of 4 entries"));
}

TEST_F(ZIPFileHelperTest, AnArchiveThatCannotBeOpenedCompletesWithFalse) {
    std::ofstream(Path("garbage.zip"), std::ios::binary) << "not an archive, just text that is long enough";
    for (const char* name : {"missing.zip", "garbage.zip"}) {
        SCOPED_TRACE(name);
        // Both archives go through the same helper, so the records of the first must not count for
        // the second.
        progress.clear();
        completions.clear();
        Start(name);
        // The step gives a completion that comes a frame later the chance to arrive; the test
        // accepts either timing.
        Step();
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_FALSE(completions[0].ok);
        EXPECT_TRUE(progress.empty());
        EXPECT_FALSE(helper->IsRunning());
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, Path(name)));
        EXPECT_FALSE(Logged(fw::LogLevel::Info, "解压完成：" + Path(name)));
    }
}

TEST_F(ZIPFileHelperTest, ASecondCallWhileRunningIsRefusedAndAFinishedHelperCanRunAgain) {
    // With 30 entries the first run pauses after entry 20, so it is still active when the second
    // call comes.
    WriteNumbered("n.zip", 30);
    WriteNumbered("m.zip", 5);
    Start("n.zip");
    // Starts as true, so a false value proves that the refused call did invoke its callback.
    bool second = true;
    helper->UnZIP(Path("m.zip"), Path("other"), nullptr, [&](bool ok) { second = ok; });
    EXPECT_FALSE(second);
    // The refused call must leave the fields of the active run alone.
    EXPECT_EQ(helper->sourcesPath, Path("n.zip"));
    Step(2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].ok);
    EXPECT_FALSE(std::filesystem::exists(Path("other")));

    // A new run counts from zero again.
    progress.clear();
    Start("m.zip", "again");
    // The vector still holds the first run's completion, so the second run adds entry number two.
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_TRUE(completions[1].ok);
    EXPECT_EQ(helper->doneCount, 5);
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.back().done, 5);
    EXPECT_EQ(progress.back().total, 5);
}

TEST_F(ZIPFileHelperTest, TheCompletionMayDestroyTheHelpersObject) {
    // With 25 entries the run passes one wait, so the completion is called from a resumed routine
    // during Step() and not from within the UnZIP call.
    WriteNumbered("n.zip", 25);
    helper->UnZIP(Path("n.zip"), Path("out"), nullptr, [&](bool ok) {
        completions.push_back({ok, frames});
        // The helper and its object go away while the helper's own routine is calling this
        // function. The routine must still be able to return from the callback and finish, which
        // the running count of zero confirms.
        SceneObject::DestroyImmediate(zipObject);
        zipObject.reset();
        helper.reset();
    });
    Step(2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_TRUE(completions[0].ok);
    EXPECT_TRUE(Logged(fw::LogLevel::Info, "解压完成：" + Path("n.zip")));
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(ZIPFileHelperTest, DestroyingTheHelperEndsTheRunWithoutACompletion) {
    WriteNumbered("n.zip", 50);
    Start("n.zip");
    SceneObject::DestroyImmediate(zipObject);
    Step(3);
    EXPECT_TRUE(completions.empty());
    // The run stopped at the wait after entry 20: twenty files are on disk, but the report of the
    // twentieth was due after the wait and never came.
    EXPECT_EQ(progress.size(), 19u);
    EXPECT_EQ(FilesBelow("out").size(), 20u);
    EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(ZIPFileHelperTest, AnInactiveHelperCompletesWithFalse) {
    WriteNumbered("n.zip", 3);
    // On an inactive object the call must answer at once with false, and the target folder must
    // not even be created.
    zipObject->SetActive(false);
    Start("n.zip");
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].ok);
    EXPECT_FALSE(std::filesystem::exists(Path("out")));
}

}  // namespace
}  // namespace vornel::game::test
