// Ladder mode 5: getting on at either end, one rung at a time, getting off,
// and the ladder camera of the lower and upper halves.
#include "game/player/plyr_ladder.h"

#include <cstring>

#include "game/graph3d/gra3d.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/map_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/plyr_move.h"
#include "game/player/unit_ctl.h"

using namespace PlayerInternal;

namespace {

constexpr int kHold = PLYR_ANIME_LADDER_HOLD, kOnBottom = PLYR_ANIME_LADDER_ON_BOTTOM, kUp = PLYR_ANIME_LADDER_UP,
              kOffTop = PLYR_ANIME_LADDER_OFF_TOP, kOnTop = PLYR_ANIME_LADDER_ON_TOP, kDown = PLYR_ANIME_LADDER_DOWN,
              kOffBottom = PLYR_ANIME_LADDER_OFF_BOTTOM;
constexpr int kDirUp = 0, kDirDown = 2, kNoDir = 127;

template <typename T>
T Field(const uint8_t* rec, int offset) {
    // Copied bytewise, so the offset needs no alignment for T.
    T v;
    std::memcpy(&v, rec + offset, sizeof v);
    return v;
}

void Vec(float* out, const uint8_t* rec, int offset) { std::memcpy(out, rec + offset, 4 * sizeof(float)); }

// The highest rung index, counted from 0 at the bottom: a record with 16 steps gives (16 - 6) / 2
// = 5.
int TopRung(const uint8_t* rec) { return (int(rec[LADDER_STEPS]) - 6) / 2; }

void Anime(int n) { SetPlyrAnime(n, 255, 255, 255, 1, 0.0f); }

// The four-way direction of the climbing input; 127 none.
int ClimbDir() {
    // Callers compare the result with 0 and 2 alone, so any other halved value counts as no
    // climbing input.
    if (PlyrOpt()->player_control == 1) return PlyrGetDpadDir(0) / 2;
    const float a = PlyrGetStickAngle();
    return a == 10.0f ? kNoDir : ConvertRot2Dir(a, 0);
}

void Start(const uint8_t* ladder, bool top) {
    PLYR_WRK& w = Cur();
    w.ladder = ladder;
    // Getting on is refused outside normal mode, or if a turn is flagged in either the current or
    // the previous move flags.
    if (w.mode != PLYR_MODE_NORMAL || ((w.move_flags | w.move_flags_prev) & PLYR_MV_TURN)) return;
    w.move_flags &= ~PLYR_MV_CONTROL;
    w.move_flags_prev &= ~PLYR_MV_CONTROL;
    PlyrSetMode(PLYR_MODE_LADDER, nullptr);
    PlyrSet264(0.0f);
    float v[4];
    Vec(v, ladder, top ? LADDER_POS_TOP : LADDER_POS_BOTTOM);
    PlyrSetPos(v);
    Vec(v, ladder, top ? LADDER_ROT_TOP : LADDER_ROT_BOTTOM);
    PlyrSetRot(v);
    w.ladder_top = uint8_t(TopRung(ladder));
    w.ladder_rung = top ? w.ladder_top : 0;
    SetPlyrAnime(top ? kOnTop : kOnBottom, 0, 255, 255, 1, 0.0f);
    ReqFinderInOverRap(8);
}

void Off(PLYR_WRK& w) {
    w.radius = 4.8f;
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
}

void Climb(PLYR_WRK& w) {
    // Below the top rung this starts one more rung. On it, the getting-off animation starts and
    // the upper floor region is set at once, while ladder mode lasts until that animation ends.
    if (w.ladder_rung < w.ladder_top) {
        Anime(kUp);
        return;
    }
    Anime(kOffTop);
    PlyrSetMhNo(w.ladder[LADDER_MH_TOP]);
}

void Descend(PLYR_WRK& w) {
    if (w.ladder_rung > 0) {
        Anime(kDown);
        return;
    }
    Anime(kOffBottom);
    PlyrSetMhNo(w.ladder[LADDER_MH_BOTTOM]);
}

}  // namespace

void PlyrLadderStartBottom(const uint8_t* ladder) { Start(ladder, false); }
void PlyrLadderStartTop(const uint8_t* ladder) { Start(ladder, true); }

void PlyrSetMhNo(int region) {
    PLYR_WRK& w = Cur();
    // The region is stored even when the area's room is not loaded; the floor number then keeps
    // its old value.
    w.mh_no = region;
    const int buf = MapLoadGetBuffID(GetPlyrAreaNo());
    MAP_ROOM_DAT* rec = buf >= 0 ? MapLoadGetFreeMemAddr(buf) : nullptr;
    void* rcb = rec != nullptr ? MapLoadGetRoomData(rec, kRcbEntry) : nullptr;
    if (rcb != nullptr) w.floor = int16_t(RcbGetFloor(rcb, region));
}

void PlyrLadderCtrl() {
    PLYR_WRK& w = Cur();
    if (w.ladder == nullptr) return;
    const int dir = ClimbDir();
    if (w.anime != kHold) {
        // Input has no effect until the running animation has ended; only the hold pose reacts at
        // once.
        if (!(w.flags & PLYR_FLG_ANIME_END)) return;
        if (w.anime == kOffTop || w.anime == kOffBottom) {
            Off(w);
            return;
        }
        // The rung is counted when its animation ends, before the next step is chosen. With top
        // rung 5, finishing an up step from 4 gives 5, and up still held then gets off instead of
        // climbing.
        if (w.anime == kUp) ++w.ladder_rung;
        else if (w.anime == kDown) --w.ladder_rung;
        // With a direction still held the code falls through and starts the next step without the
        // hold pose between.
        if (dir != kDirUp && dir != kDirDown) {
            Anime(kHold);
            return;
        }
    }
    if (dir == kDirUp) Climb(w);
    else if (dir == kDirDown) Descend(w);
}

void PlyrLadderCamera() {
    const PLYR_WRK& w = Cur();
    if (w.ladder == nullptr) return;
    // A split value of 12 gives (12 - 2) / 2 = 5, so rungs 0 to 4 use the low camera and 5 upward
    // the high one.
    const bool low = w.ladder_rung < (int(Field<uint16_t>(w.ladder, LADDER_SPLIT)) - 2) / 2;
    float pos[4], tgt[4];
    Vec(pos, w.ladder, low ? LADDER_CAM_POS_LOW : LADDER_CAM_POS_HIGH);
    // Camera mode 1 follows the player's joint; other modes use the fixed target in the record.
    if (w.ladder[low ? LADDER_CAM_MODE_LOW : LADDER_CAM_MODE_HIGH] == 1) std::memcpy(tgt, w.joint1_pos, sizeof tgt);
    else Vec(tgt, w.ladder, low ? LADDER_CAM_TGT_LOW : LADDER_CAM_TGT_HIGH);
    gra3dcamSetPosition(pos);
    gra3dcamSetTarget(tgt, 1);
    gra3dApplyCamera(nullptr, 1, 1);
}

void PlyrMode5Ctrl() {
    // Control runs first, so the camera is chosen from the rung just reached.
    PlyrLadderCtrl();
    PlyrLadderCamera();
}

void PlyrLadderEnd(const uint8_t*) { Off(Cur()); }
