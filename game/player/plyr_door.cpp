// The door-opening mode (6) and the recoil mode (8).
#include "game/player/plyr_mdl.h"
#include "game/enemy/random_ghost.h"
#include "game/map/MapDoor.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_action.h"
#include "game/player/plyr_anime_no.h"

using namespace PlayerInternal;

// The animation PlyrDoorStart last set. DoorMotionIsEnd compares with it, so a switch to any other
// animation also counts as the end.
int32_t plyr_door_anime = 0;

namespace {

constexpr uint64_t kDoorNear = 1ull << 3, kDoorFar = 1ull << 4;

int DoorEnds(PLYR_WRK& w) {
    w.flags &= ~(kDoorNear | kDoorFar | PLYR_FLG_ANIME_END);
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
    RandGhostAppearReq(1);
    // Puts back the radius that PlyrDoorStart narrows to 2.4 for side 0.
    w.radius = 4.8f;
    return 1;
}

}  // namespace

void PlyrDoorStart(int door, int side) {
    const DOOR_DAT* d = DoorDatGet(door);
    // A door without data or without an animation for this side changes nothing, so the mode is
    // never entered without a motion to wait for.
    if (d == nullptr || side < 0 || side > 1 || d->anim[side] < 1) return;
    PLYR_WRK& w = Cur();
    PlyrSetMode(PLYR_MODE_DOOR, &w);
    SetPlyrAnime(d->anim[side], 0, 255, 255, 0, 0.0f);
    if (side == 0) {
        w.flags |= kDoorNear;
        w.radius = 2.4f;
        PlyrSet280Req(0, 0, 0, 0, 0);
    } else {
        w.flags |= kDoorFar;
        PlyrSet280Req(0, 0, 50, 128, 15);
    }
    plyr_door_anime = d->anim[side];
}

int DoorMotionIsEnd() {
    const PLYR_WRK& w = Cur();
    return (w.flags & PLYR_FLG_ANIME_END) || w.anime != plyr_door_anime;
}

int PlyrDoorCtrl() {
    PLYR_WRK& w = Cur();
    w.move_flags &= ~(PLYR_MV_SPEED | PLYR_MV_TURN);
    if (!DoorMotionIsEnd()) return 0;
    // Only side 1 finishes by itself. Side 0 stays in the door mode until PlyrDoorEnd is called.
    if (!(w.flags & kDoorFar)) return 0;
    return DoorEnds(w);
}

int PlyrDoorEnd() { return DoorEnds(Cur()); }

void PlyrMode8Ctrl() {
    PLYR_WRK& w = Cur();
    // Waits only for a running recoil animation with the finder down; raising the finder cuts the
    // recoil short.
    if (PlyrAnimeIsRecoil(w.anime) && !(w.flags & PLYR_FLG_ANIME_END) && !(w.flags & PLYR_FLG_FINDER)) return;
    w.status_time = 0.0f;
    PlyrSetMode(PLYR_MODE_NORMAL, &w);
}
