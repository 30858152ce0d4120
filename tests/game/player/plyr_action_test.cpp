// The action button: the flash and its wait, in and out of finder mode, the
// stance's minimum length, the door mode, and the equipment levels with
// their save block and backup.
#include "game/player/plyr_action.h"

#include <gtest/gtest.h>

#include "game/enemy/ene_dat.h"
#include "game/enemy/enemy.h"
#include "game/ingame/item.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_equip.h"
#include "game/system/heap.h"
#include "player_fixture.h"

namespace PlyrActionCases {

// Fixture for the action-button tests: every test starts without any equipment level and with one
// camera item, and both are taken back afterwards so that they cannot leak into the next test.
class Action : public PlayerFixture::Player {
protected:
    // The base set-up runs first, so that the key assignments and the item below are laid over
    // whatever it prepares.
    void SetUp() override {
        Player::SetUp();
        PlyrEquipLvClear();
        // Key 18 is the button that Frames presses; key 1 is the one that later ends the stance.
        pad_key[18] = PAD_CIRCLE;
        pad_key[1] = PAD_TRIANGLE;
        ItemSetNum(PHOTO_CAMERA_ITEM, 1, 1);
    }
    // Starting the stance turns stick_as_dpad on, so a test that stops in the middle of one would
    // leave it set; it is cleared here.
    void TearDown() override {
        PlyrEquipLvClear();
        ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
        pad_wrk[0].stick_as_dpad = 0;
        Player::TearDown();
    }
    // Action frames with a press of the action button on the given frames.
    static void Frames(int n, std::initializer_list<int> presses) {
        // PlyrActionCtrl runs on every frame, pressed or not, so the waits go on counting between
        // presses. Frames are numbered from 0.
        for (int f = 0; f < n; ++f) {
            Pressed(0);
            for (int p : presses)
                if (p == f) Pressed(PAD_CIRCLE);
            PlyrActionCtrl();
        }
        // The last press must not stay on the pad for the code that runs after the loop.
        Pressed(0);
    }
};

TEST_F(Action, InFinderModeTheSecondFlashNeedsFortyThreeFrames) {
    PlyrEquipObtain(0);
    W().flash_num = 5;
    W().flags |= PLYR_FLG_FINDER;
    // The press on frame 0 takes the count from 5 to 4; the one on frame 42 still falls into the
    // wait and is refused, not stored for later.
    Frames(50, {0, 42});
    EXPECT_EQ(W().flash_num, 4) << "42 frames apart: one";
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL) << "the finder keeps its mode";
    EXPECT_EQ(W().ene_wait, 30);
    // Clearing the wait lets this run begin like the first one, so both of its presses count: 4 to
    // 3 on frame 0 and 3 to 2 on frame 43.
    plyr_flash_wait = 0;
    Frames(50, {0, 43});
    EXPECT_EQ(W().flash_num, 2) << "43 frames apart: two";

    W().flash_num = 0;
    plyr_flash_wait = 0;
    Frames(2, {0});
    EXPECT_EQ(W().flash_num, 0) << "no uses left";
    // The reverse case: there are uses, but the levels are cleared, so slot 0 is no longer owned
    // and the count stays at 3.
    W().flash_num = 3;
    PlyrEquipLvClear();
    Frames(2, {0});
    EXPECT_EQ(W().flash_num, 3) << "not owned";
}

TEST_F(Action, OutsideFinderTheFlashRecoilsAndTheNextWaitsForIt) {
    PlyrEquipObtain(0);
    W().flash_num = 5;
    Frames(1, {0});
    EXPECT_EQ(W().flash_num, 4);
    EXPECT_EQ(W().mode, PLYR_MODE_RECOIL);
    // Frame 50 lies beyond the 43-frame wait, so what refuses this press is the recoil mode and
    // not the wait.
    Frames(60, {50});
    EXPECT_EQ(W().flash_num, 4) << "still recoiling";
    // PlyrMode8Ctrl goes back to normal once animation 152 has its end flag. The animation number
    // itself stays at 152, and that alone still blocks the next flash.
    W().anime = 152;
    W().flags |= PLYR_FLG_ANIME_END;
    PlyrMode8Ctrl();
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);
    Frames(1, {0});
    EXPECT_EQ(W().flash_num, 4) << "not during the recoil animation";
    W().anime = 0;
    Frames(1, {0});
    EXPECT_EQ(W().flash_num, 3);

    // For character 1 the flash is refused, while the camera needs two things at once: equipment 2
    // and the camera item. Taking either away makes PlyrCamAble return 0.
    PlyrSetCurrent(1);
    EXPECT_EQ(PlyrFlashAble(), 0) << "only the first character";
    EXPECT_EQ(PlyrCamAble(), 0);
    PlyrEquipObtain(2);
    EXPECT_EQ(PlyrCamAble(), 1);
    ItemSetNum(PHOTO_CAMERA_ITEM, 0, 1);
    EXPECT_EQ(PlyrCamAble(), 0);
}

// Which ghosts a flash drives back, which it sends off and which touching
// ghosts get their recovery value: the attack and the no-damage marks are
// bits 14 and 16 of the ghost's state flags, the hidden and lock bits its
// own flags' 0x1000 and 0x100.
TEST_F(Action, TheFlashDrivesBackVisibleFreeGhostsAndSetsTheTouchersRecovery) {
    // Static, so that the pointers stored in ene_wrk stay valid after the test body returns.
    static const uint8_t record[ENE_DAT_SIZE] = {};
    // One row per ghost: act is its behaviour before the flash, act_after and recover are what is
    // expected afterwards. The flags field is the 64-bit state word, dat the ghost's own 32-bit
    // flags.
    struct Ghost {
        const char* name;
        int state;
        bool present;
        uint8_t act;
        uint64_t flags;
        uint32_t dat;
        uint8_t act_after;
        uint16_t recover;
    };
    // Behaviour 1 with the hold mark turns into 5 and behaviour 2 with the no-damage mark into 4;
    // the neighbouring rows each spoil a condition and must stay as they were. Recovery follows
    // other rules: bit 0x80 with state 3 is enough, even when the lock and hidden bits are both
    // set.
    const Ghost ghosts[] = {
        {"attacker", 3, true, 1, ENE_FLG_HOLD, 0, 5, 0},
        {"0x4000 of its own flags is no attack", 3, true, 1, 0, 0x4000, 1, 0},
        {"action lock", 3, true, 1, ENE_FLG_HOLD, 0x100, 1, 0},
        {"invisible", 3, true, 6, ENE_FLG_HOLD, 0x1000, 6, 0},
        {"another behaviour", 3, true, 3, ENE_FLG_HOLD, 0, 3, 0},
        {"sent off", 3, true, 2, ENE_FLG_NO_DAMAGE, 0, 4, 0},
        {"0x10000 of its own flags is no mark", 3, true, 2, 0, 0x10000, 2, 0},
        {"sent off but locked", 3, true, 2, ENE_FLG_NO_DAMAGE, 0x100, 2, 0},
        {"toucher", 3, true, 0, 0, 0x80, 0, 1000},
        {"toucher not active", 2, true, 0, 0, 0x80, 0, 0},
        {"locked toucher", 3, true, 7, 0, 0x80 | 0x100 | 0x1000, 7, 1000},
        {"the holder", 3, true, 1, ENE_FLG_HOLD, 0, 1, 0},
        {"not present", 3, false, 1, ENE_FLG_HOLD, 0x80, 1, 0},
    };
    // Index of the row "the holder", so it has to follow any reordering of the table. That row
    // equals "attacker" in every value but its name, and is spared just because hold_ene points at
    // it.
    constexpr int kHolder = 11;
    for (int i = 0; i < int(std::size(ghosts)); ++i) {
        ENE_WRK& e = ene_wrk[i];
        e.state = ghosts[i].state;
        // A null cmn is what makes a slot absent; the last row keeps state 3 to show that the
        // state alone is not enough.
        e.cmn = ghosts[i].present ? record : nullptr;
        e.act_no = ghosts[i].act;
        e.flags = ghosts[i].flags;
        e.dat_flags = ghosts[i].dat;
    }
    W().mode = PLYR_MODE_DMG_HELD;
    W().hold_ene = kHolder;
    W().flags |= PLYR_FLG_FINDER;
    W().flash_num = 2;
    // Called directly, so neither the button nor the wait between flashes plays a part here.
    PlyrFlashRelease();
    for (int i = 0; i < int(std::size(ghosts)); ++i) {
        EXPECT_EQ(ene_wrk[i].act_no, ghosts[i].act_after) << ghosts[i].name;
        EXPECT_EQ(ene_wrk[i].recover, ghosts[i].recover) << ghosts[i].name;
    }
    // One flash costs one use, however many ghosts it reaches.
    EXPECT_EQ(W().flash_num, 1);
}

TEST_F(Action, TheStanceLastsAtLeastFortyFramesAndTheCancelEndsItsSwitches) {
    PlyrSetCurrent(2);
    W().mdl_ready = 1;
    Frames(1, {0});
    ASSERT_EQ(W().mode, PLYR_MODE_STANCE);
    EXPECT_FLOAT_EQ(W().radius, 7.2f);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    // The button is pressed again on each of the 40 frames and must not end the stance early: the
    // radius stays at 7.2 throughout.
    for (int f = 0; f < 40; ++f) {
        Pressed(PAD_CIRCLE);
        PlyrActionCtrl();
        PlyrMode10Ctrl(&W());
        EXPECT_FLOAT_EQ(W().radius, 7.2f) << "frame " << f;
    }
    // The minimum time has run out, yet the stance is still on; it takes the press of key 1 below
    // to end it and bring the radius back to 4.8.
    EXPECT_FLOAT_EQ(W().stance_time, 0.0f);
    Pressed(PAD_TRIANGLE);
    PlyrActionCtrl();
    EXPECT_FLOAT_EQ(W().radius, 4.8f) << "ended after 40 frames";
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);

    // Puts back by hand what a running stance has switched on, so that PlyrMode10Cancel is seen to
    // undo it without PlyrActionCtrl.
    pad_wrk[0].stick_as_dpad = 1;
    W().radius = 7.2f;
    PlyrMode10Cancel(&W());
    EXPECT_EQ(W().flags & PLYR_FLG_STANCE, 0u);
    EXPECT_FLOAT_EQ(W().radius, 4.8f);
    EXPECT_EQ(W().mode, PLYR_MODE_STANCE) << "the mode is the caller's";

    // A held player cannot take the stance: the start returns 0.
    W().mode = PLYR_MODE_DMG_HELD;
    EXPECT_EQ(PlyrMode10Start(&W()), 0);
}

TEST_F(Action, DoorSideOneEndsWithItsAnimationSideZeroWaitsForTheDoor) {
    PlyrDoorStart(1, 1);
    ASSERT_EQ(W().mode, PLYR_MODE_DOOR);
    // PlyrDoorCtrl is given the door's own animation as the one playing. Without the end flag it
    // returns 0 and the mode goes on; with the flag it returns 1 and the mode is over.
    W().anime = uint8_t(plyr_door_anime);
    EXPECT_EQ(PlyrDoorCtrl(), 0);
    W().flags |= PLYR_FLG_ANIME_END;
    EXPECT_EQ(PlyrDoorCtrl(), 1);
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);

    // On side 0 the radius shrinks to 2.4 and PlyrDoorCtrl does not finish the mode, even with
    // another animation playing. PlyrDoorEnd has to be called, and it restores 4.8.
    PlyrDoorStart(1, 0);
    EXPECT_FLOAT_EQ(W().radius, 2.4f);
    W().anime = 0;
    EXPECT_EQ(PlyrDoorCtrl(), 0);
    EXPECT_EQ(W().mode, PLYR_MODE_DOOR);
    EXPECT_EQ(PlyrDoorEnd(), 1);
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);
    EXPECT_FLOAT_EQ(W().radius, 4.8f);
    PlyrDoorStart(999, 0);
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL) << "no door record";
}

TEST_F(Action, EquipmentLevelsStopAtTheirMaximaAndFormTheSaveBlock) {
    // Each call returns the level reached. Slot 1 stops at 3, so the fourth call returns 3 again.
    EXPECT_EQ(PlyrEquipLvUp(1), 1);
    EXPECT_EQ(PlyrEquipLvUp(1), 2);
    EXPECT_EQ(PlyrEquipLvUp(1), 3);
    EXPECT_EQ(PlyrEquipLvUp(1), 3);
    EXPECT_EQ(PlyrFlashNumByLv(255), 16);
    PlyrFlashNumInit();
    EXPECT_EQ(plyr_wrk[0].flash_num, 16);
    // PlyrEquipLvUp respects the maximum of 0 and leaves slot 4 alone, whereas PlyrEquipObtain
    // sets level 1 regardless of it.
    EXPECT_EQ(PlyrEquipLvUp(4), 0) << "slot 4 has maximum 0";
    PlyrEquipObtain(4);
    EXPECT_EQ(PlyrGetEquipLv(4), 1);
    EXPECT_FLOAT_EQ(PlyrEquip4Rate(255), 0.95f);
    EXPECT_FLOAT_EQ(PlyrEquip3Rate(255), 0.7f);
    // The slots run from 0 to 6, so 7 is the first one too high. Bad slots are ignored and read as
    // level 0.
    for (int bad : {-1, 7, 200}) {
        PlyrEquipObtain(bad);
        EXPECT_EQ(PlyrEquipLvUp(bad), 0);
        EXPECT_EQ(PlyrGetEquipLv(bad), 0);
    }
    void* block = nullptr;
    // The size is 7, one byte per slot, and the slot number is the index into the block.
    EXPECT_EQ(PlyrEquipLvSaveGet(&block), 7);
    EXPECT_EQ(static_cast<uint8_t*>(block)[1], 3);
    EXPECT_EQ(static_cast<uint8_t*>(block)[4], 1);
}

TEST_F(Action, BackupCarriesTheCameraLevelsOnce) {
    PlyrEquipRestore();  // none kept: nothing happens
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x10000);
    // Different values in different characters and fields, so that a mix-up between them would
    // show.
    plyr_wrk[1].cam_lv_range = 2;
    plyr_wrk[2].cam_lv_finder = 3;
    PlyrEquipBackup();
    plyr_wrk[1].cam_lv_range = 0;
    plyr_wrk[2].cam_lv_finder = 1;
    PlyrEquipRestore();
    EXPECT_EQ(plyr_wrk[1].cam_lv_range, 2);
    EXPECT_EQ(plyr_wrk[2].cam_lv_finder, 3);
    // If the backup were still kept, this second restore would bring back 3.
    plyr_wrk[2].cam_lv_finder = 0;
    PlyrEquipRestore();
    EXPECT_EQ(plyr_wrk[2].cam_lv_finder, 0) << "the backup is used up";
}

}  // namespace PlyrActionCases
