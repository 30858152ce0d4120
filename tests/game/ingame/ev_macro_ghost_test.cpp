// The ghost, furniture, door and room commands through the event engine:
// a ghost without a record is done with (its waits for a slot and for room
// are in ev_ghost_appear_test), action requests for missing ghosts end at
// once, the area tables fill from scripts, furniture rows take their
// values, and a new placement set for the current room asks for the reload
// phase.
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/system/gphase.h"
#include "support/ene_record.h"
#include "support/event_script.h"
#include "support/sound_system.h"
#include "support/ingame_tables.h"

#include <gtest/gtest.h>

namespace ev_macro_ghost_testCases {

using namespace TestEvent;
using TestData::EventJoin;

class EvGhostCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        EventRelease();
        EventInit();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        TestData::ResetIngameTables();
    }
    void TearDown() override {
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        EventRelease();
        TestData::ResetIngameTables();
    }
    static void Run(const Bytes& script, int frames = 1) {
        ASSERT_TRUE(RunAsEvent(script, frames));
    }
    static Bytes Ghost(int op, int kind, int id, int area = 0) {
        Bytes r = Cmd(op, {kind});
        TestData::EventPut16(r, 2, id);
        if (r.size() >= 8) TestData::EventPut16(r, 4, area);
        return r;
    }
    static Bytes Obj(int op, int b1, int a1, int32_t a2) {
        Bytes r = Cmd(op, {b1});
        TestData::EventPut16(r, 2, a1);
        TestData::EventPut32(r, 4, a2);
        return r;
    }
};

// Without its record a ghost can never appear: the command is done at once
// with the ghost named in the log, and a wait for its release ends.
TEST_F(EvGhostCmds, AGhostWithoutARecordIsDoneWithAndCountsAsReleased) {
    TestEne::Table records(0, 16);
    auto release = [](int id, int mask) {
        Bytes r = Cond(16, {0});
        TestData::EventPut16(r, 2, id);
        TestData::EventPut16(r, 4, mask);
        return r;
    };
    auto exists = [](int code, int id) {
        Bytes r = Cond(code, {0});
        TestData::EventPut16(r, 2, id);
        return r;
    };
    auto judge = [](const Bytes& r) { return EvCondCallJudge(r[0], 5, r.data()); };
    Run(Ghost(19, 0, 200));
    EXPECT_TRUE(Done()) << "no record: done in its first frame";
    EXPECT_EQ(EneGetState(0, 200), 0);
    EXPECT_NE(TestSound::LogText().find("GHOST_APPEAR: ghost 200 of kind 0 could not appear"), std::string::npos);
    EXPECT_EQ(judge(release(200, 0x4)), 1) << "released, in every way asked";
    EXPECT_EQ(judge(exists(14, 200)), 0);
    EXPECT_EQ(judge(exists(15, 200)), 1);
    // A ghost with a record keeps its saved flags.
    EXPECT_EQ(judge(release(3, 0x4)), 0);
    EneIdFlgSet(0, 3, 0x4);
    EXPECT_EQ(judge(release(3, 0x4)), 1);
    EnemyWrkClear();
}

TEST_F(EvGhostCmds, AnActionForAMissingGhostEndsAtOnceAndAnInactiveOneWaits) {
    Run(Obj(111, 0, 4, 12));
    EXPECT_TRUE(Done());
    ENE_WRK& e = ene_wrk[2];
    e.kind = 0;
    e.id = 12;
    e.state = 2;
    Run(Obj(111, 0, 4, 12), 2);
    EXPECT_FALSE(Done());
    Run(Obj(111, 3, 4, 12));
    EXPECT_TRUE(Done()) << "kinds other than 0, 1, 2 and 5 end at once";
}

TEST_F(EvGhostCmds, ScriptsFillAndEmptyTheAreaTables) {
    Run(EventJoin({Ghost(0, 0, 30, 8), Ghost(21, 1, 31, 8), Ghost(21, 0, 32, 8), Ghost(22, 1, 31, 8),
                   Ghost(21, 0, 33, 60)}));
    EXPECT_TRUE(Done());
    EXPECT_EQ(ev_ghost_tbl[8][0].id, 30);
    EXPECT_EQ(ev_ghost_tbl[8][0].flags, EV_GHOST_PRELOAD);
    EXPECT_EQ(ev_ghost_tbl[8][1].id, 32);
    EXPECT_EQ(ev_ghost_tbl[8][1].flags, 0);
    EXPECT_EQ(ev_ghost_tbl[8][2].id, -1);
}

TEST_F(EvGhostCmds, FurnitureRowsTakeTheirValuesAndBadValuesChangeNothing) {
    FURN_SAVE_ROW row{};
    row.room = 4;
    row.kind = 1;
    row.number = 12;
    TestData::InstallFurnRows({row});
    Run(EventJoin({Obj(29, 4, 12, 1), Obj(30, 4, 12, 64), Obj(31, 4, 12, 3), Obj(215, 4, 12, 5),
                   Obj(27, 1, 0, 12)}));
    EXPECT_TRUE(Done());
    const FURN_SAVE_ROW* r = FurnSaveGetRow(0);
    EXPECT_EQ(std::vector<int>(r->vis, r->vis + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(r->target, 64);
    EXPECT_EQ(r->motion, 3);
    EXPECT_EQ(r->look, 1);
    EXPECT_EQ(r->hit, 1);

    EventInit();
    Run(EventJoin({Obj(29, 4, 12, 9), Obj(27, 2, 0, 12)}));  // a value outside the table; hit check 2
    EXPECT_TRUE(Done());
    EXPECT_EQ(std::vector<int>(r->vis, r->vis + 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(r->hit, 1);
}

TEST_F(EvGhostCmds, ANewPlacementSetForTheCurrentRoomAsksForTheReload) {
    TestData::InstallAreaData({MAP_AREA_DAT{7, 0, 0, 0, {}}});
    const int held = MapLoadBuff[1].room;
    MapLoadBuff[1].room = 7;
    MapAreaNoSet(7);
    GetGPhaseCtrl()->request = -1;
    Bytes cmd = Cmd(186, {7});
    TestData::EventPut16(cmd, 2, 1);
    Run(cmd);
    EXPECT_TRUE(Done());
    EXPECT_EQ(MapAreaDataGet(7)->side, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 36);
    EXPECT_EQ(ev_room_reload.room, 7);

    // A room without an area record: nothing.
    GetGPhaseCtrl()->request = -1;
    EventInit();
    Bytes none = Cmd(186, {70});
    TestData::EventPut16(none, 2, 1);
    Run(none);
    EXPECT_TRUE(Done());
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    MapLoadBuff[1].room = held;
}

}  // namespace ev_macro_ghost_testCases
