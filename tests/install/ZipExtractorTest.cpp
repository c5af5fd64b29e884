/*
 * Tests the class that opens an archive and writes its entries below a folder one at a time. Most
 * tests build an archive with WriteArchive, extract it in order with ExtractAll, then compare the
 * outcomes, the files on disk and the log. A bad entry gives Skipped or Failed and the next one
 * goes on, while an archive that cannot be opened throws from the constructor. Some tests change
 * the raw bytes of an archive to get damage that the writer would not produce.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "src/hotupdate/install/ZipError.h"
#include "src/hotupdate/install/ZipExtractor.h"
#include "tests/install/InstallFixture.h"

namespace vornel::game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Outcome = ZipExtractor::Outcome;

// Builds repeatable text of lower-case letters. The i / 13 term shifts the sequence by one letter
// every 13 bytes, so blocks that are swapped or repeated are likely to show: index 0 gives 'a',
// index 13 gives (91 + 1) % 26 = 14, an 'o', and index 26 gives (182 + 2) % 26 = 2, a 'c', where
// it would be 'a' again without the term.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return s;
}

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string, so
// callers compare with content that is not empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// opened right after.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ZipExtractorTest : public InstallFixture {
protected:
    // Extracts every entry into "out" and returns the outcomes in archive order.
    std::vector<Outcome> ExtractAll(ZipExtractor& zip, const std::string& folder = "out") {
        std::vector<Outcome> outcomes;
        for (std::uint64_t i = 0; i < zip.Count(); ++i) outcomes.push_back(zip.Extract(i, Path(folder)));
        return outcomes;
    }
    // No temporary file is left anywhere below the folder.
    void ExpectNoTemporaries(const std::string& folder = "out") {
        for (const auto& name : FilesBelow(folder)) EXPECT_THAT(name, ::testing::Not(HasSubstr(".unzip-")));
    }
};

TEST_F(ZipExtractorTest, ListsAndExtractsEntriesInArchiveOrder) {
    const std::string big = Pattern(300 * 1024);
    // The trailing slash makes "docs/" a folder entry. The last field of "stored.txt" asks for
    // storage without compression, so both ways of reading are covered. "deep/er/still" has no
    // folder entry of its own, so its parents must be created on the way.
    WriteArchive(Path("a.zip"), {{"docs/", ""},
                                 {"docs/readme.txt", "hello"},
                                 {"deep/er/still/data.bin", big},
                                 {"empty.txt", ""},
                                 {"stored.txt", "kept as is", false, true}});
    ZipExtractor zip(Path("a.zip"));
    ASSERT_EQ(zip.Count(), 5u);
    std::vector<std::pair<std::string, std::uint64_t>> listed;
    for (std::uint64_t i = 0; i < zip.Count(); ++i) listed.emplace_back(zip.EntryAt(i).name, zip.EntryAt(i).size);
    EXPECT_THAT(listed, ElementsAre(std::pair<std::string, std::uint64_t>{"docs/", 0},
                                    std::pair<std::string, std::uint64_t>{"docs/readme.txt", 5},
                                    std::pair<std::string, std::uint64_t>{"deep/er/still/data.bin", big.size()},
                                    std::pair<std::string, std::uint64_t>{"empty.txt", 0},
                                    std::pair<std::string, std::uint64_t>{"stored.txt", 10}));
    EXPECT_TRUE(zip.EntryAt(0).isFolder);
    EXPECT_FALSE(zip.EntryAt(1).isFolder);

    // A small buffer forces many reads per entry.
    std::vector<std::uint8_t> buffer(1024);
    for (std::uint64_t i = 0; i < zip.Count(); ++i) EXPECT_EQ(zip.Extract(i, Path("out"), buffer), Outcome::Written);
    EXPECT_TRUE(std::filesystem::is_directory(Path("out/docs")));
    EXPECT_EQ(Read("out/docs/readme.txt"), "hello");
    EXPECT_EQ(ReadBytes(Path("out/deep/er/still/data.bin")), big);
    EXPECT_TRUE(std::filesystem::exists(Path("out/empty.txt")));
    EXPECT_EQ(Read("out/empty.txt"), "");
    EXPECT_EQ(Read("out/stored.txt"), "kept as is");
    ExpectNoTemporaries();
    // The folder entry counts as written too, which makes five.
    EXPECT_EQ(zip.WrittenCount(), 5u);
    EXPECT_EQ(zip.SkippedCount() + zip.FailedCount(), 0u);
    // Valid indices are 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW(zip.EntryAt(5), ZipError);
}

TEST_F(ZipExtractorTest, ReplacesExistingFilesWhole) {
    WriteArchive(Path("a.zip"), {{"same.txt", "new"}});
    // The old content is longer than the new one, so writing over it without truncating would
    // leave a tail behind "new".
    ASSERT_TRUE(FileUtil::WriteAllText(Path("out/same.txt"), "an older and much longer content"));
    ZipExtractor zip(Path("a.zip"));
    EXPECT_THAT(ExtractAll(zip), ElementsAre(Outcome::Written));
    EXPECT_EQ(Read("out/same.txt"), "new");
}

TEST_F(ZipExtractorTest, NamesThatLeaveTheFolderAreRefused) {
    struct Case {
        std::string name;
        std::string reason;
    };
    // Each name is paired with a part of the reason that must be logged. "inner/.." would resolve
    // to the target folder itself and is refused all the same: the rule looks at the segments and
    // not at where the path ends up. The backslash and drive letter forms are refused on every
    // platform, also where they would be ordinary characters.
    const std::vector<Case> cases = {
        {"/abs-escape.txt", "absolute"},
        {"../escape.txt", "\"..\" segment"},
        {"inner/../../escape.txt", "\"..\" segment"},
        {"inner/..", "\"..\" segment"},
        {"..\\escape.txt", "backslash"},
        {"inner\\file.txt", "backslash"},
        {"C:escape.txt", "drive letter"},
        {"d:/escape.txt", "drive letter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // Extraction goes to "box/out", so a name that climbs one level would leave its file in
        // "box", where the listing finds it. Clearing the folder keeps one case from hiding the
        // result of another.
        std::filesystem::remove_all(Path("box"));
        WriteArchive(Path("bad.zip"), {{c.name, "x"}, {"ok.txt", "fine"}});
        ZipExtractor zip(Path("bad.zip"));
        EXPECT_THAT(ExtractAll(zip, "box/out"), ElementsAre(Outcome::Skipped, Outcome::Written));
        EXPECT_THAT(FilesBelow("box"), ElementsAre("out/ok.txt"));
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"" + c.name + "\""));
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, c.reason));
        // The static check must agree with what Extract did; an empty reason means that the name
        // is accepted.
        EXPECT_EQ(ZipExtractor::UnsafeNameReason(c.name).empty(), false);
    }
    EXPECT_FALSE(std::filesystem::exists("/abs-escape.txt"));
    // Dots that are not a whole ".." segment are ordinary names.
    for (const char* name : {"a..b.txt", "..hidden", "x/./y.txt", "dir/...", "é/ünïcode.txt"})
        EXPECT_EQ(ZipExtractor::UnsafeNameReason(name), "") << name;
}

TEST_F(ZipExtractorTest, SymbolicLinksAreRefused) {
    WriteArchive(Path("link.zip"), {{"link", "../../outside", true}, {"after.txt", "after"}});
    ZipExtractor zip(Path("link.zip"));
    EXPECT_TRUE(zip.EntryAt(0).isSymbolicLink);
    EXPECT_FALSE(zip.EntryAt(1).isSymbolicLink);
    EXPECT_THAT(ExtractAll(zip), ElementsAre(Outcome::Skipped, Outcome::Written));
    // symlink_status looks at the link itself. A plain exists() would follow it and report false
    // for a link whose target is missing, so a link that was created could go unnoticed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path("out/link"))));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"link\""));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "symbolic link"));
}

TEST_F(ZipExtractorTest, EntriesLargerThanTheCapOrTheFreeSpaceAreRefused) {
    // The sizes sit on both sides of a limit of 100: an entry of exactly 100 bytes passes and one
    // of 101 does not.
    WriteArchive(Path("s.zip"), {{"at-limit.bin", Pattern(100)}, {"over-limit.bin", Pattern(101)}});
    {
        ZipExtractor::Options options;
        options.maxEntrySize = 100;
        ZipExtractor zip(Path("s.zip"), options);
        EXPECT_THAT(ExtractAll(zip, "cap"), ElementsAre(Outcome::Written, Outcome::Skipped));
        EXPECT_THAT(FilesBelow("cap"), ElementsAre("at-limit.bin"));
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"over-limit.bin\""));
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "exceeds the limit of 100 bytes"));
    }
    {
        ZipExtractor::Options options;
        std::vector<std::string> asked;
        // Replaces the query of the real disk with a fixed answer of 100 bytes and notes which
        // folder was asked about. The answer does not shrink after the first file, so each entry
        // is compared with the same 100.
        options.freeSpace = [&](const std::filesystem::path& folder) -> std::optional<std::uintmax_t> {
            asked.push_back(folder.generic_string());
            return 100;
        };
        ZipExtractor zip(Path("s.zip"), options);
        EXPECT_THAT(ExtractAll(zip, "space"), ElementsAre(Outcome::Written, Outcome::Skipped));
        EXPECT_THAT(FilesBelow("space"), ElementsAre("at-limit.bin"));
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "exceeds the free space of 100 bytes"));
        ASSERT_FALSE(asked.empty());
        // The first question must concern the target folder as the caller gave it.
        EXPECT_EQ(asked.front(), Path("space"));
    }
    // The default cap is 1 GiB.
    EXPECT_EQ(ZipExtractor::Options{}.maxEntrySize, std::uint64_t{1} << 30);
}

// Damaged data never reaches the real name, and a file already there keeps its content.
TEST_F(ZipExtractorTest, DamagedEntriesFailWithoutTouchingTheRealName) {
    // The entry is stored without compression, so the marker can be found as plain text in the
    // archive and its data changed directly. Pattern() yields lower-case letters only, so the
    // marker cannot occur a second time within the payload.
    const std::string payload = "PAYLOAD-" + Pattern(4000);
    WriteArchive(Path("d.zip"), {{"victim.txt", payload, false, true}, {"next.txt", "next"}});
    std::string bytes = ReadBytes(Path("d.zip"));
    const auto at = bytes.find("PAYLOAD-");
    ASSERT_NE(at, std::string::npos);
    // Flips one bit behind the 8-byte marker. All lengths stay right, so only the checksum can
    // reveal the damage.
    bytes[at + 100] = static_cast<char>(bytes[at + 100] ^ 0x20);
    WriteBytes(Path("crc.zip"), bytes);

    // The same archive whose recorded size is smaller than its data (local and central records).
    std::string lying = ReadBytes(Path("d.zip"));
    // Writes the value as four bytes with the lowest first, the order that ZIP headers use: 10
    // becomes 0a 00 00 00.
    auto patchSize = [&](std::size_t offset) {
        const std::uint32_t size = 10;
        for (int b = 0; b < 4; ++b) lying[offset + static_cast<std::size_t>(b)] = static_cast<char>((size >> (8 * b)) & 0xff);
    };
    // The first local header must start at byte 0, because the offsets 18 and 22 below are counted
    // from the start of the file.
    ASSERT_EQ(lying.compare(0, 4, "PK\x03\x04"), 0);
    patchSize(18);  // compressed size of a stored entry
    patchSize(22);  // uncompressed size
    // This signature opens a record of the central directory, and the first one found belongs to
    // "victim.txt". The same two sizes lie at 20 and 24 there, and both places are patched so that
    // the records agree with each other and only the data contradicts them.
    const auto central = lying.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    patchSize(central + 20);
    patchSize(central + 24);
    WriteBytes(Path("size.zip"), lying);

    for (const char* archive : {"crc.zip", "size.zip"}) {
        SCOPED_TRACE(archive);
        logs.clear();
        std::filesystem::remove_all(Path("out"));
        // An earlier file under the real name shows whether a failed entry replaces it or cuts it
        // short.
        ASSERT_TRUE(FileUtil::WriteAllText(Path("out/victim.txt"), "previous"));
        ZipExtractor zip(Path(archive));
        EXPECT_THAT(ExtractAll(zip), ElementsAre(Outcome::Failed, Outcome::Written));
        EXPECT_EQ(Read("out/victim.txt"), "previous");
        EXPECT_EQ(Read("out/next.txt"), "next");
        ExpectNoTemporaries();
        EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"victim.txt\""));
        EXPECT_EQ(zip.FailedCount(), 1u);
    }
}

TEST_F(ZipExtractorTest, AnEntryThatCannotBeWrittenIsLoggedAndTheNextOneGoesOn) {
    WriteArchive(Path("w.zip"), {{"taken", "file data"}, {"file/child.txt", "x"}, {"last.txt", "last"}});
    std::filesystem::create_directories(Path("out/taken"));  // a folder where a file should go
    ASSERT_TRUE(FileUtil::WriteAllText(Path("out/file"), "a file where a folder should go"));
    ZipExtractor zip(Path("w.zip"));
    // The first entry fails because its own name is a folder, the second because its parent is a
    // file. Neither may keep "last.txt" from being written.
    EXPECT_THAT(ExtractAll(zip), ElementsAre(Outcome::Failed, Outcome::Failed, Outcome::Written));
    EXPECT_TRUE(std::filesystem::is_directory(Path("out/taken")));
    EXPECT_EQ(Read("out/last.txt"), "last");
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"taken\""));
    EXPECT_TRUE(LoggedContaining(fw::LogLevel::Error, "\"file/child.txt\""));
    ExpectNoTemporaries();
}

TEST_F(ZipExtractorTest, ArchivesThatCannotBeOpenedThrowNamingTheFile) {
    WriteArchive(Path("good.zip"), {{"a.txt", Pattern(2000)}, {"b.txt", Pattern(3000)}});
    const std::string good = ReadBytes(Path("good.zip"));
    WriteBytes(Path("garbage.zip"), "this is not an archive at all, only some text of some length");
    // Without a comment the end record takes 22 bytes, so cutting 30 removes it whole along with
    // the tail of the directory before it.
    WriteBytes(Path("truncated.zip"), good.substr(0, good.size() - 30));  // the end record is cut
    WriteBytes(Path("empty.zip"), "");
    for (const char* name : {"missing.zip", "garbage.zip", "truncated.zip", "empty.zip"}) {
        try {
            ZipExtractor zip(Path(name));
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << name << " opened";
        } catch (const ZipError& e) {
            EXPECT_THAT(e.what(), HasSubstr(Path(name))) << name;
        }
    }
}

TEST_F(ZipExtractorTest, AClosedArchiveRefusesEverything) {
    WriteArchive(Path("a.zip"), {{"a.txt", "a"}});
    ZipExtractor zip(Path("a.zip"));
    // Taken before closing, since EntryAt throws afterwards; it lets the test call Extract with a
    // valid entry on a closed archive.
    const auto entry = zip.EntryAt(0);
    // Closing twice must do no harm.
    zip.Close();
    zip.Close();
    EXPECT_FALSE(zip.IsOpen());
    EXPECT_THROW(zip.EntryAt(0), ZipError);
    // Unlike EntryAt, Extract does not throw on a closed archive but answers with Failed.
    EXPECT_EQ(zip.Extract(entry, Path("out")), Outcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(Path("out/a.txt")));
}

}  // namespace
}  // namespace vornel::game::test
