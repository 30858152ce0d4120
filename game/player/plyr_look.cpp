/*
 * Picks what the current character's head should look at and drives the model's watch control
 * toward it. PlyrLookMain first honours a position set by PlyrLookPosSet; otherwise it runs the
 * row searches level by level and takes the nearest hit of the first level that has one. Each
 * search ends in None or Offer, which keep the row's target and apply the time rule, and
 * PlyrLookTimeStep counts down only the winning row. The rows' state is shared by all these steps,
 * so the search has to come before the time step within a frame.
 */
#include "game/player/plyr_look.h"

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/enemy/enemy.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapEff.h"
#include "game/map/MapObjWrk.h"
#include "game/map/cam_stance.h"
#include "game/player/player.h"
#include "game/player/player_internal.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_sight.h"
#include "game/player/unit_ctl.h"
#include "game/system/sys_wrk.h"
#include "game/player/plyr_mdl.h"

using namespace PlayerInternal;

// The target part is overwritten whenever PlyrLookMain tracks something; the other values stay as
// the limits.
CHAR_WATCH_PRM plyr_look_watch = {{0, 0, 0, 1}, 5.0f,   16.0f,  50.0f,  0.349f, 0.449f, 0.185f,
                                  0.196f,       0.524f, 0.393f, 0.628f, 0.314f};

namespace {

int SearchStick();
int SearchPoint();
int SearchDirect();
int SearchEnemy();
int SearchEnemySp();
int SearchNpc();
int SearchCat();
int SearchSpot();

// Rows must stay in the order of the PLYR_LOOK_ numbers, because the searches index their state by
// them. The searches for ghosts, NPCs and the cat pass their own reach to Nearest and don't read
// the distance given here.
const PLYR_LOOK_PRM plyr_look_prm[PLYR_LOOK_ROWS] = {
    {1, 0, -1, SearchStick},    {1, 0, -1, SearchPoint},     {2, 0, -1, SearchDirect},
    {3, 200, -1, SearchEnemy},  {3, 0, -1, SearchEnemySp},   {4, 40, 150, SearchNpc},
    {4, 40, 150, SearchCat},    {5, 100, 150, SearchSpot},   {5, 100, -1, MapEffPlyrLook},
    {5, 100, 150, MapObjLookSearch},
};

PLYR_LOOK_WRK plyr_look_wrk[PLYR_LOOK_ROWS];
float direct_time = -1.0f;  // row 2's time per request
CHAR_WATCH_PRM* plyr_look_pos = nullptr;
float plyr_look_direct_pos[4] = {0, 0, 0, 1};
float plyr_look_origin[4] = {0, 0, 0, 1};
int last_id[PLYR_LOOK_ROWS];

// The direct row takes its time from the last request, so the -1 in its table row is not used.
float RowTime(int row) { return row == PLYR_LOOK_DIRECT ? direct_time : plyr_look_prm[row].time; }

void Head(float* out) { PlyrGetJointPos(2, out, nullptr); }

float Dist3(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool NoWall(const float* a, const float* b) {
    return PlyrLineHitCheck(b) == 0 && MapAreaHitLineCheck(a, b, GetPlyrAreaNo()) <= 0;
}

// Nothing found: the row forgets its targets.
int None(int row) {
    // Forgetting the last target lets the same one be accepted again after its time has run out;
    // while it stays a candidate it would go on being refused.
    plyr_look_wrk[row].last = nullptr;
    plyr_look_wrk[row].target = nullptr;
    return 0;
}

// A candidate found: accepted when the time rule lets it.
int Offer(int row, void* target, const float* pos, float dist) {
    PLYR_LOOK_WRK& w = plyr_look_wrk[row];
    // Set before the check, which compares this target with the last one.
    w.target = target;
    if (!PlyrLookTimeCheck(row)) return 0;
    std::memcpy(w.pos, pos, sizeof w.pos);
    w.dist = dist;
    w.kind = int16_t(row);
    return 1;
}

// The nearest of a set of points within reach and sight.
struct Nearest {
    void* target = nullptr;
    float pos[4] = {};
    float dist = 0.0f;
    void Try(void* t, const float* p, const float* head, float limit, bool sight) {
        const float d = Dist3(p, head);
        // A limit of 0 means any distance. On equal distances the earlier candidate stays.
        if ((limit > 0.0f && d > limit) || (target != nullptr && d >= dist)) return;
        // The wall test comes last, so it runs only for a candidate that would become the nearest;
        // a hidden one leaves the previous choice in place.
        if (sight && !NoWall(head, p)) return;
        target = t;
        dist = d;
        std::memcpy(pos, p, sizeof pos);
    }
    int Result(int row) { return target == nullptr ? None(row) : Offer(row, target, pos, dist); }
};

int SearchStick() {
    const PLYR_WRK& w = Cur();
    if (!(w.flags & PLYR_FLG_MOTION1) || !PlyrHasMove320()) return None(PLYR_LOOK_STICK);
    float arm[4] = {0, 0, 0, 1}, head[4] = {0, 0, 0, 1};
    PlyrGetJointPos(7, arm, nullptr);
    Head(head);
    // The look yaw is relative to the body, so the body's own yaw is added to get a world
    // direction.
    const float yaw = w.look_yaw + w.rot[1];
    // A point 40 units along the look direction: yaw and pitch 0 give (0, 0, 40), and a positive
    // pitch lowers it.
    const float ahead[4] = {std::cos(w.look_pitch) * std::sin(yaw) * 40.0f, -std::sin(w.look_pitch) * 40.0f,
                            std::cos(w.look_pitch) * std::cos(yaw) * 40.0f, 0.0f};
    const float pos[4] = {arm[0] + ahead[0], arm[1] + ahead[1], arm[2] + ahead[2], 1.0f};
    return Offer(PLYR_LOOK_STICK, &plyr_look_wrk[PLYR_LOOK_STICK], pos, Dist3(pos, head));
}

int SearchPoint() {
    const float* t = (Cur().flags & PLYR_FLG_STANCE) ? CamStanceGetTarget() : nullptr;
    if (t == nullptr) return None(PLYR_LOOK_POINT);
    // The fixed distance of 1 lets this row win level 1 unless the stick's point lies within 1 of
    // the head.
    return Offer(PLYR_LOOK_POINT, &plyr_look_wrk[PLYR_LOOK_POINT], t, 1.0f);
}

int SearchDirect() {
    // The remaining time is what makes a request live; at 0 the row drops out until
    // PlyrLookDirectSet is called again.
    if (plyr_look_wrk[PLYR_LOOK_DIRECT].time <= 0.0f) return None(PLYR_LOOK_DIRECT);
    float head[4] = {0, 0, 0, 1};
    Head(head);
    return Offer(PLYR_LOOK_DIRECT, plyr_look_direct_pos, plyr_look_direct_pos, Dist3(plyr_look_direct_pos, head));
}

// Active ghosts by their head: ordinary ghosts within 200 and in sight
// (bit 10 without bit 28 hides one), or kind-2 ghosts with bit 28 and
// without bit 10 at any distance.
int SearchGhosts(int row, bool kind2) {
    float head[4] = {0, 0, 0, 1};
    Head(head);
    Nearest n;
    for (ENE_WRK& e : ene_wrk) {
        if (e.state != 3 || (e.kind == 2) != kind2) continue;
        const bool b10 = (e.dat_flags & (1u << 10)) != 0, b28 = (e.dat_flags & (1u << 28)) != 0;
        if (kind2 ? (!b28 || b10) : (b10 && !b28)) continue;
        n.Try(&e, e.head_pos, head, kind2 ? 0.0f : 200.0f, !kind2);
    }
    return n.Result(row);
}

int SearchEnemy() { return SearchGhosts(PLYR_LOOK_ENEMY, false); }
int SearchEnemySp() { return SearchGhosts(PLYR_LOOK_ENEMY_SP, true); }

int SearchNpc() {
    float head[4] = {0, 0, 0, 1};
    Head(head);
    Nearest n;
    for (int i = 0; i < 2; ++i) {
        PLYR_CAMERA_WRK* c = GetPlyrCameraWrk(i);
        // Both camera slots are tried; one without a model or not drawn is skipped.
        if (c == nullptr || c->model == nullptr || !PlyrCameraIsDrawn(c, 0)) continue;
        float p[4];
        std::memcpy(p, plyr_look_origin, sizeof p);
        if (!static_cast<CharModel*>(c->model)->GetJointPos(2, p)) continue;
        n.Try(c, p, head, 40.0f, true);
    }
    return n.Result(PLYR_LOOK_NPC);
}

int SearchCat() {
    if (!CatIsShown(0) || cat_wrk.model[0] == nullptr) return None(PLYR_LOOK_CAT);
    float head[4] = {0, 0, 0, 1}, p[4];
    Head(head);
    std::memcpy(p, plyr_look_origin, sizeof p);
    if (!static_cast<CharModel*>(cat_wrk.model[0])->GetJointPos(2, p)) return None(PLYR_LOOK_CAT);
    Nearest n;
    n.Try(&cat_wrk, p, head, 40.0f, true);
    return n.Result(PLYR_LOOK_CAT);
}

// The room look spots are not part of the data this program has: none.
int SearchSpot() { return None(PLYR_LOOK_SPOT); }

bool LookOffAnime(int a) {
    return (a >= 24 && a <= 28) || (a >= 101 && a <= 143) || (a >= 149 && a <= 152) || a == 156 ||
           (a >= 158 && a <= 160) || (a >= 164 && a <= 174);
}

void Release(PLYR_WRK& w, CharWatchControl* c) {
    // This only sets the state; PlyrLookMain calls Update afterwards.
    c->state = CharWatchControl::STATE_RELAX;
    w.flags &= ~PLYR_FLG_LOOK;
}

}  // namespace

void PlyrLookInit() {
    for (int i = 0; i < PLYR_LOOK_ROWS; ++i) {
        plyr_look_wrk[i] = PLYR_LOOK_WRK{};
        plyr_look_wrk[i].prm = &plyr_look_prm[i];
        last_id[i] = -1;
    }
    direct_time = -1.0f;
    plyr_look_pos = nullptr;
}

const PLYR_LOOK_PRM* PlyrLookGetPrm(int row) { return row >= 0 && row < PLYR_LOOK_ROWS ? &plyr_look_prm[row] : nullptr; }
PLYR_LOOK_WRK* PlyrLookGetWrk(int row) { return row >= 0 && row < PLYR_LOOK_ROWS ? &plyr_look_wrk[row] : nullptr; }
float PlyrLookGetDist(int row) { return row >= 0 && row < PLYR_LOOK_ROWS ? plyr_look_prm[row].dist : 0.0f; }

int PlyrLookTimeCheck(int row) {
    if (row < 0 || row >= PLYR_LOOK_ROWS) return 0;
    // The same target is kept while its time lasts, and a different one is accepted only after
    // that time is gone. With 150 frames, target A holds the gaze against a nearer B until the
    // count reaches 0; then A is refused and B may take over.
    const PLYR_LOOK_WRK& w = plyr_look_wrk[row];
    if (RowTime(row) == -1.0f) return 1;
    if (w.target == w.last) return w.time > 0.0f;
    return w.time <= 0.0f;
}

void PlyrLookTimeStep(PLYR_LOOK_WRK* wrk) {
    // The row number comes from the pointer's place in the array, so wrk must be an element of
    // plyr_look_wrk.
    const int row = int(wrk - plyr_look_wrk);
    if (wrk->target != wrk->last) {
        wrk->last = wrk->target;
        // One is taken off per call, so the time is scaled to calls: 150 at a time scale of 2
        // becomes 75. The first step follows at once, leaving 74.
        wrk->time = RowTime(row) / GetFrameTimeScale();
    }
    wrk->time = wrk->time - 1.0f > 0.0f ? wrk->time - 1.0f : 0.0f;
}

int PlyrLookTimeCheckId(int row, int id, int on) {
    if (row < 0 || row >= PLYR_LOOK_ROWS) return 0;
    PLYR_LOOK_WRK& w = plyr_look_wrk[row];
    if (RowTime(row) == -1.0f) return on;
    // Switching off forgets the id but leaves the remaining time, so the next id still has to wait
    // for it.
    if (on == 0) {
        last_id[row] = -1;
        return 0;
    }
    // Unlike PlyrLookTimeCheck, this check counts the time down itself, so each call with `on` set
    // uses up one frame of it.
    w.time = w.time - 1.0f > 0.0f ? w.time - 1.0f : 0.0f;
    if (id == last_id[row]) return w.time > 0.0f;
    if (w.time > 0.0f) return 0;
    last_id[row] = id;
    w.time = RowTime(row) / GetFrameTimeScale();
    return 1;
}

void PlyrLookPosSet(CHAR_WATCH_PRM* pos) {
    // The first position set stays until it is cleared or reset; later ones are ignored. Only the
    // pointer is kept, so the record must outlive its use.
    if (plyr_look_pos != nullptr) return;
    plyr_look_pos = pos;
    if (PLYR_WRK* w = PlyrGetCurWrk()) w->flags |= PLYR_FLG_LOOK;
}

void PlyrLookPosClear() {
    if (plyr_look_pos == nullptr) return;
    plyr_look_pos = nullptr;
    if (PLYR_WRK* w = PlyrGetCurWrk()) w->flags &= ~PLYR_FLG_LOOK;
}

int PlyrLookPosApply(CharWatchControl* control, CHAR_WATCH_PRM* prm) {
    if (plyr_look_pos == nullptr) return 0;
    control->state = CharWatchControl::STATE_TRACK;
    // The target is read again on each call, so changes to the set record are followed; the limits
    // in prm stay.
    std::memcpy(prm->target, plyr_look_pos->target, sizeof prm->target);
    control->Update(prm);
    return 1;
}

void PlyrLookReset(PLYR_WRK* wrk) {
    wrk->look_reset = 0;
    if (wrk->mdl != nullptr && wrk->mdl->GetWatchControl() != nullptr)
        wrk->mdl->GetWatchControl()->state = CharWatchControl::STATE_RELAX;
    plyr_look_pos = nullptr;
}

void PlyrLookDirectSet(const float* pos, float seconds) {
    std::memcpy(plyr_look_direct_pos, pos, sizeof plyr_look_direct_pos);
    PLYR_LOOK_WRK& w = plyr_look_wrk[PLYR_LOOK_DIRECT];
    // Seconds become frames at 25 or 30 per second: 2 seconds are 50 or 60.
    direct_time = seconds * (GetPALMode() ? 25.0f : 30.0f);
    w.time = direct_time;
    // The time belongs to the point itself: with no last target the time
    // rule would refuse the point for as long as its time lasts.
    w.last = plyr_look_direct_pos;
}

void PlyrLookDirectStop() { plyr_look_wrk[PLYR_LOOK_DIRECT].time = 0.0f; }

int PlyrAnimeIsLookOff() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w == nullptr || LookOffAnime(w->anime);
}

int PlyrLookIsEnable() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mode != PLYR_MODE_SCRIPTED && !(w->flags & PLYR_FLG_FINDER_ANY) && !LookOffAnime(w->anime);
}

void PlyrLookMain() {
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->mdl == nullptr || p->mdl->GetWatchControl() == nullptr) return;
    PLYR_WRK& w = *p;
    CharWatchControl* ctrl = w.mdl->GetWatchControl();
    // A null row parameter means the rows were not set up yet.
    if (plyr_look_wrk[0].prm == nullptr) PlyrLookInit();
    // A set position bypasses the searches, their time rule and the lock below.
    if (PlyrLookPosApply(ctrl, &plyr_look_watch)) return;
    int win = -1;
    if (PlyrLookIsEnable()) {
        // Later levels are not searched once a level has a winner, so their rows keep their
        // targets and times unchanged.
        for (int level = 1; level <= 5 && win < 0; ++level)
            for (int row = 0; row < PLYR_LOOK_ROWS; ++row) {
                if (plyr_look_prm[row].priority != level || plyr_look_prm[row].search() != 1) continue;
                // Within a level the nearest wins and a tie keeps the lower row: a ghost at 180 in
                // row 3 loses to a kind-2 ghost at 120 in row 4.
                if (win < 0 || plyr_look_wrk[row].dist < plyr_look_wrk[win].dist) win = row;
            }
    }
    // Under the lock only the direct row may steer the head; a level 1 winner leads to release
    // too, since the direct row was then not searched.
    if (win < 0 || (IsLockTblOn(kLockControl) && win != PLYR_LOOK_DIRECT)) {
        Release(w, ctrl);
        ctrl->Update(&plyr_look_watch);
        return;
    }
    PLYR_LOOK_WRK& lw = plyr_look_wrk[win];
    PlyrLookTimeStep(&lw);
    ctrl->state = CharWatchControl::STATE_TRACK;
    std::memcpy(plyr_look_watch.target, lw.pos, sizeof plyr_look_watch.target);
    w.flags |= PLYR_FLG_LOOK;
    // Angle of the target off the body's facing, with 0 straight ahead, wrapped because the
    // difference of two angles can leave the normal range.
    const float yaw = Wrap(std::atan2(lw.pos[0] - w.pos[0], lw.pos[2] - w.pos[2]) - w.rot[1]);
    if (ctrl->IsInRange(&plyr_look_watch, yaw)) {
        ctrl->Update(&plyr_look_watch);
    } else {
        // Out of range, the control relaxes for this update alone. Tracking is restored right
        // after, and the target stays chosen with its time running.
        ctrl->state = CharWatchControl::STATE_RELAX;
        ctrl->Update(&plyr_look_watch);
        ctrl->state = CharWatchControl::STATE_TRACK;
    }
}
