/*
 * Calls the hit reaction, shutter chance, hiding and paralysis code on ghosts whose fields are
 * written by hand, and checks the flags, times and counts that come back. No ghost is loaded or
 * started: a slot counts as living once a case gives it state 3 and some hit points. The slots,
 * the lens set-up and the effect lists are shared globals, so the fixture clears the first two
 * around each case and the paralysis case clears the lists itself.
 */
#include <gtest/gtest.h>

#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_particle.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_mahi.h"
#include "game/enemy/ene_react.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_sight.h"
#include "game/system/sys_wrk.h"
#include "support/system_heap.h"

namespace EneReactCases {

constexpr uint64_t Bit(int n) { return 1ull << n; }

class EneReact : public ::testing::Test {
protected:
    // A selected lens with a rate (lens 4, 1.0 at level 0), or none.
    static void SelRate(bool on) {
        // Init drops what an earlier call equipped, so false leaves no lens selected.
        LENS_WRK* l = GetLensWrk();
        l->Init();
        if (!on) return;
        l->AddHave(4, 255);
        l->SetEquip(0, 4, 255);
    }
    EneReact() {
        SelRate(true);
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        w_.step_rate = w_.step_rate2 = w_.mahi_rate = 1.0f;
    }
    ~EneReact() override {
        GetLensWrk()->Init();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
    }
    ENE_WRK w_{};
};

TEST_F(EneReact, ReactionByLensAndState) {
    struct Case {
        int8_t lens;
        uint64_t flags;
        uint32_t dat_flags;
        int react;
        uint64_t after;  // the reaction bits afterwards
        bool slowed;
    } cases[] = {
        {4, Bit(39), 0, 3, Bit(37), false},                     // lens 4 despite the cap
        {4, 0, 0x200, 0, 0, false},                             // not for dat flag 0x200
        {2, Bit(39), 0, 2, 0, false},                           // capped
        {0, Bit(37) | Bit(11), 0, 4, Bit(37), true},            // a chance during a large recoil
        {2, Bit(37) | Bit(12), 0, 4, Bit(37), false},           // only lenses 0 and 1 slow
        {0, Bit(37), 0, 5, 0, false},                           // no chance: the recoil ends
        {1, Bit(40), 0, 3, Bit(37), true},                      // the next one is large
        {0, Bit(11), 0, 2, 0, false},                           // a small recoil
        {0, 0, 0, 0, 0, false},
        {int8_t(-1), Bit(40), 0, 3, Bit(37), false},            // no lens, not a real camera
    };
    const uint64_t kReact = Bit(37) | Bit(40);
    for (const Case& c : cases) {
        w_.flags = c.flags;
        w_.dat_flags = c.dat_flags;
        w_.step_rate = 1.0f, w_.step_time = 0;
        EneDmgReactSet(&w_, c.lens);
        EXPECT_EQ(w_.dmg_react, c.react) << int(c.lens) << " " << c.flags;
        EXPECT_TRUE(w_.flags & ENE_FLG_HIT);
        EXPECT_EQ(w_.flags & kReact, c.after) << int(c.lens) << " " << c.flags;
        if (c.slowed) {
            EXPECT_FLOAT_EQ(w_.step_rate, 0.7f);
            EXPECT_EQ(w_.step_time, 120);
        } else {
            EXPECT_FLOAT_EQ(w_.step_rate, 1.0f);
        }
    }
    w_.dat_flags = 0;
    // No lens rate, or the real camera: no reaction.
    SelRate(false);
    // With a lens rate this bit gives reaction 3, as in the rows above, so the 0 comes from the
    // missing rate alone.
    w_.flags = Bit(40);
    EneDmgReactSet(&w_, 0);
    EXPECT_EQ(w_.dmg_react, 0);
    SelRate(true);
    *GetPhotoModeWrk()->GetModePtr() = PHOTO_MODE_REAL;
    EneDmgReactSet(&w_, int8_t(-1));
    *GetPhotoModeWrk()->GetModePtr() = PHOTO_MODE_FINDER;
    EXPECT_EQ(w_.dmg_react, 0);

    // Reaction 4 raises the level by one, here from 2 to 3, and reaction 3 starts again at 1.
    w_.dmg_react = 4;
    w_.react_level = 2;
    EneLevelByDmgReact(&w_);
    EXPECT_EQ(w_.react_level, 3);
    w_.dmg_react = 3;
    EneLevelByDmgReact(&w_);
    EXPECT_EQ(w_.react_level, 1);
}

TEST_F(EneReact, ShutterChanceTakesTheFirstSlotAndFlagsHideBySlot) {
    for (int i = 0; i < 16; ++i) ene_wrk[i].state = 3, ene_wrk[i].hp = 10;
    EXPECT_EQ(ShutterChanceChk(), 0);
    ene_wrk[5].flags_prev = Bit(7) | Bit(12);
    ene_wrk[2].flags_prev = Bit(7) | Bit(11);
    ene_wrk[1].flags_prev = Bit(7) | Bit(12) | Bit(16);  // cannot be damaged now
    ene_wrk[0].flags_prev = Bit(7) | Bit(12);
    ene_wrk[0].dat_flags = 0x100;
    ene_wrk[3].flags = Bit(7) | Bit(12);  // this frame's flags are not read
    // Slot 0 is ruled out by dat flag 0x100, slot 1 by bit 16 and slot 3 because only its current
    // flags are set, which leaves slot 2, whose bit 11 gives 1. With slot 2 out of hit points the
    // search goes on to slot 5, whose bit 12 gives 2.
    EXPECT_EQ(ShutterChanceChk(), 1);
    ene_wrk[2].hp = 0;
    EXPECT_EQ(ShutterChanceChk(), 2);

    // The mask names the slots to spare, bit 0 for slot 0: 0xff leaves 0 to 7 alone and hides 8 to
    // 15.
    EneFlagReq(2, 0xff);
    for (int i = 0; i < 16; ++i) EXPECT_EQ((ene_wrk[i].flags & ENE_FLG_HIDE) != 0, i >= 8) << i;
    EneFlagReq(0, 0);
    EXPECT_TRUE(ene_wrk[9].flags & ENE_FLG_HIDE) << "a hide without the mark stays";
    // Request 3 also sets the mark, here on the slots other than 0; the request 0 that follows
    // then lifts both hide and mark from them, including 8 to 15, which kept their hide before.
    EneFlagReq(3, 0x01);
    EXPECT_FALSE(ene_wrk[0].flags & ENE_FLG_HIDE_MARK);
    EXPECT_TRUE(ene_wrk[1].flags & ENE_FLG_HIDE_MARK);
    EneFlagReq(0, 0);
    for (int i = 1; i < 16; ++i) EXPECT_FALSE(ene_wrk[i].flags & (ENE_FLG_HIDE | ENE_FLG_HIDE_MARK)) << i;
}

TEST_F(EneReact, LivingGhostQueries) {
    EXPECT_EQ(EneIsAnyAlive(), 0);
    EXPECT_EQ(EneGetMinLevel(), 3);
    EXPECT_FALSE(EneAnyDmgReactBig());
    RAND_GHOST_DAT rg{};
    rg.level = 2;
    // Kind 1 takes its level from rg_info.sel; slot 7 below stays kind 0 and brings the minimum
    // down to 1.
    ene_wrk[4].state = 3, ene_wrk[4].hp = 5, ene_wrk[4].kind = 1, ene_wrk[4].rg_info.sel = &rg;
    ene_wrk[6].state = 2, ene_wrk[6].hp = 5, ene_wrk[6].dmg_react = 4;
    EXPECT_EQ(EneIsAnyAlive(), 1);
    EXPECT_EQ(EneGetMinLevel(), 2);
    EXPECT_FALSE(EneAnyDmgReactBig()) << "slot 6 is not active";
    ene_wrk[7].state = 3, ene_wrk[7].hp = 1, ene_wrk[7].dmg_react = 5;
    EXPECT_TRUE(EneAnyDmgReactBig());
    EXPECT_EQ(EneGetMinLevel(), 1);

    ENE_WRK w{};
    // 2500 over 1000 is 2.5 and rounds up to 3, an exact 2 stays 2, and a maximum of 0 gives 0
    // instead of a division.
    w.hp = 2500, w.hp_max = 1000;
    EXPECT_EQ(EneHpRateCeil(&w), 3);
    w.hp = 2000;
    EXPECT_EQ(EneHpRateCeil(&w), 2);
    w.hp_max = 0;
    EXPECT_EQ(EneHpRateCeil(&w), 0);
}

TEST_F(EneReact, ParalysisStartsEndsAndEndsLinkedGhosts) {
    GetSysWrk()->frame_count = 500;
    EneMahi1Req(&w_, 90, 0.3f);
    EXPECT_EQ(w_.mahi_time[1], 90);
    EXPECT_EQ(w_.mahi_stamp[1], 500u);
    EXPECT_FLOAT_EQ(w_.mahi1_rate, 0.3f);
    EXPECT_TRUE(w_.flags & ENE_FLG_MAHI1);
    EXPECT_FLOAT_EQ(w_.mahi_color[1], 0.6f);
    EneMahi0Req(&w_, 30.9f);
    EXPECT_EQ(w_.mahi_time[0], 30) << "cut to whole frames";
    // The colour is shared by the paralysis kinds, so the later request replaces the 0.6 set by
    // the first.
    EXPECT_FLOAT_EQ(w_.mahi_color[1], 0.95f);

    TestSystemHeapEnsure();
    EffectEneReleaseAll();
    EneDmgParticleListsInit();
    const SINGLE_LINK_LIST& bursts = EffectEndParticleList;
    // Ending at alpha 0 clears the flag and the stamp without a burst; at alpha 80 the same
    // argument 1 makes one at the body position.
    w_.alpha = 0;
    EneMahi0End(&w_, 1);  // invisible: silent
    EXPECT_EQ(bursts.count, 0);
    EXPECT_FALSE(w_.flags & ENE_FLG_MAHI0);
    EXPECT_EQ(w_.mahi_stamp[0], 0u);
    w_.alpha = 80;
    w_.body_pos[1] = -7.0f;
    EneMahi1End(&w_, 1);
    ASSERT_EQ(bursts.count, 1);
    const auto* burst = static_cast<const ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(bursts.tail));
    EXPECT_EQ(burst->col_no, 0);
    EXPECT_EQ(burst->num, 48);
    EXPECT_EQ(burst->kind, 1) << "an end burst";
    EXPECT_FLOAT_EQ(burst->base_pos[1], -7.0f);
    EneMahi1End(&w_, 1);  // already ended: nothing
    EXPECT_EQ(bursts.count, 1);

    // All end on the ghost and on its active linked ghosts, silently.
    const uint8_t* saved = ene_dat_tbl0;
    uint8_t rec[ENE_DAT_SIZE] = {};
    // Two bytes of 0xff make a 16-bit link of -1, so the unused links name no ghost; the first
    // link is then set to 9, low byte first, which is the id of the linked slot.
    for (int i = 0; i < ENE_LINK_NUM; ++i) rec[ENE_DAT_LINK + 2 * i] = rec[ENE_DAT_LINK + 2 * i + 1] = 0xff;
    rec[ENE_DAT_LINK] = 9, rec[ENE_DAT_LINK + 1] = 0;
    ENE_WRK& leader = ene_wrk[0];
    ENE_WRK& linked = ene_wrk[1];
    leader.state = 3, leader.kind = 0, leader.id = 8, leader.dat = rec, leader.alpha = 128;
    linked.state = 3, linked.kind = 0, linked.id = 9, linked.alpha = 128;
    EneMahi2Req(&leader, 40);
    EneMahi0Req(&linked, 40);
    EneMahiAllEnd(&leader);
    EXPECT_FALSE(leader.flags & ENE_FLG_MAHI2);
    EXPECT_FALSE(linked.flags & ENE_FLG_MAHI0);
    EXPECT_EQ(linked.mahi_time[0], 0);
    EXPECT_EQ(bursts.count, 1);
    EXPECT_EQ(ene_dat_tbl0, saved);
    EffectEneReleaseAll();
}

}  // namespace EneReactCases
