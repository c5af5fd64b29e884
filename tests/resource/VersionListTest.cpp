/*
 * Tests the version list, a text format with a header, a patch number, one line per file and a
 * closing checksum line. Sample supplies a list for the round trip, and Sealed gives handwritten
 * text a correct checksum so that a bad record is reached at all. The remaining tests cover the
 * hash function, the rules for names and entries, and the reason given when Parse refuses a text.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/framework/resource/VersionList.h"

namespace vornel::fw::test {
namespace {

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The text followed by its correct checksum line, so a case can reach the checks behind the checksum.
std::string Sealed(const std::string& body) {
    // Eight hex digits and the terminating zero.
    char hex[9];
    // The hash covers the whole body including its last line break. The cast prints a negative
    // hash as its 32-bit pattern, so -2 would become fffffffe.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(VersionList::HashCode(ToBytes(body))));
    return body + "checksum " + hex + "\n";
}

// The entries are added out of name order and include a name with a space, an empty file, a length
// beyond 32 bits and hash codes at both ends of the signed range.
VersionList Sample() {
    VersionList list(42);
    list.Add({"Assets/b.txt", 5, VersionList::HashCode(ToBytes("hello")), 17, -2});
    list.Add({"Assets/a dir/a.tpl", 0, 0, 0, 0});
    list.Add({"Assets/c.bytes", 1234567890123, 0x7fffffff, 99, static_cast<std::int32_t>(0x80000000u)});
    return list;
}

TEST(VersionListTest, HashCodeIsCrc32AsSignedNumber) {
    // The standard CRC-32 check value of "123456789" is 0xcbf43926.
    EXPECT_EQ(VersionList::HashCode(ToBytes("123456789")), static_cast<std::int32_t>(0xcbf43926u));
    // The top bit of 0xcbf43926 is set, so the signed value is negative. Code that compares or
    // prints hash codes has to expect that.
    EXPECT_LT(VersionList::HashCode(ToBytes("123456789")), 0);
    EXPECT_EQ(VersionList::HashCode(Bytes{}), 0);
}

TEST(VersionListTest, RoundTripKeepsEveryFieldAndSortsByName) {
    VersionList list = Sample();
    Bytes bytes = list.Serialize();
    VersionList back = VersionList::Parse(bytes, "version.list");
    EXPECT_EQ(back, list);
    EXPECT_EQ(back.Patch(), 42);
    ASSERT_EQ(back.Count(), 3);
    // Sample adds b.txt first, but "Assets/a dir/a.tpl" sorts ahead of it, so it comes first here
    // and in the text below.
    EXPECT_EQ(back.Entries()[0].Name, "Assets/a dir/a.tpl");
    EXPECT_EQ(back.Entries()[2].Name, "Assets/c.bytes");
    EXPECT_EQ(back.Find("Assets/c.bytes")->Length, 1234567890123);
    EXPECT_EQ(back.Find("Assets/c.bytes")->ZipHashCode, static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(back.Find("Assets/missing"), nullptr);

    std::string text = ToText(bytes);
    EXPECT_EQ(text.rfind("vornel-version-list 1\npatch 42\nfile 0 00000000 0 00000000 Assets/a dir/a.tpl\n", 0), 0u);
    // Hash codes are written as eight hex digits while lengths are decimal: the -2 from Sample
    // appears as fffffffe, the length 17 as it is.
    EXPECT_NE(text.find("file 5 3610a686 17 fffffffe Assets/b.txt\n"), std::string::npos);
    // Adding in another order writes the same bytes.
    VersionList other(42);
    // Walks the sorted entries backwards, giving the order c, b, a. Equal bytes then show that the
    // output does not depend on insertion order.
    for (auto it = list.Entries().rbegin(); it != list.Entries().rend(); ++it) other.Add(*it);
    EXPECT_EQ(other.Serialize(), bytes);
}

TEST(VersionListTest, EmptyListRoundTrips) {
    VersionList back = VersionList::Parse(VersionList().Serialize(), "v");
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.Patch(), 0);
}

TEST(VersionListTest, AddRefusesUnsafeDuplicateAndNegativeEntries) {
    VersionList list;
    list.Add({"a.txt", 1, 0, 1, 0});
    // The second entry has other values, so the name alone decides what is a duplicate; it is
    // refused rather than overwriting the first.
    EXPECT_THROW(list.Add({"a.txt", 2, 0, 2, 0}), std::invalid_argument);
    EXPECT_THROW(list.Add({"../a.txt", 1, 0, 1, 0}), std::invalid_argument);
    EXPECT_THROW(list.Add({"b.txt", -1, 0, 1, 0}), std::invalid_argument);
    // Refused entries leave the list as it was, with only the first a.txt in it.
    EXPECT_EQ(list.Count(), 1);
}

TEST(VersionListTest, SafeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Dots are refused only when "." or ".." is a whole path segment, so "a..b/c.txt" and
    // ".hidden/x" pass. Empty segments fail too, which covers "a//b", "a/" and a leading slash. A
    // line break in a name would split its record in the line-based format.
    const Case cases[] = {
        {"Assets/Game/a.txt", true}, {"a", true},          {"a..b/c.txt", true}, {".hidden/x", true},
        {"", false},                 {"/etc/passwd", false}, {"../x", false},      {"a/../../x", false},
        {"a/..", false},             {"./a", false},        {"a//b", false},      {"a/", false},
        {"a\\b", false},             {"a\nb", false},       {"a\rb", false},      {"..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionList::IsSafeName(c.name), c.safe) << "\"" << c.name << "\"";
}

TEST(VersionListTest, MalformedListsAreRefusedWithTheSourceAndTheReason) {
    const std::string good = ToText(Sample().Serialize());
    std::string tampered = good;
    // "file " is five characters long, so this changes the length digit 5 of b.txt to 6 while the
    // checksum line keeps its old value.
    tampered[tampered.find("file 5") + 5] = '6';
    const std::string body = "vornel-version-list 1\npatch 1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Texts that are not sealed must fail at the header or the checksum; sealed ones pass the
    // checksum and fail on their content. Cutting four characters removes the final line break and
    // three hex digits, which reads as truncated, whereas five digits followed by a line break are
    // malformed. The 20-digit length exceeds the largest signed 64-bit number,
    // 9223372036854775807. With carriage returns the format reads as "1" plus the return
    // character, hence an unsupported format.
    const Case cases[] = {
        {"empty", "", "wrong header"},
        {"other file", "hello\n", "wrong header"},
        {"newer format", Sealed("vornel-version-list 2\npatch 1\n"), "unsupported version list format \"2\""},
        {"cut after a record", good.substr(0, good.find("checksum")), "missing checksum line"},
        {"cut inside a record", good.substr(0, good.find("checksum") - 5), "missing checksum line"},
        {"cut inside the checksum", good.substr(0, good.size() - 4), "truncated"},
        {"changed record", tampered, "checksum mismatch"},
        {"data after the checksum", good + "file 1 00000000 1 00000000 x\n", "after the checksum line"},
        {"malformed checksum", body + "checksum 12345\n", "malformed checksum"},
        {"no patch line", Sealed("vornel-version-list 1\nfile 1 00000000 1 00000000 a\n"), "expected \"patch"},
        {"negative patch", Sealed("vornel-version-list 1\npatch -1\n"), "malformed patch number"},
        {"negative length", Sealed(body + "file -1 00000000 1 00000000 a\n"), "malformed length"},
        {"length not a number", Sealed(body + "file 1x 00000000 1 00000000 a\n"), "malformed length"},
        {"length too large", Sealed(body + "file 99999999999999999999 00000000 1 00000000 a\n"), "out of range"},
        {"short hash", Sealed(body + "file 1 0000000 1 00000000 a\n"), "malformed hash code"},
        {"hash not hex", Sealed(body + "file 1 0000000g 1 00000000 a\n"), "malformed hash code"},
        {"missing fields", Sealed(body + "file 1 00000000\n"), "incomplete file record"},
        {"duplicate name", Sealed(body + "file 1 00000000 1 00000000 a\nfile 2 00000000 2 00000000 a\n"),
         "duplicate asset name \"a\""},
        {"parent folder", Sealed(body + "file 1 00000000 1 00000000 ../a\n"), "unsafe asset name \"../a\""},
        {"absolute name", Sealed(body + "file 1 00000000 1 00000000 /etc/passwd\n"), "unsafe asset name"},
        {"backslash", Sealed(body + "file 1 00000000 1 00000000 a\\b\n"), "unsafe asset name"},
        {"empty name", Sealed(body + "file 1 00000000 1 00000000 \n"), "unsafe asset name"},
        {"carriage returns", Sealed("vornel-version-list 1\r\npatch 1\r\n"), "unsupported version list format"},
        {"unknown record", Sealed(body + "folder a\n"), "unknown record"},
    };
    for (const auto& c : cases) {
        try {
            VersionList::Parse(ToBytes(c.text), "pkg/version.list");
            // Reached only when Parse did not throw; the loop continues, so one run reports every
            // text that was wrongly accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            std::string message = e.what();
            // The source name handed to Parse has to open the message, so a reader knows which
            // list was refused.
            EXPECT_EQ(message.rfind("pkg/version.list: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
    }
}

}  // namespace
}  // namespace vornel::fw::test
