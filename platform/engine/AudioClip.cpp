/*
 * Builds audio clips from the headers of WAV and Ogg Vorbis files without decoding any sound.
 * ReadWav walks the chunks, gathers the format and data length, and judges them once the walk
 * ends. ReadOgg walks the pages, checks each one's bounds and checksum, takes the format from the
 * first page and the length from the last usable granule position. Both work on bytes already in
 * memory, report bad input through Fail, and pass their results to the constructor, which enforces
 * the ranges again.
 */
#include "platform/engine/AudioClip.h"

#include <array>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/core/FileUtil.h"
#include "platform/core/Type.h"
#include "platform/engine/ContentError.h"

namespace vornel {
namespace {

// Little-endian, like the two readers below: bytes 0x44 0xAC give 0xAC44, which is 44100. None of
// the three checks bounds, so the caller must first know that the bytes exist.
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// Each byte is widened before its shift, so a high top byte is not shifted into the sign bit of an
// int.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint64_t U64(const Bytes& b, std::size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}

// Gives false when the tag would run past the end, so it can be asked at an offset near the end of
// the data.
bool TagAt(const Bytes& b, std::size_t at, const char* tag, std::size_t length = 4) {
    if (at + length > b.size()) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
    return true;
}

// Drops the folder first, then cuts the extension's length off the end: "Music/theme.ogg" becomes
// "theme". A name without an extension is kept whole.
std::string ClipName(const std::string& source) {
    std::string name = FileUtil::FileName(source);
    std::string ext = FileUtil::Extension(name);
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return name;
}

[[noreturn]] void Fail(const std::string& source, const std::string& what) { throw ContentError(source + ": " + what); }

// Formats whose frames are whole blocks of the data chunk: PCM, IEEE float, A-law, mu-law.
bool IsBlockFormat(std::uint16_t format) { return format == 1 || format == 3 || format == 6 || format == 7; }

// Stays in place as the format when the chunk is too short to hold a sub-format; ReadWav then
// counts frames by block size.
constexpr std::uint16_t kExtensible = 0xFFFE;

// The Ogg checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit first, no reflection, start 0.
std::uint32_t OggCrc(const Bytes& b, std::size_t begin, std::size_t end, std::size_t crcField) {
    // Built once, on the first call. Entry i is the remainder left by byte i after eight shift
    // steps, which lets the loop below take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The stored checksum was computed with its own four bytes as zero, so they must count as
        // zero here as well, or no page would match.
        std::uint8_t byte = (i >= crcField && i < crcField + 4) ? 0 : b[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::int32_t channels, std::int32_t frequency, std::int64_t samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(samples) {
    // These checks hold for every clip, whether read from a file or made directly. A frequency of
    // at least 1 also keeps Length from dividing by zero.
    if (channels_ < 1) throw std::invalid_argument("an audio clip has at least one channel");
    if (frequency_ < 1) throw std::invalid_argument("an audio clip's frequency is at least 1");
    if (samples_ < 0) throw std::invalid_argument("an audio clip's sample count is not negative");
}

const TypeInfo* AudioClip::Type() const { return TypeRegistry::Instance().Find<AudioClip>(); }

// Divides as double, so large sample counts lose no precision before the final rounding to float:
// 66150 samples at 44100 give 1.5 seconds.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }

std::shared_ptr<AudioClip> AudioClip::ReadWav(const Bytes& bytes, const std::string& source) {
    if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) Fail(source, "not a RIFF/WAVE file");
    std::optional<std::uint16_t> format;
    std::uint16_t channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    std::optional<std::uint32_t> factFrames;
    std::optional<std::uint64_t> dataBytes;
    // Skips "RIFF", the four size bytes and "WAVE". The overall size is not consulted; the real
    // length of the bytes sets the limit.
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter remainder at the end is ignored.
    while (at + 8 <= bytes.size()) {
        std::uint32_t size = U32(bytes, at + 4);
        std::size_t body = at + 8;
        std::size_t present = bytes.size() - body;
        // Tested before the general overrun check, because a data chunk may claim more than the
        // file holds while other chunks may not.
        if (TagAt(bytes, at, "data")) {
            // Writers that stream leave the size unknown; count what the file holds.
            dataBytes = size <= present ? size : present;
            // With an unknown real size, the start of a following chunk cannot be found, so the
            // walk ends here.
            if (size > present) break;
        } else if (size > present) {
            if (format && dataBytes) break;  // a damaged tail after the sound is of no concern
            Fail(source, "chunk \"" +
                             std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4)) +
                             "\" runs past the end of the file");
        } else if (TagAt(bytes, at, "fmt ")) {
            // The fields read below reach up to byte 16 of the body.
            if (size < 16) Fail(source, "the \"fmt \" chunk is shorter than 16 bytes");
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            // The extensible form names the real format in the first two bytes of its sub-format.
            if (*format == kExtensible && size >= 40) format = U16(bytes, body + 24);
        } else if (TagAt(bytes, at, "fact") && size >= 4) {
            factFrames = U32(bytes, body);
        }
        // Chunks are padded to an even length: one at offset 12 with size 5 has its body at 20,
        // and the next chunk starts at 26, not 25.
        at = body + size + (size & 1u);
    }
    // Checked after the walk, so the chunks may come in any order.
    if (!format) Fail(source, "no \"fmt \" chunk");
    if (!dataBytes) Fail(source, "no \"data\" chunk");
    if (channels < 1) Fail(source, "the format has no channels");
    // The upper bound is the largest 32-bit signed value, since the clip stores its frequency as
    // one.
    if (rate < 1 || rate > 0x7FFFFFFFu) Fail(source, "sample rate " + std::to_string(rate) + " is not usable");
    if (blockAlign < 1) Fail(source, "the format's block size is 0");
    std::int64_t frames;
    if (IsBlockFormat(*format) || *format == kExtensible) {
        if (bits < 1) Fail(source, "the format has 0 bits per sample");
        // Integer division drops an incomplete last frame: 10 bytes with a block size of 4 give 2
        // frames.
        frames = static_cast<std::int64_t>(*dataBytes / blockAlign);
    } else if (factFrames) {
        // In compressed formats a block does not equal one frame, so the count has to come from
        // the file itself.
        frames = *factFrames;
    } else {
        Fail(source, "compressed format " + std::to_string(*format) + " without a \"fact\" chunk");
    }
    return std::make_shared<AudioClip>(ClipName(source), channels, static_cast<std::int32_t>(rate), frames);
}

std::shared_ptr<AudioClip> AudioClip::ReadOgg(const Bytes& bytes, const std::string& source) {
    // The fixed part of a page header, whose last byte, at offset 26, is the number of segments.
    constexpr std::size_t kHeader = 27;
    // All bits set marks a page on which no packet ends, so it says nothing about the length.
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    std::optional<std::uint32_t> serial;
    std::int32_t channels = 0, rate = 0;
    std::optional<std::uint64_t> lastGranule;
    int page = 0;
    for (std::size_t at = 0; at < bytes.size(); ++page) {
        std::string where = "page " + std::to_string(page) + " (offset " + std::to_string(at) + ")";
        if (!TagAt(bytes, at, "OggS")) Fail(source, where + ": not an Ogg page");
        if (at + kHeader > bytes.size()) Fail(source, where + ": truncated page header");
        if (bytes[at + 4] != 0) Fail(source, where + ": unknown Ogg version " + std::to_string(bytes[at + 4]));
        std::uint8_t flags = bytes[at + 5];
        std::uint64_t granule = U64(bytes, at + 6);
        std::uint32_t pageSerial = U32(bytes, at + 14);
        std::size_t segments = bytes[at + 26];
        // Must come before the loop below, which reads the segment table byte by byte.
        if (at + kHeader + segments > bytes.size()) Fail(source, where + ": truncated segment table");
        std::size_t bodyLength = 0;
        // The body length is the sum of the segment sizes: 255, 255 and 40 make 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) bodyLength += bytes[at + kHeader + i];
        std::size_t body = at + kHeader + segments;
        std::size_t end = body + bodyLength;
        // Has to pass before the checksum, which reads every byte up to the page's end.
        if (end > bytes.size()) Fail(source, where + ": truncated page body");
        if (OggCrc(bytes, at, end, at + 22) != U32(bytes, at + 22)) Fail(source, where + ": checksum mismatch");
        if (!serial) {
            // The first page starts the stream and carries the identification header alone.
            if (!(flags & 0x02)) Fail(source, where + ": the first page does not begin a stream");
            // The identification header is 30 bytes: type 1, "vorbis", the version at 7, channels
            // at 11 and the rate at 12. The length test covers all the reads below.
            if (bodyLength < 30 || bytes[body] != 1 || !TagAt(bytes, body + 1, "vorbis", 6))
                Fail(source, "not an Ogg Vorbis stream");
            if (U32(bytes, body + 7) != 0)
                Fail(source, "unknown Vorbis version " + std::to_string(U32(bytes, body + 7)));
            channels = bytes[body + 11];
            std::uint32_t r = U32(bytes, body + 12);
            if (channels < 1) Fail(source, "the Vorbis stream has no channels");
            if (r < 1 || r > 0x7FFFFFFFu) Fail(source, "sample rate " + std::to_string(r) + " is not usable");
            rate = static_cast<std::int32_t>(r);
            // From here on pages take the other branch. The first page's own granule position is
            // not counted, so a file with that page alone gives a clip of 0 frames.
            serial = pageSerial;
        } else if (pageSerial == *serial && granule != kNoGranule) {
            // Other logical streams of a multiplexed file are skipped.
            lastGranule = granule;
        }
        // Moves on by at least the 27 header bytes, so the loop ends even when a page has an empty
        // body.
        at = end;
    }
    if (!serial) Fail(source, "empty file");
    std::int64_t frames = 0;
    if (lastGranule) {
        // Compared while still unsigned, because the cast would turn a larger value negative.
        if (*lastGranule > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(source, "granule position out of range");
        frames = static_cast<std::int64_t>(*lastGranule);
    }
    return std::make_shared<AudioClip>(ClipName(source), channels, rate, frames);
}

}  // namespace vornel
