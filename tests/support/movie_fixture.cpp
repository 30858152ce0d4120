/*
 * Builds test movies and measures how well they survive decoding. Pictures go from MakePictures
 * through EncodeVideo into PackProgramStream, which also takes a SoundTrack result as plain bytes,
 * header included. PutPack fills one pack at a time and returns how much it consumed, and the
 * multiplexer advances by that amount. ClosestPicture then matches a decoded picture to its source
 * by Difference.
 */
#include "support/movie_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace TestMovie {

namespace {

constexpr size_t kPack = 2048;
constexpr size_t kPackHeader = 14;
// Eight bytes of SShd tag and size, 24 of fields, eight of SSbd tag and size; SoundBlock relies on
// SoundTrack writing exactly this much.
constexpr size_t kSoundHeader = 40;
constexpr size_t kSoundBlock = 1024;

AVRational RateOf(int code) {
    static const AVRational kRates[8] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001},
                                         {30, 1},       {50, 1}, {60000, 1001}, {60, 1}};
    return code >= 1 && code <= 8 ? kRates[code - 1] : AVRational{30000, 1001};
}

void PutLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutBe16(Bytes& out, size_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutPackHeader(Bytes& out) {
    // System clock 0, mux rate 25200, no stuffing.
    const uint8_t header[kPackHeader] = {0, 0, 1, 0xBA, 0x44, 0, 0x04, 0, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8};
    out.insert(out.end(), header, header + kPackHeader);
}

// One pack holding as much of `data` from `at` as fits; returns the bytes
// taken.
size_t PutPack(Bytes& out, uint8_t stream, const Bytes& data, size_t at, bool pts) {
    const size_t start = out.size();
    PutPackHeader(out);
    const size_t header_data = pts ? 5 : 0;
    const size_t prefix = stream == 0xBD ? 4 : 0;
    // The 9 bytes are the PES start code, length, two flag bytes and header length. Plain video
    // gets 2025 bytes, video with a time stamp 2020 and sound 2021.
    const size_t room = kPack - kPackHeader - 9 - header_data - prefix;
    const size_t take = std::min(room, data.size() - at);
    size_t stuffing = 0;
    size_t padding = kPack - kPackHeader - 9 - header_data - prefix - take;
    // A padding packet needs six bytes for its own start code and length. With 2022 bytes of plain
    // video left, the 3 spare bytes become header stuffing; with 2019, the 6 spare make a padding
    // packet of length zero.
    if (padding > 0 && padding < 6) {
        stuffing = padding;  // too short for a padding packet: header stuffing
        padding = 0;
    }
    out.insert(out.end(), {0, 0, 1, stream});
    PutBe16(out, 3 + header_data + stuffing + prefix + take);
    out.push_back(0x81);
    out.push_back(pts ? 0x80 : 0x00);
    out.push_back(uint8_t(header_data + stuffing));
    if (pts) {
        // 3003 ticks of the 90 kHz clock last one picture at 30000/1001 a second; the stamp stays
        // the same at other rates.
        const Bytes stamp = TimeStampBytes(3003, 2);
        out.insert(out.end(), stamp.begin(), stamp.end());
    }
    out.insert(out.end(), stuffing, 0xFF);
    if (prefix) out.insert(out.end(), {0xA0, 0, 0, 0});
    out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + take));
    if (padding) {
        out.insert(out.end(), {0, 0, 1, 0xBE});
        PutBe16(out, padding - 6);
        out.insert(out.end(), padding - 6, 0xFF);
    }
    if (out.size() - start != kPack) std::abort();
    return take;
}

}  // namespace

std::vector<Picture> MakePictures(int width, int height, int count, int detail) {
    std::vector<Picture> pictures(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Picture& p = pictures[size_t(i)];
        p.width = width;
        p.height = height;
        p.rgba.resize(size_t(width) * size_t(height) * 4);
        // Blue runs 24, 77, 130, 183, 28 and stays within 24 to 231; as 53 and 208 share no
        // factor, a level first repeats after 208 pictures.
        const uint8_t blue = uint8_t(24 + (i * 53) % 208);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* px = &p.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                const uint32_t hash = uint32_t(x + 3 * i) * 2654435761u ^ uint32_t(y + 2 * i) * 2246822519u;
                const int grain = detail ? int((hash >> 13) % uint32_t(2 * detail + 1)) - detail : 0;
                px[0] = uint8_t(std::clamp(128 + int(90 * std::sin(6.2831853 * x / width + 0.5 * i)) + grain, 0, 255));
                px[1] = uint8_t(std::clamp(128 + int(90 * std::cos(6.2831853 * y / height + 0.3 * i)) - grain, 0, 255));
                px[2] = blue;
                px[3] = 255;
            }
        }
    }
    return pictures;
}

// The first picture sets the size for the encoder and the scaler, so all the others must share it.
Bytes EncodeVideo(const std::vector<Picture>& pictures, const VideoOptions& options) {
    if (pictures.empty()) return {};
    const int w = pictures[0].width, h = pictures[0].height;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) return {};
    AVCodecContext* c = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr);
    Bytes out;
    bool ok = c && frame && packet && sws;
    if (ok) {
        const AVRational rate = RateOf(options.rate_code);
        c->width = w;
        c->height = h;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->framerate = rate;
        c->time_base = AVRational{rate.den, rate.num};
        c->gop_size = options.gop;
        c->max_b_frames = options.b_frames;
        if (options.bit_rate > 0) {
            c->bit_rate = options.bit_rate;
            c->rc_max_rate = options.bit_rate * 3 / 2;
            c->rc_buffer_size = 1835008;  // the MPEG-2 main-profile VBV size
        } else {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            c->global_quality = FF_QP2LAMBDA * options.quantiser;
        }
        c->thread_count = 1;
        ok = avcodec_open2(c, codec, nullptr) >= 0;
    }
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = w;
        frame->height = h;
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    // The encoder holds pictures back to reorder B-frames, so one sent frame may yield no packet
    // or several.
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            out.insert(out.end(), packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    for (size_t i = 0; ok && i < pictures.size(); ++i) {
        // The encoder may still refer to the buffer of the previous picture, so it must not be
        // overwritten in place.
        ok = av_frame_make_writable(frame) >= 0;
        const uint8_t* src[4] = {pictures[i].rgba.data(), nullptr, nullptr, nullptr};
        const int stride[4] = {4 * w, 0, 0, 0};
        sws_scale(sws, src, stride, 0, h, frame->data, frame->linesize);
        frame->pts = int64_t(i);
        if (options.bit_rate <= 0) frame->quality = c->global_quality;
        ok = ok && avcodec_send_frame(c, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame ends the input and releases the pictures still held back; they must be
        // written before the end code.
        avcodec_send_frame(c, nullptr);
        drain();
        if (options.end_code) out.insert(out.end(), {0, 0, 1, 0xB7});
    }
    // Failures arrive here too, and these calls accept null for whatever was not allocated. A
    // partial stream is dropped.
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return ok ? out : Bytes{};
}

// The longer side sets the length and silence fills the shorter: 257 samples make two blocks, 2048
// bytes after the header. Two empty sides give the header alone.
Bytes SoundTrack(const std::vector<int16_t>& left, const std::vector<int16_t>& right) {
    const size_t frames = std::max(left.size(), right.size());
    const size_t blocks = (frames + 255) / 256;
    Bytes out;
    out.insert(out.end(), {'S', 'S', 'h', 'd'});
    PutLe32(out, 24);
    PutLe32(out, 1);  // 16-bit samples
    PutLe32(out, 48000);
    PutLe32(out, 2);
    PutLe32(out, 512);
    PutLe32(out, 0xFFFFFFFF);
    PutLe32(out, 0xFFFFFFFF);
    out.insert(out.end(), {'S', 'S', 'b', 'd'});
    PutLe32(out, uint32_t(blocks * kSoundBlock));
    for (size_t b = 0; b < blocks; ++b) {
        for (const auto* side : {&left, &right}) {
            for (size_t k = 0; k < 256; ++k) {
                const size_t i = b * 256 + k;
                const int16_t s = i < side->size() ? (*side)[i] : 0;
                out.push_back(uint8_t(s));
                out.push_back(uint8_t(uint16_t(s) >> 8));
            }
        }
    }
    return out;
}

Bytes SoundBlock(const Bytes& track, size_t k) {
    const size_t at = kSoundHeader + k * kSoundBlock;
    if (at + kSoundBlock > track.size()) return {};
    return Bytes(track.begin() + std::ptrdiff_t(at), track.begin() + std::ptrdiff_t(at + kSoundBlock));
}

Bytes PackProgramStream(const Bytes& video, const Bytes& sound, const PackOptions& options) {
    Bytes out;
    size_t v = 0, s = 0;
    int since_sound = 0;
    bool first = true;
    while (v < video.size() || s < sound.size()) {
        // Sound takes a turn once enough video packs have passed, or when the video has run out.
        // At 3, three video packs come before each sound pack; values below 1 count as 1.
        const bool sound_turn =
            s < sound.size() && (v >= video.size() || since_sound >= std::max(options.sound_every, 1));
        if (sound_turn) {
            s += PutPack(out, 0xBD, sound, s, false);
            since_sound = 0;
        } else {
            v += PutPack(out, 0xE0, video, v, first && options.first_pts);
            first = false;
            since_sound += 1;
        }
    }
    if (options.end_code) {
        out.insert(out.end(), {0, 0, 1, 0xB9});
        // Rounds up to whole packs: after two packs the end code makes 4100 bytes, which grow to
        // 6144.
        out.resize((out.size() + kPack - 1) / kPack * kPack, 0);
    }
    return out;
}

// The 33 bits are split into 3, 15 and 15, each group closed by a marker bit of 1. Stamp 3003 with
// prefix 2 gives 21 00 01 17 77 in hex.
Bytes TimeStampBytes(uint64_t stamp, int prefix) {
    return {uint8_t(prefix << 4 | ((stamp >> 29) & 0x0E) | 1), uint8_t(stamp >> 22), uint8_t(((stamp >> 14) & 0xFE) | 1),
            uint8_t(stamp >> 7), uint8_t(((stamp << 1) & 0xFE) | 1)};
}

// Alpha is left out. Both buffers must hold width times height pixels. Pictures that differ by 3
// in red alone score 1.0.
double Difference(const uint8_t* a, const uint8_t* b, int width, int height) {
    if (!a || !b || width <= 0 || height <= 0) return 1e9;
    uint64_t sum = 0;
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) sum += uint64_t(std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c])));
    return double(sum) / double(pixels * 3);
}

// Each candidate is compared at its own size, so rgba must be at least that large. The earlier of
// two equal matches wins; an empty list or null rgba gives -1 and 1e9.
int ClosestPicture(const std::vector<Picture>& pictures, const uint8_t* rgba, double* difference) {
    int best = -1;
    double best_difference = 1e9;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double d = Difference(pictures[i].rgba.data(), rgba, pictures[i].width, pictures[i].height);
        if (d < best_difference) {
            best_difference = d;
            best = int(i);
        }
    }
    if (difference) *difference = best_difference;
    return best;
}

}  // namespace TestMovie
