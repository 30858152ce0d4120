/*
 * Turns a numbered preset into a set of one-frame screen effect requests. The stored number is
 * first adjusted for the candle and the finder, then looked up through a pointer table, and the
 * resulting row is passed to SetEffects piece by piece; since those requests last one frame, the
 * caller repeats them to keep the look. The rest keeps state that outlives a frame: the texture
 * pack buffer, the block of saved display settings and the butterfly model. Both resources follow
 * the order load, use, release, and a null pointer marks them as absent.
 */
#include "game/effect/effect_preset.h"

#include "game/2d/tim2.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_geom.h"
#include "game/effect/ingame_effect.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/game_model.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/candle_ctrl.h"
#include "game/player/plyr_wrk.h"
#include "game/system/heap.h"

namespace {

// One preset from its table row (u: the first field nobody reads); the
// fields every preset shares are fixed.
constexpr SCREEN_EFFECT_PARAMETER Preset(int dt, int d2, int da, int deft, int defr, int focus, int u, int ct, int c0,
                                         int c1, int ffon, int ffa, int fn, int f0, int fr, int f1, int fu, int shake) {
    // Values are matched to fields by position, so reordering SCREEN_EFFECT_PARAMETER shifts them
    // without necessarily failing to compile.
    return {0,  dt, d2, da,  54,  18,  0,    32,  1000, 1800, deft, defr, focus, u,  0,     ct,
            c0, c1, 128, 128, 128, ffon, ffa, 0,    1,    fn,   f0,   fr,    f1,  fu, shake, 0};
}

constexpr int kTexturePackFile = 2767;
GameMotionModel* butterfly_mdl = nullptr;

bool InFinder() { return IgEffectPlyrInFinder(ingame_wrk.plyr); }

// Step 9's contrast type: 2-5 give 11, 12, 13, 10.
int ContrastType(const SCREEN_EFFECT_PARAMETER& p) {
    // The result doubles as the effect number given to SetEffects; 0 means no contrast request. A
    // row with type 3 and values 75, 75 therefore requests effect 12 with 75, 75.
    switch (p.contrast_type) {
        case 2: return 11;
        case 3: return 12;
        case 4: return 13;
        case 5: return 10;
        default: return 0;
    }
}

void BlurAndDeform(const SCREEN_EFFECT_PARAMETER& p) {
    const PLYR_WRK* pl = ingame_wrk.plyr;
    // The slow state replaces the preset's blur and deform with fixed ones, hence the early
    // return.
    if (pl != nullptr && (pl->flags & PLYR_FLG_SLOW) != 0) {
        SetEffects(3, EFF_REQ_ONE_FRAME, 4, 128, 1015, 1800, 320.0f, 224.0f);
        SetEffects(4, EFF_REQ_ONE_FRAME, 8, 21);
        return;
    }
    float cx = 320.0f, cy = 224.0f;
    // The blur centres on the player's projected position; in the finder, or with no player, it
    // stays at 320, 224.
    if (pl != nullptr && !InFinder()) WorldToScreenPos(pl->pos, &cx, &cy);
    if (p.blur_type >= 1 && p.blur_type <= 4)
        SetEffects(3, EFF_REQ_ONE_FRAME, p.blur_type, p.blur_alpha, p.blur_scale, p.blur_rot, cx, cy);
    // An effect already reported for number 4 is left alone rather than replaced by the preset's
    // deform.
    if (p.deform_type != 0 && !EffectIsSlotNo(4)) SetEffects(4, EFF_REQ_ONE_FRAME, p.deform_type, p.deform_rate);
}

void Contrast(SCREEN_EFFECT_PARAMETER& p) {
    const int type = ContrastType(p);
    if (type == 10) {
        // nega_rate goes over by address, so p must be the lasting table entry and not a temporary
        // copy.
        SetEffects(10, EFF_REQ_ONE_FRAME, p.nega_col, p.nega_alpha, static_cast<const void*>(&p.nega_rate));
        return;
    }
    if (type == 0) return;
    int a = p.contrast_prm0, b = p.contrast_prm1;
    // Presets 5 and 6 slide towards 84, 124, the contrast values of rows 10 and 11, as h goes from
    // 0 to 100. From 41, 218 with h at 50, integer division gives 62 and 171. The test uses the
    // preset now in force, not p, and the blend works on local copies so the table keeps its
    // values.
    if (EffectNowScreenEffectIs5Or6()) {
        const int h = IgEffectHighContrastGet();
        a += (84 - a) * h / 100;
        b += (124 - b) * h / 100;
    }
    SetEffects(type, EFF_REQ_ONE_FRAME, a, b);
}

}  // namespace

int screen_effect_no = 0;
SCR_EFF_SAVE scr_eff_save;
void* vram_tex_pk4 = nullptr;

// Row order matters: rows 1, 3, 6 and 11 are the finder variants of the rows just before them,
// reached by adding one to the number.
SCREEN_EFFECT_PARAMETER screen_effect_param[SCREEN_EFFECT_NUM] = {
    Preset(3, 8, 32, 0, 0, 0, 0, 3, 75, 75, 0, 26, 0, 0, 0, 0, 0, 0),
    Preset(3, 8, 20, 0, 0, 0, 0, 3, 75, 75, 0, 26, 0, 0, 0, 0, 0, 0),
    Preset(6, 31, 50, 0, 0, 0, 1, 3, 75, 75, 0, 31, 1, 39, 10, 50, 3, 0),
    Preset(6, 32, 20, 0, 0, 0, 1, 3, 75, 75, 0, 31, 1, 21, 10, 18, 3, 0),
    Preset(3, 8, 15, 0, 0, 0, 0, 3, 75, 75, 0, 26, 0, 0, 0, 0, 0, 0),
    Preset(6, 31, 50, 0, 0, 0, 1, 4, 41, 218, 0, 31, 1, 39, 27, 64, 7, 0),
    Preset(6, 31, 50, 0, 0, 0, 1, 4, 41, 218, 0, 31, 1, 21, 27, 23, 7, 0),
    Preset(8, 31, 40, 8, 0, 13, 1, 3, 233, 225, 1, 32, 1, 61, 53, 20, 94, 0),
    Preset(8, 31, 40, 8, 0, 13, 1, 3, 189, 159, 1, 32, 1, 61, 53, 20, 94, 0),
    Preset(3, 50, 92, 8, 9, 0, 0, 3, 150, 150, 0, 26, 1, 0, 0, 0, 0, 9),
    Preset(6, 31, 50, 0, 0, 0, 1, 4, 84, 124, 0, 31, 1, 39, 27, 64, 7, 0),
    Preset(6, 31, 50, 0, 0, 0, 1, 4, 84, 124, 0, 31, 1, 21, 27, 23, 7, 0),
};

SCREEN_EFFECT_PARAMETER* screen_effect_param_ptr[SCREEN_EFFECT_NUM] = {
    &screen_effect_param[0], &screen_effect_param[1], &screen_effect_param[2],  &screen_effect_param[3],
    &screen_effect_param[4], &screen_effect_param[5], &screen_effect_param[6],  &screen_effect_param[7],
    &screen_effect_param[8], &screen_effect_param[9], &screen_effect_param[10], &screen_effect_param[11],
};

// A negative argument wraps to a large unsigned value, so it is ignored like other out-of-range
// numbers and the old preset stays.
void EffectSetScreenEffectNo(unsigned int no) {
    if (no < SCREEN_EFFECT_NUM) screen_effect_no = static_cast<int>(no);
}
int EffectGetScreenEffectNo() { return screen_effect_no; }

// Works out the number afresh without changing screen_effect_no, so the chosen preset returns once
// the candle or finder condition ends.
int EffectNowScreenEffectNo() {
    int n = screen_effect_no;
    const CandleControl* candle = GetCandleControl();
    if (candle->enabled && candle->lit && const_cast<CandleControl*>(candle)->IsOut()) n = 5;
    // Runs after the candle override so that both can apply: preset 8 with the candle out becomes
    // 5, then 6 in the finder.
    if ((n == 0 || n == 2 || n == 5 || n == 10) && InFinder()) ++n;
    return n;
}

int EffectNowScreenEffectIs5Or6() {
    const int n = EffectNowScreenEffectNo();
    return n == 5 || n == 6 ? 1 : 0;
}

// An out-of-range number falls back to entry 0, so callers can dereference the result without a
// range check.
SCREEN_EFFECT_PARAMETER* EffectGetScreenEffectParamPtr(int n) {
    return screen_effect_param_ptr[n >= 0 && n < SCREEN_EFFECT_NUM ? n : 0];
}
SCREEN_EFFECT_PARAMETER* EffectGetNowScreenEffectParamPtr() {
    return EffectGetScreenEffectParamPtr(EffectNowScreenEffectNo());
}

void IgEffectStoryMainScreenEffectReq(int preset) {
    if (eff_wrk.story_scr_on == 0) return;
    SCREEN_EFFECT_PARAMETER& p = *EffectGetScreenEffectParamPtr(preset);
    if (p.focus_depth_on == 1) SetEffects(1, EFF_REQ_ONE_FRAME);
    if (p.room_glow_on == 1) SetEffects(16, EFF_REQ_ONE_FRAME);
    if (p.film_noise_on == 1) {
        // The table holds thousandths: a rate of 10 becomes 0.01, and it is passed twice, once
        // after each noise parameter.
        const float rate = float(p.film_noise_rate) / 1000.0f;
        SetEffects(17, EFF_REQ_ONE_FRAME, p.film_noise_prm0, rate, p.film_noise_prm1, rate,
                   float(p.film_shake) / 1000.0f);
    }
    // Types outside 1-8 request nothing, and an effect already reported for number 2 keeps its
    // place.
    if (p.dither_type >= 1 && p.dither_type <= 8 && !EffectIsSlotNo(2))
        SetEffects(2, EFF_REQ_ONE_FRAME, p.dither_type, float(p.dither_alpha), float(p.dither_prm2), p.dither_prm3,
                   p.dither_prm4);
    BlurAndDeform(p);
    if (p.focus_rate != 0) SetEffects(5, EFF_REQ_ONE_FRAME, p.focus_rate);
    if (p.overlap_on == 1) SetEffects(6, EFF_REQ_ONE_FRAME, 16);
    if (p.fade_frame_on != 0) SetEffects(7, EFF_REQ_ONE_FRAME, p.fade_frame_alpha, 0);
    Contrast(p);
    if (p.black_alpha != 0) SetEffects(9, EFF_REQ_ONE_FRAME, p.black_alpha);
}

int IgEffectStoryMainContrastTypeGet(int preset) { return ContrastType(*EffectGetScreenEffectParamPtr(preset)); }

// Overwrites the buffer pointer, so an earlier pack must be freed first. If the allocation fails
// the pointer is null, and setup and free then do nothing.
void ScreenEffectDataLoadReq() {
    const int size = GetFileSize(kTexturePackFile);
    if (size <= 0) return;  // no file: nothing to load
    vram_tex_pk4 = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (vram_tex_pk4 != nullptr) LoadReq(kTexturePackFile, vram_tex_pk4);
}

void ScreenEffectDataSetup() {
    // A non-null pointer proves only that the buffer was allocated; the file must have finished
    // loading before this call.
    if (vram_tex_pk4 != nullptr) PK4SendVram(vram_tex_pk4, 0, -1, -1);
}

void ScreenEffectDataFree() {
    if (vram_tex_pk4 != nullptr) heapCtrlFree(GetSystemHeapWrkP(), vram_tex_pk4);
    // Clearing the pointer makes a repeated free harmless and stops a later setup from reading
    // released memory.
    vram_tex_pk4 = nullptr;
}

void ScreenEffectParamInit() {
    scr_eff_save.monochrome = 0;
    scr_eff_save.monotone = 0;
    EffectMonochromeSet(0, 0);
    scr_eff_save.hand_light_disp = 1;
}

// Copies the live drawing flags into the save block; call it before the block is written out, and
// MonotoneLoadRestore after it is read back. The hand light flag needs neither, as its accessors
// work on the block directly.
void MonotoneSaveStore() {
    scr_eff_save.monochrome = static_cast<int32_t>(eff_wrk.monochrome);
    scr_eff_save.monotone = gra3dIsMonotoneDrawEnable();
}

void MonotoneLoadRestore() {
    eff_wrk.monochrome = scr_eff_save.monochrome != 0 ? 1 : 0;
    gra3dMonotoneDrawEnable(scr_eff_save.monotone);
}

int HandLightEffectIsDisp() { return scr_eff_save.hand_light_disp; }
void HandLightEffectSetDisp(int shown) { scr_eff_save.hand_light_disp = shown; }

// Hands out the live block itself, not a copy, so writing through the pointer changes the current
// settings.
int ScreenEffectParamSaveGet(void** out) {
    *out = &scr_eff_save;
    return static_cast<int>(sizeof scr_eff_save);
}

void EffButterflyMdlLoad() {
    EffButterflyMdlRelease();  // a second start does not leak the first model
    butterfly_mdl = new GameMotionModel();
    butterfly_mdl->Load(4, 5, -1);
}

void EffButterflyMdlRelease() {
    delete butterfly_mdl;
    butterfly_mdl = nullptr;
}

// Answers 0 both before a load was started and while the model is still loading.
int EffButterflyMdlIsLoaded() { return butterfly_mdl != nullptr && butterfly_mdl->IsLoaded() ? 1 : 0; }
