// The player's look-at search over map things.
#include "game/map/map_look.h"

#include <cmath>
#include <cstring>

#include "game/map/MapCtrl.h"
#include "game/player/player.h"
#include "game/player/plyr_look.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_mdl.h"

// start is the distance the first offer must beat; range caps all offers however large start is.
MAP_LOOK::MAP_LOOK(int look_kind, float start) : kind(look_kind), room(GetPlyrAreaNo()), bestDist(start) {
    PlyrGetJointPos(2, head, nullptr);
    range = PlyrLookGetDist(kind);
}

void MAP_LOOK::Offer(void* target, const float* pos) {
    const float dx = pos[0] - head[0], dy = pos[1] - head[1], dz = pos[2] - head[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // An equal distance does not replace the held target, so the earlier offer wins a tie.
    if (d > range || !(d < bestDist)) return;
    // Line checks run last, only for an offer that would win.
    if (PlyrLineHitCheck(pos) != 0 || MapAreaHitLineCheck(head, pos, room) > 0) return;
    best = target;
    bestDist = d;
    std::memcpy(bestPos, pos, sizeof bestPos);
}

int MAP_LOOK::Finish() {
    PLYR_LOOK_WRK* look = PlyrLookGetWrk(kind);
    if (look == nullptr) return 0;
    look->prm = PlyrLookGetPrm(kind);
    // Written before the time check, even when null, so a 0 return can still change the target
    // while pos and dist keep their old values.
    look->target = best;
    if (best == nullptr) return 0;
    if (PlyrLookTimeCheck(kind) == 0) return 0;
    std::memcpy(look->pos, bestPos, sizeof bestPos);
    look->dist = bestDist;
    return 1;
}
