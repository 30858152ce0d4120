/*
 * Runs the disc streams through a state machine: load the header, take sound memory, send the
 * start, wait for the preload, play, stop and give everything back. The public calls mostly set
 * targets and flags or send one command, while SndStreamMain does the rest by comparing each
 * record with the state the sound side reports. A command refused for lack of room leaves the
 * record so that most steps are tried again on a later tick. Sound memory is held from the start
 * on, but voices, an interrupt core and the 3D source given to a play only from SndStreamPlay on.
 */
#include "game/sound/snd_stream.h"

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_ctrl.h"
#include "vantor/vantor_log.h"

#include <cstring>

// A record's index is its stream number, which Id derives from its address, so the helpers need
// records of this array and not copies.
SND_STREAM_WRK snd_stream_wrk[IOP_STREAMS];

namespace {

constexpr uint8_t kStartSent = 1 << 0;
constexpr uint8_t kPreloaded = 1 << 1;
constexpr uint8_t kPlaySent = 1 << 3;
constexpr uint8_t kStopAtFadeEnd = 1 << 4;
constexpr uint8_t kStopSent = 1 << 5;
constexpr uint8_t kLoop = 1 << 6;
// Prepare carries these two bits into the next stream and clears the others.
constexpr uint8_t kKeptFlags = (1 << 2) | (1 << 7);

constexpr uint8_t kInfoReverb = 1 << 0;
constexpr uint8_t kInfoLoop = 1 << 5;
// Voices are kept in a byte, so the empty mark lies outside the voice numbers.
constexpr uint8_t kNoVoice = 255;
constexpr int kStopWait = 600;            // frames before a stop becomes an abort
constexpr int kSmallBody = 0x20000;       // smaller bodies always start at their beginning
constexpr int kOffsetTailSectors = 64;    // nor may a start lie in the last 64 sectors

alignas(64) uint8_t s_header[IOP_STREAMS][SND_STREAM_HEADER_BYTES];
int s_priority;
// With two cores, at most two streams can play at once; SndStreamPlay answers 5 to a further one.
uint8_t irq_core_source[2];  // 1 while a playing stream owns the core's interrupt

SND_STREAM_WRK* Wrk(int stream) { return stream >= 0 && stream < IOP_STREAMS ? &snd_stream_wrk[stream] : nullptr; }

int Id(const SND_STREAM_WRK& w) { return int(&w - snd_stream_wrk); }

uint32_t IopState(const SND_STREAM_WRK& w) { return GetStreamWrkRet(Id(w))[0]; }

int Channels(const SND_STREAM_WRK& w) { return w.start.channels; }

int Send(uint32_t id, int32_t value) { return iopCommandRegister(id, &value, 4); }

// Takes the channel count, packet size and records of an HXD stream header
// of `size` readable bytes; the reason when it describes no playable stream.
const char* TakeHeader(SND_STREAM_WRK& w, const uint8_t* header, size_t size) {
    uint32_t count = 0, packet = 0;
    std::memcpy(&count, header + HXD_COUNT_OFFSET, 4);
    std::memcpy(&packet, header + HXD_PACKET_OFFSET, 4);
    if (count != 1 && count != 2) return "channel count";
    if (const char* why = IopStreamShapeRefusal(int(count), packet)) return why;
    // Nothing is written to the record before this last check passes, so a refused header leaves
    // the earlier channels, packet and records in place.
    if (HXD_HEADER_BYTES + count * sizeof(SOUND_INFO) > size) return "header size";
    w.start.channels = int16_t(count);
    w.start.packet = packet;
    std::memcpy(w.info, header + HXD_HEADER_BYTES, count * sizeof(SOUND_INFO));
    return nullptr;
}

// Gives back the sound memory of the channels' buffers.
void FreeBuffers(SND_STREAM_WRK& w) {
    for (int c = 0; c < 2; ++c) {
        // Each channel owns one block. With a loop area the block begins there, otherwise at the
        // first buffer, and only that address may be released. Zeroing it afterwards makes a
        // second call harmless.
        const uint32_t first = w.start.loop_area[c] ? w.start.loop_area[c] : w.start.buf[c][0];
        if (first) ReleaseSPUMemory(first);
        w.start.loop_area[c] = 0;
        w.start.buf[c][0] = w.start.buf[c][1] = 0;
    }
}

// Body place, start offset, loop points and buffers before a start; the
// reason when the stream cannot start.
const char* SetStreamStartSub(SND_STREAM_WRK& w) {
    // Checked here too because a start that reuses the header skips TakeHeader and relies on what
    // the record already holds.
    if (const char* why = IopStreamShapeRefusal(Channels(w), w.start.packet)) return why;
    const int size = GetFileSize(w.file);
    if (size < IOP_SECTOR_BYTES) return "body size";
    w.start.sector = uint32_t(GetFileStartSector(w.file));
    w.start.size = uint32_t(size);
    const int sectors = size / IOP_SECTOR_BYTES;
    // With 1000 sectors an offset of 935 is kept and 936 becomes 0. A negative offset was stored
    // unsigned, so it is huge here and becomes 0 as well.
    if (size < kSmallBody || int64_t(w.start.start_offset) >= sectors - kOffsetTailSectors) w.start.start_offset = 0;

    const uint32_t packet = w.start.packet;
    // Loop points count 16-byte units. With a packet of 4096 bytes there are 256 units to a
    // packet, so a loop point at 1000 lies 232 units into its packet and one at 1024 lies on a
    // boundary.
    const int32_t per_packet = int32_t(packet / 16);
    if (w.flags & kLoop) {
        // Both channels follow the loop points of the first record.
        w.start.loop_start = uint32_t(w.info[0].loop);
        w.start.loop_end = uint32_t(w.info[0].end);
        w.start.loop_start_fraction = uint32_t(w.info[0].loop % per_packet);
        w.start.loop_end_fraction = uint32_t(w.info[0].end % per_packet);
    } else {
        w.start.loop_start = w.start.loop_end = 0;
        w.start.loop_start_fraction = w.start.loop_end_fraction = 0;
    }
    // Extra memory is needed only when a loop point falls inside a packet.
    const bool loop_area = (w.start.loop_start_fraction || w.start.loop_end_fraction) && (w.info[0].flags & kInfoLoop);
    for (int c = 0; c < Channels(w); ++c) {
        // A looping block of packet 4096 takes 16384 bytes: the loop area fills the first 8192,
        // and the two buffers follow at 8192 and 12288. Without the area the two buffers are the
        // whole block.
        const uint32_t first = GetSPUMemory((loop_area ? 4 : 2) * packet);
        if (!first) {
            // The second channel can fail after the first got its block, which must go back.
            FreeBuffers(w);
            return "sound memory";
        }
        w.start.loop_area[c] = loop_area ? first : 0;
        w.start.buf[c][0] = loop_area ? first + 2 * packet : first;
        w.start.buf[c][1] = w.start.buf[c][0] + packet;
    }
    return nullptr;
}

// When the list is full the state stays SND_STREAM_HEADER with no header request, and Step sends
// the start again each tick.
int SendStart(SND_STREAM_WRK& w) {
    if (!iopCommandRegister(IC_STREAM_START, &w.start, sizeof w.start)) return 0;
    w.state = SND_STREAM_STARTED;
    w.flags |= kStartSent;
    return 1;
}

// A start that cannot be made leaves the stream idle and marked.
void FailStart(SND_STREAM_WRK& w, const char* why) {
    Vantor_LogPrintf("snd_stream: stream %d cannot start body file %d (%s)\n", Id(w), w.file, why);
    FreeBuffers(w);
    w.header_req = -1;
    w.state = SND_STREAM_IDLE;
    w.failed = 1;
}

// Everything a record gets before a start; buffers and voices are not taken yet.
void Prepare(SND_STREAM_WRK& w, int body_file, int start_offset, int loop) {
    // Channels, packet and records are left as they are, which is what lets a later start reuse
    // the header.
    w.file = body_file;
    w.source = nullptr;
    w.last_pos = 0;
    w.state = SND_STREAM_HEADER;
    w.flags = uint8_t((loop ? kLoop : 0) | (w.flags & kKeptFlags));
    w.failed = 0;
    w.header_req = -1;
    for (int c = 0; c < 2; ++c) {
        w.start.buf[c][0] = w.start.buf[c][1] = 0;
        w.start.loop_area[c] = 0;
        w.play.voice[c] = kNoVoice;
        w.is3d[c] = 0;
    }
    w.start.start_offset = uint32_t(start_offset);
}

void SendStop(SND_STREAM_WRK& w) {
    // Sent once per stream. If the list is full neither flag nor state changes, and kStopAtFadeEnd
    // makes a later tick try again.
    if ((w.flags & kStopSent) || !Send(IC_STREAM_STOP, Id(w))) return;
    w.flags |= kStopSent;
    w.stop_count = kStopWait;
    w.state = SND_STREAM_STOPPING;
}

// Every item is reset to its empty mark as it is returned, so this may run on a play that took
// only part of what it needs, or twice.
void GiveBackPlay(SND_STREAM_WRK& w) {
    if (w.play.irq_core == 0 || w.play.irq_core == 1) irq_core_source[w.play.irq_core] = 0;
    w.play.irq_core = -1;
    for (int c = 0; c < 2; ++c) {
        if (w.play.voice[c] != kNoVoice) FreeSPUVoiceCore(0, w.play.voice[c]);
        w.play.voice[c] = kNoVoice;
    }
    if (w.source) Snd3DFreeWrk(w.source);
    w.source = nullptr;
}

void StreamWrkRelease(SND_STREAM_WRK& w) {
    // A voice that was started may still read its buffer, so the memory is kept until
    // CheckEndPointThrough reports it done; the check repeats each tick in SND_STREAM_RELEASING.
    // Voices never started are not waited for.
    for (int c = 0; c < Channels(w); ++c)
        if ((w.flags & kPlaySent) && w.play.voice[c] != kNoVoice && !CheckEndPointThrough(0, w.play.voice[c])) {
            w.state = SND_STREAM_RELEASING;
            return;
        }
    FreeBuffers(w);
    GiveBackPlay(w);
    w.state = SND_STREAM_IDLE;
    w.last_pos = GetStreamWrkRet(Id(w))[1];
}

// The header load of a starting stream is cancelled (and waited for, so
// that it cannot land in the header buffer of a later start).
void CancelHeader(SND_STREAM_WRK& w) {
    if (w.header_req >= 0 && !FileLoadIsEnd(w.header_req)) FileLoadCancelWait(w.header_req);
    w.header_req = -1;
}

// The volume pair and pitch of each channel from the current values.
void Calc(SND_STREAM_WRK& w, uint32_t pairs[2], int16_t* pitch) {
    for (int c = 0; c < Channels(w); ++c) {
        const SOUND_INFO& r = w.info[c];
        VOLSET v{};
        short p = 0;
        // The group sits in bits 1 to 3 of the record's flags: flags 4 give group 2.
        SndCalcValue(w.vol, r.pan, r.volume, w.pitch, r.pitch, (r.flags >> 1) & 7, w.speed,
                     w.is3d[c] ? w.source : nullptr, &v, &p);
        pairs[c] = VolSetPair(v);
        // One pitch command serves the whole stream, so the first channel decides it.
        if (c == 0) *pitch = p;
    }
}

void Update(SND_STREAM_WRK& w) {
    w.vol = int16_t(SndAddFadeVol(w.vol, w.target_vol, w.vol_step));
    // A plain stop lands here too when its command was refused, and is sent again once the volume
    // is at its target.
    if ((w.flags & kStopAtFadeEnd) && w.vol == w.target_vol) SendStop(w);
    w.pitch = int16_t(SndAddFadeVol(w.pitch, w.target_pitch, w.pitch_step));
    uint32_t pairs[2] = {w.play.vol[0], w.play.vol[1]};
    int16_t pitch = w.play.pitch;
    Calc(w, pairs, &pitch);
    // The play record holds what was last accepted, so only changes are sent, and a refused
    // command still differs next tick and is repeated.
    if (pairs[0] != w.play.vol[0] || (Channels(w) == 2 && pairs[1] != w.play.vol[1])) {
        const IOP_STREAM_VOL c{{pairs[0], Channels(w) == 2 ? pairs[1] : 0}, Id(w)};
        if (iopCommandRegister(IC_STREAM_VOL, &c, sizeof c)) {
            w.play.vol[0] = pairs[0];
            w.play.vol[1] = pairs[1];
        }
    }
    if (pitch != w.play.pitch) {
        const IOP_STREAM_PITCH c{int16_t(Id(w)), pitch};
        if (iopCommandRegister(IC_STREAM_PITCH, &c, sizeof c)) w.play.pitch = pitch;
    }
}

void Step(SND_STREAM_WRK& w) {
    switch (w.state) {
    case SND_STREAM_HEADER:
        // Without a request the header has been dealt with and only the start command is
        // outstanding.
        if (w.header_req >= 0) {
            if (!FileLoadIsEnd(w.header_req)) break;
            w.header_req = -1;
            const char* why = TakeHeader(w, s_header[Id(w)], SND_STREAM_HEADER_BYTES);
            if (!why) why = SetStreamStartSub(w);
            if (why) {
                FailStart(w, why);
                break;
            }
        }
        SendStart(w);
        break;
    case SND_STREAM_STARTED:
        if (IopState(w) != 3) break;
        w.state = SND_STREAM_PRELOADED;
        w.flags |= kPreloaded;
        // SndStreamPlay may have gone out as soon as the reply was 3, before this tick saw it, so
        // stop and play flags are looked at right away.
        [[fallthrough]];
    case SND_STREAM_PRELOADED:
        if (w.flags & kStopAtFadeEnd)
            SendStop(w);  // a stop asked for while the list had no room
        else if (w.flags & kPlaySent)
            w.state = SND_STREAM_PLAYING;
        break;
    case SND_STREAM_PLAYING:
        // Reply 0 while playing means the sound side has finished by itself.
        if (IopState(w) == 0)
            StreamWrkRelease(w);
        else
            Update(w);
        break;
    case SND_STREAM_STOPPING:
        if (w.stop_count > 0) {
            --w.stop_count;
        } else if (w.stop_count == 0 && Send(IC_STREAM_ABORT, Id(w))) {
            w.stop_count = -1;
        }
        if (IopState(w) == 0) StreamWrkRelease(w);
        break;
    case SND_STREAM_RELEASING: StreamWrkRelease(w); break;
    default: break;
    }
}

}  // namespace

void SndStreamInit(int load_priority) {
    s_priority = load_priority;
    iopCommandRegister(IC_STREAM_CREATE, nullptr, 0);
    for (int i = 0; i < IOP_STREAMS; ++i) {
        SND_STREAM_WRK& w = snd_stream_wrk[i];
        w = SND_STREAM_WRK{};
        w.play.stream = int16_t(i);
        w.play.irq_core = -1;
        w.play.voice[0] = w.play.voice[1] = kNoVoice;
        w.start.stream = uint8_t(i);
        w.header = s_header[i];
        w.header_req = -1;
        w.speed = 1.0f;
        w.file = -1;
    }
    irq_core_source[0] = irq_core_source[1] = 0;
}

int SndStreamStart(int stream, int body_file, int header_file, int start_offset, int loop) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state != SND_STREAM_IDLE) return 4;
    Prepare(*w, body_file, start_offset, loop);
    if (header_file == SND_STREAM_REUSE_HEADER) {
        if (const char* why = SetStreamStartSub(*w)) {
            FailStart(*w, why);
            return 1;
        }
        // A result of 1 here means the list was full: the record stays in use and Step sends the
        // start later. SndStreamIsStartFailed tells this from a real failure.
        return SendStart(*w) ? 0 : 1;
    }
    const int header_size = GetFileSize(header_file);
    if (header_size < HXD_HEADER_BYTES || header_size > SND_STREAM_HEADER_BYTES) {
        FailStart(*w, "header size");
        return 1;
    }
    // TakeHeader is given the full buffer size, so a shorter file must leave zeros behind it and
    // not the previous stream's records.
    std::memset(w->header, 0, SND_STREAM_HEADER_BYTES);
    w->header_req = FileLoadReqEE(header_file, w->header, s_priority);
    if (w->header_req < 0) {
        FailStart(*w, "header load");
        return 1;
    }
    return 0;
}

// The header is copied before this returns, so the caller's memory is not needed afterwards. It
// must be readable for the fixed part and one record per channel.
int SndStreamStartHeaderOnMemory(int stream, int body_file, const void* header, int start_offset, int loop) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state != SND_STREAM_IDLE) return 4;
    Prepare(*w, body_file, start_offset, loop);
    const char* why = header ? TakeHeader(*w, static_cast<const uint8_t*>(header), SND_STREAM_HEADER_BYTES)
                             : "no header";
    if (!why) why = SetStreamStartSub(*w);
    if (why) {
        FailStart(*w, why);
        return 1;
    }
    return SendStart(*w) ? 0 : 1;
}

int SndStreamPlay(int stream, int reverb, int loop, int volume, int fade_frames, SND_3D_SET* set, float speed,
                  int pitch) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state == SND_STREAM_IDLE || w->state == SND_STREAM_STOPPING || w->state == SND_STREAM_RELEASING ||
        (w->flags & kStopSent))
        return 3;
    if (w->flags & kPlaySent) return 0;
    // The live reply is asked, not the state, so a play can go out before the next tick marks the
    // stream preloaded.
    if (!(w->flags & kStartSent) || IopState(*w) != 3) return 2;

    if (fade_frames) {
        w->vol = 0;
        w->vol_step = int16_t(SndGetFrameAddVol(volume, 0, fade_frames));
    } else {
        w->vol = int16_t(volume);
        w->vol_step = 0;
    }
    w->target_vol = int16_t(volume);
    w->speed = speed;
    w->pitch = w->target_pitch = int16_t(pitch);
    w->pitch_step = 0;

    if (set && !w->source) w->source = Snd3DCreateWrk(set);
    const uint8_t is3d = set && w->source ? 1 : 0;
    w->is3d[0] = w->is3d[1] = is3d;

    const int irq = !irq_core_source[0] ? 0 : !irq_core_source[1] ? 1 : -1;
    // Any refusal from here on gives back the core, the voices and the 3D source, so the caller
    // can simply try again on a later frame.
    if (irq < 0) {
        GiveBackPlay(*w);
        return 5;
    }
    irq_core_source[irq] = 1;
    w->play.irq_core = int16_t(irq);
    for (int c = 0; c < Channels(*w); ++c) {
        // All voices come from core 0, whichever core gives the interrupt; GiveBackPlay frees them
        // there.
        const int voice = GetSPUVoiceCore(0);
        if (voice < 0) {
            GiveBackPlay(*w);
            return 5;
        }
        w->play.voice[c] = uint8_t(voice);
        const SOUND_INFO& r = w->info[c];
        // Reverb and loop each need both the caller's wish and the record's own bit.
        w->play.flags[c][0] =
            uint8_t((reverb && (r.flags & kInfoReverb) ? 1 : 0) | (loop && (r.flags & kInfoLoop) ? 1 << 5 : 0));
        w->play.flags[c][1] = 0;
        w->play.adsr1[c] = r.adsr1;
        w->play.adsr2[c] = r.adsr2;
    }
    // The first volumes and pitch travel with the play command, and Update compares later values
    // with them.
    Calc(*w, w->play.vol, &w->play.pitch);
    if (!iopCommandRegister(IC_STREAM_PLAY, &w->play, sizeof w->play)) {
        GiveBackPlay(*w);
        return 1;
    }
    w->flags |= kPlaySent;
    return 0;
}

void SndStreamMain(void) {
    for (SND_STREAM_WRK& w : snd_stream_wrk) Step(w);
}

void SndStreamStop(int stream) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w) return;
    // The sound side has not been told of the stream yet, so it is released here without a stop
    // command. That also covers a start that still waits for room in the list.
    if (w->state == SND_STREAM_HEADER) {
        CancelHeader(*w);
        StreamWrkRelease(*w);
    } else if (w->state == SND_STREAM_STARTED || w->state == SND_STREAM_PRELOADED || w->state == SND_STREAM_PLAYING) {
        w->flags |= kStopAtFadeEnd;
        SendStop(*w);
    }
}

void SndStreamFadeStop(int stream, int frames) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w) return;
    switch (w->state) {
    case SND_STREAM_HEADER:
        CancelHeader(*w);
        StreamWrkRelease(*w);
        break;
    case SND_STREAM_STARTED:
    // Nothing is heard yet, so there is nothing to fade and the stop goes out at once.
    case SND_STREAM_PRELOADED:
        w->flags |= kStopAtFadeEnd;
        SendStop(*w);
        break;
    case SND_STREAM_PLAYING:
        w->target_vol = 0;
        // Update walks the volume down and sends the stop when it reaches 0; with 0 frames that is
        // the next tick.
        w->vol_step = int16_t(SndGetFrameAddVol(0, w->vol, frames));
        w->flags |= kStopAtFadeEnd;
        break;
    default: break;
    }
}

void SndStreamAllStop(void) {
    for (int i = 0; i < IOP_STREAMS; ++i) SndStreamStop(i);
}

void SndStreamPause(int stream) {
    SND_STREAM_WRK* w = Wrk(stream);
    // No pause flag is kept, so each call sends a command.
    if (w && w->state != SND_STREAM_IDLE && w->state != SND_STREAM_STOPPING && !(w->flags & kStopSent))
        Send(IC_STREAM_PAUSE, stream);
}

void SndStreamRestart(int stream) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (w && w->state != SND_STREAM_IDLE) Send(IC_STREAM_RESTART, stream);
}

void SndStreamFade(int stream, int volume, int frames) {
    SND_STREAM_WRK* w = Wrk(stream);
    // Once a stop is pending a new fade is ignored, since it would move the target that the stop
    // waits for.
    if (!w || (w->flags & kStopAtFadeEnd)) return;
    w->target_vol = int16_t(volume);
    w->vol_step = int16_t(SndGetFrameAddVol(volume, w->vol, frames));
}

void SndStreamFadePitch(int stream, int pitch, int frames) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state == SND_STREAM_IDLE) return;
    // Current and target are set together, so a step left from an earlier fade has no further
    // effect.
    if (frames == 0)
        w->pitch = int16_t(pitch);
    else
        w->pitch_step = int16_t(SndGetFrameAddVol(pitch, w->pitch, frames));
    w->target_pitch = int16_t(pitch);
}

void SndStreamChangePlaySpeed(int stream, float speed) {
    if (SND_STREAM_WRK* w = Wrk(stream)) w->speed = speed;
}

void SndStreamSetPosition(int stream, float* position) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state == SND_STREAM_IDLE || !position) return;
    if (w->source) {
        Snd3DSetPosition(w->source, position);
        return;
    }
    // A stream started flat becomes a 3D one here, with only a position. If no source is free it
    // goes on playing flat.
    SND_3D_SET set{position, nullptr, nullptr};
    w->source = Snd3DCreateWrk(&set);
    w->is3d[0] = w->is3d[1] = w->source ? 1 : 0;
}

void SndStreamSet3D(int stream, SND_3D_SET* set) {
    SND_STREAM_WRK* w = Wrk(stream);
    if (!w || w->state == SND_STREAM_IDLE) return;
    if (!set) {
        // The source stays allocated, only unused, until GiveBackPlay frees it.
        w->is3d[0] = w->is3d[1] = 0;
    } else if (w->source) {
        snd3DSetSET(w->source, set);
    } else {
        w->source = Snd3DCreateWrk(set);
        w->is3d[0] = w->is3d[1] = w->source ? 1 : 0;
    }
}

int SndStreamIsUse(int stream) {
    const SND_STREAM_WRK* w = Wrk(stream);
    return w && w->state != SND_STREAM_IDLE ? 1 : 0;
}

int SndStreamIsPreload(int stream) {
    const SND_STREAM_WRK* w = Wrk(stream);
    if (!w) return 0;
    // An idle stream answers 1 so that a wait ends when the start failed or the stream was
    // stopped; SndStreamIsStartFailed tells a failure apart.
    return w->state == SND_STREAM_IDLE || (w->flags & kPreloaded) ? 1 : 0;
}

int SndStreamIsHeaderReady(int stream) {
    const SND_STREAM_WRK* w = Wrk(stream);
    return w && (w->flags & kStartSent) && IopState(*w) == 3 ? 1 : 0;
}

int SndStreamIsStartFailed(int stream) {
    const SND_STREAM_WRK* w = Wrk(stream);
    return w && w->failed ? 1 : 0;
}

int SndStreamGetInfo(int stream, int* channels, int* packet, SOUND_INFO** records) {
    SND_STREAM_WRK* w = Wrk(stream);
    // Before the start is sent the record may still describe the previous stream. The records
    // returned are the stream's own and change with its next header.
    if (!w || !(w->flags & kStartSent)) return 2;
    if (channels) *channels = Channels(*w);
    if (packet) *packet = int(w->start.packet);
    if (records) *records = w->info;
    return 0;
}

uint32_t SndStreamGetNowOffset(int stream) {
    const SND_STREAM_WRK* w = Wrk(stream);
    // Read from the sound side's reply. The place where a finished stream ended is kept in its
    // last_pos.
    return w && w->state == SND_STREAM_PLAYING ? GetStreamWrkRet(stream)[1] : 0;
}
