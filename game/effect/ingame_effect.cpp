/*
 * Keeps the small per-frame states behind the in-game effects and passes requests on to the
 * particle, fire and large-hit modules. IgEffectMain first sets where damage particles end, then
 * steps the screen-effect entries, the flare level, the candles and the contrast fade. Requests
 * fill a shared table of ten entries through SubFuncReq; SubFuncStep counts down their delays and
 * frees them, and a requester can drop its own entries by id. The flare level computed here is
 * read by the flare's draw. The player record is fetched anew by each step that needs it and may
 * be null.
 */
#include "game/effect/ingame_effect.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_butterfly.h"

#include "game/effect/effect.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_preset.h"
#include "game/common/utility.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapPut.h"
#include "game/photo/fndr_parts.h"
#include "game/player/plyr_wrk.h"
#include "ps2/libvu0.h"

SUBFUNC_PDEFORM_CTRL SubFuncPDeformCtrl[IG_EFFECT_SUBFUNC_NUM];
float ParticleEndPosFinder[4];
float ParticleEndPosNoFinder[4];
float HandLightFlareLevel;
CFadeVariable<short> HighContrast;
// Null means no put exists; IgEffectPlyrPutSet relies on this to make just one.
MAP_PUT* PlyrPut = nullptr;

namespace {

// The same bit as kFlareHandLight in the flare's draw; the two must stay equal, or the level and
// the drawing would follow different flags.
constexpr uint64_t kHandLight = 1ull << 15;

PLYR_WRK* Cur() { return ingame_wrk.plyr; }

void FreeEntry(SUBFUNC_PDEFORM_CTRL& e) {
    e.slot = nullptr;
    e.state = 0;
}

// Frees every busy entry of `id` with its slot.
void ClearOwner(int id) {
    // FreeEntry leaves the id in place, so the state test is what keeps an already freed entry
    // from having a slot reset again.
    for (SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl)
        if (e.state != 0 && e.id == id) {
            ResetEffects(e.slot);
            FreeEntry(e);
        }
}

// One lens function: its kind, its delay and its three pairs of large hits
// (level 0, 1, other; functions without a level use the first).
struct SubFunc {
    // Must stay within 0 to 10: SubFuncStep starts no other kind, and such an entry would hold its
    // place in state 1 until cleared.
    int kind;
    int delay;
    int hits[3][2];
};
constexpr SubFunc kMura{0, 3, {{6, 7}, {8, 9}, {10, 11}}};
constexpr SubFunc kSlow{1, 32, {{4, 5}, {4, 5}, {4, 5}}};
constexpr SubFunc kKoku{2, 5, {{12, 13}, {14, 15}, {16, 17}}};
constexpr SubFunc kParalyze{3, 22, {{18, 19}, {18, 19}, {18, 19}}};
constexpr SubFunc kView{4, 46, {{20, 21}, {20, 21}, {20, 21}}};
constexpr SubFunc kMetsu{5, 5, {{22, 23}, {24, 25}, {26, 27}}};
constexpr SubFunc kRen{6, 0, {{28, 29}, {30, 31}, {32, 33}}};
constexpr SubFunc kTsui{7, 25, {{34, 35}, {34, 35}, {34, 35}}};
constexpr SubFunc kFuu{8, 25, {{36, 37}, {36, 37}, {36, 37}}};
constexpr SubFunc kEx1{9, 3, {{38, 39}, {40, 41}, {42, 43}}};
constexpr SubFunc kEx2{10, 3, {{44, 45}, {46, 47}, {48, 49}}};

// The two hits are requested first and do not depend on a free entry; with all ten busy, just the
// entry is dropped. Any level other than 0 or 1, negative ones included, takes the third pair:
// kMura at level 5 requests hits 10 and 11.
void SubFuncReq(const SubFunc& f, int id, int level) {
    const int row = level == 0 ? 0 : level == 1 ? 1 : 2;
    EneDmgLargeHitReq(f.hits[row][0]);
    EneDmgLargeHitReq(f.hits[row][1]);
    for (SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl)
        if (e.state == 0) {
            e = {id, 0, f.kind, f.delay, nullptr, 1};
            return;
        }
}

// Refreshes only the end point of the current view and hands that one on; the other array keeps
// its last value until the view changes.
void ParticleEndPos() {
    PLYR_WRK* p = Cur();
    if (p == nullptr) return;
    const float* end = ParticleEndPosNoFinder;
    if (IgEffectPlyrInFinder(p)) {
        IgEffectParticleEndPosCalcFinder(ParticleEndPosFinder);
        end = ParticleEndPosFinder;
    } else {
        IgEffectParticleEndPosCalcNoFinder(ParticleEndPosNoFinder);
    }
    EneDmgParticleEndPosSet(end);
}

void SubFuncStep() {
    // Finished entries are freed before the waiting ones advance, so an entry that reaches state 2
    // in this step is first checked in the next one.
    for (SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl)
        if (e.state == 2 && (e.slot == nullptr || !EffectExecCheck(e.slot, 22))) FreeEntry(e);
    for (SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl) {
        if (e.state != 1) continue;
        // A delay of 3 counts through three steps and starts on the fourth; a delay of 0 starts on
        // the first step.
        if (e.wait_cnt != e.delay) {
            ++e.wait_cnt;
        } else if (e.kind >= 0 && e.kind <= 10) {
            // This frees the requester's other entries, even those still waiting, and also e
            // itself. The state therefore has to be set after the call; id and kind survive it.
            ClearOwner(e.id);
            e.slot = nullptr;
            e.state = 2;
        }
    }
}

}  // namespace

bool IgEffectPlyrInFinder(const PLYR_WRK* p) {
    return p != nullptr && (p->flags & (PLYR_FLG_FINDER_START | PLYR_FLG_FINDER)) != 0;
}

// Forgets the slots and the put without freeing them, so it suits a start where none are live;
// IgEffectRelease is what deletes the put.
void IgEffectInit() {
    for (SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl) e = {};
    HandLightFlareLevel = 0.0f;
    HighContrast = {};
    PlyrPut = nullptr;
}

void IgEffectRelease() {
    IgEffectHighContrastReset();
    if (PlyrPut != nullptr) IgEffectPlyrPutDelete();
}

void IgEffectMain() {
    ParticleEndPos();
    SubFuncStep();
    IgEffectHandLightFlareCtrl();
    if (const PLYR_WRK* p = Cur()) IgEffectCandleYuramekiCtrl(p->pos, p->pos_prev);
    IgEffectHighContrastWork();
}

// Turns a fixed offset from the eye by pitch, then yaw, then moves it to the eye position. With
// both angles 0, a player at x 100, z 50 gives x 91.188, z 62.792. Without a player, out is left
// untouched.
void IgEffectParticleEndPosCalcFinder(float* out) {
    const PLYR_WRK* p = Cur();
    if (p == nullptr) return;
    float m[4][4];
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, p->view_pitch);
    sceVu0RotMatrixY(m, m, p->rot[1]);
    const float t[4] = {p->pos[0], p->pos[1] + p->eye_ofs, p->pos[2], 0.0f};
    sceVu0TransMatrix(m, m, t);
    // The w of 1 is needed for the translation to apply.
    const float local[4] = {-8.812f, 9.104f, 12.792f, 1.0f};
    sceVu0ApplyMatrix(out, m, local);
}

void IgEffectParticleEndPosCalcNoFinder(float* out) {
    PLYR_WRK* p = Cur();
    if (p == nullptr) return;
    // Until the model is ready its coordinates are not used, and the player's own position stands
    // in.
    if (p->mdl != nullptr && p->mdl_ready) {
        float local[4] = {2.0f, 1.6f, 0.0f, 1.0f};
        p->mdl->GetCoordPos(out, 2, local);
        return;
    }
    for (int k = 0; k < 4; ++k) out[k] = p->pos[k];
}

const float* IgEffectParticleEndPosFinderGet() { return ParticleEndPosFinder; }
const float* IgEffectParticleEndPosNoFinderGet() { return ParticleEndPosNoFinder; }

void IgEffectSubFuncMuraReq(int id, int level) { SubFuncReq(kMura, id, level); }
void IgEffectSubFuncSlowReq(int id) { SubFuncReq(kSlow, id, 0); }
void IgEffectSubFuncKokuReq(int id, int level) { SubFuncReq(kKoku, id, level); }
void IgEffectSubFuncParalyzeReq(int id) { SubFuncReq(kParalyze, id, 0); }
void IgEffectSubFuncViewReq(int id) { SubFuncReq(kView, id, 0); }
void IgEffectSubFuncMetsuReq(int id, int level) { SubFuncReq(kMetsu, id, level); }
void IgEffectSubFuncRenReq(int id, int level) { SubFuncReq(kRen, id, level); }
void IgEffectSubFuncTsuiReq(int id) { SubFuncReq(kTsui, id, 0); }
void IgEffectSubFuncFuuReq(int id) { SubFuncReq(kFuu, id, 0); }
void IgEffectSubFuncEx1Req(int id, int level) { SubFuncReq(kEx1, id, level); }
void IgEffectSubFuncEx2Req(int id, int level) { SubFuncReq(kEx2, id, level); }

void IgEffectSubFuncPDeformClear(int id) { ClearOwner(id); }

void IgEffectMuraCamFreqReq() { PhotoShakeReq(); }

// A repeated call with the same target is ignored even if the frame count differs, so a caller can
// ask every frame without restarting the fade.
void IgEffectHighContrastFade(int level, int frames) {
    if (HighContrast.target != level) HighContrast.Fade(level, frames);
}
void IgEffectHighContrastInit() { IgEffectHighContrastReset(); }
void IgEffectHighContrastReset() { HighContrast = {}; }
void IgEffectHighContrastWork() { HighContrast.Work(); }
int IgEffectHighContrastGet() { return HighContrast.value; }

void IgEffectHandLightFlareInit() { HandLightFlareLevel = 0.0f; }

// A full rise or fall takes eight frames, and a change of state midway turns back from the current
// level. Crawling is not tested here: it hides the flare in the draw but does not lower the level.
void IgEffectHandLightFlareCtrl() {
    const PLYR_WRK* p = Cur();
    const bool shown = p != nullptr && (p->flags & kHandLight) != 0 &&
                       (p->flags & (PLYR_FLG_STANCE | PLYR_FLG_FINDER_START | PLYR_FLG_FINDER)) == 0 &&
                       p->mode != PLYR_MODE_DMG_HELD && HandLightEffectIsDisp();
    HandLightFlareLevel += shown ? 0.125f : -0.125f;
    if (HandLightFlareLevel > 1.0f) HandLightFlareLevel = 1.0f;
    if (HandLightFlareLevel < 0.0f) HandLightFlareLevel = 0.0f;
}

void IgEffectCandleYuramekiCtrl(const float* pos, const float* prev) {
    const float dx = pos[0] - prev[0], dy = pos[1] - prev[1], dz = pos[2] - prev[2];
    // Compares squares to avoid a root, 0.64 being 0.8 squared: a move of 0.6 on x and 0.5 on z
    // gives 0.61 and stops here, while 0.6 on both gives 0.72 and goes on.
    if (dx * dx + dy * dy + dz * dz < 0.64f) return;
    EFFECT_CONT* world = EffectWorldSlots();
    for (int n = 0; n < EFF_WORLD_SLOTS; ++n)
        if (world[n].eff_type == 20) EffCandleFireNearCheck(&world[n], pos);
}

void IgEffectFootStepReq(const float* pos, int sound) {
    const PLYR_WRK* p = Cur();
    // A missing player does not block the request.
    if (p != nullptr && (p->flags & PLYR_FLG_FINDER_START) != 0) return;
    if (sound == 7251) EffParticleReq(4, pos, 777);
}

void IgEffectEffectEndParticleReq(const float* pos, int colour) {
    ENE_DMG_PARTICLE_REQ req{};
    for (int k = 0; k < 4; ++k) req.pos[k] = pos[k];
    req.end_pos = nullptr;
    req.num = 48;
    req.dist = 0.0f;
    req.mode = 0;
    req.col_no = colour;
    EffectEndParticleEffectReq(&req);
}

int IgEffectIsEndParticleSuck() { return IsActiveEneDmgParticle() ? 0 : 1; }

void IgEffectButterflyReq(const float* pos) {
    // The count is tested first, so no random number is drawn while ten or more fly.
    if (EffectButterflyNumGet() < 10 && GetRandValIByF(400) == 0) EffectButterflyReq(pos);
}

void IgEffectButterflyAllCut() {
    EffectButterflyAllCut();
    EffectButterflyParticleAllCut();
}
