// The event commands for sounds, streams and music: the bank registrations,
// the looping sounds remembered so that they can be stopped by id, the two
// stream slots and the persistent streams' save records.
#include <bitset>
#include <cstring>

#include "game/ingame/BgSe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ev_se.h"
#include "game/ingame/ingame.h"
#include "game/map/map_bgm.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/sound/stream_auto.h"
#include "vantor/vantor_log.h"

EV_SOUND_CTRL ev_sound_ctrl[EV_SOUND_CTRL_NUM];
EV_STREAM_CTRL ev_stream_ctrl[2];
EV_SAVE_STREAM ev_save_stream[2];

static_assert(sizeof(ev_save_stream) == 96);

namespace {

constexpr int kStreamChannel = 14;
constexpr int kStreamPriority = 0;
constexpr int kPitch = 4096;
constexpr int kSeVolume = 100;
constexpr int kPreloadVolume = 12800;
constexpr EV_STREAM_CTRL kSlotFree{-1, -1, EV_STREAM_NONE};

// Streams whose preload found no slot: the stream player refused it (its
// queue full), or both slots were taken and it was dropped. Nothing comes
// for them, so a wait for their preload counts as ready until they are
// played, stopped or preloaded into a slot. Every stream number the
// condition can name (16 bits) has its mark, so that however many are
// refused none is forgotten.
std::bitset<0x10000> ev_stream_refused;

bool IsRefused(int number) { return ev_stream_refused.test(uint16_t(number)); }
void NoteRefused(int number) { ev_stream_refused.set(uint16_t(number)); }
void ForgetRefused(int number) { ev_stream_refused.reset(uint16_t(number)); }

// The slot that holds a stream number, or none.
EV_STREAM_CTRL* SlotOf(int number) {
    for (EV_STREAM_CTRL& s : ev_stream_ctrl)
        if (s.state != EV_STREAM_NONE && s.number == number) return &s;
    return nullptr;
}

// Plays a sound for an event: through the on-demand player when its bank is
// not resident and ready (not remembered), else played and, when it loops,
// remembered in the first free entry.
void EvSePlay(uint32_t id, const float* point) {
    float at[4] = {};
    SND_3D_SET set{};
    SND_3D_SET* where = nullptr;
    if (point) {
        std::memcpy(at, point, sizeof(at));
        set.position = at;
        where = &set;
    }
    const int bank = int(id >> 16);
    if (SndSeBankIsEntry(bank) == 0 || SndSeBankIsLoaded(bank) == 0) {
        SndSeAutoPlay(id, kSeVolume, kPitch, 0, where, 0);
        return;
    }
    const int handle = SndSePlay(id, kSeVolume, kPitch, 0, where, 0);
    if (handle < 0 || SndSeIsLoop(id) == 0) return;
    for (EV_SOUND_CTRL& e : ev_sound_ctrl) {
        if (e.handle != -1) continue;
        e = EV_SOUND_CTRL{handle, int32_t(id), 0};
        return;
    }
}

// Enters a kept stream's handle as playing: nothing when a slot holds it
// already, else the first free slot.
void SlotEnterPlaying(int handle, int number) {
    for (EV_STREAM_CTRL& s : ev_stream_ctrl) {
        if (s.state != EV_STREAM_NONE && s.handle == handle) return;
        if (s.state == EV_STREAM_NONE) {
            s = EV_STREAM_CTRL{handle, number, EV_STREAM_PLAYING};
            return;
        }
    }
}

// The save record a kept stream is noted in: the one that holds the handle,
// or a record written for it; none when both are taken.
EV_SAVE_STREAM* SaveRecordNote(int handle, int number, int volume) {
    EV_SAVE_STREAM* written = nullptr;
    EV_SAVE_STREAM& r0 = ev_save_stream[0];
    EV_SAVE_STREAM& r1 = ev_save_stream[1];
    if (r0.active) {
        if (r0.handle == handle) return &r0;
        if (r1.active) return r1.handle == handle ? &r1 : nullptr;
        written = &r1;
    } else {
        if (r1.active && r1.handle == handle) return &r1;
        written = &r0;
    }
    *written = EV_SAVE_STREAM{};
    written->active = 1;
    written->handle = handle;
    written->number = number;
    written->volume = volume;
    return written;
}

// A stream command: started, entered into a slot and noted for the save when
// kept. The record then keeps the object (kind 1) or the point (kind 2).
void EvStreamCmdPlay(int number, int keep, int volume, int fade, const float* point, int pos_kind, int obj_kind,
                     int obj_no) {
    const int handle = EvStreamPlaySub(number, kStreamChannel, kStreamPriority, keep, volume, fade, point, kPitch);
    if (!keep) return;
    if (handle != -1) SlotEnterPlaying(handle, number);
    EV_SAVE_STREAM* r = SaveRecordNote(handle, number, volume);
    if (!r || pos_kind == 0) return;
    r->pos_kind = uint8_t(pos_kind);
    if (pos_kind == 1) {
        r->obj_kind = obj_kind;
        r->obj_no = obj_no;
    } else {
        std::memcpy(r->point, point, sizeof(r->point));
    }
}

}  // namespace

void EvSoundCtrlInit() {
    for (EV_SOUND_CTRL& e : ev_sound_ctrl) e = EV_SOUND_CTRL{-1, -1, 0};
}

void EvStreamCtrlInit() {
    for (EV_STREAM_CTRL& s : ev_stream_ctrl) s = kSlotFree;
    ev_stream_refused.reset();
}

void EvSaveStreamInit() { std::memset(ev_save_stream, 0, sizeof(ev_save_stream)); }

int EvSaveStreamSaveGet(void** out) {
    *out = ev_save_stream;
    return int(sizeof(ev_save_stream));
}

// A preload whose start was refused (its request gone) counts as ready: its
// play then starts nothing, and nothing waits for it for ever. So does one
// that found no slot: its play starts the stream afresh.
int EvStreamIsPreload(int number) {
    if (IsRefused(number)) return 1;
    for (const EV_STREAM_CTRL& s : ev_stream_ctrl) {
        if (s.state == EV_STREAM_NONE || s.number != number || s.handle == -1) continue;
        const int preload = StreamAutoPreloadState(s.handle);
        if (preload == SND_PRELOADED || (s.state == EV_STREAM_PRELOADED && preload == SND_PRELOAD_REFUSED)) return 1;
    }
    return 0;
}

int EvStreamPlaySub(int number, int channel, int priority, int keep, int volume, int fade, const float* point,
                    int pitch) {
    float at[4] = {};
    SND_3D_SET set{};
    if (point) {
        std::memcpy(at, point, sizeof(at));
        set.position = at;
    }
    ForgetRefused(number);
    EV_STREAM_CTRL* slot = SlotOf(number);
    if (slot && slot->state == EV_STREAM_PLAYING) return -1;
    if (slot) {
        int handle = slot->handle;
        if (StreamAutoPreloadPlay(handle) == 0) handle = -1;
        StreamAutoFade(slot->handle, volume, fade);
        StreamAutoFadePitch(slot->handle, pitch, fade);
        if (point) StreamAutoSet3D(slot->handle, &set);
        *slot = kSlotFree;
        return handle;
    }
    return StreamAutoPlayPitch(number, number + 1, channel, priority, keep, volume, fade, point ? &set : nullptr,
                               pitch);
}

void EventMacroLoad_StreamInit() {
    for (EV_SAVE_STREAM& r : ev_save_stream) {
        if (!r.active) continue;
        float at[4] = {};
        const float* point = nullptr;
        if (r.pos_kind == 1 && GetObjectPos(at, r.obj_kind, r.obj_no)) point = at;
        if (r.pos_kind == 2) point = r.point;
        r.handle = EvStreamPlaySub(r.number, kStreamChannel, kStreamPriority, 1, r.volume, 5, point, kPitch);
        if (r.handle != -1 && ev_stream_ctrl[0].handle != r.handle) SlotEnterPlaying(r.handle, r.number);
    }
}

uint8_t EvCmdSoundLoad(EV_EXE_CTRL* c) {
    ev_seRegisterFile(c->args[0], c->args[1], 1);
    return 1;
}

uint8_t EvCmdEvSoundRelease(EV_EXE_CTRL* c) {
    ev_seDeleteFile(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdSoundPlay(EV_EXE_CTRL* c) {
    EvSePlay(uint32_t(c->args[1]), nullptr);
    return 1;
}

uint8_t EvCmdSound3dObjPlay(EV_EXE_CTRL* c) {
    float at[4] = {};
    GetObjectPos(at, c->args[0], c->args[3]);  // the 0 point when not found
    EvSePlay(uint32_t(c->args[2]), at);
    return 1;
}

uint8_t EvCmdSound3dPosPlay(EV_EXE_CTRL* c) {
    const float at[4] = {float(c->args[1]), float(c->args[2]), float(c->args[3]), 0.0f};
    EvSePlay(uint32_t(c->args[4]), at);
    return 1;
}

void EvSoundPause() {
    for (const EV_SOUND_CTRL& e : ev_sound_ctrl)
        if (e.handle != -1) SndBufPause(e.handle);
}

void EvSoundRestart() {
    for (const EV_SOUND_CTRL& e : ev_sound_ctrl)
        if (e.handle != -1) SndBufRestart(e.handle);
}

uint8_t EvCmdSoundStop(EV_EXE_CTRL* c) {
    for (EV_SOUND_CTRL& e : ev_sound_ctrl) {
        if (e.handle == -1 || e.id != c->args[2]) continue;
        SndSeFadeStop(e.handle, 0);
        e = EV_SOUND_CTRL{-1, -1, 0};
    }
    return 1;
}

uint8_t EvCmdStreamPlay(EV_EXE_CTRL* c) {
    EvStreamCmdPlay(c->args[1], c->args[0] == 1, c->args[4], c->args[2], nullptr, 0, 0, 0);
    return 1;
}

uint8_t EvCmdStreamPreload(EV_EXE_CTRL* c) {
    const int number = c->args[1];
    if (SlotOf(number)) return 1;
    const int handle =
        StreamAutoPreloadPitch(number, number + 1, kStreamChannel, kStreamPriority, c->args[0], kPreloadVolume, 0,
                               nullptr, kPitch);
    if (handle != -1) {
        if (handle == ev_stream_ctrl[0].handle) return 1;
        for (EV_STREAM_CTRL& s : ev_stream_ctrl) {
            if (s.state != EV_STREAM_NONE) continue;
            s = EV_STREAM_CTRL{handle, number, EV_STREAM_PRELOADED};
            ForgetRefused(number);  // its slot answers for it now
            return 1;
        }
        // No slot to remember it by: a preload nobody can start is dropped
        // rather than left holding a stream channel.
        StreamAutoFadeOut(handle, 0);
    }
    Vantor_LogPrintf("<<warning>> STREAM_PRELOAD: stream %d %s; counted as ready\n", number,
                     handle == -1 ? "refused by the stream player" : "found both stream slots taken and was dropped");
    NoteRefused(number);
    return 1;
}

uint8_t EvCmdStreamStop(EV_EXE_CTRL* c) {
    ForgetRefused(c->args[0]);
    EV_STREAM_CTRL* slot = SlotOf(c->args[0]);
    const int handle = slot ? slot->handle : -1;
    StreamAutoFadeOut(handle, c->args[1]);
    if (slot) *slot = kSlotFree;
    for (EV_SAVE_STREAM& r : ev_save_stream) {
        if (!r.active || r.handle != handle) continue;
        r.active = 0;
        r.handle = -1;
    }
    return 1;
}

uint8_t EvCmdMapStreamPlay(EV_EXE_CTRL* c) {
    map_bgmFadeIn(c->args[0]);
    return 1;
}

uint8_t EvCmdMapStreamStop(EV_EXE_CTRL* c) {
    map_bgmFadeOut(c->args[0], 0);
    return 1;
}

uint8_t EvCmdEvMapStreamChange(EV_EXE_CTRL* c) {
    map_bgmChangeTbl(c->args[0], c->args[1]);
    return 1;
}

uint8_t EvCmdStream3dObjPlay(EV_EXE_CTRL* c) {
    float at[4] = {};
    if (!GetObjectPos(at, c->args[0], c->args[7])) return 1;
    EvStreamCmdPlay(c->args[1], c->args[5] == 1, c->args[4], c->args[2], at, 1, c->args[0], c->args[7]);
    return 1;
}

uint8_t EvCmdStream3dPosPlay(EV_EXE_CTRL* c) {
    const float at[4] = {float(c->args[3]), float(c->args[4]), float(c->args[5]), 0.0f};
    EvStreamCmdPlay(c->args[1], c->args[0] == 1, c->args[7], c->args[2], at, 2, 0, 0);
    return 1;
}

uint8_t EvCmdStreamAllStop(EV_EXE_CTRL*) {
    StreamAutoAllStop();
    EvStreamCtrlInit();
    return 1;
}

uint8_t EvCmdSetBgmList(EV_EXE_CTRL* c) {
    map_bgmSetList(c->args[0]);
    return 1;
}

uint8_t EvCmdSetMuteSeVolume(EV_EXE_CTRL* c) {
    SndVolume0Mute(c->args[0]);
    return 1;
}

uint8_t EvCmdBgSeStop(EV_EXE_CTRL*) {
    GetLayoutSeWrk()->StopAll();
    return 1;
}
