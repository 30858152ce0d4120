// The mission records and the running mission: the saved block, the rank
// ladders and the result merge, the time values at both frame rates, the
// counters and their caps, the completion tests, the group cursor's count,
// and the carry-over of a mission's results across the restored snapshot.
#include "game/outgame/mission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/ingame/soul_list.h"
#include "game/outgame/mission_shelt.h"
#include "game/outgame/outgame_save.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_equip.h"
#include "game/system/gphase.h"
#include "game/system/mc_save.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"

namespace MissionCases {

namespace {

// Fixture that gives each case empty mission records and a cleared finder mode record. Both are
// global, as are the video mode and the start mode, so TearDown puts them all back and no case
// depends on what ran before it.
class Mission : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        MissionWrkInit();
        *GetFinderModeWrk() = FINDER_MODE_WRK{};
        mode_ = GetSysWrk()->video_mode;
        // Frame counts depend on the video mode. Cases that don't set a mode themselves expect 30
        // frames a second.
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        // Kept because FinderModeWrkStart sets the start mode to 2.
        start_mode_ = title_start_flg.start_mode;
    }
    void TearDown() override {
        GetSysWrk()->video_mode = mode_;
        title_start_flg.start_mode = start_mode_;
        *GetFinderModeWrk() = FINDER_MODE_WRK{};
        MissionWrkInit();
    }
    // A successful run of group.number with its stop flag cleared.
    static FINDER_MODE_WRK Run(int group, int number) {
        // Both flags matter: a started record is stopped, so Main would not count time, and
        // without success GetRank gives MISSION_RANK_NONE and RecordResult stores nothing.
        FINDER_MODE_WRK w{};
        FinderModeWrkStart(&w, group, number);
        w.stop = 0;
        w.success = 1;
        return w;
    }
    uint8_t mode_ = 0;
    int32_t start_mode_ = 0;
};

TEST_F(Mission, TheSavedBlockStartsWithEveryRecordEmptyAndPlacesItsFlags) {
    void* block = nullptr;
    // The size is the sum of the parts read below: records of 8 bytes up to offset 400, two shown
    // flags at 400 and 404, then ten group flags from 408, so 408 + 40 = 448.
    ASSERT_EQ(MissionSaveGet(&block), 448);
    EXPECT_EQ(block, static_cast<void*>(&mission_save));
    MissionCompleteSetShown(1);
    MissionGroupSetOpen(0);
    MissionGroupSetOpen(9);
    uint8_t bytes[448];
    // Reading a byte copy at fixed offsets checks the layout of the saved block itself, whatever
    // the struct's members are called.
    std::memcpy(bytes, block, sizeof bytes);
    auto word = [&](int at) {
        int32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    for (int r = 0; r < MISSION_DEF_NUM; ++r) {
        // Rank 7 with value -1 marks an empty record. Zero would not do for either, as rank 0 is a
        // real result.
        ASSERT_EQ(word(8 * r), 7) << r;
        ASSERT_EQ(word(8 * r + 4), -1) << r;
    }
    EXPECT_EQ(word(400), 0);
    EXPECT_EQ(word(404), 1);
    EXPECT_EQ(word(408), 1);
    EXPECT_EQ(word(408 + 4 * 9), 1);
    EXPECT_EQ(word(412), 0);
    EXPECT_EQ(MissionCompleteIsShown(1), 1);
    EXPECT_EQ(MissionCompleteIsShown(2), 0);
}

struct RankCase {
    int group, number;
    int value;  // score for the score types, frames for the time types
    int rank;
};

class Ranks : public Mission, public testing::WithParamInterface<RankCase> {};

// Checks both sides of a threshold: a value that just meets it earns the rank, and the next worse
// one drops a rung.
TEST_P(Ranks, EachValueFindsItsRungOfTheLadder) {
    const RankCase c = GetParam();
    FINDER_MODE_WRK w = Run(c.group, c.number);
    // The value goes into every counter, so GetRank finds it in whichever one the mission's type
    // reads.
    w.score = w.best_shot = w.kills = w.shots = w.max_level = c.value;
    w.elapsed = w.battle_time = c.value;
    EXPECT_EQ(w.GetRank(), c.rank);
    // Success is needed before the ladder counts, so the same value now gives no rank at all.
    w.success = 0;
    EXPECT_EQ(w.GetRank(), MISSION_RANK_NONE);
}

// Rank 0 is a success that misses the lowest rung, which is not the same as MISSION_RANK_NONE. For
// scores the value must reach the threshold; for times and scored shots it must not exceed it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranks,
    testing::Values(RankCase{0, 0, 40000, 5}, RankCase{0, 0, 39999, 4}, RankCase{0, 0, 5000, 1},
                    RankCase{0, 0, 4999, 0},
                    // Time: 30 s is rank 5, and 30.9 s still counts as 30.
                    RankCase{0, 3, 900, 5}, RankCase{0, 3, 927, 5}, RankCase{0, 3, 930, 4},
                    RankCase{0, 3, 120 * 30, 1}, RankCase{0, 3, 121 * 30, 0},
                    // Scored shots: fewer is better.
                    RankCase{1, 2, 10, 5}, RankCase{1, 2, 21, 0},
                    // Battle time.
                    RankCase{4, 0, 15 * 30 + 29, 5}, RankCase{4, 0, 16 * 30, 4},
                    // An unused definition's -1 thresholds pass at once.
                    RankCase{0, 4, 0, 5}),
    [](const auto& info) {
        const RankCase& c = info.param;
        // Group, number and value together must be unique, since googletest rejects duplicate
        // names. A negative value would also fail, as a minus sign is not allowed in a name.
        return "m" + std::to_string(c.group) + "_" + std::to_string(c.number) + "_" + std::to_string(c.value);
    });

TEST_F(Mission, RankAndValueAreKeptApartAndOnlySuccessRecords) {
    FINDER_MODE_WRK w = Run(0, 3);  // time: lower is better
    w.elapsed = 29 * 30 + 27;         // 29.9 s
    // Times are cut to whole seconds but stay in frames: 29 * 30 + 27 = 897 frames gives 870, not
    // 29.
    EXPECT_EQ(w.GetValue(), 29 * 30);
    w.RecordResult();
    EXPECT_EQ(MissionGetRecord(0, 3)->rank, 5);
    EXPECT_EQ(MissionGetRecord(0, 3)->value, 29 * 30);

    // A better value with a worse rank: the value moves, the rank stays.
    *MissionGetRecord(0, 0) = {4, 100};
    FINDER_MODE_WRK score = Run(0, 0);
    score.AddScore(200);
    // 200 beats the stored 100 but lies below the lowest rung of 5000, so value and rank pull in
    // opposite directions.
    ASSERT_EQ(score.GetRank(), 0);
    score.RecordResult();
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, 4);
    EXPECT_EQ(MissionGetRecord(0, 0)->value, 200);
    // A worse value with a better rank: the rank moves, the value stays.
    *MissionGetRecord(0, 0) = {0, 50000};
    // 45000 passes the top rung of 40000 yet stays under the stored 50000.
    score.score = 45000;
    score.RecordResult();
    EXPECT_EQ(MissionGetRecord(0, 0)->rank, 5);
    EXPECT_EQ(MissionGetRecord(0, 0)->value, 50000);

    score.success = 0;
    // 60000 would beat the stored value, so only the cleared success flag can keep it out.
    score.score = 60000;
    score.RecordResult();
    EXPECT_EQ(MissionGetRecord(0, 0)->value, 50000) << "a failed run records nothing";
}

// Compare returns 0 when the first value is better, 1 when they are equal and 2 when the second is
// better.
TEST_F(Mission, CompareOrdersValuesByTheirTypeWithMinusOneAsNone) {
    for (uint32_t t : {MISSION_SCORE, MISSION_TIME}) {
        // None has to be tested before the order: for times lower is better, so a plain comparison
        // would let -1 beat 7. Two nones give 2, not 1.
        EXPECT_EQ(FINDER_MODE_WRK::Compare(-1, 7, t), 2);
        EXPECT_EQ(FINDER_MODE_WRK::Compare(-1, -1, t), 2);
        EXPECT_EQ(FINDER_MODE_WRK::Compare(5, -1, t), 0);
        EXPECT_EQ(FINDER_MODE_WRK::Compare(5, 5, t), 1);
    }
    EXPECT_EQ(FINDER_MODE_WRK::Compare(6, 5, MISSION_SCORE), 0);
    EXPECT_EQ(FINDER_MODE_WRK::Compare(4, 5, MISSION_SCORE), 2);
    EXPECT_EQ(FINDER_MODE_WRK::Compare(6, 5, MISSION_SHOTS), 2);
    EXPECT_EQ(FINDER_MODE_WRK::Compare(4, 5, MISSION_BATTLE_TIME), 0);
}

TEST_F(Mission, TheTimeLimitIsReachedAtItsWholeSecondsAtEitherRate) {
    for (uint8_t mode : {VIDEO_MODE_NTSC, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = mode;
        const int fps = mode == VIDEO_MODE_PAL ? 25 : 30;
        FINDER_MODE_WRK w = Run(3, 2);
        // MissionGetDef and GetDef give times in frames of the current mode: 300 seconds is 9000
        // frames in NTSC and 7500 in PAL.
        ASSERT_EQ(w.GetDef()->time_limit, 300 * fps);
        EXPECT_EQ(w.GetDef()->threshold[0], 30) << "a count is not a time";
        w.elapsed = 300 * fps - 1;
        EXPECT_EQ(w.IsTimeUp(), 0) << fps;
        w.elapsed = 300 * fps;
        EXPECT_EQ(w.IsTimeUp(), 1) << fps;
        // The last threshold is the rung for rank 1, here 120 seconds.
        EXPECT_EQ(MissionGetDef(0, 3)->threshold[4], 120 * fps);
        FINDER_MODE_WRK free_run = Run(0, 0);
        free_run.elapsed = 1 << 30;
        EXPECT_EQ(free_run.IsTimeUp(), 0) << "no limit";
    }
}

TEST_F(Mission, CountersAddUpAndStopAtTheirCaps) {
    FINDER_MODE_WRK w = Run(0, 1);
    // A started record already has fade at 60, so it is cleared first to show that AddScore sets
    // it.
    w.fade = 0;
    w.AddScore(120);
    w.AddScore(80);
    EXPECT_EQ(w.score, 200);
    EXPECT_EQ(w.best_shot, 120);
    EXPECT_EQ(w.shots, 2);
    EXPECT_EQ(w.fade, 60) << "a shot hides the readout";
    // This mission is valued by its best single shot, so the result is 120 and not the total of
    // 200.
    EXPECT_EQ(w.GetValue(), 120);
    w.AddScore(2000000);
    EXPECT_EQ(w.score, 999999);
    w.shots = w.kills = 999;
    w.AddScore(1);
    w.AddKill();
    EXPECT_EQ(w.shots, 999);
    EXPECT_EQ(w.kills, 999);
    w.SetMaxLevel(5);
    // A lower level must not replace a higher one.
    w.SetMaxLevel(3);
    EXPECT_EQ(w.max_level, 5);
    w.SetMaxLevel(5000);
    EXPECT_EQ(w.max_level, 999);
}

TEST_F(Mission, TheTimersRunWhenNotStoppedAndStopAtNineHoursFiftyNine) {
    PLYR_WRK* saved = ingame_wrk.plyr;
    PLYR_WRK plyr{};
    // The pointer refers to a local, so it must be put back before the case ends.
    ingame_wrk.plyr = &plyr;
    FINDER_MODE_WRK w{};
    FinderModeWrkStart(&w, 0, 3);
    EXPECT_EQ(title_start_flg.start_mode, 2);
    w.Main();
    EXPECT_EQ(w.elapsed, 0) << "stopped when armed";
    w.stop = 0;
    w.Main();
    // Battle time counts only while this is set, so of the two running frames one adds to
    // battle_time and both add to elapsed.
    plyr.battle_val = 2;
    w.Main();
    EXPECT_EQ(w.elapsed, 2);
    EXPECT_EQ(w.battle_time, 1);
    for (uint8_t mode : {VIDEO_MODE_NTSC, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = mode;
        // 9:59:59 is 35999 seconds: times 25 gives 899975 frames, times 30 gives 1079970.
        const int cap = mode == VIDEO_MODE_PAL ? 899975 : 1079970;
        // Starting one frame short, the first Main reaches the cap and the second must not pass
        // it.
        w.elapsed = w.battle_time = cap - 1;
        w.Main();
        w.Main();
        EXPECT_EQ(w.elapsed, cap);
        EXPECT_EQ(w.battle_time, cap);
    }
    ingame_wrk.plyr = saved;
}

TEST_F(Mission, TheReadoutFadesOutDuringTheMissionScreensAndBackAfter) {
    PLYR_WRK* saved_plyr = ingame_wrk.plyr;
    ingame_wrk.plyr = nullptr;
    GPHASE_NODE* saved_leaf = GetGPhaseCtrl()->leaf;
    GPHASE_NODE node{};
    node.phase = 31;
    // The leaf points at a local node, so the saved one has to return before the case ends.
    GetGPhaseCtrl()->leaf = &node;
    FINDER_MODE_WRK w = Run(0, 0);
    ASSERT_EQ(w.fade, 60);
    w.Draw();
    EXPECT_EQ(w.fade, 60) << "held at two seconds";
    node.phase = 9;
    w.Draw();
    EXPECT_EQ(w.fade, 59);
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    w.fade = 70;
    w.Draw();
    // The limit of 2 * 25 = 50 applies at once: a single Draw takes 70 to 50, not to 69.
    EXPECT_EQ(w.fade, 50) << "two seconds at 25 a second";
    GetGPhaseCtrl()->leaf = saved_leaf;
    ingame_wrk.plyr = saved_plyr;
}

TEST_F(Mission, CompletionTestsAndOpenGroups) {
    // Group 0 is open with no flag set. The flag of group g opens group g + 1, which is why
    // setting flag 0 opens group 1.
    EXPECT_EQ(MissionGroupIsOpen(0), 1);
    EXPECT_EQ(MissionGroupIsOpen(1), 0);
    MissionGroupSetOpen(0);
    EXPECT_EQ(MissionGroupIsOpen(1), 1);
    EXPECT_EQ(MissionIsComplete(0), 0);
    for (int g = 0; g < MISSION_GROUP_NUM; ++g)
        for (int n = 0; n < mission_num[g]; ++n) MissionGetRecord(g, n)->rank = 5;
    EXPECT_EQ(MissionIsComplete(0), 1);
    EXPECT_EQ(MissionIsComplete(1), 1);
    EXPECT_EQ(MissionIsComplete(2), 0);
    // One rank 4 is enough to undo completion 1, which needs rank 5 throughout, while every
    // mission still counts as played.
    MissionGetRecord(9, 0)->rank = 4;
    EXPECT_EQ(MissionIsComplete(1), 0);
    EXPECT_EQ(MissionIsAllPlayed(), 1);
    EXPECT_EQ(MissionIsAllAtLeast(9, 4), 1);
    EXPECT_EQ(MissionIsAllAtLeast(MISSION_GROUP_ALL, 5), 0);
    // The loop above stops at mission_num, so this slot was never given a rank.
    EXPECT_EQ(MissionGetState(0, 4), 7) << "unused definitions keep no result";
    MissionGetRecord(2, 0)->rank = MISSION_RANK_NONE;
    EXPECT_EQ(MissionGroupIsAllPlayed(2), 0);
    EXPECT_EQ(MissionGroupIsAllPlayed(MISSION_GROUP_ALL), 0);
    EXPECT_EQ(MissionGroupIsAllPlayed(1), 1);
}

TEST_F(Mission, MessagesFollowTheOrdinalAndItemsTheDefinition) {
    EXPECT_EQ(MissionGetMsgNo(0, 0, 0), 0);
    // The first argument picks one of six messages per mission. The ordinal counts the missions of
    // earlier groups: 8 come before group 3, so its number 2 is the tenth, giving 2 + 60 = 62.
    EXPECT_EQ(MissionGetMsgNo(2, 3, 2), 2 + 6 * 10);
    EXPECT_EQ(MissionGetMsgNo(5, 9, 0), 5 + 6 * 23);
    EXPECT_EQ(MissionGetDef(10, 0), nullptr);
    EXPECT_EQ(MissionGetRecord(0, 5), nullptr);
    const FINDER_BANK_ENTRY* def = MissionGetDef(9, 0);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->area, 40);
    EXPECT_EQ(def->reward, 40000);
    // Item counts are global: they are cleared here for a known start and again below for later
    // cases.
    AllPlyrItemInit();
    MissionItemReset(def);
    EXPECT_EQ(*ItemGetCnt(5), 5);
    EXPECT_EQ(*ItemGetCnt(1), 50);
    EXPECT_EQ(*ItemGetCnt(4), 3);
    AllPlyrItemInit();
}

TEST_F(Mission, TheGroupCursorOffersOneGroupMorePerFlagBeforeTheLast) {
    MissionCsrInit();
    auto press = [](uint16_t button) {
        // Both fields are set for one move and then cleared, so a press does not carry into the
        // next call.
        pad_wrk[0].pressed = pad_wrk[0].repeat = button;
        const int moved = MissionCsrGroupMove();
        pad_wrk[0].pressed = pad_wrk[0].repeat = 0;
        return moved;
    };
    EXPECT_EQ(press(PAD_RIGHT), 0) << "only group 0";
    for (int g = 0; g < 9; ++g) MissionGroupSetOpen(g);
    EXPECT_EQ(press(PAD_LEFT), 1);
    EXPECT_EQ(MissionCsrGetGroup(), 9) << "ten groups, wrapped";
    MissionGroupSetOpen(9);
    // An eleventh group would put the cursor on 10 here instead of wrapping to 0.
    EXPECT_EQ(press(PAD_R2), 1);
    EXPECT_EQ(MissionCsrGetGroup(), 0) << "flag 9 adds none";
    EXPECT_EQ(MissionCsrGetNo(), 0);
    MissionCsrRelease();
}

// --- Carry-over --------------------------------------------------------------

std::vector<uint8_t> Block(MC_SAVE_GET_FUNC get) {
    // Returns a copy, so the expected bytes stay as they were when the live block changes later.
    void* p = nullptr;
    const int n = get(&p);
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

void Scribble(MC_SAVE_GET_FUNC get, uint8_t value) {
    void* p = nullptr;
    const int n = get(&p);
    std::memset(p, value, size_t(n));
}

// Follows the real order: Save, the mission, CarryStore, Load, CarryRestore. CarryStore must run
// while the results are still live, and CarryRestore after Load, which would otherwise overwrite
// them with the snapshot.
TEST_F(Mission, AfterAMissionTheGameIsBackButForTheCarriedResults) {
    MC_SAVE_DATA blocks[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(blocks, 0, 2);
    ingame_wrk.points = 100;
    MissionWrkInit();
    std::vector<std::vector<uint8_t>> before;
    // The list ends at the entry with a null address.
    for (int i = 0; blocks[i].address; ++i) {
        const auto* b = static_cast<const uint8_t*>(blocks[i].address);
        before.emplace_back(b, b + blocks[i].size);
    }

    auto* shelt = new CExtraMissionShelt;
    EXPECT_EQ(GetExtraMissionShelt(), shelt);
    shelt->Save();
    // The mission: every play-data block changes.
    for (int i = 0; blocks[i].address; ++i) std::memset(blocks[i].address, 0x5A, size_t(blocks[i].size));
    // Cleared after the fill so that nothing follows a pointer made of fill bytes.
    ingame_wrk.plyr = nullptr;
    mission_save.rec[0] = {3, 1234};
    // Each stage has its own number of points: 100 in the snapshot, 777 at CarryStore, 5 after
    // quitting. The final value therefore shows where it came from.
    ingame_wrk.points = 777;
    const std::vector<uint8_t> carried_mission = Block(MissionSaveGet);
    const std::vector<uint8_t> carried_options = Block(OptionWrkSaveGet);
    // A fill other than 0x5A tells carried souls from a block merely left as the mission had it.
    Scribble(SoulListSaveGet, 1);
    const std::vector<uint8_t> carried_souls = Block(SoulListSaveGet);
    const std::vector<uint8_t> carried_levels = Block(PlyrEquipLvSaveGet);
    plyr_wrk[2].cam_lv_range = 3;  // the equipment
    GetLensWrk()->chr[0].grade = 2;
    CExtraMissionShelt::CarryStore();
    // Quitting changes them once more before the snapshot returns.
    Scribble(MissionSaveGet, 0);
    ingame_wrk.points = 5;
    shelt->Load();
    CExtraMissionShelt::CarryRestore();
    delete shelt;
    EXPECT_EQ(GetExtraMissionShelt(), nullptr);

    EXPECT_EQ(Block(MissionSaveGet), carried_mission);
    EXPECT_EQ(Block(OptionWrkSaveGet), carried_options);
    EXPECT_EQ(Block(SoulListSaveGet), carried_souls);
    EXPECT_EQ(Block(PlyrEquipLvSaveGet), carried_levels);
    EXPECT_EQ(ingame_wrk.points, 777u);
    EXPECT_EQ(plyr_wrk[2].cam_lv_range, 3);
    EXPECT_EQ(GetLensWrk()->chr[0].grade, 2);
    // Every other block is the snapshot's: all but the carried four, and the
    // records holding the points, the equipment and the lens work.
    std::vector<void*> carried(7);
    MissionSaveGet(&carried[0]);
    OptionWrkSaveGet(&carried[1]);
    SoulListSaveGet(&carried[2]);
    PlyrEquipLvSaveGet(&carried[3]);
    IngameWrkSaveGet(&carried[4]);
    PlyrWrkSaveGet(&carried[5]);
    carried[6] = GetLensWrk()->GetSaveData();
    int compared = 0;
    for (int i = 0; blocks[i].address; ++i) {
        void* a = blocks[i].address;
        if (std::find(carried.begin(), carried.end(), a) != carried.end()) continue;
        ++compared;
        const auto* b = static_cast<const uint8_t*>(a);
        EXPECT_EQ(std::vector<uint8_t>(b, b + blocks[i].size), before[size_t(i)]) << "block " << i;
    }
    // 60 blocks less the seven skipped leaves 53. The count fails if a carried pointer matches no
    // block, or if the block list grows without this case being looked at again.
    EXPECT_EQ(compared, 60 - 7);
    // Put the play data back as it was.
    for (int i = 0; blocks[i].address; ++i) std::memcpy(blocks[i].address, before[size_t(i)].data(), before[size_t(i)].size());
    ingame_wrk.plyr = nullptr;
}

}  // namespace

}  // namespace MissionCases
