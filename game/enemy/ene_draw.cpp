/*
 * Draws a ghost's model, with its aura when it has one, in a first or second pass chosen by the
 * draw flags. Motion is advanced just before the draw, and a linked model-30 leader is drawn
 * straight after its ghost. EneBlinkCapture separately serves the depth checks that slots have
 * asked for.
 */
#include "game/enemy/ene_draw.h"

#include "game/common/lock_tbl.h"
#include "game/effect/effect_ene_aura.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_link.h"
#include "game/enemy/ene_eff.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/enemy/ene_slot.h"
#include "game/graph3d/char_model.h"

namespace {

constexpr uint32_t kSecondPass = 0x200;

bool Drawable(const ENE_WRK* w) {
    return !IsLockTblOn(11) && w->state == 3 && w->anime_no != 255 && w->model != nullptr;
}

void DrawOne(ENE_WRK* w, uint32_t draw_flags, int depth) {
    if (!Drawable(w) || (w->flags & ENE_FLG_HIDE)) return;
    bool motion = true;
    if (draw_flags & kSecondPass) {
        // Bit 0x800000 moves both the motion and the draw to the second pass. Bit 0x400000 alone
        // draws in both passes but advances the motion only in the first.
        if (!(w->dat_flags & 0xC00000)) return;
        motion = (w->dat_flags & 0x800000) != 0;
    } else if (w->dat_flags & 0x800000) {
        return;
    }
    if (motion) EnemyMotionWorkOne(w);
    const ENE_AURA_DAT* aura = EneAuraDatGet(w, 255);
    if ((w->dat_flags & 0x40) || aura == nullptr || aura->on == 0) {
        w->model->SetAlpha(w->alpha);
        w->model->DrawMdl();
    } else if (w->alpha != 0) {
        // The model is drawn at a fixed 128 between the frame calls; the ghost's own alpha goes to
        // the aura draw instead.
        w->model->SetAlpha(128);
        EneAuraFrameBegin();
        w->model->DrawMdl();
        EneAuraFrameEnd(aura);
        EneAuraDraw(aura, w->alpha, w->aura_phase);
    } else {
        w->model->SetAlpha(0);
        w->model->DrawMdl();
    }
    // Limited to the first pass, so a ghost drawn in both does not advance its phase twice.
    if (!(draw_flags & kSecondPass) && !(w->flags & ENE_FLG_ALPHA_HELD)) w->aura_phase += 2.0f;
    // A model-30 leader has no draw entry of its own: it is drawn right
    // after the ghost that names it (a chain, cut at the slot count).
    if (w->kind > 1 || w->dat == nullptr || depth >= ENE_WRK_MAX) return;
    ENE_WRK* leader = EneLinkAt(w, 0);
    if (leader == nullptr || leader == w || leader->state != 3 || leader->hp == 0) return;
    if (EneDatGet<int16_t>(leader->cmn, ENE_DAT_MDL) != 30) return;
    // Flags 0 give the leader first-pass handling even when its ghost is drawn in the second. The
    // growing depth stops leaders that name each other.
    DrawOne(leader, 0, depth + 1);
}

}  // namespace

void EnemyMotionWorkOne(ENE_WRK* w) {
    if (!Drawable(w)) return;
    w->model->SetAnimeSpeed(w->frame_step);
    w->model->UpdateMatrix();
    EneMdlWatchUpdate(w);
}

void EnemyDrawOne(ENE_WRK* w, uint32_t draw_flags) { DrawOne(w, draw_flags, 0); }

void EneBlinkCapture() {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ENE_WRK& e = ene_wrk[i];
        if (!e.judge_req) continue;
        CheckPointDepth(&e.judge, i * 10);
        // Each request is served once; slot 3, for example, uses number 30 for its check.
        e.judge_req = 0;
    }
}
