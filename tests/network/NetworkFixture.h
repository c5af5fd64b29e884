/*
 * Network tests share this small text protocol and a fixture that records events. On the way out,
 * Serialize turns a TextPacket into a frame; on the way in, the header yields the body length, the
 * body becomes a TextPacket, and TextHandler stores its text. Every network event the engine
 * delivers is copied into seen in order of arrival. A test makes a channel, connects it to a
 * LoopbackPeer and steps the engine until the recorded state is what it expects.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framework/EventComponent.h"
#include "platform/framework/ReferencePool.h"
#include "platform/framework/network/NetworkChannel.h"
#include "platform/framework/network/NetworkClosedEventArgs.h"
#include "platform/framework/network/NetworkComponent.h"
#include "platform/framework/network/NetworkConnectedEventArgs.h"
#include "platform/framework/network/NetworkCustomErrorEventArgs.h"
#include "platform/framework/network/NetworkErrorEventArgs.h"
#include "platform/framework/network/NetworkMissHeartBeatEventArgs.h"
#include "platform/framework/network/NetworkTypes.h"
#include "platform/framework/network/Packet.h"
#include "platform/framework/network/PacketHandler.h"
#include "platform/framework/network/PacketHeaderBase.h"
#include "platform/framework/network/PacketHelper.h"
#include "platform/framework/network/PacketStream.h"
#include "tests/framework/EngineFixture.h"
#include "tests/network/LoopbackPeer.h"

namespace vornel::fw::test {

using ::vornel::test::LoopbackPeer;

// A wire format of the tests' own: a 4-byte big-endian length, then the text as it is.
class TextHeader final : public PacketHeaderBase {
public:
    std::int32_t BodyLength() const override { return length; }
    void Clear() override { length = 0; }
    std::int32_t length = 0;
};

// The id is a field so that a packet can carry one TextHandler does not serve. Clear puts kId
// back, otherwise a pooled packet once marked 99 would keep that id when reused.
class TextPacket final : public Packet {
public:
    static constexpr std::int32_t kId = 7;
    std::int32_t Id() const override { return id; }
    void Clear() override {
        text.clear();
        id = kId;
    }
    std::string text;
    std::int32_t id = kId;
};

// The length is signed and independent of any body, so a test can announce a size that is negative
// or does not match. 258 gives the bytes 0, 0, 1, 2, and -1 gives four bytes of 255.
inline Bytes Header(std::int32_t length) {
    const auto n = static_cast<std::uint32_t>(length);
    return {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n)};
}

// "hi" becomes 0, 0, 0, 2, 'h', 'i'; an empty text becomes four zero bytes with no body.
inline Bytes Frame(const std::string& text) {
    Bytes out(4 + text.size());
    const Bytes header = Header(static_cast<std::int32_t>(text.size()));
    std::copy(header.begin(), header.end(), out.begin());
    std::copy(text.begin(), text.end(), out.begin() + 4);
    return out;
}

// Records what the channel hands it; its behaviour is set per test.
class TextHelper final : public PacketHelper {
public:
    std::int32_t PacketHeaderLength() const override { return 4; }
    void Initialize(const std::shared_ptr<NetworkChannel>& networkChannel) override {
        ++initialized;
        channel = networkChannel;
    }
    // Drops the strong reference taken in Initialize; until then this helper keeps the channel
    // alive.
    void Shutdown() override {
        ++shutdowns;
        channel.reset();
    }
    // The call is counted even when no text is set and nothing is sent. The result is whatever the
    // test put in heartBeatCounts, whether or not Send succeeded.
    bool SendHeartBeat() override {
        ++heartBeats;
        if (heartBeatText.empty() || !channel) return heartBeatCounts;
        auto p = std::make_shared<TextPacket>();
        p->text = heartBeatText;
        channel->Send(p);
        return heartBeatCounts;
    }
    bool Serialize(const std::shared_ptr<Packet>& packet, const std::shared_ptr<PacketStream>& destination) override {
        // Serialising can fail in two ways: by an exception when the test asks for it, or by
        // returning false for a null packet or one that is not a TextPacket.
        if (throwOnSerialize) throw std::runtime_error("cannot serialise that");
        auto text = std::dynamic_pointer_cast<TextPacket>(packet);
        if (!text) return false;
        destination->Write(Frame(text->text));
        return true;
    }
    std::shared_ptr<PacketHeaderBase> DeserializePacketHeader(const std::shared_ptr<PacketStream>& source,
                                                              Any& customErrorData) override {
        headerSizes.push_back(source->Remaining().size());  // network thread; read after the test waited
        const Bytes b = source->ReadToEnd();
        auto header = ReferencePool::Acquire<TextHeader>();
        // Each byte is widened to unsigned before the shift, since a first byte of 128 or more
        // shifted by 24 would not fit a signed int. The bytes 0, 0, 1, 2 give 258. The indexing
        // relies on the source holding the four bytes that PacketHeaderLength asks for.
        header->length = static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                                   (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]});
        // The header is still returned along with the error data, so the channel gets both.
        if (header->length == customErrorLength) customErrorData = Any("odd header");
        return header;
    }
    std::shared_ptr<Packet> DeserializePacket(const std::shared_ptr<PacketHeaderBase>&,
                                              const std::shared_ptr<PacketStream>& source, Any&) override {
        const Bytes b = source->ReadToEnd();
        std::string text(b.begin(), b.end());
        // Two body texts steer the outcome: "refuse" throws before a packet is acquired, and
        // "unhandled" yields a packet whose id differs from the handler's. Other texts, including
        // an empty one, come back unchanged.
        if (text == "refuse") throw std::runtime_error("refused body");
        auto packet = ReferencePool::Acquire<TextPacket>();
        packet->text = text;
        if (text == "unhandled") packet->id = 99;
        return packet;
    }

    int initialized = 0;
    int shutdowns = 0;
    int heartBeats = 0;
    bool heartBeatCounts = true;
    std::string heartBeatText;
    bool throwOnSerialize = false;
    // The default matches no ordinary frame, so custom errors stay off until a test sets a length.
    std::int32_t customErrorLength = -1000;
    std::vector<std::size_t> headerSizes;
    std::shared_ptr<NetworkChannel> channel;
};

class TextHandler final : public PacketHandler {
public:
    std::int32_t Id() const override { return TextPacket::kId; }
    void Handle(const std::shared_ptr<Object>& sender, const std::shared_ptr<Packet>& packet) override {
        // The cast is unchecked and relies on packets with this id being TextPackets.
        auto text = std::static_pointer_cast<TextPacket>(packet);
        texts.push_back(text->text);
        senders.push_back(sender);
        // Runs after the text is stored, so a callback already finds it in texts.
        if (onHandle) onHandle(text->text);
    }
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<Object>> senders;
    std::function<void(const std::string&)> onHandle;
};

// What a handler saw of one delivered network event (records are cleared after delivery).
struct SeenEvent {
    enum class Kind { Connected, Closed, MissHeartBeat, Error, CustomError };
    // Tells which fields below were filled: missCount for MissHeartBeat, code and message for
    // Error, customErrorData for CustomError. The others keep their defaults, so code reads
    // ConnectError even for a Connected event.
    Kind kind;
    std::shared_ptr<NetworkChannel> channel;
    std::int32_t missCount = 0;
    NetworkErrorCode code = NetworkErrorCode::ConnectError;
    std::string message;
    Any customErrorData;
    std::shared_ptr<Object> sender;
};

// An engine whose framework object carries an event component and the network manager, with every
// delivered network event recorded.
class NetworkFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterNetworkTypes();
        // The event component must exist before the Record calls below, which subscribe on it.
        events = root->AddComponent<EventComponent>();
        network = root->AddComponent<NetworkComponent>();
        Record<NetworkConnectedEventArgs>(SeenEvent::Kind::Connected, [](auto&, auto&) {});
        Record<NetworkClosedEventArgs>(SeenEvent::Kind::Closed, [](auto&, auto&) {});
        Record<NetworkMissHeartBeatEventArgs>(SeenEvent::Kind::MissHeartBeat,
                                              [](SeenEvent& s, auto& e) { s.missCount = e.MissCount; });
        Record<NetworkErrorEventArgs>(SeenEvent::Kind::Error, [](SeenEvent& s, auto& e) {
            s.code = e.ErrorCode;
            s.message = e.ErrorMessage;
        });
        Record<NetworkCustomErrorEventArgs>(SeenEvent::Kind::CustomError,
                                            [](SeenEvent& s, auto& e) { s.customErrorData = e.CustomErrorData; });
    }
    void TearDown() override {
        // The recorded events hold strong references to channels and senders, so they are let go
        // before the engine is torn down.
        seen.clear();
        EngineFixture::TearDown();
    }

    // A channel with a text helper and handler, its heartbeat off unless a test turns it on.
    std::shared_ptr<NetworkChannel> MakeChannel(const std::string& name = "test") {
        // A second call replaces both members, so they then belong to the newest channel only; a
        // test with several channels must keep its own copies of the earlier ones.
        helper = std::make_shared<TextHelper>();
        handler = std::make_shared<TextHandler>();
        auto channel = network->CreateNetworkChannel(name, helper);
        channel->RegisterHandler(handler);
        channel->SetHeartBeatInterval(0);
        return channel;
    }

    // Connects the channel to the peer and waits for the connected event.
    bool ConnectTo(const std::shared_ptr<NetworkChannel>& channel, LoopbackPeer& peer) {
        channel->Connect("127.0.0.1", peer.Port());
        // Accept blocks this thread without stepping the engine. The steps after it run until the
        // channel itself reports Connected, so a test interested in the event should wait on
        // CountOf.
        if (!peer.Accept()) return false;
        return StepUntil([&] { return channel->Connected(); });
    }

    // Steps frames of dt until the condition holds; false when it still fails after 5 s of real time.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.001f) {
        // The limit is real time, while dt is the time the engine is told has passed. With dt at
        // 1, ten steps cover ten engine seconds in a few real milliseconds, which makes long
        // timers quick to test. A condition that already holds returns true without a step.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine->Step(dt);
            // The pause gives the network thread and the peer's socket time to make progress
            // between frames.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
    // Steps frames for a while of real time (to show that nothing more happens).
    void StepFor(std::chrono::milliseconds span, float dt = 0.001f) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            engine->Step(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    int CountOf(SeenEvent::Kind kind) const {
        int n = 0;
        for (const auto& s : seen)
            if (s.kind == kind) ++n;
        return n;
    }
    // The pointer leads into seen, so stepping the engine can invalidate it when another event is
    // appended. It is null when no such event was recorded.
    const SeenEvent* First(SeenEvent::Kind kind) const {
        for (const auto& s : seen)
            if (s.kind == kind) return &s;
        return nullptr;
    }
    std::vector<SeenEvent::Kind> Kinds() const {
        std::vector<SeenEvent::Kind> out;
        for (const auto& s : seen) out.push_back(s.kind);
        return out;
    }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<NetworkComponent> network;
    std::shared_ptr<TextHelper> helper;
    std::shared_ptr<TextHandler> handler;
    std::vector<SeenEvent> seen;

private:
    template <class E, class F>
    void Record(SeenEvent::Kind kind, F fill) {
        // The lambda captures the fixture and adds to seen during delivery. The cast to E is
        // unchecked and holds because the subscription uses E's own id. The fill callback copies
        // the values specific to that event before the entry is stored.
        events->Subscribe(E::EventId(),
                          [this, kind, fill](std::shared_ptr<Object> sender, std::shared_ptr<GameEventArgs> e) {
                              auto r = std::static_pointer_cast<E>(e);
                              SeenEvent s{kind, r->NetworkChannel};
                              s.sender = sender;
                              fill(s, *r);
                              seen.push_back(std::move(s));
                          });
    }
};

}  // namespace vornel::fw::test
