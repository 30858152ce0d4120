// The idle damage sequences: silent while idle, the flash sequence's
// requests and values frame by frame, a flare's run, the finder sparks and
// their manager, and the timer rearm.
#include "game/effect/effect_ene_idle.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/enemy/enemy.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_ene_idle_testCases {

using namespace EneEffectFixture;

// Holds the cue numbers alone, in call order; the recorder in SetUp drops the strength.
std::vector<int> g_idle_cues;

class IdleDamage : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        g_idle_cues.clear();
        ene_hit_cue_fn = [](int cue, float) { g_idle_cues.push_back(cue); };
    }
    void TearDown() override {
        ene_hit_cue_fn = Vantor_HapticCue;
        // The finder test begins by checking what happens without a manager, so a manager must not
        // outlive the test that created it.
        EffectFinderRelease();
        EneDmgIdleInit();
        EneEffectTest::TearDown();
    }
    // Whether this frame asked for the blur and the contrast; both slots
    // are emptied for the next frame.
    static bool Requested() {
        // Both slots are compared on every call, so each frame of every test here also checks that
        // blur and contrast go out together, and returning the blur's answer stands for both.
        const bool blur = EffectIsSlotNo(3), cont = EffectIsSlotNo(11);
        EXPECT_EQ(blur, cont);
        CutEffects(3);
        CutEffects(11);
        return blur;
    }
};

TEST_F(IdleDamage, IdleSequencesSendNothing) {
    for (int f = 0; f < 5; ++f) {
        EneDmgEffMain();
        SetEneDmgEffect1_Sub();
        SetEneDmgEffect2_Sub();
        EXPECT_FALSE(Requested());
    }
    EXPECT_EQ(Quads(), 0u);
    // 33 and 70 are the resting values. The flash test below sees the same 33 before its rise and
    // after its fall.
    EXPECT_EQ(ene_dmg_eff.blur_alpha, 33);
    EXPECT_EQ(ene_dmg_eff.cont_val[0], 70);
    EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 0);
}

TEST_F(IdleDamage, AKind3FlashRequestsALargeHitThenBlurAndContrastOn62Frames) {
    ene_dmg_eff.pos[2] = 4.0f;
    ene_dmg_eff.pos[3] = 1.0f;
    ene_dmg_eff.kind = 3;
    ene_dmg_eff.power = 120.0f;
    // Setting state 1 by hand starts the sequence. Position, kind and power are filled in before
    // the first step, as the goals depend on the power.
    ene_dmg_eff.state = 1;
    std::vector<int> frames_sent;
    std::vector<int> alphas;
    int hit_frame = -1;
    // The last request comes on frame 66, so 80 frames leave a tail in which a late request would
    // show.
    for (int f = 0; f < 80; ++f) {
        EneDmgEffMain();
        if (hit_frame < 0 && EneDmgLargeHitCtrl.active[0]) hit_frame = f;
        if (Requested()) frames_sent.push_back(f), alphas.push_back(ene_dmg_eff.blur_alpha);
    }
    EXPECT_EQ(hit_frame, 1) << "on the sequence's second frame";
    ASSERT_EQ(frames_sent.size(), 62u);
    EXPECT_EQ(frames_sent.front(), 5);
    EXPECT_EQ(frames_sent.back(), 66) << "consecutive";
    EXPECT_EQ(g_idle_cues, (std::vector<int>{4})) << "the vibration cue on the sixth frame";
    EXPECT_EQ(ene_dmg_eff.state, 0);
    // Goals at power 120: alpha 118 - 43 = 75, blur 1010, contrast 90.
    EXPECT_EQ(ene_dmg_eff.goal_alpha, 75);
    EXPECT_EQ(ene_dmg_eff.goal_blur[0], 1010);
    EXPECT_EQ(ene_dmg_eff.goal_cont[0], 90);
    // Alphas: idle through states 1-3, the rise of state 4, ten at the
    // goal, the fall of state 6, idle through state 7.
    EXPECT_EQ(std::vector<int>(alphas.begin(), alphas.begin() + 8), (std::vector<int>{33, 33, 33, 33, 43, 54, 64, 75}));
    // Entry i belongs to frame i + 5. Entries 0 to 3 are idle, 4 to 7 climb the 42 from 33 to 75
    // in steps of 10.5 kept as whole numbers, and 8 to 17 hold the goal, so 18 is the first of the
    // fall.
    EXPECT_EQ(alphas[17], 75);
    EXPECT_EQ(alphas[18], 74);
    EXPECT_EQ(alphas[19], 73);
    EXPECT_EQ(alphas.back(), 33);
    EXPECT_EQ(ene_dmg_eff.blur_val[1], 1800) << "kind 3 keeps the second blur value";
}

TEST_F(IdleDamage, AFlareWaitsFlashesStartsTheStreamAndEnds) {
    ene_wrk[2].head_pos[2] = 4.0f;
    ene_wrk[2].head_pos[3] = 1.0f;
    enedmg1[2].state = 1;
    int frames = 0;
    // The cap of 100 turns a flare that does not end into a failed count instead of a hang.
    while (enedmg1[2].state != 0 && frames < 100) {
        SetEneDmgEffect1_Sub();
        ++frames;
        // Fifteen waiting steps come first, so the sixteenth is the one on which the flare shows
        // at full alpha and hands its slot number to the stream.
        if (frames == 16) {
            EXPECT_EQ(enedmg1[2].alpha[0], 80.0f);
            EXPECT_EQ(enedmg2.start, 1);
            EXPECT_EQ(enedmg2.slot, 2);
        }
    }
    EXPECT_EQ(frames, 56) << "15 waiting, one shown, 40 turning";
    // The second alpha loses 1.6 on each of the 40 turning frames: 64 - 64 = 0. The tolerance
    // allows for the rounding of 40 float subtractions.
    EXPECT_NEAR(enedmg1[2].alpha[1], 64.0f - 40 * 1.6f, 1e-3f);
    EXPECT_NEAR(enedmg1[2].scale[0][1], 1.6f, 1e-5f);
    EXPECT_NEAR(enedmg1[2].scale[0][0], 1.3f, 1e-5f);

    // The stream runs to its end and reports every arrival.
    int steps = 0;
    while (enedmg2.start && steps < 200) SetEneDmgEffect2_Sub(), ++steps;
    EXPECT_LT(steps, 200);
    EXPECT_EQ(enedmg_status, 2);
    for (const ENE_STREAM_PARTICLE& p : new_perticle) EXPECT_EQ(p.prog, 180.0f);
}

TEST_F(IdleDamage, FinderSparksAndTheirManager) {
    EffectFinderMain();  // no manager: nothing
    EffectFinderDeleteAll();
    EXPECT_EQ(EffectFinderReq(10, 10, 1, 0), 0);
    EffectFinderCreate();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(EffectFinderReq(320, 224, 0.5f, 0), 1);
    EXPECT_EQ(EffectFinderReq(320, 224, 0.5f, 0), 0) << "a 21st request finds no slot";
    // The cast holds because all twenty requests above had 0 as their last argument, which makes
    // sparks.
    auto* spark = static_cast<CEffectFinderSpark*>(effect_finder->slot[0]);
    EXPECT_GE(spark->num, 20);
    EXPECT_LE(spark->num, 30);
    EXPECT_EQ(spark->val, 0.5f);
    EFF_FINDER_PTCL& p = *spark->ptcl->ptcl[0];
    EXPECT_EQ(p.life, 128);
    EXPECT_EQ(p.spr_no, 84);
    int updates = 0;
    while (p.life > 0) spark->Update(), ++updates;
    EXPECT_EQ(updates, 30);
    // The loop watched one particle, yet the spark as a whole has to be finished by then.
    EXPECT_TRUE(spark->IsEnd());
    effect_finder->Update();
    EXPECT_EQ(effect_finder->slot[0], nullptr) << "an ended spark is deleted";
    // Slot 1 was not stepped by the loop above, so it has had a single update and lives on.
    EXPECT_NE(effect_finder->slot[1], nullptr);
    // A plain effect ends at the manager's first update; other kinds fill nothing.
    EffectFinderDeleteAll();
    EXPECT_EQ(EffectFinderReq(1, 1, 0, 1), 1);
    // The result is 1 although no slot gets filled: it tells that there was room, not that an
    // effect was made.
    EXPECT_EQ(EffectFinderReq(1, 1, 0, 7), 1);
    EXPECT_NE(effect_finder->slot[0], nullptr);
    EXPECT_EQ(effect_finder->slot[1], nullptr);
    EffectFinderMain();
    EXPECT_EQ(effect_finder->slot[0], nullptr);
    // Sparks draw their sprites.
    EffectFinderReq(320, 224, 0, 0);
    const size_t before = Draws();
    EffectFinderMain();
    EXPECT_GT(Draws(), before);
}

TEST_F(IdleDamage, TimerRearmWaitsForTheThirdTimer) {
    EFF_ENE_TIMER_OWNER o{{0, 0, 3, 0}, {1.0f, 1.0f}};
    // The third timer still stands at 3, so nothing is rearmed and the result is 0.
    EXPECT_EQ(EffEneTimerRearm(&o, 0), 0);
    o.t[2] = 0;
    EXPECT_EQ(EffEneTimerRearm(&o, 1), 1);
    EXPECT_EQ(o.t[0], 4);
    EXPECT_EQ(o.t[1], 60);
    EXPECT_EQ(o.t[2], 4);
    // The fourth timer is checked as a range because its value varies within 80 to 100, unlike the
    // set values of the other three.
    EXPECT_GE(o.t[3], 80);
    EXPECT_LE(o.t[3], 100);
    EXPECT_EQ(o.f[0], 0.13f);
    EXPECT_EQ(o.f[1], -0.2f);
    o.t[2] = 0;
    EffEneTimerRearm(&o, 5);
    // Mode 5 follows mode 1 here, so 0.13 is what mode 1 left behind.
    EXPECT_EQ(o.f[0], 0.13f) << "other modes keep the pair";
}

}  // namespace effect_ene_idle_testCases
