/*
 * Plays one-shot and looping sounds on hardware voices, with one player entry for each voice.
 * SndBufPlay takes a voice, fills the entry and queues a play command; SndBufPlayMain then runs
 * once a frame to step fades, queue changed volumes and pitches, carry out stops and free entries
 * whose sound has ended. The remaining calls find an entry by its handle, or go through all
 * entries in use, and mostly just change targets or states for that frame pass to act on. A
 * command can be refused when the list is full, so states that depend on one change only after it
 * was accepted.
 */
#include "game/sound/snd_buffer.h"

#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_bank.h"
#include "game/sound/snd_ctrl.h"

#include <cstring>

SND_BUF_PLAYER snd_buf_player[IOP_VOICES];

namespace {

constexpr uint8_t kInUse = 1 << 0;
constexpr uint8_t kOwns3D = 1 << 1;
constexpr uint8_t kPaused = 1 << 2;
constexpr uint8_t kFlagLoop = 1 << 5;
constexpr int kEndCheckFrames = 10;

// A faded stop runs from kFadeOut to kStopDue to kStopping. kStopDue means the command has yet to
// be sent, and kStopping that it was accepted; the entry stays in use until the end check frees
// it.
enum Stop : uint8_t { kPlaying = 0, kFadeOut = 1, kStopDue = 2, kStopping = 3 };

// The core is read back from bit 6 of the flags that SndBufPlay packs, so the flags must stay
// intact while the entry is in use.
int Core(const SND_BUF_PLAYER& p) { return (p.com.flags >> 6) & 1; }
int Voice(const SND_BUF_PLAYER& p) { return int(p.com.voice); }
bool Looping(const SND_BUF_PLAYER& p) { return (p.com.flags & kFlagLoop) != 0; }
int Group(const SND_BUF_PLAYER& p) { return (p.com.flags >> 1) & 7; }

// The player a handle names, when it is in use with that serial.
SND_BUF_PLAYER* Player(int handle) {
    // The upper bits pick the entry and the low 16 hold its serial, so the highest valid entry is
    // 0x2F = 47. SND_NO_VOICE, 0x300000, lies just above and is turned away here, which lets
    // callers pass it on unchecked.
    if (handle < 0 || handle > 0x2FFFFF) return nullptr;
    SND_BUF_PLAYER& p = snd_buf_player[handle >> 16];
    return (p.status & kInUse) && p.serial == uint16_t(handle & 0xFFFF) ? &p : nullptr;
}

int SendVoice(uint32_t id, const SND_BUF_PLAYER& p) {
    const IOP_BUF_VOICE c{uint8_t(Voice(p)), uint8_t(Core(p)), 0};
    return iopCommandRegister(id, &c, sizeof c);
}

// Gives the voice back without any command: the sound plays to its end.
void Free(SND_BUF_PLAYER& p) {
    // A borrowed source, such as a bank's, is only forgotten; whoever made it frees it.
    if ((p.status & kOwns3D) && p.source) Snd3DFreeWrk(p.source);
    p.source = nullptr;
    p.status &= uint8_t(~(kInUse | kOwns3D));
    FreeSPUVoiceCore(Core(p), Voice(p));
}

template <typename Op>
void ForEachInUse(Op op) {
    for (SND_BUF_PLAYER& p : snd_buf_player)
        if (p.status & kInUse) op(p);
}

}  // namespace

void SndBufInit(void) { std::memset(snd_buf_player, 0, sizeof snd_buf_player); }

int SndBufPlay(uint32_t address, int core, int reverb, int volume, int sound_volume, int pitch, int base_pitch,
               int pan, int frames, int loop, int group, SND_3D_WRK* source, int owns_source, int16_t adsr1,
               uint16_t adsr2, uint32_t loop_address, uint32_t) {
    const int voice = GetSPUVoiceCore(core);
    if (voice < 0) return SND_NO_VOICE;
    SND_BUF_PLAYER& p = snd_buf_player[core * IOP_CORE_VOICES + voice];
    p.com.voice = uint32_t(voice);
    p.com.addr = address;
    p.pitch = p.target_pitch = int16_t(pitch);
    p.pitch_step = 0;
    p.com.adsr1 = adsr1;
    p.com.adsr2 = adsr2;
    p.snd_vol = int16_t(sound_volume);
    p.base_pitch = int16_t(base_pitch);
    p.pan = int16_t(pan);
    p.source = source;
    p.status = uint8_t(kInUse | (owns_source ? kOwns3D : 0));
    p.stop = kPlaying;
    p.frames = 0;
    p.target_vol = int16_t(volume);
    // A fade in starts from silence and works towards target_vol; without frames the volume begins
    // at its target.
    if (frames) {
        p.vol = 0;
        p.vol_step = int16_t(SndGetFrameAddVol(volume, 0, frames));
    } else {
        p.vol = int16_t(volume);
        p.vol_step = 0;
    }
    // Reverb on, group 3, no source, looping, core 1 gives 1 + 6 + 0x20 + 0x40 = 0x67.
    p.com.flags = uint8_t((reverb & 1) | (group & 7) << 1 | (source ? 0x10 : 0) | (loop ? kFlagLoop : 0) | core << 6);
    VOLSET v{};
    short out_pitch = 0;
    SndCalcValue(p.vol, p.pan, p.snd_vol, p.pitch, p.base_pitch, group, 1.0f, source, &v, &out_pitch);
    p.com.vol = VolSetPair(v);
    p.com.pitch = out_pitch;
    if (!iopCommandRegister(IC_BUF_PLAY, &p.com, sizeof p.com)) {
        // Undone by hand and not through Free, which would also free an owned source; the caller
        // still holds that and may try again with it.
        FreeSPUVoiceCore(core, voice);
        p.status &= uint8_t(~(kInUse | kOwns3D));
        p.source = nullptr;
        return SND_NO_VOICE;
    }
    // A new serial for each sound makes handles to the voice's earlier sounds fail in Player, so a
    // late stop cannot hit the wrong sound.
    ++p.serial;
    if (loop && int32_t(loop_address) > 0) {
        const IOP_VOICE_LOOP l{int16_t(core), int16_t(voice), loop_address};
        iopCommandRegister(IC_VOICE_LOOP, &l, sizeof l);
    }
    // With 24 voices to a core, core 1, voice 3 and serial 5 give 27 << 16 | 5 = 0x1B0005.
    return (core * IOP_CORE_VOICES + voice) << 16 | p.serial;
}

void SndBufPlayMain(void) {
    for (SND_BUF_PLAYER& p : snd_buf_player) {
        // A paused entry is skipped whole, so its fades and its frame count stand still until it
        // is restarted.
        if (!(p.status & kInUse) || (p.status & kPaused)) continue;
        const int16_t before = p.frames;
        // The count stops at 0x7FFF, since wrapping to a negative value would switch the end check
        // off for a long sound. The check first runs on the twelfth pass, when the count before it
        // is 11.
        if (p.frames < 0x7FFF) ++p.frames;
        if (before > kEndCheckFrames && CheckEndPointThrough(Core(p), Voice(p))) {
            Free(p);
            continue;
        }
        // A looping sound that is stopping gets the voice stop command on each pass until the end
        // check above frees its entry.
        if (Looping(p) && p.stop == kStopping) {
            const IOP_VOICE_STOP c{uint16_t(Voice(p)), uint16_t(Core(p))};
            iopCommandRegister(IC_VOICE_STOP, &c, sizeof c);
            continue;
        }
        if (p.stop == kStopDue) {
            if (SendVoice(IC_BUF_STOP, p)) p.stop = kStopping;
            continue;
        }
        p.pitch = int16_t(SndAddFadeVol(p.pitch, p.target_pitch, p.pitch_step));
        p.vol = int16_t(SndAddFadeVol(p.vol, p.target_vol, p.vol_step));
        // The volume reached on this pass is still sent below; the stop command follows on the
        // next pass.
        if (p.stop == kFadeOut && p.vol == p.target_vol) p.stop = kStopDue;
        VOLSET v{};
        short out_pitch = 0;
        SndCalcValue(p.vol, p.pan, p.snd_vol, p.pitch, p.base_pitch, Group(p), 1.0f, p.source, &v, &out_pitch);
        // com.vol and com.pitch keep the values last queued, so a steady sound adds no commands to
        // the list.
        if (VolSetPair(v) != p.com.vol) {
            p.com.vol = VolSetPair(v);
            const IOP_BUF_VOL c{p.com.vol, uint8_t(Voice(p)), uint8_t(Core(p)), 0};
            iopCommandRegister(IC_BUF_VOL, &c, sizeof c);
        }
        if (out_pitch != p.com.pitch) {
            p.com.pitch = out_pitch;
            const IOP_BUF_PITCH c{out_pitch, uint8_t(Voice(p)), uint8_t(Core(p))};
            iopCommandRegister(IC_BUF_PITCH, &c, sizeof c);
        }
    }
}

void SndBufStop(int handle) {
    // A stop the list has no room for is sent again next frame.
    if (SND_BUF_PLAYER* p = Player(handle)) p->stop = SendVoice(IC_BUF_STOP, *p) ? kStopping : kStopDue;
}

void SndBufPause(int handle) {
    SND_BUF_PLAYER* p = Player(handle);
    // The flag follows the accepted command: if the list is full the sound stays unpaused and a
    // later call can try again.
    if (p && !(p->status & kPaused) && SendVoice(IC_BUF_PAUSE, *p)) p->status |= kPaused;
}

void SndBufRestart(int handle) {
    SND_BUF_PLAYER* p = Player(handle);
    if (p && (p->status & kPaused) && SendVoice(IC_BUF_RESTART, *p)) p->status &= uint8_t(~kPaused);
}

void SndBufVolFade(int handle, int volume, int frames) {
    if (SND_BUF_PLAYER* p = Player(handle)) {
        p->target_vol = int16_t(volume);
        p->vol_step = int16_t(SndGetFrameAddVol(volume, p->vol, frames));
    }
}

void SndBufFadeStop(int handle, int frames) {
    if (SND_BUF_PLAYER* p = Player(handle)) {
        p->target_vol = 0;
        p->vol_step = int16_t(SndGetFrameAddVol(0, p->vol, frames));
        // SndBufPlayMain turns this into a stop once the volume has reached the target of 0.
        p->stop = kFadeOut;
    }
}

void SndBufPitchSet(int handle, int pitch) {
    if (SND_BUF_PLAYER* p = Player(handle)) p->pitch = p->target_pitch = int16_t(pitch);
}

void SndBufFadePitch(int handle, int pitch, int frames) {
    SND_BUF_PLAYER* p = Player(handle);
    if (!p) return;
    // With no frames the pitch jumps and equals its target, so no fade remains.
    if (frames == 0)
        p->pitch = int16_t(pitch);
    else
        p->pitch_step = int16_t(SndGetFrameAddVol(pitch, p->pitch, frames));
    p->target_pitch = int16_t(pitch);
}

int SndBufIsPlaying(int handle) { return Player(handle) ? 1 : 0; }

void SndBufSetPosition(int handle, float* position) {
    SND_BUF_PLAYER* p = Player(handle);
    if (p && p->source) Snd3DSetPosition(p->source, position);
}

void SndBufAllStop(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        if (SendVoice(IC_BUF_STOP, p)) p.stop = kStopping;
    });
}

void SndBufAllStopLoopSnd(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        // Sounds that do not loop end by themselves, so they lose only their entry and voice mark:
        // they play out, but their handles stop working at once.
        if (!Looping(p))
            Free(p);
        else if (SendVoice(IC_BUF_STOP, p))
            p.stop = kStopping;
    });
}

void SndBufAllPauseLoopSnd(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        if (Looping(p) && !(p.status & kPaused) && SendVoice(IC_BUF_PAUSE, p)) p.status |= kPaused;
    });
}

void SndBufAllRestartLoopSnd(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        if (Looping(p) && (p.status & kPaused) && SendVoice(IC_BUF_RESTART, p)) p.status &= uint8_t(~kPaused);
    });
}

void SndBufAllPause(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        // kPaused is not set here, so SndBufPlayMain goes on stepping these entries while their
        // voices are paused.
        if (p.stop == kPlaying) SendVoice(IC_BUF_PAUSE, p);
    });
}

void SndBufAllRestart(void) {
    ForEachInUse([](SND_BUF_PLAYER& p) {
        // Chosen by the same state as in SndBufAllPause; a sound that is fading out or stopping
        // gets no command.
        if (p.stop == kPlaying) SendVoice(IC_BUF_RESTART, p);
    });
}
