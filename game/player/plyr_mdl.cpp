/*
 * Updates and draws the current character's model with its accessories, and answers questions
 * about its joints and light. PlyrMdlMain brings matrices, shapes, limbs and the look-at up to
 * date, and PlyrMdlDraw then decides per pass what is visible from the finder, peep and lock
 * state. Accessory fades are requested with PlyrSet280Req, kept in the player work and advanced by
 * PlyrAcsFadeStep, which the draw call itself runs outside the flagged pass.
 */
#include "game/player/plyr_mdl.h"

#include "game/common/lock_tbl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/g3dCore.h"
#include "game/graph3d/gra3dLight.h"
#include "game/photo/photo_mode.h"
#include "game/player/acs_model.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_look.h"

using namespace PlayerInternal;

namespace {

constexpr int kLockHide = 6;
constexpr int kPassFlag = 0x200;
constexpr int kAcsFirst = 2;  // the costume accessory drawn before the body

void DrawAcs(AcsModel* m) {
    if (m == nullptr) return;
    m->UpdateMatrix();
    m->DrawMdl();
}

bool HeldDrawn(int anime, bool pass, bool down_no_peep) {
    // These animations show the held accessory only with the finder down and no peeping; the next
    // group shows it in both passes, and 24 to 28 only in the flagged pass.
    if ((anime >= 101 && anime <= 106) || anime == 150 || anime == 151 || anime == 173 || anime == 174)
        return down_no_peep;
    if (anime == 130 || anime == 152 || anime == 149) return true;
    return pass && anime >= 24 && anime <= 28;
}

float FadeStepOf(PLYR_ACS_FADE& f, float ts) {
    switch (f.state) {
    case PLYR_ACS_ST_START: {
        // The first step is a full 128 up or down, to bring the accessory to its start value; a
        // start other than 128 goes down.
        const float step = f.start == 128.0f ? 128.0f : -128.0f;
        // A length of 0 or less goes straight to done, so the division by the length below is not
        // reached with 0.
        f.state = f.len <= 0.0f ? PLYR_ACS_ST_DONE : f.wait > 0.0f ? PLYR_ACS_ST_WAIT : PLYR_ACS_ST_FADE;
        f.timer = 0.0f;
        return step;
    }
    case PLYR_ACS_ST_WAIT:
        f.timer += ts;
        if (f.timer >= f.wait) f.state = PLYR_ACS_ST_FADE, f.timer = 0.0f;
        return 0.0f;
    case PLYR_ACS_ST_FADE:
        f.timer += ts;
        if (f.timer >= f.len) f.state = PLYR_ACS_ST_DONE;
        // The change is spread over the length: 0 to 128 in 32 frames gives 4 per call at a time
        // step of 1, and 2 at 0.5.
        return (f.end - f.start) / f.len * ts;
    // Each call after the end repeats the full step toward the end value: up for any end but 0.
    case PLYR_ACS_ST_DONE: return f.end != 0.0f ? 128.0f : -128.0f;
    default: return 0.0f;
    }
}

}  // namespace

void PlyrSet280Req(int part, int start, int wait, int end, int frames) {
    PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr || part < 0 || part > 2) return;
    // A new request replaces a running fade of the same part and starts with its next step.
    w->acs_fade[part] = {PLYR_ACS_ST_START, 0.0f, float(start), float(wait), float(end), float(frames)};
}

void PlyrAcsFadeStep(PLYR_WRK* wrk, int part) {
    if (wrk == nullptr || part < 0 || part > 2) return;
    // The fade state advances even if the part has no model. The pace follows the current
    // character's time step, so slow motion stretches it.
    const float step = FadeStepOf(wrk->acs_fade[part], PlyrGaugeTimeStep(GetAlbumSaveDisp()));
    if (AcsModel* m = wrk->acs[part]) {
        m->fade_step = step;
        m->FadeStep();
    }
}

void PlyrAcsFadeCtrl(int part) { PlyrAcsFadeStep(PlyrGetCurWrk(), part); }

int PlyrAcsIsNot2(int, int acs) { return acs != 2; }

int PlyrMdlDrawAble() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w != nullptr && (w->flags & (PLYR_FLG_CRAWL | PLYR_FLG_CRAWL_END))) return 0;
    return IsLockTblOn(kLockHide) ? 0 : 1;
}

void PlyrMdlDraw(PLYR_WRK* work, int flags) {
    if (work == nullptr || work->mdl == nullptr || work->mdl_ready != 1) return;
    // Crawling draws nothing and, unlike the lock below, also stops the fades.
    if (work->flags & (PLYR_FLG_CRAWL | PLYR_FLG_CRAWL_END)) return;
    const bool pass = (flags & kPassFlag) != 0;
    const bool raised = (work->flags & PLYR_FLG_FINDER) != 0;
    const bool peep = (work->view_bits & 1) != 0;
    // Photo mode 0 uses accessory part 1 as the held one, other modes part 2.
    const int held = GetPhotoModeWrk()->GetMode() == 0 ? 1 : 2;
    if (IsLockTblOn(kLockHide)) {
        // While hidden the fades still run on, and only outside the flagged pass, so a frame with
        // both passes advances them once.
        if (!pass) PlyrAcsFadeStep(work, held), PlyrAcsFadeStep(work, 0);
        return;
    }
    const bool costume_shown = pass || !raised;
    if (work->acs_on == kAcsFirst && costume_shown) DrawAcs(work->acs_costume);
    // With the finder raised the body is drawn in the flagged pass alone; with it down, in either
    // pass unless peeping. Otherwise only DrawMdlPre runs.
    if (raised ? pass : !peep) work->mdl->DrawMdl();
    else work->mdl->DrawMdlPre();
    if (!pass) {
        // The fades advance before the held accessories are drawn, so the new step already shows
        // in this call.
        PlyrAcsFadeStep(work, held);
        PlyrAcsFadeStep(work, 0);
    }
    if (HeldDrawn(work->anime, pass, !raised && !peep)) DrawAcs(work->acs[held]);
    if ((work->flags & PLYR_FLG_MOTION1) && !raised && !peep) DrawAcs(work->acs[0]);
    // Costume accessory 2 was drawn before the body; the others follow it here.
    if (work->acs_on != 0 && work->acs_on != kAcsFirst && costume_shown) DrawAcs(work->acs_costume);
}

void PlyrGetJointPos(int joint, float* out, const float* offset) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    // Without a model or the joint, out is left untouched, so callers should fill it beforehand,
    // as the look searches do.
    if (w == nullptr || w->mdl == nullptr) return;
    const int coord = w->mdl->GetJointCoord(joint);
    if (coord == -1) return;
    float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (offset != nullptr)
        for (int k = 0; k < 4; ++k) origin[k] = offset[k];
    w->mdl->GetCoordPos(out, coord, origin);
}

float PlyrGetJointRot(int joint, int axis) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr || w->mdl == nullptr) return 0.0f;
    return w->mdl->GetCoordRot(w->mdl->GetJointCoord(joint), axis);
}

float PlyrGetJointRotY(int joint) { return PlyrGetJointRot(joint, 1); }

void PlyrMdlMain() {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->mdl == nullptr || p->mdl_ready != 1 || IsLockTblOn(kLockHide)) return;
    PLYR_WRK& w = *p;
    CharPlayerModel* m = w.mdl;
    if (w.anime == 24) m->SetIdleFrame();
    // Matrices come first, since the limb steps and the look-at work from the joint positions.
    m->UpdateMatrix();
    m->UpdateShapes();
    if (!PlyrIsFirstPersonView(&w)) {
        m->SetLight(1);
        m->ArmIk();
        m->FootIk();
        PlyrLookMain();
    } else {
        // In first person the model light is off, and foot placement and the look-at are skipped;
        // the arms are still solved.
        m->SetLight(0);
        m->ArmIk();
    }
}

GRA3DCHARLIGHTS* GetPlyrCharLights() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    // Null without a model, which PlyrMdlGetLight passes on and PlyrMdlLightIsOn reports as off.
    return p != nullptr && p->mdl != nullptr ? p->mdl->GetLights() : nullptr;
}

G3DLIGHT* PlyrMdlGetLight() {
    GRA3DCHARLIGHTS* lights = GetPlyrCharLights();
    return lights != nullptr ? &lights->own : nullptr;
}

int PlyrMdlLightIsOn() {
    const G3DLIGHT* light = PlyrMdlGetLight();
    return light != nullptr && light->type != G3D_LIGHT_NONE ? 1 : 0;
}
