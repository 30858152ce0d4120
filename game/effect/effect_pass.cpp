// The effect pass and its world pass with the depth sort.
#include "game/effect/effect_pass.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_fall_part.h"
#include "game/effect/effect_drip.h"
#include "game/effect/effect_butterfly.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_map_part.h"
#include "game/effect/effect_obj.h"

#include "game/effect/effect.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_deform.h"
#include "game/effect/effect_dither.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_kind1e.h"
#include "game/effect/effect_many_candle.h"
#include "game/effect/effect_ene_idle.h"
#include "game/effect/effect_light.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_seal_door.h"
#include "game/effect/effect_thunder.h"
#include "game/effect/effect_rain.h"
#include "game/effect/effect_scrsaver.h"
#include "game/effect/effect_torch.h"
#include "game/effect/effect_mapsky.h"
#include "game/effect/effect_preset.h"
#include "game/effect/effect_room_glow.h"
#include "game/effect/effect_scr.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame.h"
#include "game/ingame/story_movie.h"
#include "ps2/libvu0.h"

// Draws the effects of a frame in a fixed order. EffectDrawMain prepares the modules, runs the
// world pass and the screen filters through EffectControl, then the damage screens, the brightness
// filter and the fades and flashes. WorldPass gathers the indices of the used world slots in this
// array, sorts them by depth key and draws them ahead of the list-based effects. Screen slots have
// fixed places: slot n counts as held when its eff_type is n. InitEffectsEF has to come before the
// world pass once a frame, since its sweep frees parts-deform works that were not drawn lately.
uint8_t effect_zsort[64];

namespace {

// The integer depth the point projects to under the camera.
uint32_t DepthKey(const void* point) {
    GRA3DCAMERA* cam = gra3dGetCamera();
    // Key 0 sorts to the front, so a slot without a point is drawn before those with a larger key.
    if (cam == nullptr || point == nullptr) return 0;
    const float* p = static_cast<const float*>(point);
    const float v[4] = {p[0], p[1], p[2], 1.0f};
    int out[4];
    sceVu0RotTransPers(out, cam->worldScreen, v, 0);
    return static_cast<uint32_t>(out[2]);
}

bool Holds(const EFFECT_CONT* base, int n) { return base[n].eff_type == n; }

void DrawWorldSlot(EFFECT_CONT* s, int mode) {
    switch (s->eff_type) {
        case 19: SetHalo(s); break;
        case 20: SetFire(s); break;
        case 28: SetManyCandle(s); break;
        case 29: SetEffKind1D(s); break;
        case 22:
            // Mode 0, the photo phase, leaves out kinds 10 to 19, the ones PdefSource feeds from
            // the saved picture.
            if (mode != 0 || EffectObjPartsDeformBlurCheck(s) == 0) SetPartsDeform(s);
            break;
        case 27: SetHaze(s); break;
        case 24: SetTorch2(s); break;
        case 25: SetSpark(s); break;
        case 26: SetTorch2BigFrea(s); break;
        default: break;
    }
}

// `base` is the set of slots whose 18 and 8 hold the sky and the lens flare.
void WorldPass(EFFECT_CONT* base, int mode) {
    if (Holds(base, 18)) SetMapSky(&base[18]);
    EffectTorch2BigFreaMain();
    EFFECT_CONT* world = EffectWorldSlots();
    int n = 0;
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i) {
        EFFECT_CONT& s = world[i];
        if (s.eff_type == 0) continue;
        // Worked out again in each pass, since it depends on the camera. Slots without
        // EFF_REQ_WORLD get 0 and so come first.
        s.zdepth = (s.req_flags & EFF_REQ_WORLD) ? DepthKey(s.pnt[0]) : 0;
        // Entries from n on keep indices of earlier passes and say nothing about this one.
        effect_zsort[n++] = static_cast<uint8_t>(i);
    }
    // Exchange sort, smallest key first: keys 30, 10 and 20 in slots 0, 1 and 2 end as the order
    // 1, 2, 0. With n 0 or 1 the loop does not run.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j)
            if (world[effect_zsort[j]].zdepth < world[effect_zsort[i]].zdepth) {
                const uint8_t t = effect_zsort[i];
                effect_zsort[i] = effect_zsort[j];
                effect_zsort[j] = t;
            }
    // Type 30 gets a round of its own ahead of the other types, whatever its depth; DrawWorldSlot
    // then passes over it.
    for (int i = 0; i < n; ++i)
        if (world[effect_zsort[i]].eff_type == 30) SetEffKind1E(&world[effect_zsort[i]]);
    for (int i = 0; i < n; ++i) DrawWorldSlot(&world[effect_zsort[i]], mode);
    EffectButterflyMain();
    EffectButterflyParticleMain();
    EffAreaPartExec();
    EffRainExec();
    EffDropExec();
    EffMapPartInPhoto();
    EffDripMain();
    EffParticleExec();
    EffKind1DListBExec();
    EffectWaterFlowExec();
    EffectThunderLightExec();
    EffectModelAlphaChangeExec();
    EffLanternExec();
    if (Holds(base, 8)) SetRenzFlare(&base[8]);
}

void ScreenFilters(EFFECT_CONT* s) {
    if (Holds(s, 1)) SetForcusDepth(&s[1]);
    if (Holds(s, 3)) SetBlur(&s[3]);
    // Runs even when slot 3 holds nothing, unlike SetBlur; the same goes for RunFocus and slot 5.
    RunBlur(&s[3]);
    if (Holds(s, 4)) SetDeform(&s[4]);
    if (Holds(s, 11)) SetContrast2(&s[11]);
    if (Holds(s, 10)) SetNega(&s[10]);
    if (Holds(s, 13)) SetContrast3(&s[13]);
    if (Holds(s, 5)) SetFocus(&s[5]);
    RunFocus(&s[5]);
    if (Holds(s, 2)) SetDither3(&s[2]);
    if (Holds(s, 17)) EffFilmNoiseShake(&s[17]);
    if (Holds(s, 9)) SetBlackFilter(&s[9]);
    if (Holds(s, 12)) SetContrast2(&s[12]);
    ScreenSaverDraw();
    if (Holds(s, 16)) SetRoomGlow(&s[16]);
}

void Pass1() {
    SetEneDmgEffect1_Sub();
    SetEneDmgEffect2_Sub();
}

void Pass2(EFFECT_CONT* s) {
    if (Holds(s, 7)) SetFadeFrame(&s[7]);
    if (Holds(s, 6)) SetOverRap(&s[6]);
    ScreenFlashDraw();
}

}  // namespace

void EffectControl(int pass) {
    if (!EffectIsDrawOn()) return;
    EFFECT_CONT* screen = EffectScreenSlots();
    switch (pass) {
        case 0:
            WorldPass(screen, 1);
            // The ghost effects are left out during a photo sequence, while the screen filters
            // below still run.
            if (eff_wrk.photo_seq == 0) {
                EneDmgMain();
                EneHitEffectMain();
                EffectEndParticleMain();
            }
            ScreenFilters(screen);
            break;
        case 1: Pass1(); break;
        case 2: Pass2(screen); break;
        default: break;
    }
}

void InitEffectsEF() {
    InitEffectScrEF();
    ScreenSaverMain();
    EffKind1DInitEF();
    EffectObjInitEF();
    InitEffectObjEF();
    InitEffectEneEF();
    const int preset = EffectNowScreenEffectNo();
    // A preset number above 11 falls back to preset 0.
    IgEffectStoryMainScreenEffectReq(preset > 11 ? 0 : preset);
}

// Does not go through InitEffectsEF, so the parts-deform works are not swept here.
void EffectPhotoPhase() { WorldPass(EffectWorldSlots(), 0); }

void EffectDrawMain(unsigned) {
    InitEffectsEF();
    if (!IsMoviePhase()) IgEffectMain();
    EffectControl(0);
    // Pass1 and Pass2 are called directly rather than through EffectControl, so the draw switch
    // has to be asked here again. The brightness filter, the door burn and the overlay run with
    // effects off too.
    if (EffectIsDrawOn()) Pass1();
    BrightnessAdjustmentFilterDraw(1.0f, 0, 0, 640, 448);
    if (EffectIsDrawOn()) Pass2(EffectScreenSlots());
    EffSealDoorBurnDraw();
    Vantor_EffDebugOverlay();
}
