// The MPEG library's record, callbacks and program-stream demultiplexer.
// Stream bytes are outside input: every length read from them is checked
// against what remains before a byte behind it is read, and a stream that
// stops making sense ends the movie as its end code would.
#include "ps2/libmpeg.h"

#include "vantor/vantor_video.h"

#include <cstring>

namespace {

constexpr int kMaxCallbacks = 8;
constexpr int kEndStalls = 8;
constexpr int kNodataCalls = 8;

struct StrCallback {
    int32_t type;
    int32_t number;  // not compared
    sceMpegCallback fn;
    void* user;
};

struct Callback {
    int32_t type;
    sceMpegCallback fn;
    void* user;
};

struct MpegSys {
    uint8_t* work;
    int32_t work_size;
    int32_t str_count;
    int32_t cb_count;
    StrCallback str[kMaxCallbacks];
    Callback cb[kMaxCallbacks];
};

MpegSys mpeg_sys;

// Module flags.
bool g_end_seen = false;
bool g_output_cleared = false;
int g_end_stalls = 0;

void ClearFlags() {
    g_end_seen = false;
    g_output_cleared = false;
    g_end_stalls = 0;
}

MpegSys* SysOf(sceMpeg* mp) { return mp && mp->sys == &mpeg_sys ? &mpeg_sys : nullptr; }

int64_t TimeStamp(const uint8_t* p) {
    return (int64_t(p[0] & 0x0E) << 29) | (int64_t(p[1]) << 22) | (int64_t(p[2] & 0xFE) << 14) |
           (int64_t(p[3]) << 7) | int64_t(p[4] >> 1);
}

uint32_t ReadBe16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// The first sequence header in a video payload sets the picture size and
// rate.
void NoteSequenceHeader(sceMpeg* mp, const uint8_t* payload, uint32_t length) {
    if (mp->width != 0 || length <= 11) return;
    for (uint32_t i = 0; i + 9 <= length; ++i) {
        const uint8_t* p = payload + i;
        if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xB3) continue;
        mp->width = int32_t(p[4]) << 4 | p[5] >> 4;
        mp->height = int32_t(p[5] & 0x0F) << 8 | p[6];
        VantorMpegVideoSetRate(p[7] & 0x0F);
        return;
    }
}

// Dispatches one whole PES packet of stream 0xE0 or 0xBD. False when its
// callback refused it. Sets *corrupt for a header that does not fit the
// packet.
bool DispatchPes(sceMpeg* mp, MpegSys* sys, uint8_t* unit, uint32_t unit_length, bool* corrupt) {
    const uint32_t pes_length = unit_length - 6;
    if (pes_length < 3) {
        *corrupt = true;
        return true;
    }
    const uint32_t header_length = unit[8];
    if (header_length + 3 > pes_length) {
        *corrupt = true;
        return true;
    }
    sceMpegCbData data;
    std::memset(&data, 0, sizeof data);
    data.str.type = sceMpegCbStr;
    data.str.header = unit;
    data.str.data = unit + 9 + header_length;
    data.str.len = pes_length - header_length - 3;
    if (unit[7] > 63 && 14 <= unit_length) data.str.pts = TimeStamp(unit + 9);
    if (unit[7] > 191 && 19 <= unit_length) data.str.dts = TimeStamp(unit + 14);

    const bool video = unit[3] == 0xE0;
    const int32_t type = video ? sceMpegStrM2V : sceMpegStrPCM;
    for (int i = 0; i < sys->str_count; ++i) {
        const StrCallback& c = sys->str[i];
        if (c.type != type) continue;
        if (c.fn && c.fn(mp, &data, c.user) == 0) return false;
        break;
    }
    if (video) {
        NoteSequenceHeader(mp, data.str.data, data.str.len);
        VantorMpegVideoFeed(data.str.data, int(data.str.len));
    }
    return true;
}

}  // namespace

extern "C" {

int sceMpegInit(void) {
    std::memset(&mpeg_sys, 0, sizeof mpeg_sys);
    ClearFlags();
    return 0;
}

int sceMpegCreate(sceMpeg* mp, uint8_t* work, int size) {
    if (!mp) return -1;
    std::memset(mp, 0, sizeof *mp);
    std::memset(&mpeg_sys, 0, sizeof mpeg_sys);
    mp->sys = &mpeg_sys;
    ClearFlags();
    mpeg_sys.work = work;
    mpeg_sys.work_size = size;
    VantorMpegVideoReset();
    Vantor_VideoEnd();
    return 0;
}

void sceMpegDelete(sceMpeg* mp) {
    if (mp) mp->sys = nullptr;
    Vantor_VideoEnd();
}

void sceMpegReset(sceMpeg* mp) {
    if (mp) {
        mp->width = mp->height = mp->frameCount = 0;
        std::memset(mp->stamps, 0, sizeof mp->stamps);
    }
    ClearFlags();
    VantorMpegVideoReset();
    Vantor_VideoEnd();
}

int sceMpegAddCallback(sceMpeg* mp, int32_t type, sceMpegCallback fn, void* user) {
    MpegSys* sys = SysOf(mp);
    if (!sys || sys->cb_count >= kMaxCallbacks) return -1;
    sys->cb[sys->cb_count++] = {type, fn, user};
    return 0;
}

int sceMpegAddStrCallback(sceMpeg* mp, int32_t stream_type, int32_t stream_number, sceMpegCallback fn, void* user) {
    MpegSys* sys = SysOf(mp);
    if (!sys || sys->str_count >= kMaxCallbacks) return -1;
    sys->str[sys->str_count++] = {stream_type, stream_number, fn, user};
    return 0;
}

int sceMpegDemuxPss(sceMpeg* mp, uint8_t* data, int size) {
    MpegSys* sys = SysOf(mp);
    if (!sys || !data || size < 4) return 0;
    const uint32_t total = uint32_t(size);
    uint32_t pos = 0;
    while (total - pos >= 4) {
        uint8_t* unit = data + pos;
        const uint32_t remaining = total - pos;
        if (unit[0] != 0 || unit[1] != 0 || unit[2] != 1) {
            // Nothing further can be found in bytes that do not begin a
            // unit: the stream is over (a padded or damaged file).
            g_end_seen = true;
            return int(pos);
        }
        const uint8_t code = unit[3];
        if (code == 0xB9) {
            g_end_seen = true;
            return int(pos + 4);
        }
        uint32_t unit_length;
        if (code == 0xBA) {
            if (remaining < 14) return size;
            unit_length = (unit[13] & 7u) + 14;
        } else {
            if (remaining < 6) return size;
            unit_length = 6 + ReadBe16(unit + 4);
        }
        if (unit_length > remaining) return size;
        if (code == 0xE0 || code == 0xBD) {
            bool corrupt = false;
            if (!DispatchPes(mp, sys, unit, unit_length, &corrupt)) return int(pos);
            if (corrupt) {
                g_end_seen = true;
                return size;
            }
        }
        pos += unit_length;
    }
    // One to three bytes left over are the start of a unit that runs past
    // the data.
    return size;
}

int sceMpegIsEnd(sceMpeg*) {
    if (!g_end_seen) return 0;
    if (VantorMpegVideoStarved()) {
        if (g_end_stalls < kEndStalls) ++g_end_stalls;
    } else {
        g_end_stalls = 0;
    }
    return g_end_stalls >= kEndStalls ? 1 : 0;
}

int sceMpegGetPicture(sceMpeg* mp, sceIpuRGB32* macroblocks, int count) {
    if (!g_output_cleared) {
        g_output_cleared = true;
        if (macroblocks && count > 0) std::memset(macroblocks, 0, size_t(count) * sizeof(sceIpuRGB32));
    }
    VantorMpegVideoGetPicture(mp, macroblocks, count);
    MpegSys* sys = SysOf(mp);
    if (!sys) return 0;
    for (int i = 0; i < sys->cb_count; ++i) {
        const Callback& c = sys->cb[i];
        if (c.type != sceMpegCbNodata || !c.fn) continue;
        for (int k = 0; k < kNodataCalls; ++k) {
            sceMpegCbData plain;
            std::memset(&plain, 0, sizeof plain);
            plain.type = sceMpegCbNodata;
            c.fn(mp, &plain, c.user);
        }
        break;
    }
    return 0;
}

int Vantor_MpegEndCodeSeen(void) { return g_end_seen ? 1 : 0; }

}  // extern "C"
