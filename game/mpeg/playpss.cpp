// The movie player's start, frame step and stream callbacks. The
// demultiplex ring holds copies of the video payload only to limit how far
// demultiplexing runs ahead of the pictures; the payload itself reaches the
// decoder through the MPEG library.
#include "game/mpeg/playpss.h"

#include "game/mpeg/audiodec.h"
#include "ps2/hwreg.h"
#include "ps2/libsd.h"
#include "ps2/rootcounter.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_prim.h"

#include <algorithm>
#include <cstring>

namespace {

// The state moves one way, from kPlaying through kStopRequested to kEnded, until the next start
// sets it back.
enum : uint16_t { kPlaying = 0, kStopRequested = 1, kEnded = 2 };
enum : uint8_t { kSoundStarted = 0x01, kPaused = 0x02, kCutLogged = 0x04, kDecodeError = 0x20 };

constexpr int kHandOut = 4096;
constexpr int kSilenceBytes = 2048;
constexpr int kSubStreamHeader = 4;
constexpr uint32_t kFrameWorkMode = 0x83;
constexpr int kBudgetLines = 500;
constexpr int kScreenWidth = 640, kScreenHeight = 448;  // PLAY_PSS_FULL_MACROBLOCKS
constexpr int kBudgetPixels = kScreenWidth * kScreenHeight;
// A read function that keeps returning nothing for this long while the
// player needs data has nothing more to give: the stream ends there.
constexpr uint64_t kReadWaitMs = 1000;

struct Flags {
    uint16_t state;
    uint8_t bits;
};

// Bytes from present to future are handed out, those from future to past are waiting, and the rest
// up to present is free.
struct Ring {
    uint8_t* base;
    int size;
    int past;     // write position
    int present;  // consumed up to here
    int future;   // handed out up to here
};

sceMpeg s_mpeg;
Flags s_flags;
playPssReadFn s_read = nullptr;
uint8_t* s_read_buffer = nullptr;
int s_fill = 0;
Ring s_ring;
bool s_sound = false;
AudioDec s_audio;
int s_tex_packet_size = 0;

// The % operator keeps the sign of a negative difference, so size is added before the second one:
// Wrap(-16, 4096) gives 4080. A size of zero or less gives 0 instead of a division by zero.
int Wrap(int value, int size) { return size > 0 ? ((value % size) + size) % size : 0; }

// Asks the read function for a chunk; with `wait`, asks again until it
// delivers, unless the stream's end has been seen or it gives up.
int ReadChunk(bool wait) {
    if (!s_read || !s_read_buffer) return 0;
    uint64_t give_up = 0;
    for (;;) {
        // A negative result counts as nothing read, and one above the buffer size is cut to it.
        const int got = std::clamp(s_read(s_read_buffer, PLAY_PSS_READ_SIZE), 0, int(PLAY_PSS_READ_SIZE));
        if (got > 0) {
            // The unread bytes always lie at the end of the read buffer.
            if (got < PLAY_PSS_READ_SIZE)
                std::memmove(s_read_buffer + PLAY_PSS_READ_SIZE - got, s_read_buffer, size_t(got));
            return got;
        }
        if (!wait || Vantor_MpegEndCodeSeen()) return 0;
        const uint64_t now = Vantor_GetTicksMs();
        // The deadline runs from the first empty read of this call, not from the last chunk
        // delivered.
        if (give_up == 0) {
            give_up = now + kReadWaitMs;
        } else if (now >= give_up) {
            // An MPEG program end code is fed in by hand, so a stream that ran dry ends as one
            // that carries the code itself.
            uint8_t end_code[4] = {0, 0, 1, 0xB9};
            sceMpegDemuxPss(&s_mpeg, end_code, 4);
            return 0;
        }
        Vantor_Sleep(1);
    }
}

// One read-and-demultiplex step; *delivered is false when a read was made
// and brought nothing.
int ReadAndDemux(bool wait, bool* delivered = nullptr) {
    if (delivered) *delivered = true;
    // A new chunk is read only once the old one is used up. Bytes the demultiplexer did not take
    // stay in place and are offered again on the next step.
    if (s_fill == 0) {
        s_fill = ReadChunk(wait);
        if (s_fill == 0) {
            if (delivered) *delivered = false;
            return 0;
        }
    }
    // s_fill counts back from the end of the buffer. After a full read of 16,384 bytes of which
    // 6,000 were consumed, s_fill is 10,384 and the next step starts at offset 6,000.
    const int consumed = sceMpegDemuxPss(&s_mpeg, s_read_buffer + PLAY_PSS_READ_SIZE - s_fill, s_fill);
    s_fill -= std::clamp(consumed, 0, s_fill);
    return consumed;
}

int VideoCallback(sceMpeg*, sceMpegCbData* data, void*) {
    Ring& r = s_ring;
    int free_bytes = Wrap(r.present - r.past, r.size);
    // past equal to present reads as an empty ring when nothing is handed out, and as a full one
    // otherwise.
    if (free_bytes == 0 && r.present == r.future) free_bytes = r.size;
    const int length = int(data->str.len);
    // A payload is stored whole or not at all, so a refusal leaves the ring as it was.
    if (length > free_bytes) return 0;
    // The copy splits at the ring's end. With size 65,536, past 65,000 and length 2,000, 536 bytes
    // go to the end, 1,464 to the start, and past becomes 1,464.
    const int first = std::min(length, r.size - r.past);
    std::memcpy(r.base + r.past, data->str.data, size_t(first));
    std::memcpy(r.base, data->str.data + first, size_t(length - first));
    r.past = Wrap(r.past + length, r.size);
    return 1;
}

int AudioCallback(sceMpeg*, sceMpegCbData* data, void*) {
    // A payload with nothing behind the sub-stream header counts as handled; returning 0 would
    // mean that there was no room for it.
    if (data->str.len <= uint32_t(kSubStreamHeader)) return 1;
    const uint8_t* bytes = data->str.data + kSubStreamHeader;
    const int length = int(data->str.len) - kSubStreamHeader;
    uint8_t* area1 = nullptr;
    uint8_t* area2 = nullptr;
    int size1 = 0, size2 = 0;
    audioDecBeginPut(&s_audio, &area1, &size1, &area2, &size2);
    // The refusal comes before any copy or audioDecEndPut, so the sound ring's counts do not
    // change.
    if (length > size1 + size2) return 0;
    const int first = std::min(length, size1);
    std::memcpy(area1, bytes, size_t(first));
    if (length > first) std::memcpy(area2, bytes + first, size_t(length - first));
    audioDecEndPut(&s_audio, length);
    return 1;
}

int NodataCallback(sceMpeg*, sceMpegCbData*, void*) {
    Ring& r = s_ring;
    if (r.size <= 0) return 1;
    // Being asked for more means the previous hand-out is used up. Retiring it first frees its
    // space for the video payloads stored by the loop below.
    r.present = r.future;
    int available = Wrap(r.past - r.future, r.size);
    while (available < kHandOut) {
        if (ReadAndDemux(true) == 0) {
            // Nothing more can be had, so the rest is rounded up to a whole 16 bytes: with 100
            // bytes waiting, 115 / 16 * 16 hands out 112.
            available += 15;
            break;
        }
        // VideoCallback runs inside ReadAndDemux and moves past, so the amount is worked out
        // afresh after each step.
        available = Wrap(r.past - r.future, r.size);
    }
    // A hand-out never crosses the ring's end. In a 65,536-byte ring with present at 61,456, it is
    // 4,080 bytes instead of 4,096, and future goes back to 0.
    const int n = std::min({available / 16 * 16, kHandOut, r.size - r.present});
    r.future = r.present + n;
    if (r.future >= r.size) r.future = 0;
    return 1;
}

int BackgroundCallback(sceMpeg*, sceMpegCbData*, void*) { return 1; }

int ErrorCallback(sceMpeg*, sceMpegCbData*, void*) {
    // Only noted here: the next frame step sees the bit and reports the movie as finished. It
    // stays set until the next start.
    s_flags.bits |= kDecodeError;
    return 1;
}

// One frame of either kind of movie.
int Frame(playPssRsrcs* rsrcs, int gs_addr, bool texture, int w, int h) {
    if (s_flags.state == kEnded) return 2;
    if ((s_flags.bits & kDecodeError) || sceMpegIsEnd(&s_mpeg)) return 1;
    g_pcport_REG_RCNT0_MODE = kFrameWorkMode;
    // The counter restarts before the picture is decoded, so decoding time comes out of the budget
    // that the loop at the end works with.
    Vantor_Rcnt0Write(0);

    const int macroblocks = texture ? (w / 16) * (h / 16) : PLAY_PSS_FULL_MACROBLOCKS;
    // A pause skips only the decoding. The sound transfer and the demultiplexing below go on.
    if (!(s_flags.bits & kPaused)) sceMpegGetPicture(&s_mpeg, rsrcs->rgb32, macroblocks);
    // The packet is built while frameCount is 0 and reused for later pictures, so the caller has
    // to keep the same buffers, gs_addr and size for the whole movie.
    if (s_mpeg.frameCount == 0) {
        // The packet covers the picture only as far as the caller's buffers
        // were made for: pictures larger than the texture (or the screen)
        // are cut to it, never written past the packet's end.
        const int room_w = texture ? w : kScreenWidth, room_h = texture ? h : kScreenHeight;
        const int pw = std::min(s_mpeg.width, room_w), ph = std::min(s_mpeg.height, room_h);
        if ((pw < s_mpeg.width || ph < s_mpeg.height) && !(s_flags.bits & kCutLogged)) {
            Vantor_LogPrintf("<<<Warning movie: pictures of %d x %d are larger than the %d x %d made ready for them\n",
                             s_mpeg.width, s_mpeg.height, room_w, room_h);
            s_flags.bits |= kCutLogged;
        }
        if (texture) {
            s_tex_packet_size = setLoadTexTags(rsrcs->tags, rsrcs->rgb32, 0, 0, pw, ph, gs_addr);
        } else {
            setLoadImageTags(rsrcs->tags, rsrcs->rgb32, 0, 0, pw, ph, gs_addr);
        }
    }
    if (!texture) loadImage(rsrcs->tags);

    if (s_sound) {
        audioDecSendToIOP(&s_audio);
        // The sound starts once, in the first frame that finds the IOP ring filled. playPssPause
        // does nothing before that.
        if (!(s_flags.bits & kSoundStarted) && audioDecIsPreset(&s_audio)) {
            audioDecStart(&s_audio);
            s_flags.bits |= kSoundStarted;
        }
    }
    // The frame step after a stop request still returns 0; the one after it returns 2.
    if (s_flags.state == kStopRequested) s_flags.state = kEnded;

    // Demultiplex ahead for the rest of the frame's work budget.
    const int64_t pixels = texture ? int64_t(w) * h : int64_t(s_mpeg.width) * s_mpeg.height;
    // The budget grows with the picture area: 640 x 448 gives 500 counts, and a 256 x 128 texture
    // gives 32,768 * 500 / 286,720 = 57.
    const uint32_t budget = uint32_t(std::max<int64_t>(pixels, 0) * kBudgetLines / kBudgetPixels);
    while (Vantor_Rcnt0Read() < budget) {
        bool delivered = true;
        // A step that takes nothing ends the loop; otherwise a full ring would keep it spinning
        // until the budget ran out.
        if (ReadAndDemux(false, &delivered) == 0 || !delivered) break;
    }
    return 0;
}

}  // namespace

void playPssInit(void) {
    sceMpegInit();
    sceSdRemoteInit();
}

void playPssStartNoWait(playPssReadFn read, playPssRsrcs* rsrcs) {
    s_flags.bits &= uint8_t(~(kSoundStarted | kPaused | kCutLogged | kDecodeError));
    s_flags.state = kPlaying;

    s_read_buffer = rsrcs->readBuff;
    sceMpegCreate(&s_mpeg, rsrcs->mpegBuff, rsrcs->mpegBuffSize);
    sceMpegAddStrCallback(&s_mpeg, sceMpegStrM2V, 0, VideoCallback, nullptr);
    sceMpegAddCallback(&s_mpeg, sceMpegCbNodata, NodataCallback, nullptr);
    sceMpegAddCallback(&s_mpeg, sceMpegCbBackground, BackgroundCallback, nullptr);
    sceMpegAddCallback(&s_mpeg, sceMpegCbError, ErrorCallback, nullptr);

    s_sound = rsrcs->audioBuff && rsrcs->iopBuff && rsrcs->zeroBuff && rsrcs->iopZeroBuff;
    if (s_sound) {
        audioDecCreate(&s_audio, rsrcs->audioBuff, rsrcs->audioBuffSize, rsrcs->iopBuff, rsrcs->iopBuffSize,
                       rsrcs->zeroBuff, rsrcs->iopZeroBuff, kSilenceBytes, rsrcs->volume, rsrcs->core);
        sceMpegAddStrCallback(&s_mpeg, sceMpegStrPCM, 0, AudioCallback, nullptr);
    }

    s_ring.base = rsrcs->demuxBuff;
    s_ring.size = rsrcs->demuxBuffSize;
    // The ring starts with 16 bytes marked as handed out. That keeps present and future apart, so
    // a ring filled before the first hand-out reads as full and not as empty.
    s_ring.past = s_ring.future = 16;
    s_ring.present = 0;

    s_read = read;
    s_fill = 0;
    // This step can already run the callbacks, so the rings, the sound and the read function have
    // to be set up before it.
    ReadAndDemux(false);
}

void playPssStart(playPssReadFn read, playPssRsrcs* rsrcs) {
    playPssStartNoWait(read, rsrcs);
    // Runs until the demultiplexer takes nothing, because a ring is full or the stream has ended.
    // It blocks while the read function has nothing to give, up to kReadWaitMs per read.
    while (ReadAndDemux(true) != 0) {
    }
}

int playPssIsReady(void) {
    bool delivered = true;
    const int consumed = ReadAndDemux(false, &delivered);
    return consumed == 0 || !delivered ? 1 : 0;
}

int playPssMain(playPssRsrcs* rsrcs, int gs_addr) { return Frame(rsrcs, gs_addr, false, 0, 0); }

int playPssSetTexPacket(playPssRsrcs* rsrcs, int gs_addr, int* size, int w, int h) {
    if (size) *size = 0;
    const int result = Frame(rsrcs, gs_addr, true, w, h);
    // The size was noted when the packet was built at the first picture, and is reported again for
    // each later frame.
    if (size && result == 0) *size = s_tex_packet_size;
    return result;
}

void playPssStop(void) {
    if (s_flags.state != kPlaying) return;
    // The sound is paused at once, while the state change reaches the caller only through the
    // following frame steps.
    if (s_sound) audioDecPause(&s_audio);
    s_flags.state = kStopRequested;
}

void playPssPause(void) {
    if (!(s_flags.bits & kSoundStarted)) return;
    s_flags.bits |= kPaused;
    audioDecPause(&s_audio);
}

void playPssRestart(void) {
    s_flags.bits &= uint8_t(~kPaused);
    if (s_sound) audioDecResume(&s_audio);
}

int playPssIsPause(void) { return (s_flags.bits & kPaused) ? 1 : 0; }

void playPssEnd(void) {
    // The ring and read buffer pointers are not cleared here, so no frame or ready step may run
    // between freeing the caller's buffers and the next start.
    if (s_sound) audioDecReset(&s_audio);
    sceMpegReset(&s_mpeg);
    sceMpegDelete(&s_mpeg);
}

void playPssGetMpegInfo(PLAY_PSS_MPEG_INFO* info) {
    if (!info) return;
    info->width = s_mpeg.width;
    info->height = s_mpeg.height;
}

int playPssAlreadySendImage(void) { return 1; }

void playPssSetNtsc2Pal(int, int) {}
