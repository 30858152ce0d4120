/*
 * Chooses the animation of the current character and hands it to the model with a blend length, a
 * start phase and a blend mode. Once a frame PlyrAnimeCtrl records whether the running animation
 * has ended, lets the direction-object animations go first, then tries turns, moves, stops and
 * standing in that order. Each choice goes through SetPlyrAnime, which replaces 255 arguments by
 * values looked up from the old and new numbers. The steps share the record's anime number, its
 * end and idle flags, idle_time and move_flags, so the end check has to run before a choice is
 * made.
 */
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/graph3d/char_model.h"
#include "vantor/vantor_over_shoulder.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_move.h"
#include "game/player/cat_ctrl.h"
#include "game/player/photo.h"
#include "game/player/unit_ctl.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

using namespace PlayerInternal;

namespace {

// Highest number SetPlyrAnime accepts. It stays below 255, which that function treats as no
// previous animation.
constexpr int kAnimeMax = 176;
constexpr int kIdleAnime = PLYR_ANIME_STARTLED;
// From this frame on, input may break off kIdleAnime; PlyrNormalCtrl and PlyrMode11Ctrl must use
// the same frame.
constexpr int kIdleInputFrame = 101;

bool In(int v, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), v) != l.end(); }

// The flag is sticky: PlyrAnimeEndCheck sets it and SetPlyrAnime clears it when the next animation
// starts.
bool Ended(const PLYR_WRK& w) { return (w.flags & PLYR_FLG_ANIME_END) != 0; }

// A row matches when all its mask bits are set. start is played from a standing or stopping
// animation, loop when the character is already moving.
struct MoveRow {
    uint64_t mask;
    int loop, start;
};
// The first match wins, so the WALK rows with a zone must stand before the bare WALK row, which
// would match them too. WALK with ZONE2 gives 16 from standing and 17 otherwise. The last row ends
// the search.
const MoveRow plyr_anime_move_tbl[] = {
    {PLYR_MV_WALK | PLYR_MV_ZONE4, 12, 11}, {PLYR_MV_WALK | PLYR_MV_ZONE2, 17, 16},
    {PLYR_MV_WALK | PLYR_MV_ZONE3, 146, 145}, {PLYR_MV_RUN, 21, 20},
    {PLYR_MV_WALK, 6, 5},                     {0xFFFFFFFF, 0, 0},
};

struct EvRow {
    uint64_t mask;
    int anime;
};
// A turn needs its gait, angle and side bits together: a standing 135 turn to side 1 gives 36.
const EvRow plyr_anime_ev_tbl[] = {
    {PLYR_MV_TURN_STAND | PLYR_MV_TURN_60 | PLYR_MV_TURN_SIDE0, 33},
    {PLYR_MV_TURN_STAND | PLYR_MV_TURN_60 | PLYR_MV_TURN_SIDE1, 34},
    {PLYR_MV_TURN_STAND | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0, 35},
    {PLYR_MV_TURN_STAND | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE1, 36},
    {PLYR_MV_TURN_RUN | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0, 31},
    {PLYR_MV_TURN_RUN | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE1, 32},
    {PLYR_MV_TURN_WALK | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0, 29},
    {PLYR_MV_TURN_WALK | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE1, 30},
    {0xFFFFFFFF, 0},
};

// standing is used when the current animation is 0, moving otherwise.
struct DirRow {
    uint64_t mask;
    int moving, standing;
};
constexpr uint64_t kDirRun = PLYR_MV_RUN, kDirWalk = PLYR_MV_WALK;
constexpr uint64_t kAlongEnter = PLYR_MV_ALONG | PLYR_MV_ENTER, kAlongOn = PLYR_MV_ALONG | PLYR_MV_ON,
                   kAlongLeave = PLYR_MV_ALONG | PLYR_MV_LEAVE;
constexpr uint64_t kAgainstEnter = PLYR_MV_AGAINST | PLYR_MV_ENTER, kAgainstOn = PLYR_MV_AGAINST | PLYR_MV_ON,
                   kAgainstLeave = PLYR_MV_AGAINST | PLYR_MV_LEAVE;
// From standing, an ON row gives the entry animation instead of the loop: running along gives 51
// when moving but 50 from animation 0, so the loop is not entered without its lead-in.
const DirRow plyr_anime_dir_tbl[] = {
    {kDirRun | kAlongEnter, 50, 50},    {kDirRun | kAlongOn, 51, 50},    {kDirRun | kAlongLeave, 52, 52},
    {kDirRun | kAgainstEnter, 53, 53},  {kDirRun | kAgainstOn, 54, 53},  {kDirRun | kAgainstLeave, 55, 55},
    {kDirWalk | kAlongEnter, 38, 38},   {kDirWalk | kAlongOn, 39, 38},   {kDirWalk | kAlongLeave, 40, 40},
    {kDirWalk | kAgainstEnter, 41, 41}, {kDirWalk | kAgainstOn, 42, 41}, {kDirWalk | kAgainstLeave, 43, 43},
    {0xFFFFFFFF, 0, 0},
};

// Blend frames from cur to n.
int BlendFrames(int cur, int n) {
    // The usual blend is 5 frames; 92 and 106 are cut to at once unless a case below says
    // otherwise.
    const int d = n == 92 || n == 106 ? 0 : 5;
    const bool toCrouch = n >= 144 && n <= 146;
    switch (cur) {
    case 0: return In(n, {5, 20, 33, 34, 35, 36}) ? 0 : d;
    case 4: return n == 0 ? 10 : d;
    case 5:
    // 5 to 6 cuts straight over because the start leads into its loop, 5 to 145 takes 10 frames,
    // and 5 to 0 takes the usual 5.
    case 20: return In(n, {6, 7, 21, 22}) ? 0 : toCrouch ? 10 : d;
    case 6: return In(n, {7, 8}) ? 0 : In(n, {29, 30}) ? 3 : toCrouch ? 10 : d;
    case 21: return In(n, {22, 23}) ? 0 : In(n, {31, 32}) ? 3 : toCrouch ? 10 : d;
    case 7:
    case 8:
    case 22:
    // These stops cut to everything else with 0 frames, not with d as in the other cases.
    case 23: return In(n, {29, 30}) ? 3 : toCrouch ? 10 : 0;
    case 92: return 0;
    case 9: return n == 11 ? 0 : d;
    case 11: return n >= 12 && n <= 14 ? 0 : d;
    case 12: return In(n, {13, 14}) ? 0 : In(n, {6, 17, 146}) ? 10 : d;
    case 13:
    case 14:
        if (n == 9) return 0;
        if (In(n, {0, 5, 15, 16, 144, 145})) return 10;
        return d;
    case 15: return n == 16 ? 0 : d;
    case 16: return n >= 17 && n <= 19 ? 0 : d;
    case 17: return In(n, {18, 19}) ? 0 : In(n, {6, 12, 146}) ? 10 : d;
    case 18:
    case 19: return In(n, {0, 5, 9, 11, 144, 145}) ? 10 : n == 15 ? 0 : d;
    case 39:
    case 45: return In(n, {40, 43, 46, 49, 52, 55, 58, 61}) ? 8 : n == 0 ? 10 : d;
    case 42:
    case 48:
    case 51:
    case 54:
    case 57:
    case 60: return n == 0 ? 10 : d;
    case 94: return In(n, {96, 97, 99, 100}) ? 6 : d;
    case 96: return n == 96 ? 0 : In(n, {99, 94}) ? 6 : d;
    case 99: return n == 99 ? 0 : In(n, {96, 94}) ? 6 : d;
    case 101:
    case 103: return In(n, {102, 104}) ? 0 : d;
    case 102:
    case 104: return In(n, {138, 141}) ? 0 : d;
    case 144: return n == 145 ? 0 : d;
    case 145: return n >= 146 && n <= 148 ? 0 : d;
    case 146: return In(n, {147, 148}) ? 0 : In(n, {6, 12, 17}) ? 10 : d;
    case 147:
    case 148: return In(n, {0, 5, 9, 11, 15, 16}) ? 10 : n == 144 ? 0 : d;
    default: break;
    }
    if (cur >= 29 && cur <= 36) return 0;
    // An entry animation runs into a loop without blending, as 38 into 39; leaving it for anything
    // else takes d.
    if (In(cur, {38, 41, 44, 47, 50, 53, 56, 59}))
        return n < 61 && In(n, {39, 42, 45, 48, 51, 54, 57, 60}) ? 0 : d;
    if (cur >= 62 && cur <= 90 && cur % 2 == 0) return n == 0 || n == 4 ? 0 : d;
    if (In(cur, {110, 111, 113, 116, 117, 119, 120, 123, 124, 126, 127, 129, 130, 132, 133, 135, 136, 138, 139, 141,
                 142}))
        return In(n, {0, 9, 15, 24, 144}) ? 0 : d;
    return d;
}

int StartPhase(int cur, int n) {
    const bool loop = n == 6 || n == 21;
    // From standing or an idle variant, the walk and run loops begin at phase 1.
    if (loop && cur >= 0 && cur <= 3) return 1;
    if (loop && In(cur, {30, 32, 40, 43, 52, 55})) return 2;
    // Loop to loop changes carry the feet over, so that the legs do not jump.
    const bool feet = ((cur == 6 || cur == 21) && In(n, {6, 21, 39, 42, 51, 54})) ||
                      (In(cur, {51, 54, 57, 60}) && In(n, {6, 21, 39, 42, 45, 48})) ||
                      (In(cur, {39, 42, 45, 48}) && In(n, {51, 54, 57, 60}));
    if (!feet) return 0;
    // The new loop starts one step further on, wrapping after 3: step 1 gives phase 2, step 3
    // gives phase 0. Without a known step it starts at 0.
    const int ws = PlyrMdlWalkStep();
    return ws < 0 ? 0 : (ws + 1) % 4;
}

int BlendMode(int cur, int n) {
    // Tests on the new animation come before those on the old one and win over them: 111 to 38
    // gives 1, although 111 alone would give 2. SetPlyrAnime stores the result in blend_mode.
    if (In(n, {101, 103, 161})) return 2;
    if (In(n, {38, 41, 44, 47, 50, 53, 56, 59})) return 1;
    if (In(cur, {111, 113, 117, 120, 124, 127, 130, 136, 139, 142}) || (cur >= 106 && cur <= 108 && n == 0) ||
        (cur == 138 && n == 139))
        return 2;
    if (In(cur, {37, 40, 43, 46, 49, 52, 55, 58, 61}) || (cur >= 63 && cur <= 91 && cur % 2 == 1)) return 1;
    if (cur >= 62 && cur <= 78 && cur % 2 == 0) return n >= 63 && n <= 79 && n % 2 == 1 ? 2 : 0;
    if (In(cur, {94, 95, 96, 98, 99})) return In(n, {94, 96, 97, 99, 100}) ? 2 : 0;
    if ((cur == 6 && n == 21) || (cur == 21 && n == 146)) return 1;
    return 0;
}

// The stop after walking; -1 when none applies.
int StopAnime(int cur, int ws) {
    if (ws >= 0) {
        // The walk step tells which foot the loop is on, and each loop has a stop for either: 6 at
        // step 3 stops with 7, at step 1 with 8. With no step known a loop gets -1 and the caller
        // goes directly to standing.
        const bool first = ws == 0 || ws == 3;
        switch (cur) {
        case 6: return first ? 7 : 8;
        case 12: return first ? 13 : 14;
        case 17: return first ? 18 : 19;
        case 21: return first ? 22 : 23;
        case 146: return first ? 147 : 148;
        default: break;
        }
    }
    // Starts and turns have one fixed stop, whatever the step.
    if (In(cur, {5, 29, 33, 34, 35, 36})) return 7;
    switch (cur) {
    case 11: return 13;
    case 16: return 18;
    case 20:
    case 31: return 22;
    case 30: return 8;
    case 32: return 23;
    case 145: return 147;
    default: return -1;
    }
}

// The standing animation, or -1 while an idle variant plays on.
int StandAnime(PLYR_WRK& w) {
    const uint64_t f = w.move_flags;
    if (f & PLYR_MV_ZONE2) return 15;
    if (f & PLYR_MV_STAND4) return 94;
    if (f & PLYR_MV_ZONE3) return 144;
    int base;
    // Standing changes to 4 when hp is above 0 and at most a fifth of hp_max, for example 100 of
    // 500, unless a crawl flag is set. ZONE4 takes precedence over this.
    if (f & PLYR_MV_ZONE4) base = 9;
    else base = w.hp > 0 && w.hp <= w.hp_max / 5 && !(w.flags & PLYR_FLG_CRAWL_ANY) ? 4 : 0;
    // Idle variants exist for bases 0 and 9 alone, and a nonzero status suppresses them.
    if (w.status != 0 || (base != 0 && base != 9)) return base;
    // A control lock or a look breaks off a variant at once by returning the base animation.
    if (IsLockTblOn(kLockControl) || (w.flags & PLYR_FLG_LOOK)) {
        w.flags &= ~PLYR_FLG_IDLE;
        return base;
    }
    if (w.flags & PLYR_FLG_IDLE) {
        // -1 makes PlyrAnimeCtrl start nothing, so the variant plays to its end before the base
        // returns.
        if (!Ended(w)) return -1;
        w.flags &= ~PLYR_FLG_IDLE;
        return base;
    }
    // The countdown survives because SetPlyrAnime returns early when asked for the base already
    // playing. Going back to the base from a variant does start an animation, and that draws a new
    // idle_time.
    if (--w.idle_time > 0) return base;
    w.flags |= PLYR_FLG_IDLE;
    if (base == 0 && PlyrGetCurNo() == 2) {
        // Character 2 has weighted variants: a roll below 15 gives 1, 15 to 59 gives 2, and the
        // rest give 3.
        const int r = GetRandValIByF(100);
        return r < 15 ? 1 : r < 60 ? 2 : 3;
    }
    const int n = base == 0 ? 3 : 1;
    // The cap keeps a roll equal to n inside the set: base 0 gives at most 3, and base 9 gives at
    // most 10.
    return base + 1 + std::min(GetRandValIByF(n), n - 1);
}

// The numbers run in threes of entry, loop and leave, as 38, 39, 40. Six higher lies the twin for
// the other foot, so 44 to 49 mirror 38 to 43 and 56 to 61 mirror 50 to 55.
bool IsEnterLeave(int a) { return In(a, {38, 40, 41, 43, 44, 46, 47, 49, 50, 52, 53, 55, 56, 58, 59, 61}); }
bool IsOnAnime(int a) { return In(a, {39, 42, 45, 48, 51, 54, 57, 60}); }

// Moves v toward target by at most step.
float Approach(float v, float target, float step) {
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

}  // namespace

int PlyrMdlWalkStep() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mdl != nullptr ? w->mdl->GetWalkStep() : -1;
}

int PlyrMdlAnimeFlag(int n) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mdl != nullptr && w->mdl->GetAnimeFlag(n) != 0 ? 1 : 0;
}

int PlyrMdlAnimeLength(int anime) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mdl != nullptr ? w->mdl->GetAnimeLength(anime) : 0;
}

float PlyrMdlMotionYaw() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mdl != nullptr ? w->mdl->GetMotionYaw() : 0.0f;
}

float PlyrMdlAnimeTime() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && w->mdl != nullptr ? w->mdl->GetAnimeTime() : 0.0f;
}

// Leaves the idle-animation mode first, if it is due, so that movement is handled in the same
// frame. In that mode the early return applies from frame 101 on, while there is no input and the
// animation has not ended.
void PlyrNormalCtrl() {
    PLYR_WRK& w = Cur();
    if (w.mode == PLYR_MODE_IDLE_ANIME) {
        if (w.anime != kIdleAnime) {
            PlyrTurnFlagClear();
            PlyrSetMode(PLYR_MODE_NORMAL, &w);
        } else if (PlyrGetAnimeFrame() >= kIdleInputFrame) {
            if (!Ended(w) && PlyrGetInputCount() == 0) return;
            PlyrTurnFlagClear();
            PlyrSetMode(PLYR_MODE_NORMAL, &w);
        }
    }
    // Status 1, 3 and 4 stop movement, but status 4 still reaches the finder check at the end.
    if (w.status != 1 && w.status != 3 && w.status != 4) {
        if (w.view_bits & 1) {
            PeepLookCtrl();
        } else if (w.view_bits & 2) {
            // This branch makes its own finder check and returns, so the check is not made twice
            // in a frame.
            if (!IsLockTblOn(kLockControl)) PlyrFinderStartCheck();
            return;
        } else if (PlyrOpt()->player_control == 1 && !Vantor_OverShoulderOwnsMovement()) {
            PlyrTankMoveCtrl();
        } else {
            PlyrMoveDirCtrl();
        }
    }
    if (w.status != 1 && w.status != 3 && !IsLockTblOn(kLockControl)) PlyrFinderStartCheck();
}

// In death mode the animation is started but the mode is kept. If SetPlyrAnime refuses the start,
// the number differs from kIdleAnime and the next control call goes back to normal mode.
void PlyrMode11Start() {
    PLYR_WRK& w = Cur();
    if (w.mode != PLYR_MODE_DEATH) PlyrSetMode(PLYR_MODE_IDLE_ANIME, &w);
    SetPlyrAnime(kIdleAnime, 5, 255, 255, 1, 0.0f);
}

// Returns 1 only while the animation waits for input from frame 101 on. It returns 0 before that,
// in other modes, and in the very call that goes back to normal.
int PlyrMode11Ctrl() {
    PLYR_WRK& w = Cur();
    if (w.mode != PLYR_MODE_IDLE_ANIME) return 0;
    if (w.anime == kIdleAnime && PlyrGetAnimeFrame() < kIdleInputFrame) return 0;
    if (w.anime == kIdleAnime && !Ended(w) && PlyrGetInputCount() == 0) return 1;
    PlyrTurnFlagClear();
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
    return 0;
}

// The end flag is not cleared here when the model stops reporting an end; anime_end_cnt, by
// contrast, counts consecutive ended frames and drops to 0.
void PlyrAnimeEndCheck() {
    PLYR_WRK& w = Cur();
    if (w.mdl != nullptr && w.mdl->IsAnimeEnd()) {
        w.flags |= PLYR_FLG_ANIME_END;
        ++w.anime_end_cnt;
    } else {
        w.anime_end_cnt = 0;
    }
}

void PlyrAnimeCtrl() {
    PLYR_WRK& w = Cur();
    PlyrAnimeEndCheck();
    // Read before anything new is started, since StopAnime needs the foot of the animation being
    // left.
    const int ws = PlyrMdlWalkStep();
    const bool dirAnime = PlyrMapDirAnimeCtrl() != 0;
    const uint64_t f = w.move_flags;
    // Outside normal mode, or during a crawl start or end, a finder state, a view bit or a
    // direction-object animation, nothing is chosen here.
    const bool runs = !dirAnime && !(w.flags & (PLYR_FLG_CRAWL_START | PLYR_FLG_CRAWL_END)) &&
                      w.mode == PLYR_MODE_NORMAL && !(w.flags & PLYR_FLG_FINDER_ANY) && !(w.view_bits & 7);
    int next = -1;
    if (runs) {
        const int cur = w.anime;
        // A turn with no matching row gives -1 and falls through to the ordinary move choice.
        if ((f & PLYR_MV_TURN) && !(f & PLYR_MV_QUICK_TURN) && !(f & PLYR_MV_ZONES)) next = PlyrAnimeEventNo();
        // Starts and stops that have not ended. They play out before the loop or standing follows,
        // but a turn found above overrides them.
        const bool walking = In(cur, {5, 7, 8, 11, 13, 14, 16, 18, 19, 20, 22, 23, 145, 147, 148}) && !Ended(w);
        bool stand = false, keep = false;
        if (next < 0) {
            const MoveRow* row = nullptr;
            if (f & 0x3FF)
                for (const MoveRow* r = plyr_anime_move_tbl; r->mask != 0xFFFFFFFF && row == nullptr; ++r)
                    if ((f & r->mask) == r->mask) row = r;
            // Without a move request an unfinished start or stop plays on, otherwise the character
            // stops. A request that no row matches stops at once, even in the middle of a start.
            if (!(f & 0x3FF) || row == nullptr) {
                keep = !(f & 0x3FF) && walking;
                stand = !keep;
            } else if (walking) {
                keep = true;
            } else {
                // After a finished stop such as 7, walking begins again with start 5; after a
                // finished start 5 it goes on to loop 6.
                const bool standing = In(cur, {0, 7, 8, 9, 13, 14, 15, 18, 19, 22, 23, 144, 147, 148});
                next = standing ? row->start : row->loop;
            }
        }
        if (stand) {
            // A stop is tried first. Letting go in loop 6 at step 3 gives 7; once 7 has ended,
            // StopAnime gives -1 and StandAnime takes over.
            next = StopAnime(cur, ws);
            if (next < 0) next = StandAnime(w);
        }
        if (keep) next = -1;
    }
    if (next >= 0) SetPlyrAnime(next, 255, 255, 255, 1, 0.0f);
    // Read again because the new animation may be on another step; -1 is stored as 255.
    const int after = PlyrMdlWalkStep();
    w.walk_step = after < 0 ? 255 : uint8_t(after);
}

void SetPlyrAnime(int anime, int blend, int phase, int sync, int option, float speed) {
    PLYR_WRK* wp = PlyrGetCurWrk();
    if (wp == nullptr || wp->mdl_ready == 0 || anime < 0 || anime > kAnimeMax) return;
    PLYR_WRK& w = *wp;
    const int cur = w.anime;
    // Asking for the running animation changes nothing, so callers may ask every frame. The five
    // listed numbers restart instead.
    if (anime == cur && !In(anime, {92, 96, 99, 107, 108})) return;
    // With the finder open, a blend left to this function is a straight cut.
    const int v = blend != 255 ? blend : (w.flags & PLYR_FLG_FINDER) ? 0 : BlendFrames(cur, anime);
    const int p = phase != 255 ? phase : StartPhase(cur, anime);
    const int mode = sync != 255 ? sync : BlendMode(cur, anime);
    w.blend_mode = uint16_t(mode);
    // Cleared with each start, or a wait for the new animation would see the end of the old one.
    w.flags &= ~PLYR_FLG_ANIME_END;
    if (w.mdl != nullptr) w.mdl->StartAnime(anime, v, p, cur == 255 ? 0 : option, speed, 1.0f);
    w.anime = uint8_t(anime);
    // Any animation that is not an idle variant restarts the idle countdown.
    if (!PlyrAnimeIsIdle(anime)) {
        PlyrIdleTimeSet();
        w.flags &= ~PLYR_FLG_IDLE;
    }
}

int PlyrAnimeEventNo() {
    const uint64_t f = Cur().move_flags;
    if (f & PLYR_MV_ZONES) return -1;
    for (const EvRow* r = plyr_anime_ev_tbl; r->mask != 0xFFFFFFFF; ++r)
        if ((f & r->mask) == r->mask) return r->anime;
    return -1;
}

// Returns the number that should play at a direction object, without starting it, or -1 for none.
// The table gives the wish k; the current animation and the foot then decide between the two twin
// sets and whether an entry or leave must finish first.
int PlyrDirAnimeNo() {
    const PLYR_WRK& w = Cur();
    const uint64_t f = w.move_flags;
    const int cur = w.anime;
    const int ws = PlyrMdlWalkStep();
    const bool otherFoot = ws == 1 || ws == 2;
    const bool sideways = (f & PLYR_MV_SIDEWAYS) != 0, ended = Ended(w);
    int k = -1;
    if (f & PLYR_MV_SPEED)
        for (const DirRow* r = plyr_anime_dir_tbl; r->mask != 0xFFFFFFFF; ++r)
            if ((f & r->mask) == r->mask) {
                k = cur != 0 ? r->moving : r->standing;
                break;
            }
    if (!(f & PLYR_MV_SPEED)) {
        // Without speed, an entry goes on to its loop when it has ended or the move is sideways.
        if (IsEnterLeave(cur) && In(cur, {38, 41, 44, 47, 50, 53, 56, 59})) return sideways || ended ? cur + 1 : cur;
        if (IsOnAnime(cur)) {
            // A loop is left only when the model raises flag 0. The foot picks the leave: 39 goes
            // to 40, or to 46 on steps 1 and 2; 45 goes to 46, or to 40 on those steps.
            if (!PlyrMdlAnimeFlag(0)) return cur;
            const bool main = In(cur, {39, 42, 51, 54});
            if (!otherFoot) return cur + 1;
            return main ? cur + 7 : cur - 5;
        }
        if (IsEnterLeave(cur)) return !ended && !sideways ? cur : -1;
        return -1;
    }
    // Coming from a walk start, or from a loop at step 0 or 1, the twin entry fits the feet: 38
    // becomes 44.
    if ((cur == 5 || ((cur == 6 || cur == 21) && (ws == 0 || ws == 1))) && In(k, {38, 41, 50, 53})) return k + 6;
    if (In(cur, {39, 42, 51, 54}) && k == cur + 1 && otherFoot) return cur + 7;
    if (In(cur, {45, 48, 57, 60}) && k == cur - 5 && !otherFoot) return cur + 1;
    if (In(cur, {44, 47, 56, 59}) && ended) return cur + 1;
    // The table knows only the first set, so a wish for 39 while twin 45 plays must keep 45.
    if (In(k, {39, 42, 51, 54}) && cur == k + 6) return cur;
    if (In(k, {40, 43, 52, 55}) && otherFoot && In(cur, {40, 43, 52, 55})) k = cur + 6;
    // An entry or leave is not broken off unless the move turns sideways.
    if (IsEnterLeave(cur) && !sideways && !ended) return cur;
    return k;
}

void PlyrLookCtrl() {
    PLYR_WRK* wp = PlyrGetCurWrk();
    if (wp == nullptr) return;
    PLYR_WRK& w = *wp;
    // Returning here leaves the head where it is; it does not ease back.
    if ((w.mode >= 1 && w.mode <= 6) || IsLockTblOn(kLockPlayer) || IsLockTblOn(kLockControl) ||
        (w.flags & PLYR_FLG_STANCE) || w.status == 1 || w.status == 3)
        return;
    uint8_t x = 128, y = 128;
    GetStickRaw(STICK_LOOK, &x, &y);
    // When the shoulder camera owns the stick it counts as centred, so the head eases back to the
    // front.
    if (Vantor_OverShoulderOwnsMovement()) x = y = 128;
    const bool deadX = x >= 48 && x <= 208, deadY = y >= 48 && y <= 208;
    const float slow = 2.0f * kDeg, fast = 6.0f * kDeg;
    float pitch = 0.0f, yaw = 0.0f;
    // y 0 gives about 1.58 radians, limited to 0.698 (40 degrees); from level that takes seven
    // calls at 6 degrees each. The other way stops at 20 degrees, and yaw at 30 to either side.
    // Returning to centre goes at 2 degrees a call.
    if (!deadY) pitch = std::clamp(-(float(y) - 128.0f) * (kPi / 2.0f) / 127.0f, -0.34906584f, 0.6981317f);
    if (!deadX) yaw = std::clamp((float(x) - 128.0f) * (kPi / 2.0f) / 127.0f, -0.52359873f, 0.52359873f);
    w.look_pitch = Approach(w.look_pitch, pitch, deadY ? slow : fast);
    w.look_yaw = Approach(w.look_yaw, yaw, deadX ? slow : fast);
}

void PlyrIdleTimeSet() {
    PLYR_WRK* w = PlyrGetCurWrk();
    if (w == nullptr) return;
    // At 50 and 60 frames a second both ranges come to 1.5 seconds plus up to 2 more.
    w->idle_time = int16_t(GetPALMode() ? 75 + GetRandValIByF(100) : 90 + GetRandValIByF(120));
}

int PlyrGetInputCount() {
    int n = 0;
    // An axis counts when it is at least 30 off the centre of 128. The callers in the
    // idle-animation mode only test for 0.
    for (int axis = 0; axis < 4; ++axis)
        if (std::abs(PadGetAnalogRaw(axis, 0) - 128) >= 30) ++n;
    for (int bit : {0x40, 0x10, 0x100, 0x800, 0x80})
        if (CheckPadNowPlaySe(bit, -1, 0)) ++n;
    return n;
}

// Must list every variant StandAnime can return. A missing one would lose PLYR_FLG_IDLE on its
// start and be replaced by the base a frame later.
int PlyrAnimeIsIdle(int n) { return In(n, {1, 2, 3, 10}) ? 1 : 0; }

// Also 1 when another animation has replaced n, so a wait for n cannot hang.
int CheckPlyrAnimeEnd(int n) { return Ended(Cur()) || Cur().anime != n ? 1 : 0; }

int CheckPlyrAnimeHeld(int n) {
    const PLYR_WRK& w = Cur();
    return w.anime == n && w.mdl != nullptr && w.mdl->IsAnimeHeld() != 0 ? 1 : 0;
}

void PlyrAnimeKeepLooping() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    if (w != nullptr && w->mdl != nullptr) w->mdl->KeepAnimeLooping();
}

int PlyrGetAnimeFrame() { return int(PlyrMdlAnimeTime()); }

int PlyrAnimeInfo() { return PlyrMdlAnimeLength(Cur().anime); }

// The starts and stops that PlyrAnimeCtrl lets play out, without the running stops 22 and 23.
int CheckPlayerNeckSW() { return In(Cur().anime, {5, 7, 8, 11, 13, 14, 16, 18, 19, 20, 145, 147, 148}) ? 1 : 0; }
