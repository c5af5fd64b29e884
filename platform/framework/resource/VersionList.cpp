/*
 * Reads and writes the text form of a list of files with their lengths and hashes. Parse proves
 * the header and the closing checksum first, then reads the patch line and the file records
 * through ListReader, which tracks the position and line number and throws ContentError at the
 * first fault. Records enter through Add, which keeps the entries in name order; Find depends on
 * that order for its binary search. Serialize walks the same order, so equal lists give identical
 * bytes whatever order they were filled in.
 */
#include "platform/framework/resource/VersionList.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/framework/resource/Crc32.h"

namespace vornel::fw {

namespace {

constexpr std::string_view kPatch = "patch ";
constexpr std::string_view kFile = "file ";
constexpr std::string_view kChecksum = "checksum ";

std::string Hex8(std::int32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    // The shift below works on an unsigned copy, so negative values come out as their bit pattern:
    // -1 gives ffffffff and 255 gives 000000ff.
    auto u = static_cast<std::uint32_t>(value);
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, u >>= 4) s[static_cast<std::size_t>(i)] = digits[u & 0xF];
    return s;
}

// Exactly 8 hex digits, either case.
std::optional<std::int32_t> ParseHex(std::string_view s) {
    if (s.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    // Eight digits fill the 32 bits exactly, and the cast keeps them, so ffffffff reads back as
    // -1.
    return static_cast<std::int32_t>(v);
}

// Reads one text line at a time; every line must end with "\n".
class ListReader {
public:
    // Holds a view of the bytes and a reference to the source name, so both must outlive the
    // reader.
    ListReader(const Bytes& bytes, const std::string& source)
        : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source_(source) {}

    // Being noreturn lets the callers below use a value straight after a failed check has been
    // ruled out, as Hash does with its optional.
    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(source_ + ": " + what); }
    [[noreturn]] void FailAt(const std::string& what) const { Fail("line " + std::to_string(line_) + ": " + what); }

    bool AtEnd() const { return pos_ >= text_.size(); }
    std::size_t Offset() const { return pos_; }
    std::string_view Text() const { return text_; }

    // The next line without its "\n"; false when no complete line is left.
    bool Next(std::string_view& line) {
        if (AtEnd()) return false;
        std::size_t end = text_.find('\n', pos_);
        // An unterminated tail is not consumed: the position and the line number stay as they
        // were.
        if (end == std::string_view::npos) return false;
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        return true;
    }

    // Splits off the next field ending at a single space.
    std::string_view Field(std::string_view& rest, const char* what) const {
        // Two spaces in a row give an empty field, which Number and Hash then refuse.
        std::size_t space = rest.find(' ');
        if (space == std::string_view::npos)
            FailAt(std::string("incomplete file record at its ") + what +
                   " (expected <length> <hash code> <zip length> <zip hash code> <name>)");
        std::string_view f = rest.substr(0, space);
        rest.remove_prefix(space + 1);
        return f;
    }

    template <class T>
    T Number(std::string_view s, const char* what) const {
        // Testing for digits first refuses a minus sign, which from_chars would accept, so no
        // parsed number is negative.
        if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            FailAt(std::string("malformed ") + what + " \"" + std::string(s) + "\" (expected digits)");
        T v{};
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Digits alone may still not fit the type: as a 32-bit patch number 2147483647 passes and
        // 2147483648 fails here.
        if (ec != std::errc() || p != s.data() + s.size())
            FailAt(std::string(what) + " \"" + std::string(s) + "\" is out of range");
        return v;
    }

    std::int32_t Hash(std::string_view s, const char* what) const {
        std::optional<std::int32_t> v = ParseHex(s);
        if (!v) FailAt(std::string("malformed ") + what + " \"" + std::string(s) + "\" (expected 8 hex digits)");
        return *v;
    }

private:
    std::string_view text_;
    const std::string& source_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::int32_t VersionList::HashCode(std::span<const std::uint8_t> bytes) {
    return static_cast<std::int32_t>(Crc32::Update(0, bytes));
}

bool VersionList::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The bytes are read as unsigned; as signed values, UTF-8 bytes above 0x7F would be negative
    // and fail the test for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash yields one last empty segment: for "a/" the second
    // round starts at 2, the size, and refuses the name. For "a/b" start becomes 4, past the size
    // of 3, and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// All checks come before the insertion, so a throw leaves the list unchanged.
void VersionList::Add(Entry entry) {
    if (!IsSafeName(entry.Name)) throw std::invalid_argument("version list: unsafe asset name \"" + entry.Name + "\"");
    if (entry.Length < 0 || entry.ZipLength < 0)
        throw std::invalid_argument("version list: negative length for \"" + entry.Name + "\"");
    auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.Name,
                               [](const Entry& e, const std::string& name) { return e.Name < name; });
    // lower_bound gives the first entry not less than the name, so a duplicate can only be at this
    // position.
    if (it != entries_.end() && it->Name == entry.Name)
        throw std::invalid_argument("version list: duplicate asset name \"" + entry.Name + "\"");
    // Inserting shifts the later entries; names that arrive already sorted go in at the end
    // without shifting.
    entries_.insert(it, std::move(entry));
}

// The pointer leads into the vector, so a later Add may invalidate it.
const VersionList::Entry* VersionList::Find(std::string_view name) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return e.Name < n; });
    return it != entries_.end() && it->Name == name ? &*it : nullptr;
}

Bytes VersionList::Serialize() const {
    std::string text = std::string(kHeader) + " " + std::to_string(kFormatVersion) + "\n";
    text += std::string(kPatch) + std::to_string(patch_) + "\n";
    for (const Entry& e : entries_) {
        text += std::string(kFile) + std::to_string(e.Length) + " " + Hex8(e.HashCode) + " " + std::to_string(e.ZipLength) +
                " " + Hex8(e.ZipHashCode) + " " + e.Name + "\n";
    }
    Bytes bytes(text.begin(), text.end());
    // The hash is taken before the checksum line is appended, so it covers the same bytes that
    // Parse hashes.
    std::string checksum = std::string(kChecksum) + Hex8(HashCode(bytes)) + "\n";
    bytes.insert(bytes.end(), checksum.begin(), checksum.end());
    return bytes;
}

VersionList VersionList::Parse(const Bytes& bytes, const std::string& source) {
    ListReader r(bytes, source);
    std::string_view line;
    // The space is part of the prefix, so a longer first word that merely begins with the header
    // text is refused.
    const std::string header = std::string(kHeader) + " ";
    if (!r.Next(line) || !StartsWith(line, header)) r.Fail("not a version list (wrong header)");
    std::string_view version = line.substr(header.size());
    // Compared as text, so "01" does not pass for 1.
    if (version != std::to_string(kFormatVersion))
        r.Fail("unsupported version list format \"" + std::string(version) + "\" (expected " +
               std::to_string(kFormatVersion) + ")");

    // The checksum covers every byte before its own line, so it is verified before any record is trusted.
    std::string_view text = r.Text();
    std::size_t checksumAt = std::string_view::npos;
    // Only the starts of lines are tested, so an asset name containing "checksum " is not taken
    // for the checksum line.
    for (std::size_t at = r.Offset(); at < text.size();) {
        if (StartsWith(text.substr(at), kChecksum)) {
            checksumAt = at;
            break;
        }
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    if (checksumAt == std::string_view::npos) r.Fail("missing checksum line (the list is truncated)");
    std::size_t checksumEnd = text.find('\n', checksumAt);
    if (checksumEnd == std::string_view::npos) r.Fail("incomplete checksum line (the list is truncated)");
    // The line end after the checksum must be the last byte of the input.
    if (checksumEnd + 1 != text.size()) r.Fail("unexpected data after the checksum line");
    std::string_view stated = text.substr(checksumAt + kChecksum.size(), checksumEnd - checksumAt - kChecksum.size());
    std::optional<std::int32_t> expected = ParseHex(stated);
    if (!expected) r.Fail("malformed checksum \"" + std::string(stated) + "\" (expected 8 hex digits)");
    std::int32_t actual = HashCode(std::span<const std::uint8_t>(bytes.data(), checksumAt));
    if (*expected != actual)
        r.Fail("checksum mismatch: the list says " + std::string(stated) + ", its content gives " + Hex8(actual) +
               " (the list was changed or damaged)");

    VersionList list;
    // If the patch line is absent, Next returns a file record or the checksum line, and the prefix
    // test refuses it.
    if (!r.Next(line) || !StartsWith(line, kPatch)) r.FailAt("expected \"patch <number>\"");
    list.patch_ = r.Number<std::int32_t>(line.substr(kPatch.size()), "patch number");
    // Stopping at checksumAt keeps the checksum line from being read as an unknown record.
    while (r.Offset() < checksumAt && r.Next(line)) {
        if (!StartsWith(line, kFile)) r.FailAt("unknown record \"" + std::string(line.substr(0, 40)) + "\"");
        std::string_view rest = line.substr(kFile.size());
        Entry e;
        e.Length = r.Number<std::int64_t>(r.Field(rest, "length"), "length");
        e.HashCode = r.Hash(r.Field(rest, "hash code"), "hash code");
        e.ZipLength = r.Number<std::int64_t>(r.Field(rest, "zip length"), "zip length");
        e.ZipHashCode = r.Hash(r.Field(rest, "zip hash code"), "zip hash code");
        // What is left after four fields is the name, spaces included.
        e.Name = std::string(rest);
        // Name and duplicate are tested before Add, so a bad record gives a ContentError with its
        // line number instead of Add's invalid_argument.
        if (!IsSafeName(e.Name)) r.FailAt("unsafe asset name \"" + e.Name + "\"");
        if (list.Find(e.Name)) r.FailAt("duplicate asset name \"" + e.Name + "\"");
        list.Add(std::move(e));
    }
    return list;
}

}  // namespace vornel::fw
