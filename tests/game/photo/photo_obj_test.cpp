// Photographable subjects: the slots a room's subjects take, the glow in
// the finder, the filament hint and its sound, and the ghost subjects a
// shot reports.
#include "game/photo/photo_obj.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/effect/effect.h"
#include "game/effect/effect_kind1e.h"
#include "game/enemy/enemy.h"
#include "game/photo/photo_film.h"
#include "game/photo/photo_mode.h"
#include "game/player/player_fixture.h"
#include "game/system/sys_wrk.h"
#include "support/flat_camera.h"

namespace PhotoObjCases {

// A flat camera, the character at the origin facing +z.
class Subjects : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        camera_ = std::make_unique<TestData::FlatCamera>();
        W().finder_cx = 320.0f;
        W().finder_cy = 224.0f;
        InitEffects();
        PhotoObjInit();
        PhotoObjDatInit();
        photo_se.Stop();
    }
    void TearDown() override {
        camera_.reset();
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        PhotoObjInit();
        PhotoObjDatInit();
        EffectsReleaseAll();
        Player::TearDown();
    }
    // The subject glows alive in the world slots.
    static int Glows() {
        int n = 0;
        for (int k = 0; k < 64; ++k) {
            const EFFECT_CONT* c = EffectGetModelCont(k);
            n += c != nullptr && c->eff_type == 30;
        }
        return n;
    }
    static int SlotOf(int s) {
        for (int i = 0; i < PHOTO_OBJ_SLOT_NUM; ++i)
            if (photo_obj_slot[i].subject == s) return i;
        return -1;
    }
    // Puts a slotted subject straight ahead of the character at distance z.
    static void Ahead(int slot, float z) {
        PHOTO_OBJ_SLOT& s = photo_obj_slot[slot];
        s.pos[0] = s.pos[1] = 0.0f;
        s.pos[2] = z;
    }
    std::unique_ptr<TestData::FlatCamera> camera_;
};

TEST_F(Subjects, AFifthPhotoableSubjectGetsNoSlotAndNoGlow) {
    for (int s : {9, 12, 15, 17, 18}) PhotoObjSetPhotoable(s);
    PhotoObjAreaOn(9);  // four subjects fill the four slots
    PhotoObjAreaOn(16);
    for (int s : {9, 12, 15, 17}) EXPECT_GE(SlotOf(s), 0) << s;
    EXPECT_EQ(SlotOf(18), -1);
    EXPECT_EQ(Glows(), 4);
    for (const PHOTO_OBJ_SLOT& slot : photo_obj_slot) {
        ASSERT_NE(slot.glow, nullptr);
        EXPECT_EQ(slot.glow->eff_type, 30);
    }

    // A room left frees its slots and cuts their glows; a subject not
    // photoable takes none.
    PhotoObjAreaOff(9);
    EXPECT_EQ(Glows(), 0);
    PhotoObjClrPhotoable(18);
    PhotoObjAreaOn(16);
    EXPECT_EQ(SlotOf(18), -1);
}

TEST_F(Subjects, APhotographedOnceOnlySubjectLosesItsGlowAndStaysOff) {
    PhotoObjSetPhotoable(3);  // once only
    PhotoObjSetPhotoable(1);  // not once only
    PhotoObjAreaOn(1);
    ASSERT_GE(SlotOf(3), 0);
    const EFFECT_CONT* glow = photo_obj_slot[SlotOf(3)].glow;
    PhotoObjSetPhotographed(3);
    EXPECT_EQ(SlotOf(3), -1);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->eff_type, 0) << "cut at once";
    PhotoObjAreaOn(1);
    EXPECT_EQ(SlotOf(3), -1);
    PhotoObjSetPhotographed(1);
    PhotoObjAreaOn(1);
    EXPECT_GE(SlotOf(1), 0) << "an ordinary subject comes back";
    EXPECT_EQ(PhotoObjIsPhotographed(1), 1);

    // The flag reset clears subject 3 (bit 1 of its row's byte 34), not 1.
    PhotoObjResetFlg();
    EXPECT_EQ(PhotoObjIsPhotographed(1), 1);
    EXPECT_EQ(PhotoObjIsPhotographed(3), 0);
}

TEST_F(Subjects, ATypeTwoGlowRisesOnlyWhileFramedInTheFinder) {
    PhotoObjSetPhotoable(1);  // type 2, size 40
    PhotoObjAreaOn(1);
    const int i = SlotOf(1);
    ASSERT_GE(i, 0);
    Ahead(i, 30.0f);
    const EFFECT_CONT* glow = photo_obj_slot[i].glow;
    ASSERT_NE(glow, nullptr);

    PhotoObjMain();  // the finder is down: no rise, no target
    EXPECT_EQ(photo_obj_slot[i].finder_glow, 0);
    EXPECT_EQ(PhotoObjGetTarget(), -1);

    W().flags |= PLYR_FLG_FINDER;
    for (int n = 1; n <= 3; ++n) {
        PhotoObjMain();
        EXPECT_EQ(photo_obj_slot[i].finder_glow, 4 * n);
    }
    EXPECT_EQ(PhotoObjGetTarget(), 1);
    EXPECT_EQ(PhotoObjTargetIsOn(), 1);
    EXPECT_FLOAT_EQ(glow->dat_w_f, 12.0f / 128.0f);

    // Out of the finder radius it falls again; at 0 it stays.
    photo_obj_slot[i].pos[0] = 200.0f;
    PhotoObjMain();
    EXPECT_EQ(photo_obj_slot[i].finder_glow, 8);
    EXPECT_EQ(PhotoObjGetTarget(), -1);

    // PAL: steps of 3.
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    photo_obj_slot[i].pos[0] = 0.0f;
    PhotoObjMain();
    EXPECT_EQ(photo_obj_slot[i].finder_glow, 11);

    // Beyond the subject's size it is not framed.
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    Ahead(i, 60.0f);
    PhotoObjMain();
    EXPECT_EQ(photo_obj_slot[i].finder_glow, 7);
}

TEST_F(Subjects, WithoutASubjectInRangeTheHintStaysZeroAndTheSoundFades) {
    GetPhotoModeWrk244()->hint = 0.7f;
    photo_se.voice[0] = 77;
    PhotoObjMain();
    EXPECT_EQ(GetPhotoModeWrk244()->hint, 0.0f);
    EXPECT_EQ(photo_se.voice[0], 0x300000);
    EXPECT_EQ(PhotoObjGetHintPos(), nullptr);

    // A subject far away is the nearest but gives no hint and no sound.
    PhotoObjSetPhotoable(1);
    PhotoObjAreaOn(1);
    Ahead(SlotOf(1), 500.0f);
    photo_se.voice[1] = 78;
    PhotoObjMain();
    EXPECT_EQ(GetPhotoModeWrk244()->hint, 0.0f);
    EXPECT_EQ(photo_se.voice[1], 0x300000);
    ASSERT_NE(PhotoObjGetHintPos(), nullptr);
    EXPECT_EQ(PhotoObjGetHintPos()[2], 500.0f);

    // Near and in view: a hint above 0.
    Ahead(SlotOf(1), 50.0f);
    PhotoObjMain();
    EXPECT_GT(GetPhotoModeWrk244()->hint, 0.0f);
}

TEST_F(Subjects, AGhostSubjectIsRegisteredOnlyForItsGhostAndCondition) {
    EXPECT_EQ(PhotoObjCheckEne(2, 18), 0) << "no work: none";
    ENE_WRK& e = ene_wrk[0];
    e.state = 3;
    e.kind = 2;
    e.id = 18;
    EXPECT_EQ(PhotoObjCheckEne(2, 18), 1);
    EXPECT_EQ(PhotoObjGetEneSubject(), 5);
    EXPECT_EQ(PhotoObjCheckEne(0, 18), 0) << "kind 0 rows do not hold ghost 18";
    PhotoObjClrEneSubject();
    PhotoObjSetPhotographed(5);
    EXPECT_EQ(PhotoObjCheckEne(2, 18), 0) << "once only";

    // Subject 10: ghost 144 of kind 0 once its damage reaches its hit points.
    ENE_WRK& g = ene_wrk[1];
    g.state = 3;
    g.kind = 0;
    g.id = 144;
    g.hp_max = 100;
    g.hp = 60;
    g.dmg_pending = 30;
    EXPECT_EQ(PhotoObjCheckEne(0, 144), 0);
    g.dmg_pending = 60;
    EXPECT_EQ(PhotoObjCheckEne(0, 144), 1);
    EXPECT_EQ(PhotoObjGetEneSubject(), 10);
}

TEST_F(Subjects, SavedSlotsDropTheirGlowsAndSubjectsOutsideTheTable) {
    void* block = nullptr;
    EXPECT_EQ(PhotoObjSlotSaveGet(&block), 384);
    EXPECT_EQ(block, photo_obj_slot);
    EXPECT_EQ(PhotoObjFlgSaveGet(&block), 24);
    PhotoObjSetPhotoable(33);
    EXPECT_EQ(photo_obj_flg[4], 2u) << "photoable bits from word 3";
    PhotoObjSetPhotographed(64);
    EXPECT_EQ(photo_obj_flg[2], 1u);

    photo_obj_slot[0].subject = 12;
    photo_obj_slot[0].glow = reinterpret_cast<EFFECT_CONT*>(0x1234);
    photo_obj_slot[1].subject = 66;
    PhotoObjLoadRestore();
    EXPECT_EQ(photo_obj_slot[0].glow, nullptr);
    EXPECT_EQ(photo_obj_slot[0].subject, 12);
    EXPECT_EQ(photo_obj_slot[1].subject, -1);

    // Numbers outside 1..65 change nothing.
    EXPECT_EQ(PhotoObjDatSetPhotoable(0, 1), 0);
    EXPECT_EQ(PhotoObjDatSetPhotoable(66, 1), 0);
    EXPECT_EQ(PhotoObjDatSetPhotoable(65, 1), 1);
    EXPECT_EQ(PhotoObjIsPhotoable(65), 1);
    PhotoObjSetPhotographed(-3);
    EXPECT_EQ(PhotoObjIsPhotographed(-3), 0);
}

}  // namespace PhotoObjCases
