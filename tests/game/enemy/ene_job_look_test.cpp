/*
 * Checks the script jobs that change how a ghost looks: fades, aura strength, damage motions and
 * scene requests. Most tests hand Run a few script bytes, adjust the returned ghost and step it
 * with EneAlgCtrl, one call per frame. They compare alpha_fac for the body and the eff_alpha_in
 * pair for the aura. Where a job spans several frames, a store to reg[0] placed after it shows
 * when the script moves on.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/common/lock_tbl.h"
#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "support/graph3d_layer.h"

namespace EneJobLookCases {

class EneJobLook : public ::testing::Test {
protected:
    EneJobLook() {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EnemyWrkClear();
    }
    ~EneJobLook() override { EnemyWrkClear(); }
    // The ghost in slot 0 runs action 1, assembled by `body`.
    template <typename Body>
    ENE_WRK& Run(int kind, Body body) {
        asm_.Script(kind, 0, 1);
        body(asm_);
        asm_.U8(0x01).U8(255);
        asm_.Install();
        // Replaces the whole record, so a test that edits rec_ must do so after Run.
        rec_ = TestEne::Record(static_cast<uint8_t>(kind));
        ENE_WRK& w = TestEne::PlaceGhost(0, rec_);
        // These two values are the full strength of the aura; the tests expect 69 and 45 wherever
        // it is complete.
        w.pdeform_prm[0] = 69.0f, w.pdeform_prm[1] = 45.0f;
        EneActSet(&w, 1);
        return w;
    }
    TestEne::Record rec_{0};
    TestEne::AlgAsm asm_;
};

// Alpha falls by 4 a frame, from 120 to 116 after the first and to 0 after the thirtieth. The held
// flag is set while the fade runs and afterwards returns to what it was before.
TEST_F(EneJobLook, FadeOutFallsLinearlyAndKeepsAHeldAlpha) {
    for (bool held : {false, true}) {
        TestEne::AlgAsm fresh;
        // Puts an empty assembler in place, so the script of the previous round is gone.
        std::swap(asm_, fresh);
        ENE_WRK& w = Run(0, [](TestEne::AlgAsm& a) { a.U8(0x0E).U16(30).U8(0x2A).U8(0).U8(1); });
        w.alpha_fac = 120;
        if (held) w.flags |= ENE_FLG_ALPHA_HELD;
        // One above the starting alpha, so the strict comparison also holds in the first frame.
        int last = 121;
        for (int f = 1; f <= 29; ++f) {
            EneAlgCtrl(&w);
            EXPECT_EQ(w.alpha_fac, 120 * (30 - f) / 30) << f;
            EXPECT_LT(w.alpha_fac, last);
            last = w.alpha_fac;
            EXPECT_TRUE(w.flags & ENE_FLG_ALPHA_HELD);
            EXPECT_EQ(w.alg.reg[0], 0);
        }
        EneAlgCtrl(&w);
        EXPECT_EQ(w.alpha_fac, 0);
        EXPECT_EQ(w.eff_alpha_in[0], 0.0f);
        EXPECT_EQ(w.alg.reg[0], 1);  // the script went on
        EXPECT_EQ(static_cast<bool>(w.flags & ENE_FLG_ALPHA_HELD), held);
    }
}

TEST_F(EneJobLook, FadeAwayHoldsTheAuraThenFalls) {
    ENE_WRK& w = Run(0, [](TestEne::AlgAsm& a) { a.U8(0x05).U16(60).U8(0x11).U8(0x2A).U8(0).U8(1); });
    w.alpha_fac = 100;
    EneAlgCtrl(&w);  // step 0
    for (int f = 0; f < 30; ++f) {
        EneAlgCtrl(&w);
        EXPECT_EQ(w.eff_alpha_in[0], 69.0f) << f;
        EXPECT_EQ(w.eff_alpha_in[1], 45.0f);
    }
    EneAlgCtrl(&w);  // t = 30 of 60: still half or more
    EneAlgCtrl(&w);
    // The aura follows twice the remaining share of the 60 frames, so it only begins to drop once
    // less than half is left.
    EXPECT_EQ(w.eff_alpha_in[0], 66.0f);  // trunc(2 x 29/60 x 69)
    // About 29 frames remain, so the limit of 40 leaves room and still ends a fade that never
    // finishes.
    for (int f = 0; f < 40 && w.alg.reg[0] == 0; ++f) EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 1);
    EXPECT_EQ(w.alpha_fac, 0);
    EXPECT_EQ(w.eff_alpha_in[1], 0.0f);
}

TEST_F(EneJobLook, FadeInOfAKind2GhostWithBit26TakesOneFrame) {
    ENE_WRK& w = Run(2, [](TestEne::AlgAsm& a) { a.U8(0x0F).U16(90).U16(100); });
    // 0x4000000 is bit 26. With it the first frame already reaches alpha 100, although the operand
    // asks for 90 frames.
    w.dat_flags = 0x4000000;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alpha_fac, 100);
    EXPECT_EQ(w.eff_alpha_in[1], 45.0f);
    EXPECT_FALSE(w.flags & ENE_FLG_ALPHA_HELD);
}

// All these jobs run within a single frame, one after another, so later ones work on the results
// of earlier ones.
TEST_F(EneJobLook, InstantAppearanceJobs) {
    ENE_WRK& w = Run(0, [](TestEne::AlgAsm& a) {
        a.U8(0x47).U8(200).U8(0x15).U8(50).U8(0x3E).U8(50).U8(40);  // alpha 50 - 20
        a.U8(0x34).U8(255).U8(0x26).U8(1).U8(0x39).U16(250).U8(0x1A).U8(2);
    });
    w.eff_alpha_in[0] = 60.0f, w.eff_alpha_in[1] = 30.0f;
    EneAlgCtrl(&w);
    // 72 is the low seven bits of 200.
    EXPECT_EQ(w.alpha_finder, 72);
    EXPECT_EQ(w.alpha_fac, 30);
    // Both lowered by half of the first parameter.
    EXPECT_FLOAT_EQ(w.eff_alpha_in[0], 60.0f - 34.5f);
    // 30 - 34.5 would be negative, so the value stops at 0.
    EXPECT_FLOAT_EQ(w.eff_alpha_in[1], 0.0f);
    EXPECT_EQ(w.eff_alpha_mul[1], 1.0f);
    EXPECT_TRUE(w.flags & ENE_FLG_NO_DAMAGE);
    // The operand is in hundredths: 250 gives 2.5.
    EXPECT_FLOAT_EQ(w.dmg_divisor, 2.5f);
    EXPECT_EQ(w.view_pos, w.joint19_pos);
}

// Alpha ends at the operand 80. The aura values start at 50 and 0 and end at their full 69 and 45,
// not above them.
TEST_F(EneJobLook, StrengthenStopsAtItsOperandAndAtTheFullAura) {
    ENE_WRK& w = Run(0, [](TestEne::AlgAsm& a) { a.U8(0x3F).U8(100).U8(80); });
    w.alpha_fac = 60;
    w.eff_alpha_in[0] = 50.0f, w.eff_alpha_in[1] = 0.0f;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alpha_fac, 80);
    EXPECT_EQ(w.eff_alpha_in[0], 69.0f);
    EXPECT_EQ(w.eff_alpha_in[1], 45.0f);
}

TEST_F(EneJobLook, DamageMotionByReactionAndRecord) {
    const struct {
        uint16_t react;
        uint8_t pick;
        int type;
        int motion;  // -1: none
    } cases[] = {{2, 0, 0, 10}, {5, 0, 36, 22}, {3, 0, 0, 14}, {4, 1, 0, 11}, {4, 0, 36, 22}, {1, 0, 0, -1}};
    for (const auto& c : cases) {
        TestEne::AlgAsm fresh;
        std::swap(asm_, fresh);
        ENE_WRK& w = Run(0, [](TestEne::AlgAsm& a) { a.U8(0x07); });
        // Comes after Run, which would overwrite these record fields.
        rec_.Set<uint16_t>(ENE_DAT_TYPE, static_cast<uint16_t>(c.type)).Set<uint8_t>(ENE_DAT_DMG_MOT, c.pick);
        w.cmn = w.dat = rec_.Bytes().data();
        w.dmg_react = c.react;
        // No case expects motion 200, so finding it unchanged proves that the job chose none.
        w.anime_no = 200;
        EneAlgCtrl(&w);
        EXPECT_EQ(w.anime_no, c.motion < 0 ? 200 : c.motion) << c.react;
    }
}

// The scene requests: mode 3 raises lock 3 and mode 4 lock 6 for their
// ghost, and mode 5 gives back only what its own ghost raised; locks 3 and
// 6 are held by others throughout. Mode 4 sets the finish camera.
TEST_F(EneJobLook, SceneRequestsGiveBackOnlyTheLocksTheirGhostRaised) {
    TestData::StartGraph3d();
    // Action 1 makes both raising requests in one frame, and action 2 only gives back.
    asm_.Script(0, 0, 1).U8(0x10).U8(3).U8(0x10).U8(4).U8(0x01).U8(255);
    asm_.Script(0, 0, 2).U8(0x10).U8(5).U8(0x01).U8(255);
    asm_.Install();
    ENE_WRK& a = TestEne::PlaceGhost(0, rec_);
    ENE_WRK& b = TestEne::PlaceGhost(1, rec_, 1);
    LockTblInit();
    LockTblInc(3);
    LockTblSet(6);
    LockTblInc(6);
    using Table = std::array<uint8_t, LOCK_TBL_MAX>;
    // Returns a copy, so the table can be compared with its state at an earlier moment.
    const auto locks = [] {
        Table t;
        std::copy(std::begin(ingame_wrk.lock_tbl), std::end(ingame_wrk.lock_tbl), t.begin());
        return t;
    };
    const Table held = locks();
    const auto run = [](ENE_WRK& w, int act) {
        EneActSet(&w, static_cast<uint8_t>(act));
        EneAlgCtrl(&w);
    };
    // Ghost b has raised nothing yet, so its request must leave the other holders' counts alone.
    run(b, 2);
    EXPECT_EQ(locks(), held) << "mode 5 alone";
    run(a, 1);
    Table raised = held;
    // Each request raises its lock by two.
    raised[3] += 2;
    raised[6] += 2;
    EXPECT_EQ(locks(), raised) << "modes 3 and 4";
    run(b, 2);
    EXPECT_EQ(locks(), raised) << "another ghost's mode 5";
    run(a, 2);
    EXPECT_EQ(locks(), held) << "modes 3, 4, then 5";
    // A second request finds nothing left to give back, so the counts cannot sink below what the
    // other holders put there.
    run(a, 2);
    EXPECT_EQ(locks(), held) << "mode 5 once more";
    // The lock table is global and the fixture does not reset it.
    LockTblInit();
}

}  // namespace EneJobLookCases
