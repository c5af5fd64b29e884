/*
 * Connects a network channel to the game's message format and closes it when the connection goes
 * bad. Outgoing BytesPackets already hold complete frames and are written as they are. Incoming
 * data takes two steps: DeserializePacketHeader yields the body length, then DeserializePacket
 * decrypts the body into the text of a JsonPacket. Initialize ties the helper to a channel and to
 * the event component, and Shutdown undoes both, after which the helper can be initialised again.
 * The packet objects for received data come from the reference pool.
 */
#include "src/net/NetworkChannelHelper.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "platform/core/Utf.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkClosedEventArgs.h"
#include "platform/framework/network/NetworkConnectedEventArgs.h"
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"
#include "platform/framework/network/NetworkErrorEventArgs.h"
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"
#include "platform/framework/network/PacketStream.h"
#include "src/app/ClientApp.h"
#include "src/app/RuntimeConfig.h"
#include "src/hotupdate/version/CryptUtility.h"
#include "src/lua/LuaComponent.h"
#include "src/net/BytesPacket.h"
#include "src/net/JsonPacket.h"
#include "src/net/JsonPacketHandler.h"
#include "src/net/PacketFormatError.h"
#include "src/net/PacketHeader.h"

namespace vornel::game {

namespace {

// A setting validated as a positive integer when it was set.
std::int64_t SettingBytes(const char* name) {
    const std::string text = RuntimeConfig::Current().Get(name);
    // from_chars leaves value untouched when it finds no number or one out of range, so the result
    // is then 0.
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Casts an event to E only when its dynamic type is exactly E; a null event or a class derived
// from E gives null. The typeid comparison makes the static cast below valid without a
// dynamic_cast.
template <class E>
std::shared_ptr<E> As(const std::shared_ptr<fw::GameEventArgs>& e) {
    if (!e) return nullptr;
    const fw::GameEventArgs& record = *e;
    if (typeid(record) != typeid(E)) return nullptr;
    return std::static_pointer_cast<E>(e);
}

}  // namespace

NetworkChannelHelper::~NetworkChannelHelper() = default;

void NetworkChannelHelper::Initialize(const std::shared_ptr<fw::NetworkChannel>& networkChannel) {
    // Checked before anything changes, so a refused second call leaves the present channel and its
    // subscriptions as they were.
    if (m_NetworkChannel)
        throw std::invalid_argument("this NetworkChannelHelper serves network channel '" + m_NetworkChannel->Name() +
                                    "' already");
    m_NetworkChannel = networkChannel;
    if (!networkChannel) return;
    networkChannel->RegisterHandler(std::make_shared<JsonPacketHandler>());
    networkChannel->SetMaxFrameBytes(static_cast<std::int32_t>(SettingBytes(RuntimeConfig::NetMaxFrameBytes)));
    networkChannel->SetMaxSendQueueBytes(SettingBytes(RuntimeConfig::NetMaxSendQueueBytes));

    auto events = ClientApp::Event.Lock();
    // Without an event component the channel still has its handler and limits, but this helper
    // gets no events and so does not close it on errors or missed heartbeats.
    if (!events) return;
    events_ = events;
    // The subscriptions hold the helper weakly, so they do not keep it alive, and an event that
    // arrives after its destruction does nothing.
    std::weak_ptr<NetworkChannelHelper> weak = SharedAs<NetworkChannelHelper>();
    using Member =
        void (NetworkChannelHelper::*)(const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>&);
    auto subscribe = [&](int id, Member member) {
        return events->Subscribe(id,
                                 [weak, member](std::shared_ptr<Object> sender, std::shared_ptr<fw::GameEventArgs> e) {
                                     if (auto self = weak.lock()) ((*self).*member)(sender, e);
                                 });
    };
    subscriptions_ = {
        subscribe(fw::NetworkConnectedEventArgs::EventId(), &NetworkChannelHelper::OnNetworkConnected),
        subscribe(fw::NetworkClosedEventArgs::EventId(), &NetworkChannelHelper::OnNetworkClosed),
        subscribe(fw::NetworkMissHeartBeatEventArgs::EventId(), &NetworkChannelHelper::OnNetworkMissHeartBeat),
        subscribe(fw::NetworkErrorEventArgs::EventId(), &NetworkChannelHelper::OnNetworkError),
        subscribe(fw::NetworkCustomErrorEventArgs::EventId(), &NetworkChannelHelper::OnNetworkCustomError),
    };
}

// Works after a partial Initialize as well: an expired event component is skipped, and so are
// handler ids that were never filled in.
void NetworkChannelHelper::Shutdown() {
    if (auto events = events_.lock()) {
        // Must list the events in the order Initialize fills subscriptions_, because an id and its
        // handler are paired by index.
        const int ids[] = {fw::NetworkConnectedEventArgs::EventId(), fw::NetworkClosedEventArgs::EventId(),
                           fw::NetworkMissHeartBeatEventArgs::EventId(), fw::NetworkErrorEventArgs::EventId(),
                           fw::NetworkCustomErrorEventArgs::EventId()};
        for (std::size_t i = 0; i < subscriptions_.size(); ++i)
            if (subscriptions_[i].IsValid()) events->Unsubscribe(ids[i], subscriptions_[i]);
    }
    // Clearing the ids and the weak pointer makes a repeated Shutdown harmless, and clearing the
    // channel lets Initialize accept a new one.
    subscriptions_ = {};
    events_.reset();
    m_NetworkChannel.reset();
}

bool NetworkChannelHelper::SendHeartBeat() {
    // The global is asked for at each heartbeat instead of being kept from an earlier one.
    if (auto lua = ClientApp::Lua.Lock())
        if (auto sendHeartBeat = lua->GlobalHandler<void()>("SendHeartBeat")) sendHeartBeat();
    return true;
}

bool NetworkChannelHelper::Serialize(const std::shared_ptr<fw::Packet>& packet,
                                     const std::shared_ptr<fw::PacketStream>& destination) {
    // The cast gives null for a null packet as well as for another kind, so both end in the same
    // exception.
    auto bytesPacket = std::dynamic_pointer_cast<BytesPacket>(packet);
    if (!bytesPacket) throw PacketFormatError("only a BytesPacket can be sent on the game-server channel");
    if (!destination) throw PacketFormatError("no stream to serialise the packet into");
    // No length is added here: EncodeFrame has already put it in front of the ciphertext.
    destination->Write(bytesPacket->bytes);
    return true;
}

// Goes through the stream overload, so both forms give the same bytes and throw for the same
// packets.
Bytes NetworkChannelHelper::Serialize(const std::shared_ptr<fw::Packet>& packet) {
    auto stream = std::make_shared<fw::PacketStream>();
    Serialize(packet, stream);
    return stream->ToArray();
}

std::shared_ptr<fw::PacketHeaderBase> NetworkChannelHelper::DeserializePacketHeader(
    const std::shared_ptr<fw::PacketStream>& source, Any& customErrorData) {
    customErrorData = Any();
    if (!source) throw PacketFormatError("no packet header to read");
    // Counts from the stream's current position, so a header that has been partly read is refused
    // too.
    const auto bytes = source->Remaining();
    if (bytes.size() != kPacketHeaderLength)
        throw PacketFormatError("a packet header has 4 bytes, not " + std::to_string(bytes.size()));
    const std::int32_t length = ReadLength(bytes.first<4>());
    // The header counts as consumed even when CheckLength then rejects its value. The check comes
    // before Acquire, so a bad length takes no object from the pool.
    source->SetPosition(source->Length());
    CheckLength(length);
    auto header = fw::ReferencePool::Acquire<PacketHeader>();
    header->PacketLength = length;
    return header;
}

std::shared_ptr<fw::Packet> NetworkChannelHelper::DeserializePacket(const std::shared_ptr<fw::PacketHeaderBase>&,
                                                                    const std::shared_ptr<fw::PacketStream>& source,
                                                                    Any& customErrorData) {
    customErrorData = Any();
    if (!source) throw PacketFormatError("no packet body to read");
    // At position 0 the body is the whole buffer, which is passed on directly; otherwise only the
    // unread rest is decrypted.
    std::string text = source->Position() == 0 ? DecodeBody(source->Data(), CryptUtility::NetMsgPassWord)
                                               : DecodeBody(source->ReadToEnd(), CryptUtility::NetMsgPassWord);
    source->SetPosition(source->Length());
    // Acquired only after decoding has succeeded, so a body that does not decrypt throws without
    // taking a packet from the pool.
    auto packet = fw::ReferencePool::Acquire<JsonPacket>();
    packet->JsonData = std::move(text);
    return packet;
}

std::int32_t NetworkChannelHelper::ReadLength(std::span<const std::uint8_t, 4> header) {
    // Each byte is widened to unsigned before the shift, because shifting a byte of 0x80 or more
    // by 24 does not fit a signed int. The bytes 00 00 01 20 give 288; FF FF FF FF gives -1, which
    // CheckLength refuses.
    const std::uint32_t n = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                            (std::uint32_t{header[2]} << 8) | std::uint32_t{header[3]};
    return static_cast<std::int32_t>(n);
}

// The inverse of ReadLength: 288 is written as 00 00 01 20. The caller must provide room for 4
// bytes at out.
void NetworkChannelHelper::WriteLength(std::int32_t length, std::uint8_t* out) {
    const auto n = static_cast<std::uint32_t>(length);
    out[0] = static_cast<std::uint8_t>(n >> 24);
    out[1] = static_cast<std::uint8_t>(n >> 16);
    out[2] = static_cast<std::uint8_t>(n >> 8);
    out[3] = static_cast<std::uint8_t>(n);
}

void NetworkChannelHelper::CheckLength(std::int32_t length) {
    // AES works in blocks of 16 bytes, so 32 passes and 40 does not. The sign test is needed as
    // well, since 0 and -16 also leave no remainder.
    if (length <= 0 || length % 16 != 0)
        throw PacketFormatError("packet length " + std::to_string(length) + " is not a positive multiple of 16");
}

std::string NetworkChannelHelper::DecodeBody(const Bytes& body, const std::string& key) {
    const Bytes plain = CryptUtility::AESDecrypt(body, key);
    std::string_view view(reinterpret_cast<const char*>(plain.data()), plain.size());
    // Well-formed text is copied in one go; only ill-formed text takes the slower path that
    // rebuilds it code point by code point.
    if (Utf::IsValid(view)) return std::string(view);
    std::string text;
    // Only a first estimate: U+FFFD takes 3 bytes in UTF-8, so the text can outgrow it when many
    // single bytes are replaced.
    text.reserve(plain.size() + 8);
    // The loop has no step of its own and relies on DecodeNext to move offset forward.
    for (std::size_t offset = 0; offset < view.size();) Utf::AppendUtf8(text, Utf::DecodeNext(view, offset));
    return text;
}

void NetworkChannelHelper::OnNetworkConnected(const std::shared_ptr<Object>&,
                                              const std::shared_ptr<fw::GameEventArgs>& e) {
    if (!As<fw::NetworkConnectedEventArgs>(e)) return;
}

void NetworkChannelHelper::OnNetworkClosed(const std::shared_ptr<Object>&,
                                           const std::shared_ptr<fw::GameEventArgs>& e) {
    if (!As<fw::NetworkClosedEventArgs>(e)) return;
}

void NetworkChannelHelper::OnNetworkMissHeartBeat(const std::shared_ptr<Object>&,
                                                  const std::shared_ptr<fw::GameEventArgs>& e) {
    auto ne = As<fw::NetworkMissHeartBeatEventArgs>(e);
    // The event component serves more than this channel, so the event's channel is compared by
    // identity.
    if (!ne || !m_NetworkChannel || ne->NetworkChannel != m_NetworkChannel) return;
    // A count of 1 is tolerated; 2 or more closes the channel.
    if (ne->MissCount < kMissHeartBeatsToClose) return;
    m_NetworkChannel->Close();
}

void NetworkChannelHelper::OnNetworkError(const std::shared_ptr<Object>&, const std::shared_ptr<fw::GameEventArgs>& e) {
    auto ne = As<fw::NetworkErrorEventArgs>(e);
    if (!ne || !m_NetworkChannel || ne->NetworkChannel != m_NetworkChannel) return;
    // The error's kind is not examined: one error event for this channel is enough to close it.
    m_NetworkChannel->Close();
}

void NetworkChannelHelper::OnNetworkCustomError(const std::shared_ptr<Object>&,
                                                const std::shared_ptr<fw::GameEventArgs>& e) {
    if (!As<fw::NetworkCustomErrorEventArgs>(e)) return;
}

}  // namespace vornel::game
