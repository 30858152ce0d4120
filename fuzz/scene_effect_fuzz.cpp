// Feeds arbitrary bytes to the scene effect reader as scene effect data:
// every frame of a real-time scene (SceneEffectMain, frame 1 up to the
// highest frame the frame index names, capped) and then of a movie
// (SceneMovieEffectMain), in NTSC or PAL mode. The data is a heap copy of
// exactly its size, so a read past its end is caught; the effect, light and
// model calls the handlers make are replaced below and check the pointers
// they are handed.
//
// Input: a flags byte (bit 0 PAL mode), then the effect data. The target
// compiles the effect script and the pack readers. Seeds:
// fuzz/corpus/scene_effect_fuzz/. Run with -max_len=8192.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_room_glow.h"
#include "game/effect/effect_light.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/ingame/scene.h"
#include "game/ingame/scene_effect.h"
#include "game/outgame/option.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

namespace {

bool pal = false;
EFFECT_CONT slots[32];
int next_slot = 0;

void Touch(const void* p, size_t n) {
    if (p == nullptr) return;
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum = uint8_t(sum + static_cast<const uint8_t*>(p)[i]);
}

}  // namespace

// What the effect script calls beyond itself.
EFFECT_CONT* SetEffectsArgs(int, int, std::initializer_list<EffArg> args) {
    for (const EffArg& a : args)
        if (a.kind == EffArg::Ptr) Touch(a.p, 1);
    return &slots[next_slot++ % 32];
}
void ResetEffects(EFFECT_CONT* slot) {
    if (slot != nullptr) std::memset(static_cast<void*>(slot), 0, sizeof *slot);
}
void CutEffects(int) {}
void EffKind1DRelease(void*) {}
EFFECT_CONT* EffKind1DReq4(const float* pos, const float* heading, const float*) {
    Touch(pos, 16);
    Touch(heading, 16);
    return &slots[next_slot++ % 32];
}
void ScreenFlashReq(uint8_t, int, uint8_t, uint8_t, uint8_t, int) {}
void ScreenFlashWhite(int) {}
void ScreenFlashBlack(int) {}
void ScreenFadeToWhite(int) {}
void ScreenFadeToBlack(int) {}
void EffectMonochromeSet(int, int) {}
void EffRoomGlowSetFixed(int) {}
void EffRoomGlowClear() {}
void EffRoomGlowSet(int, int, int, int, int) {}
float Get2PDist3D(const float* a, const float* b) {
    Touch(a, 16);
    Touch(b, 16);
    return 1.0f;
}
void Get2PosRot(const float*, const float*, float* pitch, float* yaw) { *pitch = *yaw = 0.0f; }
void IgEffectHandLightFlarePosRot(GameModel*, float*, float*, float*) {}
void EffRenzFlareDraw(float, float, const float*, const float*, int) {}
void gra3dPrelightScene(int) {}
void FodChangeLightParameter(FOD_CTRL*, float, float, float, float, float, int, int, int, int) {}
void FodChangeHandSpotLightParameter(FOD_CTRL*, float, float, float, float, float) {}
void SceneManModelPosGet(SCENE_CTRL*, float* out, int, int) { Touch(out, 16); }
void SceneGetModelPDeformPos(SCENE_CTRL*, float, float* out, int, int) { Touch(out, 16); }
void SceneManModelTexFrameSet(SCENE_CTRL*, int, int, int frame) {
    if (frame < 0 || frame > 128) std::abort();
}
void SceneManModelAuraSet(SCENE_CTRL*, int, int, int, int, int, float, float) {}
OPTION_WRK* GetOptionWrk() {
    static OPTION_WRK option{};
    option.vibration = 1;
    return &option;
}
PAD_WRK pad_wrk[2];
extern "C" void Vantor_HapticCue(int, float strength) {
    if (strength < 0.0f || strength > 1.0f) std::abort();
}
int Vantor_LogPrintf(const char*, ...) { return 0; }
bool GetPALMode() { return pal; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    pal = (data[0] & 1) != 0;
    ++data;
    --size;
    void* copy = size != 0 ? std::malloc(size) : nullptr;
    if (copy != nullptr) std::memcpy(copy, data, size);
    const uint32_t bytes = uint32_t(size);

    // The last frame: the highest the index names (when it lies inside),
    // capped.
    int last = 64;
    if (size >= 12) {
        int32_t count;
        uint32_t index;
        std::memcpy(&count, data, 4);
        std::memcpy(&index, data + 4, 4);
        for (int32_t k = 0; count > 0 && k < count && index <= size && size - index >= 8 * size_t(k + 1); ++k) {
            int32_t frame;
            std::memcpy(&frame, data + index + 8 * size_t(k), 4);
            if (frame > last && frame < 4096) last = frame;
        }
    }
    static SCENE_CTRL slot;
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    slot.room = slot.sub_room = -1;
    SceneEffectInit(1);
    for (int f = 1; f <= last; ++f) {
        slot.fod.frame = f;
        SceneEffectMain(&slot, copy, bytes);
    }
    slot.fod.frame = 1;
    SceneEffectMain(&slot, copy, bytes);  // backwards: the deformations only
    SceneEffectEnd();
    SceneEffectInit(0);
    for (int f = 0; f <= last; f += 3) SceneMovieEffectMain(f, copy, bytes);
    SceneEffectVibrationReq(copy, bytes, 1);
    SceneEffectEnd();
    std::free(copy);
    return 0;
}
