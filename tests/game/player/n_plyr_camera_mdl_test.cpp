// The companions with their models built from small star skeletons: the cat
// model's label locks and single accessory, a motion asked for before the
// model is ready, blinking, the undrawn room 49, the distance test and the
// watching that follows it.
#include <gtest/gtest.h>

#include <cmath>

#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_mdl_life.h"
#include "game/system/heap.h"
#include "model_fixture.h"
#include "support/model_writer.h"
#include "vantor/vantor_rand.h"

extern int16_t plyr_camera_blink_cnt[NPC_NUM];

namespace NPlyrCameraMdlCases {

constexpr int kBones = 27;

// Companion 0's models 0 (body 6540), 2 (body 6776) with motion 6541 and
// facial 6530, and model 3 (the cat model: body 6591, motion 6592), its
// accessories 3 and 8, and the heroine's model of costume 0 for the
// distance test.
TestSound::System npc_files([](TestSound::DataSet& set) {
    for (int f : {6776, 6591, 6539, 6540}) set.Add(f, TestData::StarPackage(kBones));
    for (int f : {6541, 6592, 6809}) set.Add(f, TestData::StarMotionFile(kBones));
    set.Add(6530, TestData::StarPackage(4));
    set.Add(6526, TestData::StarPackage(4));
    for (int n : {0, 1, 2, 3, 8, 9}) set.Add(ACS_MODEL_FILE + n, TestData::StarPackage(4));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class NpcModels : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(npc_files.Start());
        Models::SetUp();
        cat_wrk = CAT_WRK{};
        PlyrCameraInit();
        PlyrCameraActSetFileSize(0);  // no script: the companions only stand
    }
    void TearDown() override {
        PlyrCameraEnd();
        PlyrCameraActSetFileSize(-1);
        Vantor_RandScript(nullptr, 0);
        Models::TearDown();
    }
    static PLYR_CAMERA_WRK& C(int n) { return *GetPlyrCameraWrk(n); }
};

TEST_F(NpcModels, TheCatModelLocksTheCatsLabelsAndCarriesOnlyTheCostumeAccessory) {
    EXPECT_EQ(PlyrCameraMdlCreate(0, 3, 0), 0) << "inactive";
    PlyrCameraSetActive(0, 1);
    PlyrCameraMotPlay(0, 1, 0);  // asked for before there is a model
    ASSERT_EQ(PlyrCameraMdlCreate(0, 3, 0), 1);
    EXPECT_EQ(PlyrCameraMdlCreate(0, 3, 0), 0) << "a model exists";
    EXPECT_EQ(C(0).mdl_no, 3);
    EXPECT_EQ(C(0).mdl_prev, 0);
    EXPECT_EQ(cat_wrk.lock[2], 1);
    EXPECT_EQ(cat_wrk.lock[4], 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(C(0).acs[i], nullptr) << i;
    EXPECT_EQ(PlyrCameraGetMdl(0), nullptr) << "not ready yet";
    LoadAll();
    PlyrCameraMain();
    ASSERT_EQ(C(0).ready, 1u);
    EXPECT_EQ(C(0).mot, 1);
    EXPECT_NE(CharDrawFind(&C(0)), nullptr);
    EXPECT_NE(PlyrCameraGetMdl(0), nullptr);
    // An event fixing it brings the previous model back.
    PlyrCameraFixEvent(0, 1, 0);
    EXPECT_EQ(C(0).mdl_no, 0);
    EXPECT_EQ(cat_wrk.lock[2], 0) << "released with the cat model";
    EXPECT_NE(C(0).model, nullptr);
    EXPECT_EQ(C(0).mdl_prev, 3);
}

TEST_F(NpcModels, BlinksComeOnlyAfter89FramesAndRoom49IsNeverDrawn) {
    PlyrCameraSetActive(0, 1);
    PlyrCameraMotPlay(0, 2, 0);  // asked for before there is a model
    ASSERT_EQ(PlyrCameraMdlCreate(0, 2, 0), 1);
    EXPECT_EQ(C(0).acs_state[0], 0);
    EXPECT_EQ(C(0).color.facial, 1u);
    EXPECT_NE(C(0).acs[0], nullptr);
    EXPECT_NE(C(0).acs[1], nullptr);
    LoadAll();
    C(0).room = 49;
    plyr_camera_blink_cnt[0] = 0;
    PlyrCameraMain();
    ASSERT_EQ(C(0).ready, 1u);
    EXPECT_EQ(C(0).acs_state[0], 4) << "the motion asked for early starts once ready: accessory 0 shown";
    EXPECT_EQ(C(0).drawn, 0u) << "room 49";
    EXPECT_FALSE(PlyrCameraIsDrawn(&C(0), 0));
    C(0).color.blink = 1;
    plyr_camera_blink_cnt[0] = 0;
    Vantor_SRand(5);
    for (int frame = 1; frame <= 89; ++frame) {
        PlyrCameraMain();
        EXPECT_EQ(C(0).color.cur[2], 255) << "no blink shown by frame " << frame;
        if (frame < 89) {
            EXPECT_EQ(C(0).color.req[2], 255) << frame;
        }
    }
    const uint32_t hit = 0;
    for (int frame = 0; frame < 2; ++frame) {
        Vantor_RandScript(&hit, 1);
        PlyrCameraMain();
    }
    EXPECT_EQ(C(0).color.cur[2], 1) << "companion 0's blink face";
}

TEST_F(NpcModels, TheDistanceTestIsInclusiveAtItsLimit) {
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
    PlyrCameraSetActive(0, 1);
    ASSERT_EQ(PlyrCameraMdlCreate(0, 3, 0), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, 1000.0f), 0) << "not ready";
    LoadAll();
    ASSERT_EQ(AllPlyrIsReady(), 1);
    PlyrMdlSetup(0);
    W().mdl->UpdateMatrix();
    const float pos[4] = {40.0f, 0.0f, 0.0f, 1.0f};
    PlyrCameraSetPos(0, 48, pos, 0.0f);
    PlyrCameraMain();
    float a[4] = {0, 0, 0, 1}, b[4] = {0, 0, 0, 1};
    ASSERT_EQ(PlyrCameraGetJointPos(0, 27, a, nullptr), 1);
    PlyrGetJointPos(27, b, nullptr);
    const float d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[2] - b[2]) * (a[2] - b[2]));
    EXPECT_NEAR(d, 40.0f, 1.0f);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 1, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 0, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, std::nextafter(d, 0.0f)), 0);
    EXPECT_EQ(PlyrCameraDistCheck(0, 3, d), 0) << "no such mode";

    // Watching: the player within 40 turns the head; 60 frames after the
    // player went beyond 40 it turns away.
    const float near[4] = {30.0f, 0.0f, 0.0f, 1.0f}, far[4] = {200.0f, 0.0f, 0.0f, 1.0f};
    auto place = [](const float* p) {
        PlyrCameraSetPos(0, 48, p, 0.0f);
        C(0).model->UpdateMatrix();
    };
    PLYR_CAMERA_ACT& act = C(0).act;
    PlyrCameraWatchInit(&act);
    place(far);
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 1);
    place(near);
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 3);
    EXPECT_EQ(C(0).eye_on, 1u);
    place(far);
    for (int frame = 1; frame < 60; ++frame) {
        PlyrCameraWatchStep(&act);
        ASSERT_EQ(act.state, 3) << frame;
    }
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 1);
    EXPECT_EQ(C(0).eye_on, 0u);
}

}  // namespace NPlyrCameraMdlCases
