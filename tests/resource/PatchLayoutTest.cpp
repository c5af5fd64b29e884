/*
 * Checks how content files become a patch and how the compressed files are unpacked again. Write
 * compresses each named file under a remote name that carries the hash of its plain bytes, and
 * adds a version list that records lengths and hashes of both the compressed and the plain form.
 * Inflate and InflateFile go the other way and refuse data that does not match the expected length
 * or, for InflateFile, the hash. Failures are checked by a fragment of their message.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/PatchLayout.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw::test {
namespace {

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    // Cuts off the folder and the slash after it, so folder must be given without a trailing
    // slash. The names are sorted because the tests compare whole lists.
    for (const auto& f : FileUtil::ListFiles(folder)) names.push_back(f.substr(folder.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PatchLayoutTest, RemoteNamesCarryTheHashAndAddressesAreEncoded) {
    EXPECT_EQ(PatchLayout::VersionListFileName(0x0a0b0c0d), "version.0a0b0c0d.list.z");
    // The signed hash is written as the eight hex digits of its unsigned bits, so -1 gives
    // ffffffff, and leading zeros are kept.
    EXPECT_EQ(PatchLayout::VersionListFileName(-1), "version.ffffffff.list.z");
    EXPECT_EQ(PatchLayout::ResourceFileName("Assets/UI/a.tpl", static_cast<std::int32_t>(0x80000001u)),
              "Assets/UI/a.tpl.80000001.z");
    struct Case {
        const char* prefix;
        const char* name;
        const char* uri;
    };
    // A slash is added between prefix and name where the prefix lacks one, and slashes inside the
    // name stay. Special characters are encoded byte by byte: the three bytes E4 B8 AD become
    // %E4%B8%AD, while - _ . ~ pass through.
    const Case cases[] = {
        {"http://h/patch", "a/b.z", "http://h/patch/a/b.z"},
        {"http://h/patch/", "a/b.z", "http://h/patch/a/b.z"},
        {"http://h", "with space#?%.z", "http://h/with%20space%23%3F%25.z"},
        {"http://h", "\xE4\xB8\xAD-_.~", "http://h/%E4%B8%AD-_.~"},
    };
    for (const auto& c : cases) EXPECT_EQ(PatchLayout::Uri(c.prefix, c.name), c.uri) << c.name;
}

TEST(PatchLayoutTest, InflateGivesExactlyTheExpectedLengthOrSaysWhy) {
    const Bytes text = B(std::string(100000, 'x') + "tail");
    const Bytes zip = PatchLayout::Compress(text);
    ASSERT_LT(zip.size(), text.size());
    const auto length = static_cast<std::int64_t>(text.size());
    Bytes trailing = zip;
    trailing.push_back(0);
    Bytes damaged = zip;
    damaged.back() ^= 0xFF;  // the stream's own checksum
    struct Case {
        const char* what;
        Bytes zip;
        std::int64_t expected;
        const char* reason;  // empty: succeeds
    };
    // The length is checked in both directions: of the 100004 bytes, expecting 100005 finds too
    // few and expecting 100003 too many. Empty input fails even with an expected length of 0,
    // because a compressed stream of nothing still has bytes of its own.
    const Case cases[] = {
        {"exact", zip, length, ""},
        {"shorter than expected", zip, length + 1, "expected"},
        {"longer than expected", zip, length - 1, "more than the expected"},
        {"cut short", Bytes(zip.begin(), zip.begin() + static_cast<long>(zip.size() / 2)), length, "truncated"},
        {"damaged", damaged, length, "damaged"},
        {"data after the stream", trailing, length, "after the compressed stream"},
        {"not compressed at all", text, length, "damaged"},
        {"empty", Bytes{}, 0, "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto out = PatchLayout::Inflate(c.zip, c.expected, &error);
        if (std::string(c.reason).empty()) {
            ASSERT_TRUE(out) << error;
            EXPECT_EQ(*out, text);
        } else {
            EXPECT_FALSE(out);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(PatchLayoutTest, InflateFileReplacesTheTargetOnlyWithVerifiedBytes) {
    TempFolder folder;
    const std::string zipPath = folder.File("in.z");
    const std::string target = folder.File("out/file.bytes");
    const Bytes good = B("the new content");
    ASSERT_TRUE(FileUtil::WriteAllBytes(zipPath, PatchLayout::Compress(good)));
    // The target exists beforehand, so a refused call can be seen to leave the old bytes in place.
    ASSERT_TRUE(FileUtil::WriteAllText(target, "the old content"));
    const auto length = static_cast<std::int64_t>(good.size());
    struct Case {
        const char* what;
        std::int64_t length;
        std::int32_t hash;
        const char* reason;
    };
    // The compressed file is sound in both cases; flipping the hash's lowest bit or adding 5 to
    // the length makes one expectation wrong at a time.
    const Case cases[] = {
        {"hash differs", length, VersionList::HashCode(good) ^ 1, "hash code"},
        {"length differs", length + 5, VersionList::HashCode(good), "expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(PatchLayout::InflateFile(zipPath, target, c.length, c.hash, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(FileUtil::ReadAllText(target), "the old content");
        // The compressed file lies outside the out folder, so a name besides the target would be a
        // leftover of the call.
        EXPECT_EQ(FilesBelow(folder.File("out")), std::vector<std::string>{"file.bytes"}) << "a temporary was left";
    }
    std::string error;
    EXPECT_FALSE(PatchLayout::InflateFile(folder.File("missing.z"), target, length, 0, &error));
    EXPECT_NE(error.find("missing.z"), std::string::npos) << error;

    ASSERT_TRUE(PatchLayout::InflateFile(zipPath, target, length, VersionList::HashCode(good), &error)) << error;
    EXPECT_EQ(FileUtil::ReadAllText(target), "the new content");
    EXPECT_EQ(FilesBelow(folder.File("out")), std::vector<std::string>{"file.bytes"});
}

TEST(PatchLayoutTest, WriteLaysOutEveryFileAndTheListUnderTheirRemoteNames) {
    TempFolder folder;
    const std::string source = folder.File("content");
    const std::string out = folder.File("patch");
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, "Assets/a.txt"), "alpha alpha alpha"));
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, "Assets/UI/b c.tpl"), "{}"));
    // The edge case: an empty file still gets a compressed file and an entry in the list.
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, "Assets/empty.bytes"), ""));
    PatchLayout::Patch patch =
        PatchLayout::Write(source, {"Assets/a.txt", "Assets/UI/b c.tpl", "Assets/empty.bytes"}, 12, out);

    EXPECT_EQ(patch.List.Patch(), 12);
    ASSERT_EQ(patch.List.Count(), 3);
    // Collects the names that should exist, the list first; comparing them with the whole folder
    // further down also catches files too many.
    std::vector<std::string> expected{patch.VersionListFileName};
    for (const VersionList::Entry& e : patch.List.Entries()) {
        SCOPED_TRACE(e.Name);
        // The name uses the hash of the plain bytes, while ZipLength and ZipHashCode describe the
        // compressed ones.
        const std::string remote = PatchLayout::ResourceFileName(e.Name, e.HashCode);
        expected.push_back(remote);
        auto zip = FileUtil::ReadAllBytes(FileUtil::Join(out, remote));
        ASSERT_TRUE(zip);
        EXPECT_EQ(static_cast<std::int64_t>(zip->size()), e.ZipLength);
        EXPECT_EQ(VersionList::HashCode(*zip), e.ZipHashCode);
        auto plain = PatchLayout::Inflate(*zip, e.Length);
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, *FileUtil::ReadAllBytes(FileUtil::Join(source, e.Name)));
        EXPECT_EQ(VersionList::HashCode(*plain), e.HashCode);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesBelow(out), expected);

    auto listZip = FileUtil::ReadAllBytes(FileUtil::Join(out, patch.VersionListFileName));
    ASSERT_TRUE(listZip);
    // The list follows the same scheme as the files: its name holds the plain hash, the zip values
    // are compared before inflating and the plain hash after.
    EXPECT_EQ(patch.VersionListFileName, PatchLayout::VersionListFileName(patch.VersionListHashCode));
    EXPECT_EQ(static_cast<std::int32_t>(listZip->size()), patch.VersionListZipLength);
    EXPECT_EQ(VersionList::HashCode(*listZip), patch.VersionListZipHashCode);
    auto list = PatchLayout::Inflate(*listZip, patch.VersionListLength);
    ASSERT_TRUE(list);
    EXPECT_EQ(VersionList::HashCode(*list), patch.VersionListHashCode);
    EXPECT_EQ(VersionList::Parse(*list, "patch"), patch.List);
}

TEST(PatchLayoutTest, WriteRefusesNamesItCannotServe) {
    TempFolder folder;
    const std::string source = folder.File("content");
    ASSERT_TRUE(FileUtil::WriteAllText(FileUtil::Join(source, "a.txt"), "a"));
    struct Case {
        std::vector<std::string> names;
        const char* reason;
    };
    // a.txt exists, so the first case fails for the repetition alone; ../a.txt would step out of
    // the source folder, and the last name has no file behind it.
    const Case cases[] = {
        {{"a.txt", "a.txt"}, "duplicate"},
        {{"../a.txt"}, "unsafe"},
        {{"missing.txt"}, "missing.txt"},
    };
    for (const auto& c : cases) {
        try {
            PatchLayout::Write(source, c.names, 1, folder.File("out"));
            ADD_FAILURE() << c.reason << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vornel::fw::test
