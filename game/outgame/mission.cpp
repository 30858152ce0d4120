/*
 * Keeps the mission records, answers questions about them, and turns the definition table into
 * values for the frame rate in use. A group and number pair is flattened to group * 5 + number, an
 * index that definitions and records share. Completion tests end in EveryMission, which walks just
 * the used slots, so the unused rest of a group never blocks completion. MissionWrkInit or a
 * loaded save has to fill the records before they are read, because a zeroed rank counts as a
 * result of rank 0.
 */
#include "game/outgame/mission.h"

#include <cstring>

#include "game/ingame/item.h"
#include "game/system/sys_wrk.h"

MISSION_SAVE mission_save;

namespace {

bool DefValid(int group, int number) {
    return group >= 0 && group < MISSION_GROUP_NUM && number >= 0 && number < MISSION_GROUP_SIZE;
}

// Negative values pass through, so -1 keeps its meaning; 60 seconds become 1800 frames at 30 a
// second and 1500 at 25.
int SecondsToFrames(int seconds) { return seconds < 0 ? seconds : seconds * MissionFps(); }

// Each group's used missions, or every group's for MISSION_GROUP_ALL; false
// as soon as `test` fails one.
template <typename Test>
bool EveryMission(int group, Test test) {
    const int first = group == MISSION_GROUP_ALL ? 0 : group;
    const int last = group == MISSION_GROUP_ALL ? MISSION_GROUP_NUM - 1 : group;
    if (first < 0 || last >= MISSION_GROUP_NUM) return false;
    for (int g = first; g <= last; ++g)
        for (int n = 0; n < mission_num[g]; ++n)
            if (!test(mission_save.rec[g * MISSION_GROUP_SIZE + n].rank)) return false;
    return true;
}

}  // namespace

bool MissionIsTimeType(uint32_t type) { return type == MISSION_TIME || type == MISSION_BATTLE_TIME; }

int MissionFps() { return GetPALMode() ? 25 : 30; }

const FINDER_BANK_ENTRY* MissionGetDef(int group, int number) {
    static FINDER_BANK_ENTRY read[MISSION_DEF_NUM];
    if (!DefValid(group, number)) return nullptr;
    const int index = group * MISSION_GROUP_SIZE + number;
    // Each call copies the table entry afresh, so the conversion is never applied twice and a
    // changed video mode is followed. The caller's pointer stays valid, but the next call for the
    // same mission rewrites what it points to.
    FINDER_BANK_ENTRY& def = read[index];
    def = mission_def[index];
    def.time_limit = SecondsToFrames(def.time_limit);
    if (MissionIsTimeType(def.type))
        for (int32_t& t : def.threshold) t = SecondsToFrames(t);
    return &def;
}

int MissionGetNum(int group) { return group >= 0 && group < MISSION_GROUP_NUM ? mission_num[group] : 0; }

MISSION_RECORD* MissionGetRecord(int group, int number) {
    return DefValid(group, number) ? &mission_save.rec[group * MISSION_GROUP_SIZE + number] : nullptr;
}

int MissionGetState(int group, int number) {
    const MISSION_RECORD* rec = MissionGetRecord(group, number);
    return rec ? rec->rank : MISSION_RANK_NONE;
}

int MissionGetMsgNo(int kind, int group, int number) {
    int ordinal = number;
    for (int g = 0; g < group && g < MISSION_GROUP_NUM; ++g) ordinal += mission_num[g];
    return kind + 6 * ordinal;
}

void MissionWrkInit() {
    std::memset(&mission_save, 0, sizeof mission_save);
    for (MISSION_RECORD& rec : mission_save.rec) rec = {MISSION_RANK_NONE, -1};
}

int MissionSaveGet(void** out) {
    *out = &mission_save;
    return sizeof mission_save;
}

// Flag g opens group g + 1: completing group 3 sets flag 3, which makes group 4 open. Group 0
// needs no flag.
int MissionGroupIsOpen(int group) { return group == 0 ? 1 : MissionGroupGetOpen(group - 1); }

int MissionGroupGetOpen(int group) {
    return group >= 0 && group < MISSION_GROUP_NUM ? mission_save.group_flag[group] : 0;
}

void MissionGroupSetOpen(int group) {
    if (group >= 0 && group < MISSION_GROUP_NUM) mission_save.group_flag[group] = 1;
}

int MissionCompleteIsShown(int which) {
    return which == 0 || which == 1 ? mission_save.complete_shown[which] : 0;
}

void MissionCompleteSetShown(int which) {
    if (which == 0 || which == 1) mission_save.complete_shown[which] = 1;
}

int MissionIsComplete(int which) {
    if (which == 0) return MissionIsAllAtLeast(MISSION_GROUP_ALL, MISSION_RANK_NONE);
    if (which == 1) return MissionIsAllAtLeast(MISSION_GROUP_ALL, MISSION_RANK_BEST);
    return 0;
}

int MissionGroupIsAllPlayed(int group) { return MissionIsAllAtLeast(group, MISSION_RANK_NONE); }

int MissionIsAllPlayed() { return MissionIsComplete(0); }

int MissionIsAllAtLeast(int group, int rank) {
    return EveryMission(group, [rank](int held) {
        // No result is 7, above the best rank 5, so it must be ruled out before the comparison or
        // an unplayed mission would pass.
        return held != MISSION_RANK_NONE && (rank == MISSION_RANK_NONE || held >= rank);
    }) ? 1 : 0;
}

void MissionItemReset(const FINDER_BANK_ENTRY* def) {
    static const int kItems[6] = {5, 0, 1, 2, 3, 4};
    if (def == nullptr) return;
    for (int i = 0; i < 6; ++i) ItemSetNum(kItems[i], def->item[i], 0);
}
