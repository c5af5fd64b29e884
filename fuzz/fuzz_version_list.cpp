// Version lists: any bytes must either read or give a ContentError. Because a list carries a checksum of its
// content, each input is also read "sealed" (with a matching checksum line appended), so the records behind
// the checksum are reached. A list that reads must serialize to text that reads back as the same list and
// serializes to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/ContentError.h"
#include "platform/framework/resource/VersionList.h"

namespace {

using vornel::Bytes;
using vornel::ContentError;
using vornel::fw::VersionList;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_version_list: %s\n", what.c_str());
    std::abort();
}

void ReadAndRoundTrip(const Bytes& bytes) {
    VersionList list;
    try {
        list = VersionList::Parse(bytes, "version.list");
    } catch (const ContentError&) {
        return;
    }
    Bytes text = list.Serialize();
    VersionList again;
    try {
        again = VersionList::Parse(text, "serialized");
    } catch (const ContentError& e) {
        Fail(std::string("a serialized list does not read back: ") + e.what());
    }
    if (!(again == list)) Fail("a serialized list reads back as a different list");
    if (again.Serialize() != text) Fail("serializing is not stable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, data + size);
    ReadAndRoundTrip(bytes);

    if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n');
    char checksum[32];
    std::snprintf(checksum, sizeof checksum, "checksum %08x\n",
                  static_cast<unsigned>(static_cast<std::uint32_t>(VersionList::HashCode(bytes))));
    bytes.insert(bytes.end(), checksum, checksum + std::string(checksum).size());
    ReadAndRoundTrip(bytes);
    return 0;
}
