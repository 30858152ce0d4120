// The story's screen-effect presets: the 12 looks chosen by number, the
// effective number (the candle and the viewfinder change it), the one-frame
// requests a preset makes each frame; the saved screen-effect state
// (monochrome, monotone switch, hand light shown), the effect texture pack
// and the butterfly model.
#pragma once

#include <cstdint>

struct SCREEN_EFFECT_PARAMETER {
    int32_t focus_depth_on;
    int32_t dither_type, dither_prm2, dither_alpha, dither_prm3, dither_prm4;
    int32_t blur_type, blur_alpha, blur_scale, blur_rot;
    int32_t deform_type, deform_rate;
    int32_t focus_rate;
    int32_t unread0;
    int32_t black_alpha;
    int32_t contrast_type, contrast_prm0, contrast_prm1;
    int32_t nega_col, nega_alpha, nega_rate;
    int32_t fade_frame_on, fade_frame_alpha;
    int32_t overlap_on;
    int32_t room_glow_on;
    int32_t film_noise_on, film_noise_prm0, film_noise_rate, film_noise_prm1, unread1;
    int32_t film_shake;
    int32_t unread2;
};
static_assert(sizeof(SCREEN_EFFECT_PARAMETER) == 128);

constexpr int SCREEN_EFFECT_NUM = 12;
extern SCREEN_EFFECT_PARAMETER screen_effect_param[SCREEN_EFFECT_NUM];
extern SCREEN_EFFECT_PARAMETER* screen_effect_param_ptr[SCREEN_EFFECT_NUM];
extern int screen_effect_no;

// The saved block: 12 bytes.
struct SCR_EFF_SAVE {
    int32_t monochrome;
    int32_t monotone;
    int32_t hand_light_disp;
};
static_assert(sizeof(SCR_EFF_SAVE) == 12);
extern SCR_EFF_SAVE scr_eff_save;

// Sets the preset for 0-11; other values are ignored.
void EffectSetScreenEffectNo(unsigned int no);
int EffectGetScreenEffectNo();
// The chosen preset, 5 with the candle burnt out, one more in the
// viewfinder for 0, 2, 5 and 10.
int EffectNowScreenEffectNo();
int EffectNowScreenEffectIs5Or6();
// Preset n; preset 0 outside 0-11.
SCREEN_EFFECT_PARAMETER* EffectGetScreenEffectParamPtr(int n);
SCREEN_EFFECT_PARAMETER* EffectGetNowScreenEffectParamPtr();
// The preset's one-frame requests (nothing while story_scr_on is 0).
void IgEffectStoryMainScreenEffectReq(int preset);
// The contrast type step 9 of the requests would use, or 0.
int IgEffectStoryMainContrastTypeGet(int preset);

// The effect texture pack (file 2767).
void ScreenEffectDataLoadReq();
void ScreenEffectDataSetup();
void ScreenEffectDataFree();
extern void* vram_tex_pk4;

// The saved state.
void ScreenEffectParamInit();
void MonotoneSaveStore();
void MonotoneLoadRestore();
int HandLightEffectIsDisp();
void HandLightEffectSetDisp(int shown);
int ScreenEffectParamSaveGet(void** out);  // 12 bytes

// The butterfly model.
void EffButterflyMdlLoad();
void EffButterflyMdlRelease();
int EffButterflyMdlIsLoaded();
