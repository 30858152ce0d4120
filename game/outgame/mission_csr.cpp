// The mission list cursor: one cursor per group and the group shown.
#include "game/outgame/mission.h"
#include "game/outgame/option_util.h"
#include "game/system/pad_wrk.h"

MENU_CSR_WRK mission_csr[MISSION_GROUP_NUM];
int mission_csr_group = 0;

namespace {

constexpr int kMoveSound = 0x1A9B0000;
constexpr int kGroupSound = 0x1A9B0005;

// Group 0 and one more group for every set flag among flags 0 to 8.
int ChoosableGroups() {
    // The count serves as the upper limit of the group cursor, which works because a group becomes
    // choosable only after the one before it is completed, leaving no gaps. Flags 0 and 1 set give
    // 3: groups 0 to 2.
    int n = 1;
    for (int g = 0; g < MISSION_GROUP_NUM - 1; ++g)
        if (MissionGroupGetOpen(g)) ++n;
    return n;
}

}  // namespace

void MissionCsrInit() {
    // Each group's cursor is sized to its used missions, so a row can't land on an unused
    // definition.
    for (int g = 0; g < MISSION_GROUP_NUM; ++g) MenuCsrWorkInitNoFilter(&mission_csr[g], 1, mission_num[g], 0);
    mission_csr_group = 0;
}

void MissionCsrRelease() {
    for (MENU_CSR_WRK& csr : mission_csr) MenuCsrWorkRelease(&csr);
}

void MissionCsrUpdate() { MenuCsrWorkUpdate(MissionCsrGetWork(), 0); }

int MissionCsrIsMovedSe() { return MenuCsrWorkIsMovedSe(MissionCsrGetWork(), kMoveSound); }

MENU_CSR_WRK* MissionCsrGetWork() { return &mission_csr[mission_csr_group]; }

int MissionCsrGetNo() { return MenuCsrWorkGetPos(MissionCsrGetWork()); }

int MissionCsrGetGroup() { return mission_csr_group; }

void MissionCsrSetFromModeWrk() {
    const FINDER_MODE_WRK* w = GetFinderModeWrk();
    // A run outside the table leaves both the group and its row as they were.
    if (w->group < 0 || w->group >= MISSION_GROUP_NUM) return;
    mission_csr_group = w->group;
    // The group has to be set first, since MissionCsrGetWork picks the cursor by it.
    MenuCsrWorkSetPos(MissionCsrGetWork(), w->number);
}

int MissionCsrGroupMove() {
    const int before = mission_csr_group;
    mission_csr_group = CsrMoveUpDownSe(before, 0, ChoosableGroups(), PAD_RIGHT | PAD_R2, PAD_LEFT | PAD_L2, 1,
                                        kGroupSound);
    if (mission_csr_group == before) return 0;
    MenuCsrWorkSetPos(MissionCsrGetWork(), 0);
    return 1;
}
