#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Any.h"
#include "platform/framework/EventHandlerId.h"
#include "platform/framework/GameEventArgs.h"
#include "platform/framework/network/PacketHelper.h"

namespace vornel::fw {
class EventComponent;
}

namespace vornel::game {

// The game-server channel's packet helper. A frame is the body's length N (4 bytes, signed, big-endian)
// followed by N bytes: the message text's UTF-8 bytes encrypted with CryptUtility::AESEncrypt under
// NetMsgPassWord, so N is a positive multiple of 16. Received bodies become JsonPackets handed to the Lua
// global "NetMsg" by a JsonPacketHandler; the heartbeat is the Lua global "SendHeartBeat".
//
// Initialize registers the JsonPacketHandler, applies the netMaxFrameBytes and netMaxSendQueueBytes settings
// to the channel and subscribes the five network event handlers below (connected, closed, missed heartbeat,
// error, custom error), which Shutdown unsubscribes in the same order. The helper closes its channel after
// two missed heartbeats in a row or an error of its channel; events of other channels are ignored.
//
// DeserializePacketHeader may run on the network thread; the other members run on the main thread.
class NetworkChannelHelper final : public fw::PacketHelper {
public:
    static constexpr std::int32_t kPacketHeaderLength = 4;
    static constexpr std::int32_t kMissHeartBeatsToClose = 2;

    NetworkChannelHelper() = default;
    ~NetworkChannelHelper() override;
    const TypeInfo* Type() const override;

    std::int32_t PacketHeaderLength() const override { return kPacketHeaderLength; }
    // A helper serves one channel: initialising it again before Shutdown throws std::invalid_argument.
    void Initialize(const std::shared_ptr<fw::NetworkChannel>& networkChannel) override;
    void Shutdown() override;
    // Calls the Lua global "SendHeartBeat" when it exists; true in every case.
    bool SendHeartBeat() override;
    // Appends the frame of a BytesPacket to the destination; throws PacketFormatError for another kind.
    bool Serialize(const std::shared_ptr<fw::Packet>& packet,
                   const std::shared_ptr<fw::PacketStream>& destination) override;
    // The frame of a BytesPacket.
    Bytes Serialize(const std::shared_ptr<fw::Packet>& packet);
    // A pooled PacketHeader with the length read from the 4 bytes. Throws PacketFormatError for a source of
    // another size or a length that is not a positive multiple of 16.
    std::shared_ptr<fw::PacketHeaderBase> DeserializePacketHeader(const std::shared_ptr<fw::PacketStream>& source,
                                                                  Any& customErrorData) override;
    // A pooled JsonPacket with the decrypted text (ill-formed UTF-8 reads as U+FFFD). Throws CryptError for a
    // body that does not decrypt.
    std::shared_ptr<fw::Packet> DeserializePacket(const std::shared_ptr<fw::PacketHeaderBase>& packetHeader,
                                                  const std::shared_ptr<fw::PacketStream>& source,
                                                  Any& customErrorData) override;

    void OnNetworkConnected(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    void OnNetworkClosed(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    void OnNetworkMissHeartBeat(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    void OnNetworkError(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);
    void OnNetworkCustomError(const std::shared_ptr<Object>& sender, const std::shared_ptr<fw::GameEventArgs>& e);

    // The wire format's pieces, shared with the development server and the fuzz target.
    // The signed big-endian length of a header.
    static std::int32_t ReadLength(std::span<const std::uint8_t, 4> header);
    static void WriteLength(std::int32_t length, std::uint8_t* out);
    // Throws PacketFormatError unless the length is a positive multiple of 16.
    static void CheckLength(std::int32_t length);
    // The text of a body: decrypted with the key and decoded as UTF-8 with U+FFFD for ill-formed sequences.
    // Throws CryptError for a body that does not decrypt.
    static std::string DecodeBody(const Bytes& body, const std::string& key);

    // The channel served; set by Initialize, cleared by Shutdown.
    std::shared_ptr<fw::NetworkChannel> m_NetworkChannel;

private:
    std::weak_ptr<fw::EventComponent> events_;
    std::array<fw::EventHandlerId, 5> subscriptions_{};
};

}  // namespace vornel::game
