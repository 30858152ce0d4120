/*
 * Checks on which animation frames a motion script opens its flag windows. The fixture hangs one
 * script under set 9, motion 3, variation 0, and the ghost's record names that set so that
 * EneMotScrSet finds it. A case first calls Commands, which fills the script and starts it afresh,
 * then moves the model's time one frame at a time through EneMotScrMain and collects the frames
 * with a bit set. Difficulty and camera functions are shared globals that change the windows, so
 * the fixture resets them around each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_mot_scr.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_mode.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"

namespace EneMotScrCases {

constexpr int kSet = 9;

// Set 9 carries motion 3, variation 0: the record under test.
class EneMotScr : public ::testing::Test {
protected:
    EneMotScr() : diff_(ingame_wrk.difficulty), mode_(title_start_flg.start_mode) {
        EnemyWrkClear();
        ingame_wrk.difficulty = 1;
        title_start_flg.start_mode = 1;
        GetLensWrk()->Init();
        rec_.Set<uint16_t>(ENE_DAT_LOAD2, kSet);
        w_.kind = 0;
        w_.cmn = w_.dat = rec_.Bytes().data();
        w_.model = &model_;
        ene_mot_scr_tbl[kSet] = &set_;
    }
    ~EneMotScr() override {
        // set_ is a member and dies with the fixture, so the table must not keep pointing at it.
        ene_mot_scr_tbl[kSet] = nullptr;
        ingame_wrk.difficulty = diff_;
        title_start_flg.start_mode = mode_;
        GetLensWrk()->Init();
        EnemyWrkClear();
    }
    void Commands(std::vector<ENE_MOT_CMD> cmds) {
        cmds_ = std::move(cmds);
        // cmds_ is a member because scr_ holds a bare pointer to its data while the motion runs;
        // the end marker closes the list even when a case passes no commands.
        cmds_.push_back(ENE_MOT_CMD{ENE_MOT_CMD_END, 0, 0, {}});
        scr_.cmd = cmds_.data();
        ASSERT_EQ(EneMotScrSet(&w_, 3, 0), 1);
    }
    // Runs the motion frame by frame from `from` to `to` and lists the
    // frames where `bit` is set.
    std::vector<int> Open(int from, int to, int bit) {
        // Both ends are included. Flags are not cleared between frames, so once the bit is set, a
        // frame drops out of the list only when the script itself clears it.
        std::vector<int> open;
        for (int t = from; t <= to; ++t) {
            model_.animeTime = static_cast<float>(t);
            EneMotScrMain(&w_);
            if (w_.flags & (1ull << bit)) open.push_back(t);
        }
        return open;
    }
    int32_t diff_, mode_;
    TestEne::Record rec_{0};
    ENE_WRK w_{};
    TestEne::GhostModel model_{&w_};
    std::vector<ENE_MOT_CMD> cmds_;
    ENE_MOT_SCR scr_{nullptr, nullptr, 2, 0, 0, {0, 0}};
    const ENE_MOT_SCR* vars_[1] = {&scr_};
    ENE_MOT_VARS mots_[4] = {{0, nullptr}, {0, nullptr}, {0, nullptr}, {1, vars_}};
    ENE_MOT_SET set_{4, mots_};
};

TEST_F(EneMotScr, LookupGivesNothingPastTheTables) {
    Commands({});
    EXPECT_EQ(EneMotScrAttrGet(&w_, 3, 0), 2);
    EXPECT_EQ(EneMotScrAttrGet(&w_, 4, 0), 0);    // past the set's motions
    EXPECT_EQ(EneMotScrAttrGet(&w_, 3, 1), 0);    // past the variations
    EXPECT_EQ(EneMotScrSet(&w_, 200, 0), 0);
    EXPECT_EQ(w_.mot_scr, nullptr);
    for (uint16_t set : {uint16_t{31}, uint16_t{40}, uint16_t{8}}) {
        rec_.Set<uint16_t>(ENE_DAT_LOAD2, set);
        w_.cmn = w_.dat = rec_.Bytes().data();
        EXPECT_EQ(EneMotScrSet(&w_, 3, 0), 0) << set;
    }
    EXPECT_EQ(ene_mot_win_set8.win[6], 38);
    EXPECT_FLOAT_EQ(ene_mot_win_set8.decay, 0.8f);
}

TEST_F(EneMotScr, StartZeroFiresOnEveryLoop) {
    Commands({{11, 0, 0, {}}});
    EXPECT_EQ(Open(0, 0, 16).size(), 1u);
    w_.flags = 0;
    EXPECT_TRUE(Open(1, 20, 16).empty());
    EXPECT_EQ(Open(0, 0, 16).size(), 1u);  // looped: fires again
}

TEST_F(EneMotScr, ChanceWindowScalesWithDifficulty) {
    const struct {
        // The window 33 to 50 is 17 frames long and leaves out its end: at difficulty 1 the last
        // open frame is 49. Difficulty 0 doubles it to 34 frames, 33 to 66, and difficulty 3 cuts
        // it to 7, 33 to 39.
        int diff, first, last;
    } cases[] = {{0, 33, 66}, {1, 33, 49}, {3, 33, 39}};
    for (const auto& c : cases) {
        ingame_wrk.difficulty = c.diff;
        w_.flags = 0;
        Commands({{1, 33, 50, {}}});
        const std::vector<int> open = Open(0, 80, 11);
        ASSERT_FALSE(open.empty());
        EXPECT_EQ(open.front(), c.first) << c.diff;
        EXPECT_EQ(open.back(), c.last) << c.diff;
    }
}

TEST_F(EneMotScr, LevelTwoNeedsCameraFunctionOneButItsEndAlwaysClears) {
    Commands({{6, 10, 20, {}}});
    EXPECT_TRUE(Open(0, 30, 12).empty());
    GetLensWrk()->AddFunc(1);
    Commands({{6, 10, 20, {}}});
    EXPECT_EQ(Open(0, 30, 12).size(), 10u);
    GetLensWrk()->Init();
    Commands({{6, 10, 20, {}}});
    // Set by hand without function 1: the start at 10 does nothing, but the end at 20 still clears
    // the flag, so 19 is the last open frame.
    w_.flags |= ENE_FLG_CHANCE2;
    const std::vector<int> open = Open(0, 30, 12);
    EXPECT_EQ(open.back(), 19);
}

TEST_F(EneMotScr, AttackWindowSetsReachAngleAndDamage) {
    // The record's damage table: five 32-bit entries from byte 136, values
    // above 16 bits included.
    const int32_t damage[ENE_DAT_ATK_NUM] = {70000, 11, 90001, 33, 65536 + 44};
    // Cut to 16 bits, 70000 would come out as 4464 and 65580 as 44, so a short read cannot pass.
    for (int i = 0; i < ENE_DAT_ATK_NUM; ++i) rec_.Set<int32_t>(ENE_DAT_ATK + 4 * i, damage[i]);
    w_.cmn = w_.dat = rec_.Bytes().data();
    Commands({{13, 5, 8, {10, 90, 2}}});
    Open(0, 5, 32);
    EXPECT_TRUE(w_.flags & (1ull << 32));
    EXPECT_FLOAT_EQ(w_.mscr_spd, 2.0f);
    EXPECT_NEAR(w_.mscr_ang, 1.5707964f, 1e-5f);
    EXPECT_EQ(w_.atk_dmg, 90001);
    Open(6, 8, 32);
    EXPECT_FALSE(w_.flags & (1ull << 32));
    EXPECT_EQ(w_.mscr_spd, 0.0f);
    // Both attack commands pick any entry of the table.
    for (const int type : {13, 16}) {
        for (int entry = 0; entry < ENE_DAT_ATK_NUM; ++entry) {
            w_.atk_dmg = -1;
            Commands({{int16_t(type), 5, 8, {10, 90, int16_t(entry)}}});
            Open(0, 5, type == 13 ? 32 : 33);
            EXPECT_EQ(w_.atk_dmg, damage[entry]) << type << " entry " << entry;
        }
    }
}

TEST_F(EneMotScr, LargeReactionWindowsScaleAndNeverLastUnderTwoFrames) {
    const struct {
        int diff, level, len1, len2;
    } cases[] = {{1, 1, 17, 15}, {1, 5, 7, 6}, {3, 3, 2, 2}, {0, 2, 34, 30}};
    scr_.win = &ene_mot_win_set8;
    GetLensWrk()->AddFunc(1);
    for (const auto& c : cases) {
        ingame_wrk.difficulty = c.diff;
        Commands({});
        w_.flags = ENE_FLG_BIG_REACT;
        w_.react_level = static_cast<uint8_t>(c.level);
        std::vector<int> open1, open2;
        // Collects both windows in one run, because they share an offset that is drawn once per
        // run and two separate runs could differ.
        for (int t = 0; t <= 120; ++t) {
            model_.animeTime = static_cast<float>(t);
            EneMotScrMain(&w_);
            if (w_.flags & ENE_FLG_CHANCE1) open1.push_back(t);
            if (w_.flags & ENE_FLG_CHANCE2) open2.push_back(t);
        }
        // Levels count from 1 and share the fourth pair from level 4 on: level 5 gives 4, cut to
        // 3, so the first window starts at win[6] and the second at win[14], both plus the offset.
        const int h = c.level - 1 > 3 ? 3 : c.level - 1;
        ASSERT_EQ(static_cast<int>(open1.size()), c.len1) << c.level;
        ASSERT_EQ(static_cast<int>(open2.size()), c.len2) << c.level;
        const int offset = open1.front() - ene_mot_win_set8.win[2 * h];  // drawn once per run
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 9);
        EXPECT_EQ(open2.front(), ene_mot_win_set8.win[8 + 2 * h] + offset);
    }
}

}  // namespace EneMotScrCases
