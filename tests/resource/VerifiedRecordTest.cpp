/*
 * Tests the record of verified files, a text file with a header line and one checksummed line per
 * entry. Entries are added with Append, and Read turns the file into a map by name while reporting
 * how many lines it skipped. The damage tests write the file's text directly through SetText, then
 * read it and append to it again. The file sits in a temporary folder that belongs to each test.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/FileUtil.h"
#include "platform/framework/resource/VerifiedRecord.h"
#include "tests/framework/TempFolder.h"

namespace vornel::fw::test {
namespace {

using Entry = VerifiedRecord::Entry;

class VerifiedRecordTest : public ::testing::Test {
protected:
    std::string Text() const { return FileUtil::ReadAllText(path).value_or(""); }
    void SetText(const std::string& text) { ASSERT_TRUE(FileUtil::WriteAllText(path, text)); }

    // Must stay declared before path, whose initializer uses it; members are initialized in order
    // of declaration.
    TempFolder folder;
    const std::string path = folder.File("rw/verified.record");
    // Covers awkward values: a space in the name, a hash code with the sign bit set and a negative
    // time.
    const Entry a{"Assets/a b.txt", 5, static_cast<std::int32_t>(0x80000000u), -42};
    const Entry b{"Assets/b.txt", 7, 0x1234, 1700000000123456789};
};

TEST_F(VerifiedRecordTest, AppendedEntriesReadBackAndTheLastOneOfANameWins) {
    EXPECT_TRUE(VerifiedRecord::Read(path).empty());
    ASSERT_TRUE(VerifiedRecord::Append(path, a));
    ASSERT_TRUE(VerifiedRecord::Append(path, b));
    Entry a2 = a;
    // Only the length differs from a, so the map can equal a2 only if the later line replaced the
    // earlier one. Three appended lines thus give two entries.
    a2.Length = 6;
    ASSERT_TRUE(VerifiedRecord::Append(path, a2));
    EXPECT_EQ(Text().rfind(std::string(VerifiedRecord::kHeader) + "\n", 0), 0u) << Text();
    int skipped = -1;
    VerifiedRecord::Map map = VerifiedRecord::Read(path, &skipped);
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(a.Name), a2);
    EXPECT_EQ(map.at(b.Name), b);

    // Unlike Append, this replaces the whole content, so the entry for a is gone afterwards.
    ASSERT_TRUE(VerifiedRecord::Rewrite(path, {{b.Name, b}}));
    EXPECT_EQ(VerifiedRecord::Read(path), (VerifiedRecord::Map{{b.Name, b}}));
}

TEST_F(VerifiedRecordTest, TornAndDamagedLinesAreSkippedAndLaterAppendsStillCount) {
    const std::string good = std::string(VerifiedRecord::kHeader) + "\n" + VerifiedRecord::Line(a);
    std::string line = VerifiedRecord::Line(b);
    std::string altered = line;
    altered[altered.find(" 7 ") + 1] = '8';  // another length under the same line checksum
    struct Case {
        const char* what;
        std::string text;
        int skipped;
    };
    const Case cases[] = {
        {"torn last line", good + line.substr(0, line.size() / 2), 1},
        {"altered line", good + altered, 1},
        {"unknown line", good + "junk\n", 1},
        {"unsafe name", good + VerifiedRecord::Line({"../x", 1, 1, 1}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(c.text);
        // Starts at -1 so that a Read that leaves the count untouched is noticed.
        int skipped = -1;
        VerifiedRecord::Map map = VerifiedRecord::Read(path, &skipped);
        EXPECT_EQ(skipped, c.skipped);
        // The intact line ahead of the damage must survive in every case.
        EXPECT_EQ(map, (VerifiedRecord::Map{{a.Name, a}}));
        // A kill that tore the last line does not cost the next entry.
        ASSERT_TRUE(VerifiedRecord::Append(path, b));
        map = VerifiedRecord::Read(path);
        EXPECT_EQ(map, (VerifiedRecord::Map{{a.Name, a}, {b.Name, b}}));
    }
}

TEST_F(VerifiedRecordTest, ALineCarriesItsOwnChecksumBeforeTheFields) {
    // Pins the exact text on disk: line checksum, length, hash code in hex, time, name. The name
    // comes last, so spaces in it cannot be confused with field separators.
    EXPECT_EQ(VerifiedRecord::Line({"Assets/Game/BuildResources/Data/hello.bytes", 5, 0x3610a686, 1718000000123456789}),
              "file 324e1238 5 3610a686 1718000000123456789 Assets/Game/BuildResources/Data/hello.bytes\n");
}

TEST_F(VerifiedRecordTest, ARecordOfAnotherFormatIsIgnoredWhole) {
    SetText("vornel-verified-files 2\n" + VerifiedRecord::Line(a));
    int skipped = 0;
    EXPECT_TRUE(VerifiedRecord::Read(path, &skipped).empty());
    // The line for a is valid in itself, but under an unknown header it is not used, and the
    // refusal counts as one skipped line.
    EXPECT_EQ(skipped, 1);
}

}  // namespace
}  // namespace vornel::fw::test
