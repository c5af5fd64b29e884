#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Any.h"
#include "platform/core/Object.h"

namespace vornel {

// A sound asset. The headless engine decodes no audio: a clip is its format facts (channels, sample rate and
// the number of sample frames), read from the file's headers, and so its length in seconds. Immutable.
class AudioClip final : public Object {
public:
    static constexpr const char* kWavExtension = ".wav";
    static constexpr const char* kOggExtension = ".ogg";

    // samples: sample frames per channel; frequency: frames per second (at least 1).
    AudioClip(std::string name, std::int32_t channels, std::int32_t frequency, std::int64_t samples);
    const TypeInfo* Type() const override;

    // A RIFF/WAVE file: the "fmt " chunk's channels, rate and block size and the "data" chunk's length (a
    // "fact" chunk's frame count for compressed formats). A data chunk that claims more than the file holds
    // counts the bytes present. Throws ContentError naming `source` for anything else.
    static std::shared_ptr<AudioClip> ReadWav(const Bytes& bytes, const std::string& source);
    // An Ogg Vorbis file: channels and rate from the identification header, frames from the granule position
    // of the stream's last page. Every page's checksum is verified. Throws ContentError naming `source` for
    // other codecs, damaged or truncated pages.
    static std::shared_ptr<AudioClip> ReadOgg(const Bytes& bytes, const std::string& source);

    // The file name without folder and extension.
    const std::string& Name() const { return name_; }
    std::int32_t Channels() const { return channels_; }
    std::int32_t Frequency() const { return frequency_; }
    std::int64_t Samples() const { return samples_; }
    // Seconds: Samples / Frequency.
    float Length() const;

private:
    std::string name_;
    std::int32_t channels_;
    std::int32_t frequency_;
    std::int64_t samples_;
};

}  // namespace vornel
