// The lens record: camera functions, lenses and slots, spirit stones and
// their display, the slot selection and the mission backup.
#include "game/photo/photo_lens.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/effect/effect_ene.h"
#include "game/enemy/enemy.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/photo_gauge.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "support/camera_sound.h"
#include "game/player/player.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"

namespace PhotoLensCases {

// Checks a LENS_WRK held by the fixture while the global player records decide which character is
// current. Tests change the lens record through its methods or write its fields directly, then
// read back getters, display states or the recorded camera sounds. Calls that name a character use
// that index, while those without one follow PlyrSetCurrent, so a test selects its character
// first. SetUp copies the three player records and the two current-character values, and TearDown
// puts them back so later tests start from the same globals.
class Lens : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        std::memcpy(saved_, plyr_wrk, sizeof(saved_));
        plyr_ = ingame_wrk.plyr;
        char_ = ingame_wrk.current_char;
        PlyrSetCurrent(0);
        l.Init();
        TestCameraSound::Start({PHOTO_SE_BANK_FINDER});
    }
    void TearDown() override {
        std::memcpy(plyr_wrk, saved_, sizeof(saved_));
        ingame_wrk.plyr = plyr_;
        ingame_wrk.current_char = char_;
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
        TestCameraSound::Stop();
    }
    LENS_WRK l;
    PLYR_WRK saved_[3];
    PLYR_WRK* plyr_ = nullptr;
    uint8_t char_ = 0;
};

// Owning a function and having it switched on are separate states. SetFunc refuses function 3
// until AddFunc has granted it, and ClearFunc then turns it off without taking it away, which is
// why the later SetFunc(3) succeeds.
TEST_F(Lens, FunctionsAndTheSecondCharactersNeutralAnswers) {
    EXPECT_EQ(l.SetFunc(3), 0);  // not owned
    l.AddFunc(5);
    l.AddFunc(3);
    EXPECT_EQ(l.GetHaveFuncNum(), 2);
    l.ClearFunc(5);
    l.ClearFunc(3);
    EXPECT_EQ(l.GetFunc(5), 1);  // cannot be switched off
    EXPECT_EQ(l.GetFunc(3), 0);
    EXPECT_EQ(l.SetFunc(3), 1);
    EXPECT_EQ(l.GetFunc(9), 0);

    // For character 1 the setters are accepted but leave nothing behind: the lens count stays 0,
    // slot 0 reads -1, and the rates are fixed values instead of coming from a lens.
    l.AddHave(2, 1);
    l.GradeUp(1);
    EXPECT_EQ(l.GetHaveNum(1), 0);
    EXPECT_EQ(l.GetEquip(0, 1), -1);
    EXPECT_EQ(l.GetSel(1), 0);
    PlyrSetCurrent(1);
    EXPECT_FLOAT_EQ(l.GetSelRate(), 1.2f);
    EXPECT_FLOAT_EQ(l.GetLevelRate(255), 1.1f);
    EXPECT_EQ(l.GetStoneNum(255), 0);
}

TEST_F(Lens, SlotsLevelsRatesAndStones) {
    // The arguments are slot, lens and character. A refused call returns 0, and the same call
    // succeeds once the lens is owned.
    EXPECT_EQ(l.SetEquip(0, 7, 0), 0);  // only an owned lens
    l.AddHave(7, 0);
    ASSERT_EQ(l.SetEquip(0, 7, 0), 1);
    for (int i = 0; i < 5; ++i) l.LevelUp(7, 0);
    EXPECT_EQ(l.GetLevel(7, 0), 3);  // capped
    EXPECT_FLOAT_EQ(l.GetSelRate(), 1.3f);
    EXPECT_FLOAT_EQ(l.GetSelVal(), 10.0f);
    EXPECT_FALSE(l.IsSelUsable());  // costs 2 stones
    l.AddCharge(250.0f, 0);         // grade 0: two stones at most
    EXPECT_EQ(l.stone[0].charge, 200);
    // One stone is 100 charge, so the two-stone cost takes the capped 200 down to exactly 0.
    EXPECT_EQ(l.UseSel(), 1);
    EXPECT_EQ(l.stone[0].charge, 0);
    // A charge of 150 is one whole stone plus half of the next. The fill is asked for by stone
    // index, giving 1.0, 0.5 and 0.0, while the stone count includes whole stones only.
    l.AddCharge(150.0f, 0);
    EXPECT_EQ(l.GetStoneNum(0), 1);
    EXPECT_FLOAT_EQ(l.GetStoneFill(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(l.GetStoneFill(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(l.GetStoneFill(2, 0), 0.0f);
    // Asking for two stones with one held fails and spends nothing, so the one-stone request that
    // follows still succeeds and leaves the partial 50.
    EXPECT_EQ(l.UseStone(2, 0), 0);
    EXPECT_EQ(l.UseStone(1, 0), 1);
    // A lens-8 shot with no stones does no damage.
    EXPECT_EQ(l.GetStoneNum(0), 0);
    EXPECT_FLOAT_EQ(LENS_WRK::GetStoneRate(l.GetStoneNum(0)), 0.0f);
    EXPECT_FLOAT_EQ(LENS_WRK::GetStoneRate(7), 6.5f);
    EXPECT_EQ(l.GetStoneMax(3, 2), 7);
    EXPECT_EQ(LENS_WRK::GetDat(9), nullptr);

    // Only slot 0 counts for the equipped test without function 0.
    l.AddHave(3, 0);
    l.SetEquip(2, 3, 0);
    EXPECT_FALSE(l.IsEquip(3, 0));
    l.AddFunc(0);
    EXPECT_TRUE(l.IsEquip(3, 0));
}

TEST_F(Lens, WorkShowsAtMostSevenStonesAndFunctionZeroOffForcesSlotZero) {
    // Grade 3 gives character 2 a maximum of seven stones. The charge of 900 is written straight
    // to the field, past the cap AddCharge applies, to hold more stones than can be displayed.
    l.chr[2].grade = 3;
    PlyrSetCurrent(2);
    l.AddHave(1, 2);
    l.stone[2].charge = 900;  // nine stones held
    EXPECT_EQ(l.GetStoneNum(2), 9);
    // Twenty frames are enough for the displayed stones to finish fading in and settle in state 3.
    for (int i = 0; i < 20; ++i) l.Work();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(l.stone_disp[i].state, 3) << i;
    l.stone[2].charge = 100;
    l.Work();
    EXPECT_EQ(l.stone_disp[0].state, 3);
    EXPECT_EQ(l.stone_disp[1].state, 4);  // fading out

    // Function 0 has not been granted here, so a selection of slot 2 lasts only until the next
    // Work.
    l.stone[2].sel = 2;
    l.Work();
    EXPECT_EQ(l.GetSel(2), 0);

    // Function 8: stones to the maximum of characters 0 and 2.
    l.AddFunc(8);
    // One Work fills both characters although character 2 is current: seven stones at grade 3 make
    // 700, and two at grade 0 make 200.
    l.Work();
    EXPECT_EQ(l.stone[2].charge, 700);
    EXPECT_EQ(l.stone[0].charge, 200);
}

TEST_F(Lens, ChargeSoundsPlayEveryOtherFrameInTheFinder) {
    l.AddHave(0, 0);
    PlyrGetCurWrk()->flags |= PLYR_FLG_FINDER;
    l.AddCharge(10.0f, 0);
    l.AddCharge(10.0f, 0);
    l.Work();
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), 11);
    // Starting the recorder again empties its log. Without this, Last would still report the 11
    // from the first frame and the silent frame could not be seen.
    TestCameraSound::Start({PHOTO_SE_BANK_FINDER});
    l.Work();
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), -1);
    // No charge was added since the first frame, so the sound repeats by itself until SeEnd, after
    // which the next Work plays 14 instead.
    l.Work();
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), 11);
    l.SeEnd();
    l.Work();
    EXPECT_EQ(TestCameraSound::Last(PHOTO_SE_BANK_FINDER), 14);
    PlyrGetCurWrk()->flags &= ~PLYR_FLG_FINDER;
}

TEST_F(Lens, RestoreBackupBringsBackAllButTheStones) {
    l.AddFunc(0);
    l.AddHave(4, 0);
    l.SetEquip(1, 4, 0);
    l.LevelUp(4, 0);
    l.stone[0].charge = 200;
    l.SaveBackup();
    ASSERT_EQ(l.backup, 1);
    // Init clears the lens state but has to keep the backup and its flag, or RestoreBackup would
    // have nothing to bring back.
    l.Init();  // the mission's own state
    EXPECT_EQ(l.backup, 1);
    // The charge differs from the 200 held at the save, so the check after the restore can tell a
    // kept value from a restored one.
    l.stone[0].charge = 50;
    l.AddFunc(6);
    l.RestoreBackup();
    EXPECT_EQ(l.backup, 0);
    EXPECT_EQ(l.GetFunc(0), 1);
    EXPECT_EQ(l.GetFunc(6), 0);
    EXPECT_EQ(l.GetEquip(1, 0), 4);
    EXPECT_EQ(l.GetLevel(4, 0), 1);
    EXPECT_EQ(l.stone[0].charge, 50);  // the stones stay
    l.RestoreBackup();                 // none held: nothing
    EXPECT_EQ(l.stone[0].charge, 50);
}

TEST_F(Lens, SavedBlockOffsets) {
    // The pointer is taken before the fields are written, so the block must be the live record and
    // not a copy. Byte 76 reads 4 because the charge is stored low byte first, and each stone
    // entry takes 8 bytes, which puts stone 2 at 84.
    auto* b = static_cast<uint8_t*>(l.GetSaveData());
    l.chr[1].grade = 2;
    l.stone[1].charge = 0x01020304;
    l.stone[2].sel = 2;
    l.func_have[0] = 1;
    l.func_on[8] = 1;
    EXPECT_EQ(b[22], 2);
    EXPECT_EQ(b[76], 4);
    EXPECT_EQ(b[84 + 4], 2);
    EXPECT_EQ(b[92], 1);
    EXPECT_EQ(b[101 + 8], 1);
}

}  // namespace PhotoLensCases

namespace PhotoLensLoadCases {

TEST(LensLoad, OutOfRangeSavedBytesAreRepaired) {
    LENS_WRK l;
    l.Init();
    l.chr[0].grade = 9;
    l.chr[2].equip[1] = 12;
    l.chr[2].equip[2] = 8;
    l.chr[0].level[4] = 200;
    l.stone[2].sel = 3;
    // LoadCheck returns how many fields it repaired: the grade, the slot holding 12, the level and
    // the selection. Lens 8 is the highest valid number and is left alone, and a second pass finds
    // nothing more.
    EXPECT_EQ(l.LoadCheck(), 4);
    EXPECT_EQ(l.chr[0].grade, 3);
    EXPECT_EQ(l.chr[2].equip[1], 255);
    EXPECT_EQ(l.chr[2].equip[2], 8);
    EXPECT_EQ(l.chr[0].level[4], 3);
    EXPECT_EQ(l.stone[2].sel, 0);
    EXPECT_EQ(l.LoadCheck(), 0);
}

TEST(LensHitEffect, StartsOnTheGhostsSlotAndHeadWithTheKindOfTheLensAndChance) {
    ENE_WRK ghost{};
    ghost.alg.slot_no = 5;
    const float head[4] = {1.0f, -2.0f, 3.0f, 1.0f};
    std::memcpy(ghost.head_pos, head, sizeof(head));
    struct Case {
        int lens;
        uint64_t flags;
        int kind;
    } cases[] = {{1, 0, 4}, {1, ENE_FLG_CHANCE1, 5}, {1, ENE_FLG_CHANCE1 | ENE_FLG_CHANCE2, 6}, {6, ENE_FLG_CHANCE2, 3}};
    for (const Case& c : cases) {
        // Clearing the control before each case keeps a result of the previous request from
        // passing as this one's.
        EneHitEffectCtrl = ENE_HIT_EFFECT_CTRL{};
        ghost.flags = c.flags;
        GetLensWrk()->HitEffectReq(&ghost, c.lens);
        EXPECT_EQ(EneHitEffectCtrl.prm_no, c.kind) << c.lens << " " << c.flags;
        EXPECT_EQ(EneHitEffectCtrl.owner, 5);
        EXPECT_EQ(std::memcmp(EneHitEffectCtrl.pos, head, sizeof(head)), 0);
    }
    EneHitEffectCtrl = ENE_HIT_EFFECT_CTRL{};
}

}  // namespace PhotoLensLoadCases

namespace PhotoEneGaugeCases {

TEST(EneGauge, HoldsThenDropsNotBelowZero) {
    ENE_GAUGE g;
    EneGaugeInit(&g);
    EXPECT_FLOAT_EQ(g.max, 100.0f);
    EXPECT_EQ(g.hold_time, GetPALMode() ? 175 : 210);
    g.value = 50.0f;
    g.drop = 20.0f;
    // Two calls use up the hold while the value stays at 50. The next three drop it by 20 each,
    // through 30 and 10, and the last stops at 0 instead of -10.
    g.hold = 2;
    EneGaugeWork(&g);
    EneGaugeWork(&g);
    EXPECT_FLOAT_EQ(g.value, 50.0f);
    EXPECT_FLOAT_EQ(EneGaugeGetRate(&g), 50.0f);
    for (int i = 0; i < 3; ++i) EneGaugeWork(&g);
    EXPECT_FLOAT_EQ(g.value, 0.0f);
}

}  // namespace PhotoEneGaugeCases
