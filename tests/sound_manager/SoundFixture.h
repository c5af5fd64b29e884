#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Time.h"
#include "platform/framework/EventComponent.h"
#include "platform/framework/sound/PlaySoundFailureEventArgs.h"
#include "platform/framework/sound/PlaySoundParams.h"
#include "platform/framework/sound/PlaySoundSuccessEventArgs.h"
#include "platform/framework/sound/SoundAgent.h"
#include "platform/framework/sound/SoundComponent.h"
#include "platform/framework/sound/SoundGroup.h"
#include "platform/framework/sound/SoundTypes.h"
#include "tests/resource/ResourceFixture.h"

namespace vornel::fw::test {

// What a handler saw of one delivered sound event (records are cleared after delivery).
struct SoundEvent {
    bool success = false;
    std::int32_t serialId = 0;
    std::string soundAssetName;
    std::string soundGroupName;
    std::shared_ptr<SoundAgent> agent;
    std::shared_ptr<PlaySoundParams> params;
    PlaySoundErrorCode errorCode = PlaySoundErrorCode::Unknown;
    std::string errorMessage;
    float duration = 0;
    Any userData;
    std::int32_t frame = 0;
};

// Little-endian 16-bit mono PCM silence of the given length, a real RIFF/WAVE file.
inline std::string SilentWav(double seconds, std::uint32_t rate = 8000) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string b;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    b += "RIFF";
    put(36 + frames * 2, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);         // PCM
    put(1, 2);         // mono
    put(rate, 4);      // frames per second
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // block size
    put(16, 2);        // bits
    b += "data";
    put(frames * 2, 4);
    b.append(frames * 2, '\0');
    return b;
}

// An engine whose framework object carries a resource manager (editor mode, content below the test's folder),
// an event component and a sound manager, with every delivered sound event recorded. Frames are stepped by
// 0.125 s, a value that adds up exactly.
class SoundFixture : public ResourceFixture {
protected:
    static constexpr float kFrame = 0.125f;
    static constexpr const char* kHalf = "Assets/Game/BuildResources/Sound/half.wav";  // 0.5 s
    static constexpr const char* kLong = "Assets/Game/BuildResources/Sound/long.wav";  // 10 s

    void SetUp() override {
        RegisterSoundTypes();
        ResourceFixture::SetUp();
        events = root->AddComponent<EventComponent>();
        sound = root->AddComponent<SoundComponent>();
        Write(kHalf, SilentWav(0.5));
        Write(kLong, SilentWav(10, 1000));
        events->Subscribe(PlaySoundSuccessEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            const auto& r = static_cast<const PlaySoundSuccessEventArgs&>(*e);
            SoundEvent s;
            s.success = true;
            s.serialId = r.SerialId;
            s.soundAssetName = r.SoundAssetName;
            s.agent = r.SoundAgent;
            s.duration = r.Duration;
            s.userData = r.UserData;
            s.frame = Time::FrameCount();
            seen.push_back(std::move(s));
        });
        events->Subscribe(PlaySoundFailureEventArgs::EventId(), [this](auto, std::shared_ptr<GameEventArgs> e) {
            const auto& r = static_cast<const PlaySoundFailureEventArgs&>(*e);
            SoundEvent s;
            s.serialId = r.SerialId;
            s.soundAssetName = r.SoundAssetName;
            s.soundGroupName = r.SoundGroupName;
            s.params = r.PlaySoundParams;
            s.errorCode = r.ErrorCode;
            s.errorMessage = r.ErrorMessage;
            s.userData = r.UserData;
            s.frame = Time::FrameCount();
            seen.push_back(std::move(s));
        });
    }
    void TearDown() override {
        seen.clear();
        ResourceFixture::TearDown();
    }

    const SoundEvent* Outcome(std::int32_t serialId) const {
        for (const auto& s : seen)
            if (s.serialId == serialId) return &s;
        return nullptr;
    }
    // Steps until the sound's outcome arrived; null when it never did.
    const SoundEvent* WaitFor(std::int32_t serialId) {
        StepUntil([&] { return Outcome(serialId) != nullptr; });
        return Outcome(serialId);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(kFrame);
    }
    static std::shared_ptr<PlaySoundParams> Params(std::int32_t priority, bool loop = false) {
        auto p = PlaySoundParams::Create();
        p->Priority = priority;
        p->Loop = loop;
        return p;
    }

    std::shared_ptr<EventComponent> events;
    std::shared_ptr<SoundComponent> sound;
    std::vector<SoundEvent> seen;
};

}  // namespace vornel::fw::test
