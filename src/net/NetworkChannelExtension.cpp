/*
 * Turns a message text into a length-prefixed encrypted frame and queues it on a channel as a
 * BytesPacket. SendMessage encodes first and checks the connection afterwards, so a failure to
 * encrypt shows even when nothing would be sent.
 */
#include "src/net/NetworkChannelExtension.h"

#include <utility>

#include "platform/framework/network/NetworkChannel.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/net/BytesPacket.h"
#include "src/net/NetworkChannelHelper.h"

namespace vornel::game {

void NetworkChannelExtension::SendMessage(const std::shared_ptr<fw::NetworkChannel>& m_NetworkChannel,
                                          const std::string& jsonStr) {
    Bytes frame = EncodeFrame(jsonStr, CryptUtility::NetMsgPassWord);
    if (IsNull(m_NetworkChannel) || !m_NetworkChannel->Connected()) return;
    m_NetworkChannel->Send(std::make_shared<BytesPacket>(std::move(frame)));
}

Bytes NetworkChannelExtension::EncodeFrame(const std::string& jsonStr, const std::string& key) {
    // The ciphertext is written after room for the length, so the frame is made without a copy.
    constexpr std::size_t header = NetworkChannelHelper::kPacketHeaderLength;
    Bytes frame = CryptUtility::AESEncryptAfter(header, jsonStr, key);
    // The length leaves out its own 4 bytes: 32 bytes of ciphertext make a 36-byte frame that
    // starts 00 00 00 20.
    NetworkChannelHelper::WriteLength(static_cast<std::int32_t>(frame.size() - header), frame.data());
    return frame;
}

}  // namespace vornel::game
