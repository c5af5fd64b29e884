/*
 * Opens a container with libavformat, from a location or from bytes in memory, and turns its
 * headers into an immutable VideoClip. Open and Read both restrict the allowed demuxers, open a
 * format context and pass it to FactsOf, which picks the video stream and works out the facts.
 * Read feeds the library through MemoryInput's callbacks instead of a protocol. Library error
 * codes become ContentError through Fail and FailOpen. Apart from the one-time library setup, the
 * state of a call lives in its locals, and the order of those locals decides the order of release.
 */
#include "platform/engine/video/VideoDemuxer.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "platform/core/FileUtil.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/video/VideoClip.h"

namespace vornel {
namespace {

// The demuxers allowed: the MP4/MOV family and Matroska/WebM.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";
constexpr const char* kFileProtocols = "file";
// The library checks nested protocols against this list too, so tcp and tls must be present for
// http and https to connect.
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";
constexpr int kIoBufferSize = 16 * 1024;

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Failures come back as error codes and are reported by the caller; the library's own log stays quiet.
        av_log_set_level(AV_LOG_QUIET);
        avformat_network_init();
    });
}

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    // A negative result means the library has no description for the code, so the number is shown
    // instead.
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

[[noreturn]] void Fail(const std::string& source, const std::string& what) { throw ContentError(source + ": " + what); }

[[noreturn]] void FailOpen(const std::string& source, int code) {
    // The library returns this code when the interrupt callback stopped the operation, so it must
    // not be reported as a bad file.
    if (code == AVERROR_EXIT) Fail(source, "cancelled");
    // A container of another kind is refused by the format list with EINVAL; unknown data is INVALIDDATA.
    if (code == AVERROR_INVALIDDATA || code == AVERROR(EINVAL))
        Fail(source, "not a readable MP4, MOV or WebM video (" + ErrorText(code) + ")");
    Fail(source, "cannot be opened: " + ErrorText(code));
}

std::string ClipName(const std::string& source) {
    std::string name = FileUtil::FileName(source);
    // An address may carry a query or a fragment after the file name.
    name = name.substr(0, name.find_first_of("?#"));
    std::string ext = FileUtil::Extension(name);
    if (!ext.empty()) name.resize(name.size() - ext.size());
    return name;
}

// The library polls this during blocking operations and gives up on a nonzero result. A null flag,
// as when Open gets no cancel argument, never interrupts.
int Interrupted(void* opaque) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

// Unknown rates and time bases may be 0/0 or 0/1; requiring both parts positive keeps av_q2d from
// dividing by zero or giving a rate of 0.
bool Valid(AVRational r) { return r.num > 0 && r.den > 0; }

struct ContextCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using Context = std::unique_ptr<AVFormatContext, ContextCloser>;

// The first video stream that is not a cover picture, or null.
AVStream* VideoStream(AVFormatContext* ctx) {
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        AVStream* s = ctx->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) return s;
    }
    return nullptr;
}

std::shared_ptr<VideoClip> FactsOf(AVFormatContext* ctx, const std::string& source, const std::string& originalPath) {
    AVStream* video = VideoStream(ctx);
    if (!video) Fail(source, "has no video stream");
    // Most containers tell size and rate in their headers; others need a look at the first packets.
    if (video->codecpar->width <= 0 || video->codecpar->height <= 0 ||
        (!Valid(video->avg_frame_rate) && !Valid(video->r_frame_rate))) {
        // This reads packets and can be slow, so it runs just when the headers left the size or
        // both rates unset.
        int rc = avformat_find_stream_info(ctx, nullptr);
        if (rc < 0) Fail(source, "cannot be read: " + ErrorText(rc));
    }

    VideoClip::Facts f;
    f.width = std::max(0, video->codecpar->width);
    f.height = std::max(0, video->codecpar->height);
    // The average rate is preferred and r_frame_rate is the fallback. 30000/1001 becomes about
    // 29.97; with neither valid the rate stays 0, meaning unknown.
    if (Valid(video->avg_frame_rate)) {
        f.frameRate = av_q2d(video->avg_frame_rate);
    } else if (Valid(video->r_frame_rate)) {
        f.frameRate = av_q2d(video->r_frame_rate);
    }
    // The length comes from the first source that has one. The container's duration counts in
    // AV_TIME_BASE units, so 12500000 gives 12.5 seconds. Next is the stream's duration in its own
    // time base: 90000 at 1/30000 gives 3 seconds. Last is the frame count over the rate: 300 at
    // 25 gives 12 seconds.
    if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0) {
        f.length = static_cast<double>(ctx->duration) / AV_TIME_BASE;
    } else if (video->duration != AV_NOPTS_VALUE && video->duration > 0 && Valid(video->time_base)) {
        f.length = static_cast<double>(video->duration) * av_q2d(video->time_base);
    } else if (video->nb_frames > 0 && f.frameRate > 0) {
        f.length = static_cast<double>(video->nb_frames) / f.frameRate;
    }
    if (!std::isfinite(f.length) || f.length < 0) f.length = 0;
    if (video->nb_frames > 0) {
        f.frameCount = video->nb_frames;
    } else if (f.frameRate > 0 && f.length > 0) {
        // With no stored count it is estimated from length and rate: 10 seconds at 29.97 is 299.7,
        // rounded to 300.
        f.frameCount = std::llround(f.length * f.frameRate);
    }
    for (unsigned i = 0; i < ctx->nb_streams; ++i)
        if (ctx->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++f.audioTrackCount;
    return std::make_shared<VideoClip>(ClipName(source), originalPath, f);
}

// Reads and seeks in a byte array for the library's custom input.
struct MemoryInput {
    const std::uint8_t* data;
    std::int64_t size;
    std::int64_t at = 0;

    static int ReadPacket(void* opaque, std::uint8_t* buffer, int capacity) {
        auto* in = static_cast<MemoryInput*>(opaque);
        // The last read may be short: 20000 bytes read with a capacity of 16384 arrive as 16384,
        // then 3616, then end of file.
        const std::int64_t n = std::min<std::int64_t>(capacity, in->size - in->at);
        // The end has to be reported as AVERROR_EOF; the library does not take 0 bytes as the end.
        if (n <= 0) return AVERROR_EOF;
        std::memcpy(buffer, in->data + in->at, static_cast<std::size_t>(n));
        in->at += n;
        return static_cast<int>(n);
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* in = static_cast<MemoryInput*>(opaque);
        // A size query, not a move, so the position stays as it is.
        if (whence & AVSEEK_SIZE) return in->size;
        std::int64_t base = 0;
        // AVSEEK_FORCE is a hint that may be combined with the mode, so it is masked off before
        // comparing.
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = in->at; break;
            case SEEK_END: base = in->size; break;
            default: return AVERROR(EINVAL);
        }
        // The base is never negative, so this subtraction cannot overflow, and it guards the
        // addition below.
        if (offset > std::numeric_limits<std::int64_t>::max() - base) return AVERROR(EINVAL);
        const std::int64_t to = base + offset;
        // The position may equal the size; the next read then reports the end. With 100 bytes,
        // SEEK_END and -10 lead to 90.
        if (to < 0 || to > in->size) return AVERROR(EINVAL);
        in->at = to;
        return to;
    }
};

struct IoCloser {
    void operator()(AVIOContext* io) const {
        // The buffer is freed through the context because the library may have replaced the one
        // first passed in, and avio_context_free does not free it.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

}  // namespace

bool VideoDemuxer::IsNetworkAddress(const std::string& location) {
    auto colon = location.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = location.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

std::shared_ptr<VideoClip> VideoDemuxer::Open(const std::string& location, const std::atomic<bool>* cancel) {
    InitOnce();
    const bool network = IsNetworkAddress(location);
    if (location.empty()) Fail("(empty)", "no file or address given");
    if (!network && location.find("://") != std::string::npos)
        Fail(location, "only http and https addresses are supported");

    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) Fail(location, "out of memory");
    // The interrupt callback only reads the flag.
    raw->interrupt_callback.callback = Interrupted;
    raw->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", network ? kNetworkProtocols : kFileProtocols, 0);
    // The option is in microseconds: 15 seconds becomes 15000000.
    if (network) av_dict_set_int(&options, "rw_timeout", std::int64_t{kNetworkTimeoutSeconds} * 1000000, 0);
    // The "file:" prefix keeps a path that looks like another protocol's address a plain path.
    const std::string url = network ? location : "file:" + location;
    int rc = avformat_open_input(&raw, url.c_str(), nullptr, &options);  // frees the context on failure
    // The open leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (rc < 0) FailOpen(location, rc);
    Context ctx(raw);
    return FactsOf(ctx.get(), location, location);
}

std::shared_ptr<VideoClip> VideoDemuxer::Read(const Bytes& bytes, const std::string& source) {
    InitOnce();
    if (bytes.empty()) Fail(source, "empty file");
    MemoryInput input{bytes.data(), static_cast<std::int64_t>(bytes.size())};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer) Fail(source, "out of memory");
    // The write flag is 0 and the write callback null: this input is read-only. The context keeps
    // a pointer to the local input, which is declared earlier and so outlives it.
    std::unique_ptr<AVIOContext, IoCloser> io(
        avio_alloc_context(buffer, kIoBufferSize, 0, &input, &MemoryInput::ReadPacket, nullptr, &MemoryInput::Seek));
    if (!io) {
        // Without a context nothing has taken over the buffer, so it is freed here.
        av_free(buffer);
        Fail(source, "out of memory");
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) Fail(source, "out of memory");
    // Setting pb before the open makes the library read through the callbacks, and closing the
    // format context then leaves pb to its owner, io.
    raw->pb = io.get();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    int rc = avformat_open_input(&raw, "", nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) FailOpen(source, rc);
    Context ctx(raw);  // closed before the input it reads from
    return FactsOf(ctx.get(), source, source);
}

}  // namespace vornel
