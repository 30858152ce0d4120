// The in-game effect controller: where the ghost damage particles fly, the
// hand light's lens-flare level, the candle flicker when the character walks
// by, the high-contrast level the story presets blend towards, the lens
// functions' screen-effect entries, and the footstep and ghost-end particles.
#pragma once

#include <cstdint>

#include "game/photo/fndr_variable.h"

struct EFFECT_CONT;
struct PLYR_WRK;

// One lens-function entry: state 0 free, 1 waiting `delay` frames, 2 started.
struct SUBFUNC_PDEFORM_CTRL {
    int id;
    int wait_cnt;
    int kind;
    int delay;
    EFFECT_CONT* slot;
    int state;
};
constexpr int IG_EFFECT_SUBFUNC_NUM = 10;
extern SUBFUNC_PDEFORM_CTRL SubFuncPDeformCtrl[IG_EFFECT_SUBFUNC_NUM];

extern float ParticleEndPosFinder[4];
extern float ParticleEndPosNoFinder[4];
extern float HandLightFlareLevel;
extern CFadeVariable<short> HighContrast;

// True while the character looks through (or is raising) the viewfinder.
bool IgEffectPlyrInFinder(const PLYR_WRK* p);

void IgEffectInit();
void IgEffectRelease();
// Once per drawn frame from the effect pass.
void IgEffectMain();

void IgEffectParticleEndPosCalcFinder(float* out);
void IgEffectParticleEndPosCalcNoFinder(float* out);
const float* IgEffectParticleEndPosFinderGet();
const float* IgEffectParticleEndPosNoFinderGet();

// The lens functions' screen effects: two large hits, then an entry.
void IgEffectSubFuncMuraReq(int id, int level);
void IgEffectSubFuncSlowReq(int id);
void IgEffectSubFuncKokuReq(int id, int level);
void IgEffectSubFuncParalyzeReq(int id);
void IgEffectSubFuncViewReq(int id);
void IgEffectSubFuncMetsuReq(int id, int level);
void IgEffectSubFuncRenReq(int id, int level);
void IgEffectSubFuncTsuiReq(int id);
void IgEffectSubFuncFuuReq(int id);
void IgEffectSubFuncEx1Req(int id, int level);
void IgEffectSubFuncEx2Req(int id, int level);
// Frees every entry (and its slot) of a requester.
void IgEffectSubFuncPDeformClear(int id);
void IgEffectMuraCamFreqReq();

// The high-contrast level, 0-100: a fade to `level` over `frames` unless
// the target is already `level`.
void IgEffectHighContrastFade(int level, int frames);
void IgEffectHighContrastInit();
void IgEffectHighContrastReset();
void IgEffectHighContrastWork();
int IgEffectHighContrastGet();

// The hand-light flare level: up 0.125 a frame to 1 while the hand light
// shows, else down to 0.
void IgEffectHandLightFlareInit();
void IgEffectHandLightFlareCtrl();
// Candle fires near the character flicker when it moved at least 0.8.
void IgEffectCandleYuramekiCtrl(const float* pos, const float* prev);

// True when no ghost damage particle is alive.
int IgEffectIsEndParticleSuck();
