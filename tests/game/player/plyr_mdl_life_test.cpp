// The characters' models from creation to release: the costume entry and
// motion a model is built from, readiness once body and accessories are
// loaded, a failed load that leaves no model, the joint setup, switching
// characters and the release that undoes it all.
#include "game/player/plyr_mdl_life.h"

#include <gtest/gtest.h>

#include "game/effect/ingame_effect.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/map/MapPut.h"
#include "game/photo/photo_mode.h"
#include "game/player/acs_model.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl.h"
#include "game/system/heap.h"
#include "model_fixture.h"
#include "player_fixture.h"
#include "support/model_writer.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"

namespace PlyrMdlLifeCases {

// Character 0 in costume 0 with motion type 0: body, motion and second
// file, the three hand-held accessories and costume accessory 1 (model 9).
constexpr int kBody = 6539, kMot = 6809, kSecond = 6526;
constexpr int kBones = 27;

TestSound::System mdl_files([](TestSound::DataSet& set) {
    set.Add(kBody, TestData::StarPackage(kBones));
    set.Add(kMot, TestData::StarMotionFile(kBones));
    set.Add(kSecond, TestData::StarPackage(4));
    for (int n : {0, 1, 2, 9}) set.Add(ACS_MODEL_FILE + n, TestData::StarPackage(4));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class MdlLife : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(mdl_files.Start());
        Models::SetUp();
        IgEffectInit();
    }
    // The map puts of the hand light's flare.
    static int FlarePuts() {
        int n = 0;
        for (const MAP_PUT& p : map_put_list) n += p.id == 4500;
        return n;
    }
};

TEST_F(MdlLife, AFailedLoadLeavesNoModelAndReadinessIgnoresTheCharacter) {
    // Character 1's files do not exist.
    plyr_wrk[1].flags |= PLYR_FLG_SLOW;
    plyr_wrk[1].mdl_ready = 1;
    EXPECT_EQ(PlyrMdlCreate(1, 0, 0), 0);
    EXPECT_EQ(plyr_wrk[1].mdl, nullptr);
    EXPECT_EQ(plyr_wrk[1].mdl_ready, 0u);
    EXPECT_EQ(plyr_wrk[1].acs[1], nullptr) << "no accessories without a body";
    EXPECT_EQ(plyr_wrk[1].mdl_fx, nullptr);
    EXPECT_FALSE(plyr_wrk[1].flags & PLYR_FLG_SLOW) << "the ghosts' slow sound is switched off first";
    EXPECT_EQ(PlyrMdlIsReady(1), 0);
    EXPECT_EQ(AllPlyrIsReady(), 1);

    // A character whose model still loads holds readiness back.
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
    EXPECT_EQ(AllPlyrIsReady(), 0);
    LoadAll();
    EXPECT_EQ(AllPlyrIsReady(), 1);
    EXPECT_EQ(plyr_wrk[0].mdl_ready, 1u);
}

TEST_F(MdlLife, CreateBuildsTheCostumeEntryAndReadyDrawsItUntilRelease) {
    W().acs_on = 1;
    W().look_pitch = 0.5f;
    W().look_yaw = 0.25f;
    // Motion 6808 of motion type 1 is missing: the files are noted, the
    // body cannot load.
    EXPECT_EQ(PlyrMdlCreate(-1, 0, 1), 0);
    EXPECT_EQ(W().mdl_files[0], kBody);
    EXPECT_EQ(W().mdl_files[1], 6808) << "motion type 1";
    EXPECT_EQ(W().mdl_files[2], kSecond);
    EXPECT_EQ(W().motion_type, 1);
    EXPECT_TRUE(W().flags & PLYR_FLG_MOTION1);
    EXPECT_EQ(W().look_pitch, 0.0f);
    EXPECT_EQ(W().look_yaw, 0.0f);
    EXPECT_EQ(W().mdl, nullptr);
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
    EXPECT_FALSE(W().flags & PLYR_FLG_MOTION1);
    ASSERT_EQ(PlyrMdlCreate(0, 0, 255), 1) << "a second model replaces the first";
    EXPECT_EQ(W().motion_type, 0);
    EXPECT_EQ(W().mdl_files[1], kMot);
    for (AcsModel* a : W().acs) EXPECT_NE(a, nullptr);
    EXPECT_NE(W().acs_costume, nullptr);
    EXPECT_NE(W().mdl_fx, nullptr);

    EXPECT_EQ(CharDrawFind(&W()), nullptr) << "not drawn before it is loaded";
    LoadAll();
    EXPECT_EQ(PlyrMdlIsReady(-1), 1);
    EXPECT_NE(CharDrawFind(&W()), nullptr);
    ASSERT_NE(PlyrPut, nullptr);
    EXPECT_EQ(PlyrPut->id, 4500);
    EXPECT_EQ(PlyrPut->func, IgEffectPlyrPutDraw);
    EXPECT_TRUE(PlyrPut->flags & MAP_PUT_LAST);
    EXPECT_EQ(PlyrPut->first, -1);
    EXPECT_FLOAT_EQ(PlyrPut->zoffset, 200.0f);
    EXPECT_EQ(PlyrPut->mtx_ptr, &static_cast<SGDCOORDINATE*>(W().mdl->GetCoord(0))[0].world[0][0])
        << "the flare follows the model's root";
    EXPECT_EQ(PlyrMdlIsReady(0), 1);
    EXPECT_EQ(FlarePuts(), 1) << "registered once";

    W().anime = 12;
    EXPECT_EQ(AllPlyrMdlIsLoaded(), 1);
    EXPECT_EQ(W().anime, 255);
    // The held accessory hangs on joint 19, accessory 0 on joint 7.
    W().mdl->UpdateMatrix();
    float held[4][4], arm[4][4];
    W().acs[1]->GetWorldMatrix(held);
    W().acs[0]->GetWorldMatrix(arm);
    const int bone19 = W().mdl->GetJointBone(19);
    ASSERT_GE(bone19, 0);
    const auto* coords = static_cast<const SGDCOORDINATE*>(W().mdl->GetCoord());
    EXPECT_FLOAT_EQ(held[3][0], coords[bone19].world[3][0]);
    EXPECT_FLOAT_EQ(held[3][1], -coords[bone19].world[3][1]);
    EXPECT_EQ(arm[3][0], coords[W().mdl->GetJointBone(7)].world[3][0]);

    float head[4] = {7, 7, 7, 7};
    PlyrGetJointPos(2, head, nullptr);
    EXPECT_FLOAT_EQ(head[3], 1.0f) << "a joint of the model answers";
    float none[4] = {7, 7, 7, 7};
    PlyrGetJointPos(-1, none, nullptr);
    EXPECT_EQ(none[0], 7.0f) << "no such joint";

    GetPhotoModeWrk1e8()->se = 5;  // a charge sound playing
    EXPECT_EQ(PlyrMdlRelease(255), 1);
    EXPECT_EQ(W().mdl, nullptr);
    EXPECT_EQ(W().mdl_ready, 0u);
    for (AcsModel* a : W().acs) EXPECT_EQ(a, nullptr);
    EXPECT_EQ(W().acs_costume, nullptr);
    EXPECT_EQ(W().mdl_fx, nullptr);
    EXPECT_EQ(CharDrawFind(&W()), nullptr);
    EXPECT_EQ(FlarePuts(), 0);
    EXPECT_EQ(PlyrPut, nullptr);
    EXPECT_EQ(GetPhotoModeWrk1e8()->se, -1) << "the charge sound stopped";
    PlyrGetJointPos(2, none, nullptr);
    EXPECT_EQ(none[0], 7.0f) << "no model";
    EXPECT_EQ(PlyrMdlRelease(0), 1) << "nothing left to release";
}

TEST_F(MdlLife, ChangeReleasesTheCurrentModelAndMakesTheNewCharacterCurrent) {
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
    LoadAll();
    ASSERT_EQ(AllPlyrIsReady(), 1);
    plyr_wrk[2].motion_type = 1;
    EXPECT_EQ(PlyrMdlChange(2, 1, -1), 0) << "character 2's files do not exist";
    EXPECT_EQ(plyr_wrk[0].mdl, nullptr);
    EXPECT_EQ(PlyrGetCurNo(), 2);
    EXPECT_EQ(plyr_wrk[2].motion_type, 1) << "kept";
    EXPECT_EQ(plyr_wrk[2].costume_kind, 1);
    EXPECT_EQ(plyr_wrk[2].mdl_files[1], PlyrGetMotFile(2, 1));
    EXPECT_EQ(AllPlyrIsReady(), 1);
    PlyrMdlMotReset();  // nothing without a model
}

}  // namespace PlyrMdlLifeCases
