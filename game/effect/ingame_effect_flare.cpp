// The hand light's lens flare: a map put that follows the character model,
// drawing the flare at the tip of the hand-light model as the level and the
// model's fade allow.
#include <cstdint>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_light.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapPut.h"
#include "game/player/acs_model.h"
#include "game/player/plyr_wrk.h"

// Position and rotation are refreshed only when the draw passes its tests; otherwise they keep the
// values of the last drawn flare.
float HandLightFlarePos[4];
float HandLightFlareRot[4];

namespace {

constexpr short kFlarePut = 4500;
constexpr uint64_t kFlareHandLight = 1ull << 15;
// Stance, finder and crawling hide the flare.
constexpr uint64_t kFlareHidden = PLYR_FLG_STANCE | PLYR_FLG_FINDER | PLYR_FLG_CRAWL | PLYR_FLG_CRAWL_END;

}  // namespace

// Works only in the span where the model exists but is not yet marked ready; a call after that
// makes nothing. The draw has its own ready test, so the put stays invisible until then.
void IgEffectPlyrPutSet() {
    PLYR_WRK* p = ingame_wrk.plyr;
    if (p == nullptr || p->mdl == nullptr || p->mdl_ready != 0 || PlyrPut != nullptr) return;
    MAP_PUT* put = MapPutSetFunc(kFlarePut, IgEffectPlyrPutDraw, MAP_PUT_LAST);
    if (put == nullptr) return;
    auto* root = static_cast<SGDCOORDINATE*>(p->mdl->GetCoord(0));
    // The put gets the address of the root's world matrix inside the model, which is why it has to
    // go when the model does.
    MapPutSetMatrixPtr(put, root != nullptr ? &root[0].world[0][0] : nullptr);
    MapPutSetZoffset(200.0f, put);
    MapPutSetFirst(put, -1);
    PlyrPut = put;
}

// Deletes by number, then clears the pointer so that a later model can get a new put.
void IgEffectPlyrPutDelete() {
    MapPutDelete(kFlarePut);
    PlyrPut = nullptr;
}

void IgEffectPlyrPutDraw(MAP_PUT*, uint32_t flags) {
    if ((flags & 1) != 0 || IsLockTblOn(6)) return;
    IgEffectHandLightFlareDraw(flags);
    // Runs even when the flare draw returned early, so later draws start from the default
    // registers.
    SetDefaultGsRegs();
}

void IgEffectHandLightFlareDraw(uint32_t flags) {
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (p == nullptr || (p->flags & kFlareHandLight) == 0 || (p->flags & kFlareHidden) != 0) return;
    if (p->mdl == nullptr || p->mdl_ready == 0) return;
    AcsModel* light = p->acs[0];
    if (light == nullptr) return;
    float pitch = 0.0f, yaw = 0.0f;
    IgEffectHandLightFlarePosRot(light, HandLightFlarePos, &pitch, &yaw);
    HandLightFlareRot[0] = -pitch;
    HandLightFlareRot[1] = yaw;
    HandLightFlareRot[2] = HandLightFlareRot[3] = 0.0f;
    // The factor is 1/128, so a model alpha of 128 gives 1. At alpha 64 and level 0.5 the two
    // strengths passed are 0.5 and 0.25; the first ignores the level.
    const float s = 0.0078125f * light->alpha;
    EffRenzFlareDraw((flags & 0x200) != 0 ? 0.0f : s, HandLightFlareLevel * s, HandLightFlarePos, HandLightFlareRot,
                     4);
}

// Takes the angles from two points of the model's coordinate 0, its origin and the tip, both in
// world space. Without a model the outputs are untouched, so the caller sets its angles to 0
// beforehand.
void IgEffectHandLightFlarePosRot(GameModel* model, float* out_pos, float* out_pitch, float* out_yaw) {
    if (model == nullptr) return;
    float tip[4] = {2.09f, -1.000012f, 0.09f, 1.0f};
    float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float base[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    model->GetCoordPos(out_pos, 0, tip);
    model->GetCoordPos(base, 0, origin);
    Get2PosRot(out_pos, base, out_pitch, out_yaw);
    *out_pitch -= 0.298405f;
    *out_yaw += 0.001595f;
    // The limit check has to follow the fixed trims, which can carry an angle past half a turn: a
    // pitch of -3.0 becomes -3.298405.
    RotLimitChk(out_pitch);
    RotLimitChk(out_yaw);
}
