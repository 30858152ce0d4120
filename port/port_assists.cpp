#include "port/port_assists.h"

#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/photo/photo_lens.h"
#include "game/photo/photo_mode.h"
#include "game/system/gphase.h"
#include "port/debug/vantor_warp.h"

namespace {

constexpr int kPhaseStoryStart = 29;
constexpr int kTitleItems = 4;
// The camera functions and the lenses the points shop sells; the lenses
// belong to characters 0 and 2 (character 1 carries none).
constexpr int kShopFuncs[] = {5, 6, 7, 8};
constexpr int kShopLenses[] = {2, 3, 5};
constexpr int kLensOwners[] = {0, 2};

bool AtStoryStart() {
    const GPHASE_NODE* leaf = GPhaseLeaf();
    return leaf != nullptr && leaf->phase == kPhaseStoryStart;
}

bool CameraExtrasHeld() {
    LENS_WRK* lens = GetLensWrk();
    for (int f : kShopFuncs)
        if (!lens->HaveFunc(f)) return false;
    for (int ch : kLensOwners)
        for (int l : kShopLenses)
            if (!lens->IsHave(l, ch)) return false;
    return true;
}

}  // namespace

namespace PortAssists {

void Apply() {
    for (int i = 0; i < kTitleItems; ++i) TitleMenuItemOpenSet(i, 1);
    FINDER_STATE_WRK* state = GetFinderStateWrk();
    // A save without any clear still reaches the start menu; a warp in
    // flight sets up its own records and is left alone.
    if (!FinderStateHasAny() && Vantor_WarpIdle()) {
        state->clear[DIFFICULTY_NORMAL] = 1;
        if (AtStoryStart() && title_start_flg.restore == 0) state->clear_save = 1;
    }
    state->ending0 = 1;
    state->ending1 = 1;
    FINDER_SLOT_WRK* slots = GetFinderSlotWrk();
    for (int s = 0; s < FINDER_SLOT_NUM; ++s) slots->Set(s, FINDER_SLOT_BOUGHT);
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) MissionGroupSetOpen(g);
    // The camera's extras live in the play state, which exists only in play.
    if (Vantor_WarpInGame() && !CameraExtrasHeld()) StartMenuOptionApplyBought();
}

}  // namespace PortAssists
