// The in-game effect controller: where the ghost damage particles fly, the
// hand light's lens-flare level, the candle flicker when the character walks
// by, the high-contrast level the story presets blend towards, the lens
// functions' screen-effect entries, and the footstep and ghost-end particles.
#pragma once

#include <cstdint>

#include "game/photo/fndr_variable.h"

struct EFFECT_CONT;
struct MAP_PUT;
struct PLYR_WRK;
class GameModel;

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
extern float HandLightFlarePos[4];
extern float HandLightFlareRot[4];  // pitch, yaw, 0, 0
extern MAP_PUT* PlyrPut;            // the flare's map put, or none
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

// The flare's map put (4500), drawn first in the last group and following
// the character model's root: made when the current character's model
// becomes ready (once), deleted with the model.
void IgEffectPlyrPutSet();
void IgEffectPlyrPutDelete();
// The put's draw: the flare unless the flags have 1 or lock 6 is on.
void IgEffectPlyrPutDraw(MAP_PUT* put, uint32_t flags);
// The hand light's lens flare on the character's hand-light model, scaled
// by that model's fade; only the beam when the flags have 0x200.
void IgEffectHandLightFlareDraw(uint32_t flags);
// Where the flare sits on a hand-light model and which way it points;
// nothing without a model.
void IgEffectHandLightFlarePosRot(GameModel* model, float* out_pos, float* out_pitch, float* out_yaw);

// A footstep on the floor sound 7251 kicks up particles outside the finder.
void IgEffectFootStepReq(const float* pos, int sound);
// An end burst of 48 particles of a colour at a position.
void IgEffectEffectEndParticleReq(const float* pos, int colour);
// True when no ghost damage particle is alive.
int IgEffectIsEndParticleSuck();

// Draw callbacks of room objects; each returns at once when the flags have
// 8. The water flow blends by its row, the light shaft adds, unlit and
// fogged by distance; the stone lanterns step their pulse and draw.
void IgEffectWaterFlowModelDraw(MAP_PUT* put, uint32_t flags);
void IgEffectLightComeInModelDraw(MAP_PUT* put, uint32_t flags);
void IgEffectTourouFreaModelDraw(MAP_PUT* put, uint32_t flags);
void IgEffectTourouBaseModelDraw(MAP_PUT* put, uint32_t flags);

// A free butterfly, while fewer than 10 fly, one time in 400; and the cut
// of every butterfly and their sparkles.
void IgEffectButterflyReq(const float* pos);
void IgEffectButterflyAllCut();
