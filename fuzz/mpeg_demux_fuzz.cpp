// Feeds arbitrary bytes to the MPEG library as a movie's stream, in pieces
// the way the movie player hands them over, with stream callbacks that
// refuse some packets. Every payload handed to a callback must lie inside
// its piece and the bytes consumed must stay within it; then pictures are
// asked for, so that the decoder and both picture outputs see whatever the
// demultiplexer let through.
//
// The first input byte steers the run: bits 0-1 the piece size (2, 4, 8 or
// 16 KiB), bit 2 refusals, bit 3 macroblock output instead of the renderer's
// buffer, bits 4-5 how many pictures are asked for and bits 6-7 (both set)
// whether any are: starting a decoder costs twenty times more than
// demultiplexing a piece, so one input in four decodes.
//
// Built from ps2/libmpeg.cpp, ps2/mpeg_video.cpp and vantor/vantor_video.cpp
// with libavcodec, libavutil and libswscale; inputs up to 32,769 bytes (the
// control byte and two 16 KiB pieces).
#include "ps2/libmpeg.h"

#include "vantor/vantor_video.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t* g_piece = nullptr;
size_t g_piece_size = 0;
uint32_t g_refusals = 0;
uint64_t g_now = 0;

uint64_t Clock() { return g_now; }
uint8_t* NoBuffer(int32_t, int32_t) { return nullptr; }

// The renderer's buffer, exactly one picture long and followed by guard
// bytes: libswscale is not instrumented, so a write past the picture would
// otherwise show only when some neighbouring block is freed, inputs later.
constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;
std::vector<uint8_t> g_frame;
size_t g_frame_size = 0;

uint8_t* GuardedBuffer(int32_t w, int32_t h) {
    g_frame_size = size_t(w) * size_t(h) * 4;
    g_frame.assign(g_frame_size + kGuard, kGuardByte);
    return g_frame.data();
}

void CheckGuard() {
    for (size_t i = g_frame_size; i < g_frame.size(); ++i)
        if (g_frame[i] != kGuardByte) std::abort();
}

int Stream(sceMpeg*, sceMpegCbData* data, void*) {
    const uint8_t* begin = g_piece;
    const uint8_t* end = g_piece + g_piece_size;
    const sceMpegCbDataStr& s = data->str;
    if (s.type != sceMpegCbStr || s.header < begin || s.header + 9 > end || s.data < s.header ||
        s.data > end || s.len > size_t(end - s.data))
        std::abort();
    // Refuse one packet in three while refusals are on (a full ring).
    if (g_refusals && (g_refusals++ % 3) == 0) return 0;
    return 1;
}

int Nodata(sceMpeg*, sceMpegCbData* data, void*) {
    if (data->type != sceMpegCbNodata) std::abort();
    return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    av_log_set_level(AV_LOG_QUIET);  // damaged pictures are the point here
    const uint8_t control = data[0];
    ++data;
    --size;
    const size_t piece = size_t(2048) << (control & 3);
    g_refusals = (control & 4) ? 1 : 0;
    // Nothing carries over from the last input: a finding reproduces from
    // its input alone (creating the record below resets the decoder).
    g_now = 0;
    g_frame.clear();
    g_frame_size = 0;
    VantorMpegTest::SetClock(Clock);
    VantorMpegTest::SetFrameBuffer((control & 8) ? NoBuffer : GuardedBuffer);

    sceMpeg mp;
    sceMpegInit();
    sceMpegCreate(&mp, nullptr, 0);
    sceMpegAddStrCallback(&mp, sceMpegStrM2V, 0, Stream, nullptr);
    sceMpegAddStrCallback(&mp, sceMpegStrPCM, 0, Stream, nullptr);
    sceMpegAddCallback(&mp, sceMpegCbNodata, Nodata, nullptr);

    size_t at = 0;
    int idle = 0;
    while (at < size && idle < 4) {
        // An exact-size copy of the piece: a read past it is caught.
        const size_t n = size - at < piece ? size - at : piece;
        std::vector<uint8_t> copy(data + at, data + at + n);
        g_piece = copy.data();
        g_piece_size = n;
        const int consumed = sceMpegDemuxPss(&mp, copy.data(), int(n));
        if (consumed < 0 || size_t(consumed) > n) std::abort();
        at += size_t(consumed);
        idle = consumed == 0 ? idle + 1 : 0;
        // Like the player: unconsumed bytes are offered again, and a piece
        // that keeps being refused is skipped.
        if (idle == 3) at += n;
        if (Vantor_MpegEndCodeSeen()) break;
    }
    g_piece = nullptr;
    g_piece_size = 0;

    // Room for pictures up to 160 x 128 (a larger one writes no macroblocks).
    // Without video bytes there is nothing to decode.
    static std::vector<sceIpuRGB32> blocks(80);
    const int requests = (control & 0xC0) == 0xC0 && VantorMpegVideoPending() > 0 ? 2 + (control >> 4 & 3) : 0;
    for (int i = 0; i < requests; ++i) {
        g_now += 40000000;
        sceMpegGetPicture(&mp, blocks.data(), int(blocks.size()));
        CheckGuard();
        sceMpegIsEnd(&mp);
    }
    sceMpegReset(&mp);
    sceMpegDelete(&mp);
    return 0;
}
