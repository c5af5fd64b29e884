// Writes a short test clip: a grey field with a square that moves one step per frame.
//   vornel_make_clip OUT SECONDS WIDTH HEIGHT FPS
// The container follows OUT's extension: ".mp4" and ".mov" hold MPEG-4 Visual video, ".webm" VP8.
// Used to make the clips under tests/video/data and the demo's Videos folder; not part of the runtime.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns 1 so that main can report and exit in one statement. A negative code is an FFmpeg error
// whose text is appended; the default 0 leaves that part out.
int Fail(const std::string& what, int code = 0) {
    char text[256] = "";
    if (code < 0) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "vornel_make_clip: %s%s%s\n", what.c_str(), code < 0 ? ": " : "", text);
    return 1;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size is compared first, because the subtraction would wrap around for a string shorter
    // than the tail. Case matters: ".MP4" does not match ".mp4".
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Sends one frame (or the flush request for null) and writes every packet the encoder gives back.
int Drain(AVCodecContext* codec, AVFrame* frame, AVFormatContext* out, AVStream* stream, AVPacket* packet) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) return rc;
    // One frame may yield no packet or several, so packets are taken until the encoder has none
    // left.
    while ((rc = avcodec_receive_packet(codec, packet)) >= 0) {
        // Converts from encoder ticks of 1/fps to the stream's unit, which the muxer may have
        // changed. At 10 fps, tick 5 is 0.5 s, or 500 in a stream that counts milliseconds.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so it can be reused
        // without an unref.
        rc = av_interleaved_write_frame(out, packet);
        if (rc < 0) return rc;
    }
    // EAGAIN means the encoder wants another frame and EOF that the flush is complete; both are
    // normal ends.
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) return Fail("usage: vornel_make_clip OUT SECONDS WIDTH HEIGHT FPS");
    av_log_set_level(AV_LOG_ERROR);
    const std::string path = argv[1];
    const double seconds = std::atof(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]), fps = std::atoi(argv[5]);
    // atof and atoi give 0 for text that is no number, which is refused here. Sizes must be even
    // because the colour planes have half the width and height.
    if (seconds <= 0 || width < 16 || height < 16 || width % 2 || height % 2 || fps < 1)
        return Fail("bad clip size, length or rate");
    const bool webm = EndsWith(path, ".webm");
    if (!webm && !EndsWith(path, ".mp4") && !EndsWith(path, ".mov")) return Fail("OUT must end in .mp4, .mov or .webm");

    const AVCodec* encoder = webm ? avcodec_find_encoder_by_name("libvpx") : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return Fail("no encoder for the container");
    AVFormatContext* out = nullptr;
    int rc = avformat_alloc_output_context2(&out, nullptr, nullptr, path.c_str());
    if (rc < 0) return Fail("no container for " + path, rc);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->gop_size = fps;
    codec->bit_rate = 64000;
    // Containers with this flag keep the codec setup in the file header instead of the packets.
    // The encoder has to know before it is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(codec, encoder, nullptr)) < 0) return Fail("cannot open the encoder", rc);
    // Copied after opening, when the encoder has filled in its setup data.
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    if ((rc = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return Fail("cannot write " + path, rc);
    if ((rc = avformat_write_header(out, nullptr)) < 0) return Fail("cannot write the header", rc);

    AVFrame* frame = av_frame_alloc();
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    // The buffer is sized from the format, width and height set just above.
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    // Adding 0.5 rounds to the nearest frame: 0.29 s at 100 fps computes to slightly under 29 and
    // would otherwise be cut to 28.
    const int frames = static_cast<int>(seconds * fps + 0.5);
    const int side = height / 4;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still refer to the last frame's buffer; this makes a copy in that case,
        // so drawing does not alter a frame in use.
        av_frame_make_writable(frame);
        const int left = (i * 2) % (width - side);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inSquare = x >= left && x < left + side && y >= side && y < 2 * side;
                // Rows are linesize bytes apart, which can be more than the width because of
                // padding.
                frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(inSquare ? 220 : 90);
            }
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                // 128 is the neutral value of both colour planes, which leaves the picture grey.
                frame->data[1][y * frame->linesize[1] + x] = 128;
                frame->data[2][y * frame->linesize[2] + x] = 128;
            }
        // The time base is 1/fps, so the frame's index is its timestamp.
        frame->pts = i;
        if ((rc = Drain(codec, frame, out, stream, packet)) < 0) return Fail("cannot encode", rc);
    }
    // Collects the packets the encoder still holds back; they have to be written before the
    // trailer.
    if ((rc = Drain(codec, nullptr, out, stream, packet)) < 0) return Fail("cannot flush", rc);
    if ((rc = av_write_trailer(out)) < 0) return Fail("cannot finish " + path, rc);
    avio_closep(&out->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(out);
    return 0;
}
