/*
 * Checks what AudioClip reads from WAV and Ogg Vorbis headers, using sound files built in memory
 * byte by byte. Small writers append little-endian numbers and tags; Chunk, Fmt and Riff stack
 * these into WAV files, while VorbisId, Page and Join do the same for Ogg streams. For each format
 * one table of good files compares channels, rate, sample count and length, and one table of bad
 * files expects a ContentError that names the file and the reason.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/engine/AudioClip.h"
#include "platform/engine/ContentError.h"

namespace vornel::test {
namespace {

using ::testing::HasSubstr;

// Low byte first, the order both RIFF and Ogg use; the wider writers are built on this one, low
// half first.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, std::uint64_t v) {
    Put32(b, static_cast<std::uint32_t>(v));
    Put32(b, static_cast<std::uint32_t>(v >> 32));
}
void PutTag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.end()); }

// A nonzero `declared` replaces the true size in the header, which is how a test makes a chunk
// that lies about its length; 0 means the real size. The pad byte after an odd body keeps the next
// chunk on an even offset and is not counted in the size.
void Chunk(Bytes& b, const std::string& id, const Bytes& body, std::uint32_t declared = 0) {
    PutTag(b, id);
    Put32(b, declared ? declared : static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

// The plain form is 16 bytes. Format 0xFFFE adds 24 more: a 2-byte count of 22, then the 22 bytes
// it counts, made of valid bits (2), channel mask (4) and a 16-byte sub-format whose first two
// bytes hold the real format code. `blockAlign` is the size of one sample across all channels for
// uncompressed sound.
Bytes Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          std::uint16_t blockAlign, std::uint16_t subFormat = 0) {
    Bytes f;
    Put16(f, format);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * blockAlign);
    Put16(f, blockAlign);
    Put16(f, bits);
    if (format == 0xFFFE) {
        Put16(f, 22);
        Put16(f, bits);
        Put32(f, 0);
        Put16(f, subFormat);
        f.insert(f.end(), 14, 0);
    }
    return f;
}

// RIFF/WAVE bytes from chunks already encoded.
Bytes Riff(const Bytes& chunks) {
    Bytes b;
    PutTag(b, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves, so it is the 4 bytes of
    // "WAVE" plus the chunks.
    Put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    PutTag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

Bytes Wav(const Bytes& fmt, std::size_t dataBytes) {
    Bytes chunks;
    Chunk(chunks, "fmt ", fmt);
    Chunk(chunks, "data", Bytes(dataBytes, 0));
    return Riff(chunks);
}

// `samples` counts per channel, so `length` in seconds is samples / frequency whatever the channel
// count.
struct WavCase {
    const char* what;
    Bytes bytes;
    std::int32_t channels;
    std::int32_t frequency;
    std::int64_t samples;
    float length;
};

TEST(AudioClipTest, WaveHeadersGiveTheClipsFacts) {
    Bytes oddChunkFirst;
    Chunk(oddChunkFirst, "LIST", Bytes(5, 'x'));  // odd size: a pad byte follows
    Chunk(oddChunkFirst, "fmt ", Fmt(1, 1, 8000, 8, 1));
    Chunk(oddChunkFirst, "data", Bytes(4000, 0x80));

    Bytes streamed;  // the data chunk claims more than was written
    Chunk(streamed, "fmt ", Fmt(1, 2, 44100, 16, 4));
    PutTag(streamed, "data");
    Put32(streamed, 0xFFFFFFFFu);
    // A tenth of a second: 17640 bytes in blocks of 4 give 4410 samples, which must come from the
    // bytes present and not from the declared size.
    streamed.insert(streamed.end(), 44100 * 4 / 10, 0);

    // In a compressed format bytes do not convert to samples by block size, so the count comes
    // from the "fact" chunk: 33075 / 22050 is 1.5 seconds, however small the data chunk is.
    Bytes compressed;
    Chunk(compressed, "fmt ", Fmt(2, 1, 22050, 4, 256));
    Bytes fact;
    Put32(fact, 33075);
    Chunk(compressed, "fact", fact);
    Chunk(compressed, "data", Bytes(1000, 0));

    Bytes damagedTail;  // a broken chunk after the sound does not matter
    Chunk(damagedTail, "fmt ", Fmt(1, 1, 1000, 16, 2));
    Chunk(damagedTail, "data", Bytes(500, 0));
    Chunk(damagedTail, "LIST", Bytes(4, 0), 9999);

    // Uncompressed counts are whole blocks, rounded down: 51 bytes in blocks of 2 give 25 samples,
    // and at 100 per second 0.25 seconds. The six-channel case has blocks of 6 * 3 = 18 bytes.
    const WavCase cases[] = {
        {"16-bit mono", Wav(Fmt(1, 1, 22050, 16, 2), 22050), 1, 22050, 11025, 0.5f},
        {"8-bit stereo", Wav(Fmt(1, 2, 8000, 8, 2), 16000), 2, 8000, 8000, 1.0f},
        {"float stereo", Wav(Fmt(3, 2, 48000, 32, 8), 48000 * 8 * 2), 2, 48000, 96000, 2.0f},
        {"extensible PCM", Wav(Fmt(0xFFFE, 6, 48000, 24, 18, 1), 18 * 12000), 6, 48000, 12000, 0.25f},
        {"odd chunk before fmt", Riff(oddChunkFirst), 1, 8000, 4000, 0.5f},
        {"data size unknown", Riff(streamed), 2, 44100, 4410, 0.1f},
        {"compressed with fact", Riff(compressed), 1, 22050, 33075, 1.5f},
        {"damaged tail", Riff(damagedTail), 1, 1000, 250, 0.25f},
        {"partial last block", Wav(Fmt(1, 1, 100, 16, 2), 51), 1, 100, 25, 0.25f},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::ReadWav(c.bytes, "Assets/Game/BuildResources/Sound/hit.wav");
        EXPECT_EQ(clip->Name(), "hit") << c.what;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->Frequency(), c.frequency) << c.what;
        EXPECT_EQ(clip->Samples(), c.samples) << c.what;
        EXPECT_FLOAT_EQ(clip->Length(), c.length) << c.what;
    }
}

TEST(AudioClipTest, BadWaveFilesAreRefusedNamingTheFile) {
    Bytes noFmt;
    Chunk(noFmt, "data", Bytes(10, 0));
    Bytes noData;
    Chunk(noData, "fmt ", Fmt(1, 1, 8000, 8, 1));
    Bytes shortFmt;
    Chunk(shortFmt, "fmt ", Bytes(12, 0));
    Chunk(shortFmt, "data", Bytes(10, 0));
    // The same kind of overrun that is accepted after the sound is an error here, because the data
    // chunk has not been found yet.
    Bytes cutBeforeData;
    Chunk(cutBeforeData, "fmt ", Fmt(1, 1, 8000, 8, 1));
    Chunk(cutBeforeData, "LIST", Bytes(4, 0), 400);
    Bytes notWave = Riff({});
    // Offset 8 is the first letter of "WAVE", after the tag and the size, so only the form type is
    // wrong.
    notWave[8] = 'A';

    const std::pair<Bytes, const char*> cases[] = {
        {Bytes{'O', 'g', 'g', 'S'}, "not a RIFF/WAVE file"},
        {notWave, "not a RIFF/WAVE file"},
        {Riff(noFmt), "no \"fmt \" chunk"},
        {Riff(noData), "no \"data\" chunk"},
        {Riff(shortFmt), "shorter than 16 bytes"},
        {Riff(cutBeforeData), "chunk \"LIST\" runs past the end"},
        {Wav(Fmt(1, 0, 8000, 8, 1), 10), "no channels"},
        {Wav(Fmt(1, 1, 0, 8, 1), 10), "sample rate 0"},
        {Wav(Fmt(1, 1, 8000, 8, 0), 10), "block size is 0"},
        {Wav(Fmt(1, 1, 8000, 0, 1), 10), "0 bits per sample"},
        {Wav(Fmt(0x55, 2, 44100, 0, 1), 10), "compressed format 85 without a \"fact\" chunk"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            AudioClip::ReadWav(bytes, "Sound/bad.wav");
            // Reached only when the reader accepted the bad bytes; `message` tells which case it
            // was.
            ADD_FAILURE() << message;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Sound/bad.wav: ")) << message;
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

// The Ogg checksum computed bit by bit, apart from the reader's table.
std::uint32_t Crc(const Bytes& page) {
    // Ogg's variant starts at 0, takes the high bit first and has no final inversion, so it
    // differs from the common zlib CRC-32 despite the same polynomial.
    std::uint32_t crc = 0;
    for (std::uint8_t byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Builds one page holding one whole packet. In `flags`, 0x02 marks the first page of a stream and
// 0x04 the last; `granule` is the sample position reached at the end of the page, and `serial`
// tells interleaved streams apart. The segment count is a single byte, so `body` must stay below
// 255 * 255 bytes.
Bytes Page(std::uint8_t flags, std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence, const Bytes& body) {
    Bytes p;
    PutTag(p, "OggS");
    p.push_back(0);
    p.push_back(flags);
    Put64(p, granule);
    Put32(p, serial);
    Put32(p, sequence);
    Put32(p, 0);
    // A packet's length is the sum of its lacing values, and a value below 255 ends it: 300 bytes
    // become 255, 45. A length that divides by 255 still needs the closing 0, which the push after
    // the loop adds.
    std::size_t left = body.size();
    Bytes lacing;
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<std::uint8_t>(left));
    p.push_back(static_cast<std::uint8_t>(lacing.size()));
    p.insert(p.end(), lacing.begin(), lacing.end());
    p.insert(p.end(), body.begin(), body.end());
    // The checksum covers the whole page with its own field at zero, so it is computed while the
    // four bytes at offset 22 are still 0 and written into them afterwards.
    std::uint32_t crc = Crc(p);
    for (int i = 0; i < 4; ++i) p[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    return p;
}

// The Vorbis identification header, 30 bytes long. Its page is therefore 27 + 1 + 30 = 58 bytes,
// which is where the offset 58 in the expected page errors comes from.
Bytes VorbisId(std::uint8_t channels, std::uint32_t rate) {
    Bytes b{1};
    PutTag(b, "vorbis");
    Put32(b, 0);
    b.push_back(channels);
    Put32(b, rate);
    Put32(b, 0);
    Put32(b, 128000);
    Put32(b, 0);
    b.push_back(0xB8);
    b.push_back(1);
    return b;
}

Bytes Join(std::initializer_list<Bytes> pages) {
    Bytes all;
    for (const auto& p : pages) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// All bits set is Ogg's mark for a page on which no packet ends, so it must not be taken as a
// position.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

TEST(AudioClipTest, OggVorbisLengthComesFromTheLastGranule) {
    const Bytes id = Page(0x02, 0, 7, 0, VorbisId(2, 44100));
    const Bytes comments = Page(0, 0, 7, 1, Bytes(300, 3));
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t samples;
    };
    // The last usable granule of the clip's own stream wins: serial 9's 999999 is ignored beside
    // serial 7's 4410, and 88200 at 44100 per second gives 2 seconds.
    const Case cases[] = {
        {"audio pages", Join({id, comments, Page(0, 44100, 7, 2, Bytes(50, 1)), Page(0x04, 88200, 7, 3, Bytes(50, 1))}),
         88200},
        {"a page without a granule ends",
         Join({id, Page(0, 22050, 7, 1, Bytes(9, 1)), Page(0, kNoGranule, 7, 2, Bytes(9, 1))}), 22050},
        {"another stream's pages are skipped",
         Join({id, Page(0x02, 0, 9, 0, Bytes(20, 0)), Page(0, 4410, 7, 1, Bytes(9, 1)),
               Page(0, 999999, 9, 1, Bytes(9, 1))}),
         4410},
        {"headers only", Join({id, comments}), 0},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::ReadOgg(c.bytes, "Sound/theme.ogg");
        EXPECT_EQ(clip->Name(), "theme") << c.what;
        EXPECT_EQ(clip->Channels(), 2) << c.what;
        EXPECT_EQ(clip->Frequency(), 44100) << c.what;
        EXPECT_EQ(clip->Samples(), c.samples) << c.what;
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.samples) / 44100.0f) << c.what;
    }
}

TEST(AudioClipTest, BadOggFilesAreRefusedNamingThePage) {
    const Bytes id = Page(0x02, 0, 7, 0, VorbisId(1, 48000));
    Bytes flipped = Join({id, Page(0, 480, 7, 1, Bytes(40, 1))});
    // Flips one bit inside the last page's body, leaving its header and length intact, so that
    // only the checksum can reveal the change.
    flipped[flipped.size() - 3] ^= 0x10;
    Bytes opus{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd'};
    opus.resize(40, 0);
    Bytes cut = Join({id, Page(0, 480, 7, 1, Bytes(40, 1))});
    cut.resize(cut.size() - 5);
    const std::pair<Bytes, const char*> cases[] = {
        {Bytes(), "empty file"},
        {flipped, "page 1 (offset 58): checksum mismatch"},
        {Page(0x02, 0, 7, 0, opus), "not an Ogg Vorbis stream"},
        {Page(0, 0, 7, 0, VorbisId(1, 48000)), "the first page does not begin a stream"},
        {Page(0x02, 0, 7, 0, VorbisId(0, 48000)), "no channels"},
        {cut, "page 1 (offset 58): truncated page body"},
        {Join({id, Bytes{'j', 'u', 'n', 'k'}}), "page 1 (offset 58): not an Ogg page"},
        {Bytes{'R', 'I', 'F', 'F'}, "page 0 (offset 0): not an Ogg page"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            AudioClip::ReadOgg(bytes, "Sound/bad.ogg");
            ADD_FAILURE() << message;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Sound/bad.ogg: ")) << message;
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace vornel::test
