// The console MPEG library as the game calls it: a program-stream
// demultiplexer that hands each PES payload to the game's stream callbacks,
// MPEG-2 video decoded on the host, and one picture released per frame
// period of the stream. Each picture goes to the renderer's movie hand-off
// (vantor_video.h); the console's macroblock output is written only when the
// hand-off cannot take it.
//
// Everything runs on the thread that drives the movie; the library state is
// process-wide, so one movie plays at a time.
#pragma once

#include <cstdint>

// One 16 x 16 macroblock of the image unit's RGB output: R in bits 0-7, G in
// 8-15, B in 16-23, 0x80 in 24-31.
struct sceIpuRGB32 {
    uint32_t c[16][16];
};
static_assert(sizeof(sceIpuRGB32) == 1024);

// The caller's movie record. Width and height are 0 until a sequence header
// has been seen.
struct sceMpeg {
    int32_t width;
    int32_t height;
    int32_t frameCount;  // pictures decoded
    int64_t stamps[4];   // time stamps and flags, kept 0
    void* sys;           // the library state while created
};

// Callback types and stream types.
enum : int32_t {
    sceMpegCbError = 0,
    sceMpegCbNodata = 1,
    sceMpegCbBackground = 4,
    sceMpegCbStr = 6,
};
enum : int32_t {
    sceMpegStrM2V = 0,  // video, stream 0xE0
    sceMpegStrPCM = 2,  // private stream 1, 0xBD
};

// What a stream callback receives: the PES packet's first byte, its payload
// and the payload length; PTS and DTS are 0 when absent.
struct sceMpegCbDataStr {
    int32_t type;
    uint8_t* header;
    uint8_t* data;
    uint32_t len;
    int64_t pts;
    int64_t dts;
};

union sceMpegCbData {
    int32_t type;
    sceMpegCbDataStr str;
};

// Called as fn(record, data, user); a stream callback returns 0 when it has
// no room for the data, which stops the demultiplexer before that packet.
typedef int (*sceMpegCallback)(sceMpeg* mp, sceMpegCbData* data, void* user);

extern "C" {

int sceMpegInit(void);
// 0; -1 for a null record. Clears the record and the library state, resets
// the decoder and ends any live movie picture.
int sceMpegCreate(sceMpeg* mp, uint8_t* work, int size);
void sceMpegDelete(sceMpeg* mp);
void sceMpegReset(sceMpeg* mp);
// 0; -1 when the record is not created or 8 callbacks are registered.
int sceMpegAddCallback(sceMpeg* mp, int32_t type, sceMpegCallback fn, void* user);
int sceMpegAddStrCallback(sceMpeg* mp, int32_t stream_type, int32_t stream_number, sceMpegCallback fn, void* user);
// Demultiplexes whole units from `data`; returns the bytes consumed. A unit
// running past the end of the data counts as consumed but is not
// dispatched; a unit refused by its callback is not consumed.
int sceMpegDemuxPss(sceMpeg* mp, uint8_t* data, int size);
// 1 once the program end code has been seen and the decoder has found no
// picture on 8 consecutive checks.
int sceMpegIsEnd(sceMpeg* mp);
// Releases the next picture when its time has come, then asks the no-data
// callback 8 times for more stream. Always 0.
int sceMpegGetPicture(sceMpeg* mp, sceIpuRGB32* macroblocks, int count);

// 1 once the program end code of the current stream has been demultiplexed.
int Vantor_MpegEndCodeSeen(void);

}  // extern "C"

// The host video decoder behind the calls above (MPEG-2 through FFmpeg).
void VantorMpegVideoReset(void);
void VantorMpegVideoFeed(const uint8_t* bytes, int count);
// Bytes fed but not yet parsed.
int VantorMpegVideoPending(void);
// Whether the last picture request found no data.
int VantorMpegVideoStarved(void);
// Sets the picture period from an MPEG frame-rate code, once per stream.
void VantorMpegVideoSetRate(int code);
// 1 when a picture was released.
int VantorMpegVideoGetPicture(sceMpeg* mp, sceIpuRGB32* macroblocks, int count);

namespace VantorMpegTest {
// Replaces the monotonic clock (nanoseconds) used for pacing; null restores
// it.
void SetClock(uint64_t (*now_ns)(void));
// Replaces the renderer's picture buffer request; null restores it.
void SetFrameBuffer(uint8_t* (*begin_frame)(int32_t width, int32_t height));
// The picture period in nanoseconds (0 while unknown).
double Period();
}  // namespace VantorMpegTest
