// Stand-in for the sound front end until it is built: the start-up and tick
// the file and sound system need, and the shared volume and pitch
// arithmetic with every group at unity and stereo output.
#include "game/sound/snd_ctrl.h"

#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_pcm.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kAutoStreamWrkSize = 112;
constexpr int kGroupUnity = 256;
constexpr uint16_t kMasterVolume = 0x3FFF;

}  // namespace

int sndGetNeedSize(EEIOP_DEF* def) {
    return SndBankGetOneWrkSize() * def->bank_slots + kAutoStreamWrkSize * def->auto_stream_slots +
           snd_utilGetOneWrkSize() * def->auto_bd_slots;
}

void* SndInit(EEIOP_DEF* def, void* work) {
    SPUMemoryInit(def->spu_heap_start, def->spu_heap_size);
    InitSPUVoice();
    IOP_SND_INIT init{};
    init.dig_attr = def->media_mode == 2 ? 0x800 : 0;
    init.mvol = kMasterVolume;
    init.stop_block = int32_t(GetSPUMemory(16));
    iopCommandRegister(IC_SND_INIT, &init, sizeof init);
    Snd3DInit();
    SndBufInit();
    SndPCMStreamInit();
    auto* rest = static_cast<uint8_t*>(SndBankInitAll(work, def->bank_slots, int(def->bank_priority)));
    rest += kAutoStreamWrkSize * def->auto_stream_slots;
    rest = static_cast<uint8_t*>(snd_utilAutoBDInit(rest, def->auto_bd_slots));
    ee_iopMain();
    ee_iopMain();
    return rest;
}

void SndMain(void) {
    Snd3DMain();
    snd_utilAutoBDMain();
    SndPCMStreamMain();
    SndBufPlayMain();
}

void SndCalcValue(int volume, int pan, int sound_volume, int pitch, int base_pitch, int, float speed,
                  SND_3D_WRK* source, VOLSET* out, short* pitch_out) {
    const int v = ((volume * sound_volume) >> 7) * kGroupUnity >> 8;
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
    if (out) {
        out->left = int16_t(left);
        out->right = int16_t(right);
    }
    if (pitch_out) *pitch_out = short(std::trunc(float(int16_t((p * pitch) >> 12)) * speed));
}

int SndGetFrameAddVol(int target, int current, int frames) {
    const int d = target - current;
    return frames != 0 && std::abs(d) >= frames ? d / frames : d;
}

int SndAddFadeVol(int current, int target, int step) {
    const int64_t d = int64_t(target) - current;
    return step != 0 && d * (d - step) > 0 ? current + step : target;
}
