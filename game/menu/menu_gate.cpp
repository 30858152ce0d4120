/*
 * Decides whether the menu and the map may open, from the lock table, the player's flags and the
 * deepest phase, all read anew on each call. The map check includes the menu check. Without a
 * player or a running phase, those two conditions do not block.
 */
#include "game/menu/menu_gate.h"

#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/finder_view.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"

namespace {

constexpr int kMenuLock = 15;
constexpr int kMapLock = 27;
constexpr int kNightChangePhase = 35;
constexpr uint64_t kMenuShutFlags = 0x40 | 0x100;

bool CharacterAllowsMenu() {
    const PLYR_WRK* plyr = ingame_wrk.plyr;
    return plyr == nullptr || (plyr->flags & kMenuShutFlags) == 0;
}

bool NightChangeRuns() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr && leaf->phase == kNightChangePhase;
}

}  // namespace

int IsMenuEnable() { return !IsLockTblOn(kMenuLock) && CharacterAllowsMenu() && !NightChangeRuns() ? 1 : 0; }

int IsMapEnable() { return IsMenuEnable() && PlyrIsFinderModeOff() && !IsLockTblOn(kMapLock) ? 1 : 0; }
