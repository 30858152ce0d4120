// The host's MPEG-2 video decoder: the demultiplexed video bytes collect in
// one growable buffer, FFmpeg's parser cuts pictures from it and its decoder
// turns them into frames, released one per frame period of the stream and
// converted to RGBA straight into the renderer's movie buffer.
#include "ps2/libmpeg.h"

#include "vantor/vantor_video.h"

#include <chrono>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr size_t kCompactAfter = 1u << 20;
constexpr int kMaxCatchUp = 4;
constexpr int kLatePeriods = 4;
constexpr double kDefaultPeriod = 33366666.67;

struct VideoState {
    const AVCodec* codec = nullptr;
    AVCodecContext* context = nullptr;
    AVCodecParserContext* parser = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* current = nullptr;
    AVFrame* ahead = nullptr;
    SwsContext* scaler = nullptr;
    int scaler_w = 0;
    int scaler_h = 0;
    int scaler_format = -1;
    std::vector<uint8_t> scratch;  // rows padded for the converter
    std::vector<uint8_t> pixels;   // the picture when it becomes macroblocks
    // Fed bytes: `filled` of them, followed by zeroed padding for FFmpeg's
    // readers; parsing has reached `offset`.
    std::vector<uint8_t> bytes;
    size_t filled = 0;
    size_t offset = 0;
    double period = 0;
    double next_time = 0;
    bool started = false;
    bool primed = false;
    bool starved = false;
    bool drained = false;  // the end was reached and the decoder emptied
};

VideoState g_video;

uint64_t SteadyClock() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

uint64_t (*g_clock)(void) = SteadyClock;
uint8_t* (*g_begin_frame)(int32_t, int32_t) = Vantor_VideoBeginFrame;

bool EnsureDecoder() {
    VideoState& v = g_video;
    if (v.context && v.parser && v.packet && v.current && v.ahead) return true;
    if (!v.codec) v.codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!v.codec) return false;
    if (!v.context) {
        AVCodecContext* context = avcodec_alloc_context3(v.codec);
        if (!context) return false;
        // One thread: a picture leaves the decoder as soon as it is whole,
        // and the last ones are not held back in a thread pipeline.
        context->thread_count = 1;
        if (avcodec_open2(context, v.codec, nullptr) < 0) {
            avcodec_free_context(&context);
            return false;
        }
        v.context = context;
    }
    if (!v.parser) v.parser = av_parser_init(AV_CODEC_ID_MPEG2VIDEO);
    if (!v.packet) v.packet = av_packet_alloc();
    if (!v.current) v.current = av_frame_alloc();
    if (!v.ahead) v.ahead = av_frame_alloc();
    return v.parser && v.packet && v.current && v.ahead;
}

// Once the stream's end code has been seen and every byte parsed, the
// parser and the decoder give up the pictures they still hold (the last one
// of every movie among them).
void Drain() {
    VideoState& v = g_video;
    v.drained = true;
    uint8_t* out = nullptr;
    int out_size = 0;
    av_parser_parse2(v.parser, v.context, &out, &out_size, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (out_size > 0) {
        v.packet->data = out;
        v.packet->size = out_size;
        avcodec_send_packet(v.context, v.packet);
        av_packet_unref(v.packet);
    }
    avcodec_send_packet(v.context, nullptr);
}

// Decodes the next picture into `frame`; false when the bytes fed so far
// hold no further picture.
bool DecodeOne(AVFrame* frame) {
    VideoState& v = g_video;
    for (;;) {
        const int got = avcodec_receive_frame(v.context, frame);
        if (got == 0) return true;
        if (got != AVERROR(EAGAIN)) return false;
        if (v.offset >= v.filled) {
            if (v.drained || !Vantor_MpegEndCodeSeen()) return false;
            Drain();
            continue;
        }
        uint8_t* out = nullptr;
        int out_size = 0;
        const int used = av_parser_parse2(v.parser, v.context, &out, &out_size, v.bytes.data() + v.offset,
                                          int(v.filled - v.offset), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return false;
        v.offset += size_t(used);
        if (out_size > 0) {
            v.packet->data = out;
            v.packet->size = out_size;
            avcodec_send_packet(v.context, v.packet);
            av_packet_unref(v.packet);
        } else if (used == 0) {
            return false;
        }
        if (v.offset > kCompactAfter) {
            v.bytes.erase(v.bytes.begin(), v.bytes.begin() + std::ptrdiff_t(v.offset));
            v.filled -= v.offset;
            v.offset = 0;
        }
    }
}

bool EnsureScaler(int w, int h, int format) {
    VideoState& v = g_video;
    if (v.scaler && v.scaler_w == w && v.scaler_h == h && v.scaler_format == format) return true;
    sws_freeContext(v.scaler);
    v.scaler = sws_getContext(w, h, AVPixelFormat(format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                              nullptr);
    v.scaler_w = v.scaler ? w : 0;
    v.scaler_h = v.scaler ? h : 0;
    v.scaler_format = v.scaler ? format : -1;
    return v.scaler != nullptr;
}

// libswscale's vector code writes whole groups of pixels: a row narrower
// than a multiple of 16 pixels gets bytes written past its end, and the
// last row past the buffer. Such pictures are converted into a scratch
// buffer whose rows are that wide, then copied row by row.
size_t PaddedStride(int w) { return (size_t(w) + 15) / 16 * 16 * 4; }

// Converts `frame` (w x h, as the scaler was made for) to RGBA rows of
// exactly 4 * w bytes at `rgba`; false when the scratch cannot be had.
bool Convert(const AVFrame* frame, uint8_t* rgba, int w, int h) {
    VideoState& v = g_video;
    const size_t row = size_t(w) * 4;
    const size_t stride = PaddedStride(w);
    uint8_t* out = rgba;
    if (stride != row) {
        try {
            v.scratch.resize(stride * size_t(h));
        } catch (const std::bad_alloc&) {
            return false;
        }
        out = v.scratch.data();
    }
    uint8_t* planes[4] = {out, nullptr, nullptr, nullptr};
    int strides[4] = {int(stride), 0, 0, 0};
    sws_scale(v.scaler, frame->data, frame->linesize, 0, h, planes, strides);
    if (out != rgba)
        for (int y = 0; y < h; ++y) std::memcpy(rgba + size_t(y) * row, out + size_t(y) * stride, row);
    return true;
}

// The console's output: macroblocks column by column, top to bottom.
void WriteMacroblocks(const uint8_t* rgba, int w, int h, sceIpuRGB32* out) {
    const int columns = w / 16;
    const int rows = h / 16;
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            sceIpuRGB32& block = out[column * rows + row];
            for (int y = 0; y < 16; ++y) {
                const uint8_t* p = rgba + (size_t(row * 16 + y) * size_t(w) + size_t(column * 16)) * 4;
                for (int x = 0; x < 16; ++x, p += 4)
                    block.c[y][x] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0x80000000u;
            }
        }
    }
}

}  // namespace

void VantorMpegVideoReset(void) {
    VideoState& v = g_video;
    avcodec_free_context(&v.context);
    if (v.parser) av_parser_close(v.parser);
    v.parser = nullptr;
    av_packet_free(&v.packet);
    av_frame_free(&v.current);
    av_frame_free(&v.ahead);
    sws_freeContext(v.scaler);
    v.scaler = nullptr;
    v.scaler_w = v.scaler_h = 0;
    v.scaler_format = -1;
    std::vector<uint8_t>().swap(v.scratch);
    std::vector<uint8_t>().swap(v.pixels);
    v.bytes.clear();
    v.filled = 0;
    v.offset = 0;
    v.period = 0;
    v.next_time = 0;
    v.started = v.primed = v.starved = v.drained = false;
}

void VantorMpegVideoFeed(const uint8_t* bytes, int count) {
    VideoState& v = g_video;
    if (!bytes || count <= 0) return;
    v.bytes.resize(v.filled + size_t(count) + AV_INPUT_BUFFER_PADDING_SIZE);
    std::memcpy(v.bytes.data() + v.filled, bytes, size_t(count));
    v.filled += size_t(count);
    std::memset(v.bytes.data() + v.filled, 0, AV_INPUT_BUFFER_PADDING_SIZE);
}

int VantorMpegVideoPending(void) { return int(g_video.filled - g_video.offset); }

int VantorMpegVideoStarved(void) { return g_video.starved ? 1 : 0; }

void VantorMpegVideoSetRate(int code) {
    static const double kPeriods[8] = {41708333.33, 41666666.67, 40000000.0, 33366666.67,
                                       33333333.33, 20000000.0,  16683333.33, 16666666.67};
    if (g_video.period != 0) return;
    g_video.period = code >= 1 && code <= 8 ? kPeriods[code - 1] : kDefaultPeriod;
}

int VantorMpegVideoGetPicture(sceMpeg* mp, sceIpuRGB32* macroblocks, int count) {
    VideoState& v = g_video;
    if (!mp || !macroblocks || count <= 0) return 0;
    if (!EnsureDecoder()) return 0;
    if (!v.primed) {
        v.primed = true;
        return 0;
    }
    const double now = double(g_clock());
    if (v.started && now < v.next_time) return 0;
    if (!v.started) v.next_time = now;
    if (!DecodeOne(v.current)) {
        v.starved = true;
        return 0;
    }
    v.starved = false;
    // Late: drop pictures whose time has passed, a few at a time.
    for (int step = 0; v.started && step < kMaxCatchUp && now >= v.next_time + v.period; ++step) {
        if (!DecodeOne(v.ahead)) break;
        av_frame_unref(v.current);
        av_frame_move_ref(v.current, v.ahead);
        v.next_time += v.period;
    }

    const int w = v.current->width;
    const int h = v.current->height;
    uint8_t* target = g_begin_frame(w, h);
    if (w <= 0 || h <= 0 || !EnsureScaler(w, h, v.current->format)) {
        av_frame_unref(v.current);
        return 0;
    }
    if (target) {
        if (!Convert(v.current, target, w, h)) {
            av_frame_unref(v.current);
            return 0;
        }
        Vantor_VideoEndFrame();
    } else {
        try {
            v.pixels.resize(size_t(w) * size_t(h) * 4);
        } catch (const std::bad_alloc&) {
            av_frame_unref(v.current);
            return 0;
        }
        if (!Convert(v.current, v.pixels.data(), w, h)) {
            av_frame_unref(v.current);
            return 0;
        }
        if (w >= 16 && h >= 16 && (w / 16) * (h / 16) <= count) WriteMacroblocks(v.pixels.data(), w, h, macroblocks);
    }
    av_frame_unref(v.current);
    mp->frameCount += 1;
    mp->width = w;
    mp->height = h;

    if (v.period == 0) v.period = kDefaultPeriod;
    v.next_time += v.period;
    if (v.next_time < now - kLatePeriods * v.period) v.next_time = now;
    v.started = true;
    return 1;
}

namespace VantorMpegTest {

void SetClock(uint64_t (*now_ns)(void)) { g_clock = now_ns ? now_ns : SteadyClock; }

void SetFrameBuffer(uint8_t* (*begin_frame)(int32_t, int32_t)) {
    g_begin_frame = begin_frame ? begin_frame : Vantor_VideoBeginFrame;
}

double Period() { return g_video.period; }

}  // namespace VantorMpegTest
