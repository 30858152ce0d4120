/*
 * Calls EneAttackReq on a hand-built ghost and player and checks what each attack type writes to
 * them: damage, animation, mode, hold time, position and camera request. No ghost slot or frame
 * update takes part, so the results come from one call on the fixture's values. The global player
 * pointer is aimed at the fixture's player for the length of a case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/ene_attack.h"
#include "game/enemy/ene_dat.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/map_camera_approach.h"
#include "game/player/plyr_mdl_fx.h"
#include "game/system/sys_wrk.h"
#include "support/ene_record.h"

namespace EneAttackCases {

class EneAttack : public ::testing::Test {
protected:
    // The damage sources differ on purpose: the record gives 33 for type 9 and the ghost carries
    // 12, so a result shows which was used. The ghost starts 20 ahead of the player along z.
    EneAttack() : saved_(ingame_wrk.plyr), rec_(0) {
        ingame_wrk.plyr = &P_;
        P_.pos[0] = 10, P_.pos[1] = -4, P_.pos[2] = 20, P_.pos[3] = 1;
        rec_.Set<uint16_t>(ENE_DAT_ATK9, 33).Set<uint8_t>(ENE_DAT_HOLD_SEC, 4).Set<float>(ENE_DAT_REACH, 25.0f);
        w_.dat = w_.cmn = rec_.Bytes().data();
        w_.atk_dmg = 12;
        w_.alg.slot_no = 6;
        P_.mdl_ready = 1;  // the player takes animations
        P_.mdl_fx = &fx_;
        w_.pos[0] = 10, w_.pos[2] = 40, w_.pos[3] = 1;  // ahead of the player (+z)
        P_.hp = P_.hp_max = 100;
        app_camera = {};
    }
    // The player dies with the fixture, so the global pointer has to go back to the earlier one.
    ~EneAttack() override {
        ingame_wrk.plyr = saved_;
        app_camera = {};
    }
    PLYR_WRK* saved_;
    PLYR_WRK P_{};
    PLYR_MDL_FX fx_;
    TestEne::Record rec_;
    ENE_WRK w_{};
};

TEST_F(EneAttack, TypesThatDoNothingAndTheLadder) {
    for (uint16_t type : {0, 2, 8, 12}) {
        EXPECT_EQ(EneAttackReq(&w_, type, 0), 1) << type;
        EXPECT_EQ(P_.attack_kind, 0);
        EXPECT_EQ(w_.flags, 0u);
    }
    EXPECT_EQ(app_camera.req, 0) << "no damage camera";

    // In mode 5 the call returns 0 and takes the 33 straight from hp, leaving hit_damage at 0.
    // Player flag bit 16 is replaced by bit 17, and the ghost is recorded as the holder by its
    // slot number 6.
    P_.mode = 5;
    P_.flags = 1ull << 16;
    EXPECT_EQ(EneAttackReq(&w_, 9, 2), 0);
    EXPECT_EQ(P_.hp, 100 - 33) << "type 9 hits at once with record 156";
    EXPECT_EQ(P_.hit_damage, 0);
    EXPECT_EQ(P_.flags, 1ull << 17);
    EXPECT_TRUE(w_.flags & ENE_FLG_HOLD);
    EXPECT_EQ(P_.hold_ene, 6);
    EXPECT_EQ(P_.hold_kind, 2);
    EXPECT_EQ(P_.ene_wait, 120);
    EXPECT_EQ(w_.atk_type, 9);
}

// The record's 4 seconds become 120 at NTSC and 100 at PAL, 30 and 25 to the second. The grab also
// clears the low four movement bits, 0xFF to 0xF0, and leaves the high four.
TEST_F(EneAttack, HoldPlacesTheGhostAtItsReachAndRunsForTheRecordSeconds) {
    const uint8_t mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    P_.move_flags = 0xFF;
    w_.ofs[1] = -3.0f;
    EXPECT_EQ(EneAttackReq(&w_, 3, 5), 1);
    EXPECT_FLOAT_EQ(w_.hold_time, 120.0f);
    EXPECT_EQ(P_.anime, ene_hold_grab_anime[5]);
    EXPECT_EQ(P_.mode, 1);
    EXPECT_EQ(P_.move_flags, 0xF0u);
    EXPECT_EQ(P_.hit_damage, 12);
    const float dx = w_.pos[0] - P_.pos[0], dz = w_.pos[2] - P_.pos[2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 5.0f, 1e-4f) << "record 80 x 0.2";
    EXPECT_GT(dz, 0.0f) << "on its own side of the player";
    // The height is the player's plus the ghost's own offset, -4 - 3 = -7, whatever height the
    // ghost had before.
    EXPECT_FLOAT_EQ(w_.pos[1], P_.pos[1] - 3.0f);
    EXPECT_EQ(app_camera.req, 1) << "the damage camera of hold kind 5";
    EXPECT_FLOAT_EQ(app_camera.lift, 25.0f);

    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    P_.anime = 255;
    EneAttackReq(&w_, 10, 20);  // a variant past the table: no animation
    EXPECT_FLOAT_EQ(w_.hold_time, 100.0f);
    EXPECT_EQ(P_.anime, 255);
    GetSysWrk()->video_mode = mode;
}

// The side is judged from the positions: at z 40 the ghost is ahead of the player at z 20, at z 0
// it is behind.
TEST_F(EneAttack, BlowsPickTheKnockBackByDirection) {
    EneAttackReq(&w_, 1, 0);
    EXPECT_EQ(P_.anime, 107) << "from ahead";
    EXPECT_EQ(P_.mode, 2);
    EXPECT_EQ(fx_.state, 1);
    w_.pos[2] = 0;  // behind
    EneAttackReq(&w_, 9, 0);
    EXPECT_EQ(P_.anime, 108);
    EXPECT_EQ(P_.hit_damage, 33);
    EneAttackReq(&w_, 7, 0);
    EXPECT_EQ(P_.anime, 121);
    EXPECT_EQ(P_.hit_damage, 12);
    // A kind-2 ghost's 96-byte record has no attack fields: they read 0.
    w_.dat = nullptr;
    EXPECT_EQ(EneAttackReq(&w_, 9, 0), 1);
    EXPECT_EQ(P_.hit_damage, 0);
    EneAttackReq(&w_, 3, 0);
    EXPECT_EQ(w_.hold_time, 0.0f);
}

// Type 6 moves the ghost from z 40 to z 15, on the other side of the player.
TEST_F(EneAttack, GrabFromBehindFacesBothWays) {
    EneAttackReq(&w_, 6, 1);
    EXPECT_EQ(w_.hold_time, 0.0f);
    EXPECT_EQ(w_.atk_type, 6);
    // Yaw 0: the reach lies along +z, so the ghost stands 5 behind (-z).
    EXPECT_NEAR(w_.pos[2], P_.pos[2] - 5.0f, 1e-4f);
    EXPECT_NEAR(w_.rot[1], 0.0f, 1e-5f) << "facing the player";
    // The absolute value is compared because pi and -pi are the same heading.
    EXPECT_NEAR(std::fabs(P_.rot[1]), 3.14159265f, 1e-5f) << "the player turned to it";
}

}  // namespace EneAttackCases
