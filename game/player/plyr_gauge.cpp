/*
 * Fills, drains and draws the slow-motion gauge of character 1 and derives the current character's
 * time step and damage factor. Whether slow motion runs is held in PLYR_FLG_SLOW of the player
 * work; the gauge record holds just the fill, the shown fill and the loop voice.
 * PlyrGaugeSlowStart sets the flag, PlyrGaugeMain drains the fill while it is set, and
 * SlowEndSteps clears it when the fill reaches 0 or PlyrGaugeSlowEnd is called. PlyrGaugeInit has
 * to come first, since it marks the loop voice as none.
 */
#include "game/player/plyr_gauge.h"

#include <algorithm>

#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/enemy/enemy_calls.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_equip.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/sys_wrk.h"
#include "game/enemy/ene_snd.h"

namespace {

constexpr int kSlowChr = 1;
constexpr float kDispStep = 0.02f;

bool IsSlowChr() { return PlyrGetCurNo() == kSlowChr && PlyrGetCurWrk() != nullptr; }

bool InSlow() { return IsSlowChr() && (PlyrGetCurWrk()->flags & PLYR_FLG_SLOW) != 0; }

int PlaySe(uint32_t id) { return SndSePlay(id, 100, 4096, 0, nullptr, 0); }

float DrainFactor() { return PlyrEquip4Rate(255); }

// Slow motion off: ghost sounds back to normal, the end sound, the loop
// faded out.
void SlowEndSteps(PLYR_GAUGE* g) {
    if (PLYR_WRK* w = PlyrGetCurWrk()) w->flags &= ~PLYR_FLG_SLOW;
    EneSndSlowSet(0);
    PlaySe(PLYR_SE_SLOW_END);
    PlyrGaugeSeStop(g);
}

// Modes whose hold follows the holding ghost's own step, by attack kind.
bool HoldFollowsGhost(const PLYR_WRK* w) {
    if (w->mode < PLYR_MODE_DMG_START || w->mode > PLYR_MODE_DMG_RECOVER) return false;
    const int k = w->attack_kind;
    if (!((k >= 3 && k <= 6) || k == 10 || k == 11)) return false;
    const int e = w->hold_ene;
    return e < ENE_WRK_MAX && IsActEnemy(e);
}

}  // namespace

void PlyrGaugeInit(PLYR_GAUGE* g) {
    g->disp = 0.0f;
    g->fill = 0.0f;
    g->loop_se = -1;
}

void PlyrGaugeAdd(float v, PLYR_GAUGE* g) {
    // No gain is taken while slow motion is running.
    if (!IsSlowChr() || InSlow()) return;
    g->fill = std::min(g->fill + v * PlyrEquip3Rate(255), PLYR_GAUGE_MAX);
}

void PlyrGaugeSub(float v, PLYR_GAUGE* g) {
    if (!IsSlowChr()) return;
    g->fill -= v * DrainFactor();
    if (g->fill <= 0.0f) {
        g->fill = 0.0f;
        SlowEndSteps(g);
    }
}

float PlyrGaugeGet(PLYR_GAUGE* g) { return IsSlowChr() ? g->fill : 0.0f; }

float PlyrGaugeGetRate(PLYR_GAUGE* g) { return g != nullptr && IsSlowChr() ? g->fill / PLYR_GAUGE_MAX : 0.0f; }

int PlyrGaugeSlowStart(PLYR_GAUGE* g) {
    if (!IsSlowChr() || g->fill < PLYR_GAUGE_START_COST) return 0;
    g->fill -= PLYR_GAUGE_START_COST * DrainFactor();
    if (g->fill <= 0.0f) {
        g->fill = 0.0f;
        SlowEndSteps(g);
    }
    PlyrGetCurWrk()->flags |= PLYR_FLG_SLOW;
    EneSndSlowSet(1);
    PlaySe(PLYR_SE_SLOW_START);
    g->loop_se = PlaySe(PLYR_SE_SLOW_LOOP);
    return 1;
}

void PlyrGaugeSlowEnd(PLYR_GAUGE* g) { SlowEndSteps(g); }

void PlyrGaugeSeStop(PLYR_GAUGE* g) {
    // The handle goes back to -1 after a stop, so a repeated call ends here.
    if (g->loop_se == -1) return;
    if (SndSeIsPlaying(g->loop_se)) SndSeFadeStop(g->loop_se, 5);
    g->loop_se = -1;
}

void PlyrGaugeMain(PLYR_GAUGE* g) {
    if (!IsSlowChr()) return;
    if (InSlow()) PlyrGaugeSub(GetFrameTimeScale(), g);
    // This comes after the drain, so with this function on the fill ends each call at 1000.
    if (GetLensWrk()->GetFunc(8)) g->fill = PLYR_GAUGE_MAX;
    else if (g->fill < 0.0f) g->fill = 0.0f;
    const float want = g->fill / PLYR_GAUGE_MAX;
    const float diff = want - g->disp;
    // Moves by 0.02 per call and lands on the target once it is that close: from 0.50 with a fill
    // of 530 it shows 0.52, then 0.53.
    g->disp = diff > kDispStep ? g->disp + kDispStep : diff < -kDispStep ? g->disp - kDispStep : want;
    g->disp = std::clamp(g->disp, 0.0f, 1.0f);
}

void PlyrGaugeDraw(float x, float y, PLYR_GAUGE* g, int alpha) {
    if (!IsSlowChr()) return;
    // 1 is running, 2 is too low to start, 0 is ready to start.
    const int state = InSlow() ? 1 : g->fill < PLYR_GAUGE_START_COST ? 2 : 0;
    HudSlowGaugeDraw(state, x, y, float(alpha) / 128.0f, g->disp);
}

PLYR_GAUGE* PlyrGaugeGetSaveData(PLYR_GAUGE* g) { return g; }

float PlyrGaugeTimeStep(PLYR_GAUGE*) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr) return 1.0f;
    if (w->mode == PLYR_MODE_DEATH) return 1.0f;
    float step = (w->flags & PLYR_FLG_SLOW_STEP) ? 0.6f : 1.0f;
    if (InSlow()) step *= 0.67f;
    // The holding ghost's step replaces the product rather than joining it; without a hold, both
    // slowdowns together give 0.6 * 0.67 = 0.402.
    if (HoldFollowsGhost(w)) step = ene_wrk[w->hold_ene].frame_step;
    return step;
}

float PlyrGaugeDmgRate(PLYR_GAUGE*) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr || w->mode == PLYR_MODE_DEATH) return 1.0f;
    return InSlow() ? 0.34f : 1.0f;
}
