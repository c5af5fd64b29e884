/*
 * Runs ResourceCheck over a read-only and a read-write root in a temporary folder and compares its
 * result with the files left on disk. Each test first arranges a version list, local copies and,
 * where needed, a verified record or staged downloads, then calls Run() once per arrangement. The
 * read-only root never gets a list here, so the outcomes come from the read-write side.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "platform/framework/resource/ResourceCheck.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw::test {
namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The last two values differ from the real length and hash: "same" gives length 4 but 104 in the
// second pair. A check that compared a local copy with the wrong pair would therefore reject it.
VersionList::Entry EntryOf(const std::string& name, const std::string& text) {
    Bytes bytes = B(text);
    return {name, static_cast<std::int64_t>(bytes.size()), VersionList::HashCode(bytes),
            100 + static_cast<std::int64_t>(bytes.size()), VersionList::HashCode(bytes) ^ 7};
}

class ResourceCheckTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper; the calling test goes on.
    void WriteList(const std::string& root, const std::vector<VersionList::Entry>& entries, std::int32_t patch) {
        VersionList list(patch);
        for (const auto& e : entries) list.Add(e);
        ASSERT_TRUE(FileUtil::WriteAllBytes(FileUtil::Join(root, VersionList::kFileName), list.Serialize()));
    }
    void Put(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(rw, relative), text));
    }
    bool Has(const std::string& relative) const { return FileUtil::Exists(FileUtil::Join(rw, relative)); }

    // Must stay above the two roots, whose initialisers call it; members are built in declaration
    // order.
    TempFolder folder;
    const std::string ro = folder.File("ro");
    const std::string rw = folder.File("rw");
};

// Covers the three fates of a recorded copy: untouched, rewritten with equal bytes, and rewritten
// with other bytes.
TEST_F(ResourceCheckTest, RecordedCopiesAreTrustedOnlyWhileTheirSizeAndWriteTimeStay) {
    WriteList(rw, {EntryOf("same.txt", "same"), EntryOf("touched.txt", "touched"), EntryOf("swapped.txt", "swapped")},
              2);
    Put("same.txt", "same");
    Put("touched.txt", "touched");
    Put("swapped.txt", "swapped");
    VerifiedRecord::Map record;
    for (const char* name : {"same.txt", "touched.txt", "swapped.txt"}) {
        // Record and list agree at this point, since the files still hold the listed text.
        auto e = EntryOf(name, FileUtil::ReadAllText(FileUtil::Join(rw, name)).value());
        record[name] = {name, e.Length, e.HashCode, *VerifiedRecord::WriteTimeOf(FileUtil::Join(rw, name))};
    }
    ASSERT_TRUE(VerifiedRecord::Rewrite(FileUtil::Join(rw, VerifiedRecord::kFileName), record));
    // Same bytes written again (a new write time): hashed again and kept. Other bytes of the same length
    // written over a recorded copy (another writer): hashed, found wrong and deleted.
    auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
    // Setting the time 5 s ahead makes it differ from the recorded one even where the file system
    // stores coarse times.
    Put("touched.txt", "touched");
    std::filesystem::last_write_time(FileUtil::Join(rw, "touched.txt"), later);
    Put("swapped.txt", "SWAPPED");
    std::filesystem::last_write_time(FileUtil::Join(rw, "swapped.txt"), later);

    ResourceCheck::Result r = ResourceCheck::Run(ro, rw);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.verified.count("same.txt"), 1u);
    EXPECT_EQ(r.verified.count("touched.txt"), 1u);
    // The result must carry the new write time, or the next run would have to hash the file again.
    EXPECT_EQ(r.verified.at("touched.txt").WriteTime, *VerifiedRecord::WriteTimeOf(FileUtil::Join(rw, "touched.txt")));
    EXPECT_EQ(r.verified.count("swapped.txt"), 0u);
    EXPECT_FALSE(Has("swapped.txt"));
    ASSERT_EQ(r.updates.size(), 1u);
    EXPECT_EQ(r.updates[0].Name, "swapped.txt");
    // Deleting a listed copy with wrong bytes puts it in the updates and is not counted as a
    // removal.
    EXPECT_EQ(r.removedCount, 0);
    // The record on disk is rewritten to match the result, without the swapped file.
    EXPECT_EQ(VerifiedRecord::Read(FileUtil::Join(rw, VerifiedRecord::kFileName)), r.verified);
}

// The listed file has no local copy, so it is pending and its partial download is worth keeping.
TEST_F(ResourceCheckTest, StagedDownloadsStayOnlyWhileAPendingFileNeedsThem) {
    const auto needed = EntryOf("Assets/needed.bytes", "needed");
    WriteList(rw, {needed}, 3);
    const std::string staged = ResourceCheck::StagingName(PatchLayout::ResourceFileName(needed.Name, needed.HashCode));
    Put(staged + ".download", "partial");
    // The staging name depends on the hash code, so flipping one bit stands for a download of
    // another version.
    Put(ResourceCheck::StagingName(PatchLayout::ResourceFileName(needed.Name, needed.HashCode ^ 1)),
        "an older version");
    Put(ResourceCheck::StagingName("version.00000000.list.z"), "an old list");

    ResourceCheck::Result r = ResourceCheck::Run(ro, rw);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.removedCount, 0);
    EXPECT_TRUE(Has(staged + ".download"));
    std::vector<std::string> left = FileUtil::ListFiles(FileUtil::Join(rw, ResourceCheck::kStagingFolder));
    // Only the partial download is left; the other version and the old list are gone, yet neither
    // counts as removed.
    EXPECT_EQ(left.size(), 1u);
    EXPECT_TRUE(Has(VersionList::kFileName));
}

TEST_F(ResourceCheckTest, WithoutAUsableListNothingIsTouched) {
    Put("keep.txt", "k");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reason;
    };
    // Order matters because the cases share one folder: "no list" must run before the others write
    // one, and the last case overwrites the damaged list.
    const Case cases[] = {
        {"no list", [] {}, "no version list"},
        {"damaged read-write list", [&] { Put(VersionList::kFileName, "vornel-version-list 1\npatch 1\n"); },
         "truncated"},
        {"reserved name in the list",
         [&] { WriteList(rw, {EntryOf(std::string(ResourceCheck::kStagingFolder) + "/x", "x")}, 1); },
         "keeps for itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        ResourceCheck::Result r = ResourceCheck::Run(ro, rw);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // No list names this file, so it would count as unlisted had the run gone on.
        EXPECT_TRUE(Has("keep.txt"));
    }
}

}  // namespace
}  // namespace vornel::fw::test
