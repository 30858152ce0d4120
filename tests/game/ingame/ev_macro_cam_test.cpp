// The camera, screen and effect commands through the event engine: the fade
// lock balance, the dither kept in the save and requested again after a
// load, the furniture visibility table with its index guard, and commands
// that wait or never complete.
#include "game/effect/effect_seal_door.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "support/event_script.h"
#include "support/ingame_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace ev_macro_cam_testCases {

using namespace TestEvent;
using TestData::EventJoin;

class EvCamCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        EventRelease();
        EventInit();
        effects_on_ = eff_wrk.effects_on;
        eff_wrk.effects_on = 1;
    }
    void TearDown() override {
        std::memset(EffectScreenSlots(), 0, sizeof(EFFECT_CONT) * 18);
        eff_wrk.effects_on = effects_on_;
        EventRelease();
        TestData::ResetIngameTables();
    }
    // Runs event 5's execute script for `frames` frames.
    static void Run(const Bytes& script, int frames = 1) {
        ASSERT_TRUE(RunAsEvent(script, frames));
    }
    decltype(eff_wrk.effects_on) effects_on_{};
    static Bytes Fade(int op) {
        Bytes r = Cmd(op, {0, 0, 0});
        TestData::EventPut32(r, 4, 10);
        return r;
    }
};

TEST_F(EvCamCmds, FadesRaiseTheFadeLockOnceAndTheFadeInLowersIt) {
    Run(EventJoin({Fade(63), Fade(63)}));
    EXPECT_TRUE(Done());
    EXPECT_EQ(ingame_wrk.lock_tbl[1], 2) << "raised once";
    EXPECT_EQ(ev_save_screen_effect.faded_out, 1);
    Run(EventJoin({Fade(62), Fade(62)}));
    EXPECT_EQ(ingame_wrk.lock_tbl[1], 0) << "lowered once";
    EXPECT_EQ(ev_save_screen_effect.faded_out, 0);
}

TEST_F(EvCamCmds, TheDitherIsRecordedAndRequestedAgainAfterALoad) {
    Run(Cmd(124));  // no dither runs: nothing
    EXPECT_TRUE(Done());
    EXPECT_EQ(GetEvEffDitherID(0), nullptr);

    Run(Cmd(123, {11, 22, 33, 44, 55}));
    EFFECT_CONT* slot = static_cast<EFFECT_CONT*>(GetEvEffDitherID(0));
    ASSERT_NE(slot, nullptr);
    const EV_SAVE_EFF_DITHER rec = ev_save_eff_dither;
    EXPECT_EQ(rec.active, 1);
    EXPECT_EQ(std::vector<int>(rec.b, rec.b + 5), (std::vector<int>{11, 22, 33, 44, 55}));
    void* block = nullptr;
    EXPECT_EQ(EvSaveEffDitherSaveGet(&block), 6);
    EXPECT_EQ(EvSaveScreenEffectSaveGet(&block), 8);

    // A load: the effects start empty, the record comes back from the save.
    ResetEffects(slot);
    EvEffCtrlInit();
    ev_save_eff_dither = rec;
    EventLoadRestore();
    slot = static_cast<EFFECT_CONT*>(GetEvEffDitherID(0));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->eff_type, 2);
    EXPECT_EQ(slot->dat_b[2], 11);  // b1
    EXPECT_FLOAT_EQ(slot->dat_f[0], 33.0f);  // b3
    EXPECT_FLOAT_EQ(slot->dat_f[1], 22.0f);  // b2
    EXPECT_EQ(slot->dat_b[3], 44);  // b4
    EXPECT_EQ(slot->dat_b[4], 55);  // b5

    Run(Cmd(124));
    EXPECT_EQ(slot->eff_type, 0) << "the slot is cleared";
    EXPECT_EQ(GetEvEffDitherID(0), nullptr);
    EXPECT_EQ(ev_save_eff_dither.active, 0);
}

TEST_F(EvCamCmds, EffectVisibilityFollowsTheTableAndIgnoresBadValuesAndMissingRows) {
    FURN_SAVE_ROW row{};
    row.room = 3;
    row.kind = 0;
    row.number = 9;
    row.sub = 2;
    row.vis[3] = 7;
    struct Case {
        int room, value;
        uint8_t vis[4];
    } cases[] = {
        {3, 1, {1, 1, 1, 7}},
        {3, 0, {0, 0, 0, 7}},
        {3, 3, {1, 0, 1, 7}},   // 5
        {3, 6, {9, 9, 9, 7}},   // outside the table: nothing
        {3, -1, {9, 9, 9, 7}},
        {4, 1, {9, 9, 9, 7}},   // no such row
    };
    for (const Case& c : cases) {
        row.vis[0] = row.vis[1] = row.vis[2] = 9;
        TestData::InstallFurnRows({row});
        Bytes cmd = Cmd(107, {c.room});
        TestData::EventPut16(cmd, 2, 9);
        TestData::EventPut16(cmd, 4, c.value);
        TestData::EventPut16(cmd, 6, 2);
        EventInit();
        Run(cmd);
        EXPECT_TRUE(Done()) << c.value;
        const FURN_SAVE_ROW* r = FurnSaveGetRow(0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::vector<int>(r->vis, r->vis + 4), std::vector<int>(c.vis, c.vis + 4))
            << c.room << " " << c.value;
    }
}

TEST_F(EvCamCmds, TheEventCameraWaitsForTheFinderAndAnotherModeNeverEnds) {
    PlyrSetCurrent(0);
    plyr_wrk[0] = PLYR_WRK{};
    Run(Cmd(51, {0, 2}), 3);
    EXPECT_FALSE(Done()) << "A0 = 2 never completes";
    plyr_wrk[0].flags = PLYR_FLG_FINDER;
    plyr_wrk[0].mdl_ready = 1;  // her model can play the lowering (its end is given below)
    EventInit();
    Run(Cmd(51, {0, 1}));
    EXPECT_FALSE(Done()) << "the camera is still being lowered";
    EXPECT_EQ(plyr_wrk[0].flags & PLYR_FLG_FINDER, 0u) << "the finder was ended";
    plyr_wrk[0].flags &= ~PLYR_FLG_FINDER_ANY;  // as the lowering animation ends
    EventExe();
    EXPECT_TRUE(Done());
}

TEST_F(EvCamCmds, TheSealBurnHoldsItsLocksUntilTheBurnEnds) {
    EffSealDoorBurnInit();
    Run(Cmd(142, {0, 1}), 2);
    EXPECT_FALSE(Done());
    EXPECT_EQ(SealDoorBurnCtrl.state, 1) << "kind 1 started";
    for (int l : {2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 26}) EXPECT_EQ(ingame_wrk.lock_tbl[l], 2) << l;
    EXPECT_EQ(ingame_wrk.lock_tbl[1], 0);
    for (int i = 0; i < 150; ++i) EffSealDoorBurnStep();
    EventExe();
    EXPECT_TRUE(Done());
    for (int l = 0; l < LOCK_TBL_MAX; ++l) EXPECT_EQ(ingame_wrk.lock_tbl[l], 0) << l;

    // A kind past the file table is refused: the burn is over at once.
    Run(Cmd(142, {0, 3}), 2);
    EXPECT_TRUE(Done());
    EXPECT_EQ(SealDoorBurnCtrl.state, 0);
}

}  // namespace ev_macro_cam_testCases
