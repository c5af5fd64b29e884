// The game-server channel's receive path: the first 4 bytes of the input go through the helper's header
// reader and the bytes after them through its body reader, as the channel hands them over. A header must
// either give a length or fail with PacketFormatError; a body must either give a JSON packet whose text is
// well-formed UTF-8 or fail with CryptError; nothing else may escape. Each input is also sent through as the
// plaintext of a well-formed frame under the same fixed key, which must come back as its own text (or, where
// it is not UTF-8, as the text with replacement characters).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Utf.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/PacketStream.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/net/JsonPacket.h"
#include "src/net/NetworkChannelExtension.h"
#include "src/net/NetworkChannelHelper.h"
#include "src/net/PacketFormatError.h"
#include "src/net/PacketHeader.h"

namespace {

using vornel::Any;
using vornel::Bytes;
using vornel::Utf;
using vornel::fw::PacketStream;
using vornel::fw::ReferencePool;
using vornel::game::CryptError;
using vornel::game::CryptUtility;
using vornel::game::JsonPacket;
using vornel::game::NetworkChannelExtension;
using vornel::game::NetworkChannelHelper;
using vornel::game::PacketFormatError;
using vornel::game::PacketHeader;

constexpr std::int32_t kMaxFrameBytes = 4 * 1024 * 1024;  // the channel's default bound

// The text of a frame, or nothing when the frame is refused the documented way.
bool Receive(NetworkChannelHelper& helper, const std::uint8_t* data, std::size_t size, std::string& text) {
    Any custom;
    auto headerStream = std::make_shared<PacketStream>(Bytes(data, data + std::min<std::size_t>(size, 4)));
    std::shared_ptr<vornel::fw::PacketHeaderBase> header;
    try {
        header = helper.DeserializePacketHeader(headerStream, custom);
    } catch (const PacketFormatError&) {
        return false;
    }
    const std::int32_t length = header->BodyLength();
    const std::size_t available = size - 4;
    // The channel refuses a longer body before reading it, and waits for the rest of a shorter one.
    if (length > kMaxFrameBytes || static_cast<std::size_t>(length) > available) {
        ReferencePool::Release(header);
        return false;
    }
    auto body = std::make_shared<PacketStream>(Bytes(data + 4, data + 4 + length));
    std::shared_ptr<vornel::fw::Packet> packet;
    try {
        packet = helper.DeserializePacket(header, body, custom);
    } catch (const CryptError&) {
        ReferencePool::Release(header);
        return false;
    }
    ReferencePool::Release(header);
    auto json = std::dynamic_pointer_cast<JsonPacket>(packet);
    if (!json || !Utf::IsValid(json->JsonData) || !custom.IsNone()) std::abort();
    text = json->JsonData;
    ReferencePool::Release(packet);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NetworkChannelHelper helper;
    std::string text;
    Receive(helper, data, size, text);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const Bytes frame = NetworkChannelExtension::EncodeFrame(input, CryptUtility::kDefaultKey);
    if (!Receive(helper, frame.data(), frame.size(), text)) std::abort();
    if (Utf::IsValid(input) && text != input) std::abort();
    return 0;
}
