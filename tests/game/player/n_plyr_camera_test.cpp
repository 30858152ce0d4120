// The companions without their models: the record and its save block, the
// event fixing, the label choice and placing, the dialogue tables, the
// behaviours' counters and the accessories' fades.
#include "game/player/n_plyr_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/sound/subtitle.h"
#include "game/system/sys_wrk.h"
#include "player_fixture.h"
#include "support/map_room.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

extern int plyr_camera_turn_skip;

namespace NPlyrCameraCases {

class Companions : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        EvQueueInit();
        MapAreaSideSet(0);
        // Both companions' scripts: a Wait 255.
        const uint8_t script[] = {2, 0, 6, 0, 6, 0, 0, 255};
        std::memcpy(Vantor_GetHostPointer(NPC_ACT_ADDRESS), script, sizeof script);
        PlyrCameraActSetFileSize(int(sizeof script));
        PlyrCameraInit();
        cat_wrk = CAT_WRK{};
    }
    void TearDown() override {
        PlyrCameraInit();
        PlyrCameraActSetFileSize(-1);
        MapAreaNoSet(0);
        MapAreaSideSet(0);
        Vantor_RandScript(nullptr, 0);
        TestData::MapNoRooms();
        Player::TearDown();
    }
    static PLYR_CAMERA_WRK& C(int n) { return *GetPlyrCameraWrk(n); }
    // The player stands in `room`.
    static void PlayerIn(int room) {
        TestData::MapResidentRoom(0, room);
        MapAreaNoSet(room);
    }
};

TEST_F(Companions, TheRecordIsResetSavedAndRestoredWithinItsTables) {
    EXPECT_EQ(PlyrCameraGetHead()->cat_pos, -1);
    for (int n : {0, 1}) {
        EXPECT_EQ(C(n).free, -1);
        EXPECT_EQ(C(n).room, -1);
        EXPECT_EQ(C(n).mot, -1);
        EXPECT_EQ(C(n).act.label, -2);
        EXPECT_EQ(C(n).act.wait, 1) << "the script restarts";
        EXPECT_EQ(C(n).color.cur[0], 255);
    }
    EXPECT_EQ(PlyrCameraMdlCreate(0, 0, 0), 0) << "an inactive companion gets no model";
    EXPECT_EQ(C(0).model, nullptr);

    void* block = nullptr;
    C(1).act.pc = C(1).act.base + 0x40;
    ASSERT_EQ(PlyrCameraSaveGet(&block), 752);
    EXPECT_EQ(block, PlyrCameraGetHead());
    EXPECT_EQ(C(1).act.saved_pc, 0x40u);
    // Numbers from a saved game outside the tables fall back.
    C(0).mdl_no = 9;
    C(1).act.label = 7;
    C(0).ret_label = 20;
    PlyrCameraLoadRestore();
    EXPECT_EQ(C(0).mdl_no, 0);
    EXPECT_EQ(C(1).act.label, -1);
    EXPECT_EQ(C(0).ret_label, -1);
    EXPECT_EQ(C(1).act.pc, NPC_ACT_ADDRESS + 0x40);
}

TEST_F(Companions, EventsFixAndReleaseACompanion) {
    EXPECT_FALSE(PlyrCameraIsFixed(-1));
    PlyrCameraFixEvent(1, 1, 1);
    EXPECT_TRUE(PlyrCameraIsFixed(-1)) << "either companion fixed";
    EXPECT_TRUE(PlyrCameraIsFixed(1));
    EXPECT_FALSE(PlyrCameraIsFixed(0));
    EXPECT_EQ(C(1).ret_label, 1);
    // Released to its label: placed there with its script label.
    PlyrCameraFixEvent(1, 0, -1);
    EXPECT_EQ(C(1).free, 1);
    EXPECT_EQ(C(1).act.label, 1);
    EXPECT_EQ(C(1).room, 48);
    EXPECT_EQ(C(1).ret_label, -1);
    // Released without one: free without a label, the EC flag up.
    PlyrCameraFixEvent(0, 1, -1);
    PlyrCameraFixEvent(0, 0, -1);
    EXPECT_EQ(C(0).free, -1);
    EXPECT_EQ(C(0).ec, 1u);
    // A yaw turn is ignored below 30 degrees and while fixed.
    C(0).free = 1;
    plyr_camera_turn_skip = 0;
    PlyrCameraMotTurnCB(0.5f, &C(0));
    EXPECT_EQ(C(0).turn[1], 0.0f);
    PlyrCameraMotTurnCB(0.6f, &C(0));
    EXPECT_FLOAT_EQ(C(0).turn[1], 0.6f);
    plyr_camera_turn_skip = 1;  // a motion started without blend
    PlyrCameraMotTurnCB(0.9f, &C(0));
    EXPECT_EQ(C(0).turn[1], 0.0f);
    C(0).free = 0;
    PlyrCameraMotTurnCB(0.9f, &C(0));
    EXPECT_EQ(C(0).turn[1], 0.0f);
}

TEST_F(Companions, LabelsArePickedFromTheUnlockedOnesOfTheSideAndRoom) {
    PlayerIn(48);
    for (int l = 0; l < NPC_LABEL_LOCK_NUM; ++l) PlyrCameraSetLockPos(0, l, 1);
    EXPECT_EQ(PlyrCameraSetRandLabel(0, 48, 0), -1);
    EXPECT_EQ(C(0).room, -1) << "placed nowhere";
    // Label 5 (special motion 22) only while the player is in room 49 or 51.
    PlyrCameraSetLockPos(0, 5, 0);
    EXPECT_EQ(PlyrCameraSetRandLabel(0, 48, 0), -1);
    PlayerIn(49);
    EXPECT_EQ(PlyrCameraSetRandLabel(0, 48, 0), 5);
    EXPECT_EQ(C(0).room, 48);
    EXPECT_FLOAT_EQ(C(0).pos[0], 107.58f);
    EXPECT_NEAR(std::fabs(C(0).rot[1]), 3.14159265f, 1e-5f);
    EXPECT_EQ(C(0).mot, -1) << "a special motion keeps the label motion from playing";
    // Lock numbers outside the table are ignored.
    PlyrCameraSetLockPos(0, 20, 1);
    PlyrCameraSetLockPos(0, -1, 1);
    // Companion 1 has two labels, one per side.
    EXPECT_EQ(PlyrCameraSetRandLabel(1, -1, 0), 0);
    MapAreaSideSet(1);
    EXPECT_EQ(PlyrCameraSetRandLabel(1, -1, 0), 1);
    EXPECT_TRUE(EvNowSynchroMode());
}

TEST_F(Companions, PlacingAtALabelSetsTheCatAndTheRoomStay) {
    PlayerIn(48);
    // Label 2 sends the cat to position 0; label 0 takes it back.
    EXPECT_EQ(PlyrCameraSetPosLabel(0, 2), 2);
    EXPECT_EQ(PlyrCameraGetHead()->cat_pos, 0);
    EXPECT_EQ(cat_wrk.fixed, 0);
    EXPECT_EQ(C(0).mot, 1) << "the list's base motion";
    C(0).act.chat3_done = 1;
    PlyrCameraSetPosLabel(0, 0);
    EXPECT_EQ(PlyrCameraGetHead()->cat_pos, -1);
    EXPECT_EQ(cat_wrk.fixed, -1);
    EXPECT_EQ(C(0).act.chat3_done, 1u) << "the same room";
    PlyrCameraSetPosLabel(0, 9);
    EXPECT_EQ(C(0).act.chat3_done, 0u) << "another room: chat 3 may come again";
    EXPECT_EQ(PlyrCameraSetPosLabel(0, 20), -1) << "outside the table";
    EXPECT_EQ(C(0).act.label, 9);
    // Kind 1 on a list of one motion has no variant.
    C(0).mot = 3;
    EXPECT_EQ(PlyrCameraLabelMotPlay(0, 1, 0, 5), -1);
    EXPECT_EQ(C(0).mot, 3);
    EXPECT_EQ(PlyrCameraLabelMotPlay(1, 0, 0, 0), 0);
    EXPECT_TRUE(PlyrCameraLabelIsPlyrArea(0, 0));
    EXPECT_FALSE(PlyrCameraLabelIsPlyrArea(0, 9));
    EXPECT_FALSE(PlyrCameraLabelIsPlyrArea(0, -1));
}

TEST_F(Companions, DialogueVariantsAndFacesComeFromTheTables) {
    PlyrCameraSetSerifTbl(2);
    EXPECT_EQ(PlyrCameraGetSerifTbl(0), 4);
    EXPECT_EQ(PlyrCameraGetSerifTbl(3), 2);
    EXPECT_EQ(PlyrCameraGetSerifTbl(5), 0);
    MapAreaSideSet(1);
    EXPECT_EQ(PlyrCameraGetSerifTbl(0), 5);
    EXPECT_EQ(PlyrCameraGetSerifCam(0, 1, 1), 23) << "kind 1: the second voice";
    EXPECT_EQ(PlyrCameraGetSerifCam(0, 3, 1), -2) << "a camera picked at random";
    EXPECT_EQ(PlyrCameraGetSerifCam(0, 3, 2), -1) << "beyond the variant";
    EXPECT_EQ(PlyrCameraGetSerifCam(1, 5, 0), -1);
    // Faces by motion and facial table.
    EXPECT_EQ(PlyrCameraGetMotFace(0, 10), 24);
    EXPECT_EQ(PlyrCameraGetMotFace(0, 5), -1);
    PlyrCameraSetFacialTbl(1);
    EXPECT_EQ(PlyrCameraGetMotFace(0, 5), 23);
    EXPECT_EQ(PlyrCameraGetMotFace(0, 48), -1);
    EXPECT_EQ(PlyrCameraGetMotFace(1, 16), 25) << "companion 1 has one table";
    PlyrCameraSetFacialTbl(2);
    EXPECT_EQ(PlyrCameraGetMotFace(0, 1), -1);
    EXPECT_EQ(PlyrCameraGetMotFace(1, 1), 24);
    // Talking flags: 2 and above ask for either companion.
    PlyrCameraTalkFlgSet(1, 1);
    EXPECT_TRUE(PlyrCameraIsTalking(2));
    EXPECT_FALSE(PlyrCameraIsTalking(0));
    EXPECT_FALSE(PlyrCameraIsSpeaking(255));
    // Only label 0's camera of companion 0's greet is known; the others
    // are never chosen.
    EXPECT_TRUE(PlyrCameraEvCamStart(0, 0, -1, 0));
    EXPECT_FALSE(PlyrCameraEvCamStart(0, 0, -1, 1));
    EXPECT_FALSE(PlyrCameraEvCamStart(0, 0, 1, -1));
    EXPECT_FALSE(PlyrCameraEvCamStart(1, 5, -1, -1));
    PlyrCameraEvCamEnd();
}

// A line whose voice never plays (here no subtitle data holds it) and a
// motion of a companion without a model leave nothing to wait for: both
// waits end at once, and the companion is not left talking.
TEST_F(Companions, ALineThatNeverPlaysAndAMotionWithoutAModelEndAtOnce) {
    SubTitleDataFree();
    ASSERT_EQ(C(0).model, nullptr);
    EXPECT_GE(PlyrCameraSerifStart(0, 3, 0, 1), 0);
    int calls = 1;
    while (PlyrCameraSerifIsEnd(0) == 0 && calls < 10) ++calls;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(C(0).act.talk_pending, 0);
    int mot = 0;
    while (mot < 128 && (C(0).mot = int8_t(mot), PlyrCameraMotIsLoop(0))) ++mot;
    ASSERT_EQ(PlyrCameraMotIsLoop(0), 0);
    EXPECT_EQ(PlyrCameraMotIsEnd(0), 1) << "no model plays it";
}

TEST_F(Companions, IdleWaitsBetween60And359FramesAndTheGreetCameraHolds59) {
    C(0).act.label = 0;
    for (uint32_t r : {0u, 0x7FFFFFFFu}) {
        Vantor_RandScript(&r, 1);
        PlyrCameraIdleInit(&C(0).act);
        PlyrCameraIdleStep(&C(0).act);
        EXPECT_EQ(C(0).act.idle_wait, r == 0 ? 60 : 359);
        EXPECT_EQ(C(0).act.state, 1);
        EXPECT_EQ(C(0).mot, 0) << "the base motion";
    }
    // The greet-after motion of label 1 holds the camera 59 frames (49 PAL).
    for (uint8_t mode : {VIDEO_MODE_NTSC, VIDEO_MODE_PAL}) {
        GetSysWrk()->video_mode = mode;
        PLYR_CAMERA_ACT& a = C(0).act;
        a.label = 1;
        a.step = 7;
        a.wait_mot = -1;
        EXPECT_EQ(PlyrCameraGreetStep(&a), 0);
        EXPECT_EQ(a.cam_cnt, mode == VIDEO_MODE_PAL ? 49 : 59);
        EXPECT_EQ(C(0).mot, 8);
        EXPECT_EQ(a.greeted, 1u);
        EXPECT_EQ(a.step, 8);
    }
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    // A negative label ends a greet at once.
    C(0).act.label = -1;
    EXPECT_EQ(PlyrCameraGreetStep(&C(0).act), 1);
}

TEST_F(Companions, ARestartDuringATalkLetsGoOfTheLockCameraAndEffect) {
    PLYR_CAMERA_ACT& a = C(0).act;
    PlyrCameraTalkLock();
    a.holds = 1 | 2 | 4;
    C(0).talk = 3;
    ASSERT_EQ(IsLockTblCnt(3), 1);
    PlyrCameraFixEvent(0, 1, 2);
    for (int id : {3, 15, 16, 19}) EXPECT_EQ(IsLockTblCnt(id), 0) << id;
    EXPECT_EQ(C(0).talk, 0);
    EXPECT_EQ(W().view_bits & 8u, 0u);
    EXPECT_EQ(a.wait, 1) << "the script restarted";
}

TEST_F(Companions, AccessoriesFollowTheMotions) {
    AcsModel held, book;
    PLYR_CAMERA_WRK& w = C(0);
    w.acs[0] = &held;
    w.acs[1] = &book;
    PlyrCameraAcsMotSet(0, 0);
    EXPECT_EQ(w.acs_state[0], 4) << "motion 0 shows accessory 0";
    EXPECT_EQ(w.acs_state[1], 0) << "and hides accessory 1";
    PlyrCameraAcsUpdate(&w);
    for (int frame = 1; frame <= 8; ++frame) {
        PlyrCameraAcsUpdate(&w);
        EXPECT_FLOAT_EQ(book.alpha, 128.0f - 16.0f * float(frame)) << frame;
    }
    EXPECT_EQ(held.alpha, 128.0f);
    PlyrCameraAcsMotSet(0, 6);
    EXPECT_EQ(w.acs_state[0], 2) << "shown at the motion's event";
    EXPECT_EQ(w.acs_state[1], 1) << "hidden at the motion's event";
    PlyrCameraAcsMotSet(1, 0);
    EXPECT_EQ(C(1).acs_state[0], 4) << "companion 1's first accessory has no lists";
    w.acs[0] = w.acs[1] = nullptr;
}

}  // namespace NPlyrCameraCases
