/*
 * Starts the sound system, ticks it once per frame and holds the settings its players share: mono,
 * group volumes and the reverb work area of each core. SndInit sets up the sound memory heap
 * first, then passes one block of work memory from pool to pool. SndMain advances the 3D sources
 * and the players; streams come back here to SndCalcValue and SndAddFadeVol on their updates, so a
 * changed group volume or mono setting reaches a playing stream at its next tick.
 */
#include "game/sound/snd_ctrl.h"

#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl_local.h"
#include "game/sound/snd_pcm.h"
#include "game/sound/snd_stream.h"
#include "game/sound/stream_auto.h"
#include "vantor/vantor_log.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint16_t kMasterVolume = 0x3FFF;
constexpr uint32_t kStopBlockBytes = 64;
constexpr int kGroupUnity = 256;
constexpr int kGameGroupVolume = 200;
constexpr int kReverbDepth = 0x2FFF;
constexpr int kReverbMode = 3;
constexpr int kReverbModes = 10;

// Bytes of the reverb work area of each mode.
constexpr uint32_t eff_use_size_tbl[kReverbModes] = {0x80,   0x26C0, 0x1F40,  0x4840,  0x6FE0,
                                                     0xADE0, 0xF6C0, 0x18040, 0x18040, 0x3C00};

struct SND_SYS {
    uint8_t mono;
    int32_t group[SND_GROUP_MAX];
};
SND_SYS snd_sys = {0, {kGroupUnity, kGroupUnity, kGroupUnity, kGroupUnity, kGroupUnity}};

// Remembers what a core's reverb holds, so that SndSetEffect can free the old area by its end
// address.
struct SND_EFFECT {
    int32_t mode;
    uint32_t end;  // last byte of the work area; 0 none
};
SND_EFFECT snd_effect[2];

void DefaultListener() {
    static const SND_3D_ENV env = {0.8f, 0.1f, 0.7f, 0.3f, 30.0f, 2.0f};
    snd3DSetEnvironment(&env);
    snd3DSet1Meter(20.0f);
    Vu0Vector position = {0.0f, 0.0f, 0.0f, 0.0f};
    Vu0Vector facing = {0.0f, 0.0f, 1.0f, 0.0f};
    Vu0Vector up = {1.0f, 0.0f, 0.0f, 0.0f};
    const SND_3D_SET set{position, nullptr, facing};
    SndSetListener(&set, up);
}

}  // namespace

// Has to count the same three pools, with the same slot numbers, that SndInit lays out in its work
// block; a pool missing here would run past the end of it.
int sndGetNeedSize(EEIOP_DEF* def) {
    return SndBankGetOneWrkSize() * def->bank_slots + StreamAutoGetOneWrkSize() * def->auto_stream_slots +
           snd_utilGetOneWrkSize() * def->auto_bd_slots;
}

void* SndInit(EEIOP_DEF* def, void* work) {
    SPUMemoryInit(def->spu_heap_start, def->spu_heap_size);
    InitSPUVoice();
    IOP_SND_INIT init{};
    init.dig_attr = def->media_mode == 2 ? 0x800 : 0;
    init.mvol = kMasterVolume;
    // Taken from the sound memory heap, so SPUMemoryInit must have run.
    init.stop_block = int32_t(GetSPUMemory(kStopBlockBytes));
    iopCommandRegister(IC_SND_INIT, &init, sizeof init);
    Snd3DInit();
    SndBufInit();
    SndStreamInit(int(def->stream_priority));
    SndPCMStreamInit();
    void* rest = SndBankInitAll(work, def->bank_slots, int(def->bank_priority));
    rest = StreamAutoPlayInit(rest, def->auto_stream_slots);
    rest = snd_utilAutoBDInit(rest, def->auto_bd_slots);
    // The heap is new, so areas remembered from an earlier start are forgotten, not released. Mode
    // 0 here also makes the next call see a change of mode and claim its area.
    snd_effect[0] = snd_effect[1] = SND_EFFECT{};
    SndSetEffect(0, kReverbDepth, kReverbMode);
    snd_sys.mono = 0;
    for (int32_t& g : snd_sys.group) g = kGroupUnity;
    ee_iopMain();
    ee_iopMain();
    return rest;
}

void SndMain(void) {
    Snd3DMain();
    StreamAutoPlayMain();
    snd_utilAutoBDMain();
    SndStreamMain();
    SndPCMStreamMain();
    SndBufPlayMain();
}

void SndSetEffect(int core, int depth, int mode) {
    if ((core != 0 && core != 1) || mode < 0 || mode >= kReverbModes) return;
    SND_EFFECT& e = snd_effect[core];
    uint32_t end = 0;
    // An unchanged mode keeps its area, and the command then carries 0 as the end.
    if (mode != e.mode) {
        if (e.end) ReleaseSPUEffectMemory(e.end);
        end = GetSPUEffectMemory(eff_use_size_tbl[mode]);
        if (!end && mode != 0) {
            // Without a work area the reverb would write over other sound data.
            Vantor_LogPrintf("snd_ctrl: no sound memory for reverb mode %d of core %d -- reverb off\n", mode, core);
            // Storing mode 0 makes a later request for the refused mode count as a change, so it
            // tries the memory again.
            mode = 0;
        }
        e.end = end;
    }
    const IOP_SND_EFFECT c{core, end, {uint32_t(core), uint32_t(mode), int16_t(depth), int16_t(depth), 0, 0}};
    iopCommandRegister(IC_SND_EFFECT, &c, sizeof c);
    e.mode = mode;
}

void SndSetStereo(void) { snd_sys.mono = 0; }
void SndSetMono(void) { snd_sys.mono = 1; }
int SndIsMono(void) { return snd_sys.mono; }
void SndSetMonoMode(int mode) { snd_sys.mono = mode == 1 ? 1 : 0; }

void SndSetGroupVolume(int group, int volume) {
    if (group >= 0 && group < SND_GROUP_MAX) snd_sys.group[group] = volume;
}

// Streams pass a three-bit group from their sound record, so 5 to 7 can arrive and must not index
// the array of five.
int SndGetGroupVolume(int group) { return group >= 0 && group < SND_GROUP_MAX ? snd_sys.group[group] : kGroupUnity; }

void SndSetVolume(int group, int volume) { SndSetGroupVolume(group, volume); }

void SndAllStop(void) {
    SndBufAllStop();
    SndStreamAllStop();
}

int SndGetFreeVoiceNum(void) { return GetFreeVoiceNum(); }

int SndConvVolume(int volume) { return volume * 129; }

void SndSetDefault(void) {
    snd_sys.group[0] = snd_sys.group[1] = kGameGroupVolume;
    SndSetStereo();
    StreamAutoSetPlayNum(2, 0);
    StreamAutoSetExclusiveMode(0, 0);
}

// Clearing the table drops the bank handles without closing the banks, so release them first, as
// SndSystemEnd does.
void SndSystemInit(void) {
    SndSeBankClearTable();
    StreamAutoAllStop();
    SndStreamAllStop();
    SndBgmClearChannels();
    SndSetDefault();
    SndBufAllStopLoopSnd();
    SndSetEffect(0, kReverbDepth, kReverbMode);
    DefaultListener();
}

namespace {

// Unlike SndAllStop this also ends the automatic streams and empties the music channels. The PCM
// streams are not among what it stops.
void StopEverything() {
    StreamAutoAllStop();
    SndStreamAllStop();
    SndBgmClearChannels();
    SndBufAllStop();
}

}  // namespace

void SndSystemEnd(void) {
    StopEverything();
    SndSeBankReleaseAll(1);
}

void SndIngameStopAll(int all) {
    StopEverything();
    SndSeBankReleaseAll(all);
}

void SndSeReset(void) {
    SndBufAllStopLoopSnd();
    SndSetEffect(0, kReverbDepth, kReverbMode);
}

void SndCalcValue(int volume, int pan, int sound_volume, int pitch, int base_pitch, int group, float speed,
                  SND_3D_WRK* source, VOLSET* out, short* pitch_out) {
    // Volume 16383 with sound volume 128 stays 16383; group volume 200 makes it 16383 * 200 >> 8 =
    // 12799. Pan 0 puts all of it left, 128 all right, and 64 gives each side half.
    const int v = ((volume * sound_volume) >> 7) * SndGetGroupVolume(group) >> 8;
    int left = int16_t(v * (128 - pan) >> 7);
    int right = int16_t(v * pan >> 7);
    int p = base_pitch;
    if (source) {
        VOLSET factor{};
        short pitch_factor = 4096;
        Snd3DGetVal(source, &factor, &pitch_factor);
        left = left * factor.left >> 14;
        right = right * factor.right >> 14;
        p = pitch_factor * base_pitch >> 12;
    }
    // Averaged, not summed, so the result cannot exceed the louder side.
    if (snd_sys.mono) left = right = (left + right) >> 1;
    if (out) {
        out->left = int16_t(left);
        out->right = int16_t(right);
    }
    // The product is cut to 16 bits before the speed is applied: 4096 * 4096 >> 12 = 4096, and
    // speed 1.5 gives 6144.
    if (pitch_out) *pitch_out = short(std::trunc(float(int16_t((p * pitch) >> 12)) * speed));
}

// A distance shorter than the frame count would divide to 0, so it is taken in one step: 0 to 100
// over 30 frames steps by 3, 0 to 10 over 30 by 10.
int SndGetFrameAddVol(int target, int current, int frames) {
    const int d = target - current;
    return frames != 0 && std::abs(d) >= frames ? d / frames : d;
}

// Steps on only while the distance before and after the step has the same sign; otherwise it lands
// on the target. With step 3, 96 goes to 99 and 99 to 100. The step must point towards the target,
// and step 0 jumps there.
int SndAddFadeVol(int current, int target, int step) {
    const int64_t d = int64_t(target) - current;
    return step != 0 && d * (d - step) > 0 ? current + step : target;
}
