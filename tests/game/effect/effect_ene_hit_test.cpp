// The ghost hit effect and the damage effect module's entries: the blur and
// contrast requests of a parameter set frame by frame, the shake and the
// vibration cue, the sub-effects, and the module's start and release.
#include "game/effect/effect_ene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effect/effect_ene_idle.h"
#include "game/effect/ingame_effect.h"
#include "game/photo/fndr_parts.h"
#include "game/outgame/option.h"
#include "game/system/heap.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_ene_hit_testCases {

using namespace EneEffectFixture;

// Kept at namespace scope so that the capture-less lambda in SetUp can append to it. Each entry is
// the cue number and strength of one call, in call order.
std::vector<std::pair<int, float>> g_cues;

class EneHit : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        g_cues.clear();
        // Takes the place of Vantor_HapticCue, which TearDown puts back so that later tests do not
        // write into this list.
        ene_hit_cue_fn = [](int cue, float strength) { g_cues.emplace_back(cue, strength); };
        // EneHitEffectVibCue writes the motor fields of pad 0 and a test changes the option, so
        // both are saved here and written back in TearDown.
        saved_vibration = GetOptionWrk()->vibration;
        saved_pad = pad_wrk[0];
    }
    void TearDown() override {
        ene_hit_cue_fn = Vantor_HapticCue;
        GetOptionWrk()->vibration = saved_vibration;
        pad_wrk[0] = saved_pad;
        EneEffectTest::TearDown();
    }
    // One step; whether it requested the blur and the contrast filter (the
    // slots are emptied again for the next step).
    struct Step {
        bool blur, contrast, shake;
        uint32_t blur_val0;
        uint8_t blur_alpha, cont_level, cont_alpha;
    };
    // Steps the hit effect once and reports what that step alone asked for. The shake is reset
    // before the step and the two screen slots are cut after being read, so a request from one
    // step cannot count again in the next.
    Step Run() {
        PhotoShakeReset();
        EneHitEffectMain();
        Step s{};
        s.blur = EffectIsSlotNo(3);
        s.contrast = EffectIsSlotNo(11);
        // A slot's values are read just when the slot is taken; otherwise they stay at the zeros
        // of Step s{}.
        if (s.blur) s.blur_val0 = EffectGetScreenCont(3)->dat_f_u[0], s.blur_alpha = EffectGetScreenCont(3)->dat_b[3];
        if (s.contrast) s.cont_level = EffectGetScreenCont(11)->dat_b[2], s.cont_alpha = EffectGetScreenCont(11)->dat_b[3];
        s.shake = PhotoShakeIsRun() != 0;
        PhotoShakeReset();
        CutEffects(3);
        CutEffects(11);
        return s;
    }
    // The kind of the last lens-function entry waiting to start, -1 none.
    static int WaitingKind() {
        int kind = -1;
        for (const SUBFUNC_PDEFORM_CTRL& e : SubFuncPDeformCtrl)
            if (e.state == 1) kind = e.kind;
        return kind;
    }
    const float pos[4] = {0.0f, 0.0f, 4.0f, 1.0f};
    int32_t saved_vibration = 0;
    PAD_WRK saved_pad{};
};

TEST_F(EneHit, Set2RequestsOnFourteenStepsWithTheShakeAndTheCue) {
    EneHitEffectReq(3, pos, 2);
    std::vector<int> requested, shakes, cues;
    std::vector<Step> steps;
    for (int step = 0; step < 18; ++step) {
        // The cue list grows over the whole test, so a cue belongs to this step if the size rose
        // during Run.
        const size_t cue_count = g_cues.size();
        const Step s = Run();
        steps.push_back(s);
        EXPECT_EQ(s.blur, s.contrast) << step;
        if (s.blur) requested.push_back(step);
        if (s.shake) shakes.push_back(step);
        if (g_cues.size() > cue_count) cues.push_back(step);
    }
    std::vector<int> expected;
    for (int step = 1; step <= 14; ++step) expected.push_back(step);
    // Step 0 sends nothing, step 1 is the start frame and steps 2 to 14 are thirteen running
    // frames, which gives fourteen requests.
    EXPECT_EQ(requested, expected);
    // Running frames begin at step 2: the 11th is step 12, the 10th step 11.
    EXPECT_EQ(shakes, std::vector<int>{12});
    EXPECT_EQ(cues, std::vector<int>{11});
    EXPECT_EQ(steps[1].blur_val0, 0u) << "the start frame sends cleared values";
    EXPECT_EQ(steps[2].blur_val0, 1283u) << "no fade-in: held from the first running frame";
    EXPECT_EQ(steps[2].cont_level, 48);
    EXPECT_EQ(steps[2].cont_alpha, 37);
    EXPECT_EQ(steps[14].blur_val0, 1000u) << "no fade-out: the last frame drops to t = 0";
    EXPECT_EQ(EneHitEffectCtrl.state, 0);
    // Run does not itself call EneDmgLargeHitMain, which steps the large hits, so both slots can
    // still be read here although hit 2 is 15 frames long and 18 steps have passed.
    EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 1);
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[0].frames, 15u) << "large hit 2";
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[1].frames, 46u) << "large hit 3";
}

TEST_F(EneHit, Set0OnlyStartsLargeHit0AndUnknownSetsRunSet0) {
    // The table ends at set 25, so 26 and -1 lie just outside it at either end and must fall back
    // to set 0.
    for (const int prm : {0, 26, -1}) {
        // Frees the slot taken in the previous round, so that this round's large hit 0 lands in
        // slot 0 again.
        EneDmgLargeHitStopAll();
        EneHitEffectReq(1, pos, prm);
        EXPECT_EQ(EneHitEffectCtrl.prm_no, 0) << prm;
        EXPECT_EQ(EneHitEffectCtrl.prm, &LargeHitBlurParameter[0]) << prm;
        for (int step = 0; step < 30; ++step) {
            const Step s = Run();
            EXPECT_FALSE(s.blur || s.contrast || s.shake) << prm << " step " << step;
        }
        EXPECT_EQ(EneDmgLargeHitCtrl.slot[0].grid_w, 60u) << prm << ": large hit 0";
        EXPECT_TRUE(g_cues.empty());
    }
}

TEST_F(EneHit, TheVibrationOptionGatesOnlyThePadMotors) {
    GetOptionWrk()->vibration = 0;
    // Zeroed first, so that a zero after the call means the motors were left alone.
    pad_wrk[0].small_motor_frames = pad_wrk[0].large_motor_frames = pad_wrk[0].large_motor_level = 0;
    EneHitEffectVibCue();
    EXPECT_EQ(pad_wrk[0].small_motor_frames, 0);
    EXPECT_EQ(pad_wrk[0].large_motor_frames, 0);
    ASSERT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(g_cues[0], (std::pair<int, float>(4, 1.0f)));

    GetOptionWrk()->vibration = 1;
    EneHitEffectVibCue();
    EXPECT_EQ(pad_wrk[0].small_motor_frames, 30);
    EXPECT_EQ(pad_wrk[0].large_motor_frames, 40);
    EXPECT_EQ(pad_wrk[0].large_motor_level, 255);
    // The second call adds a second cue: the cue is sent with the option on or off.
    EXPECT_EQ(g_cues.size(), 2u);
}

TEST_F(EneHit, ANewRequestStopsARunningLargeHit) {
    EneHitEffectReq(3, pos, 1);
    Run();
    Run();
    // Makes sure there is a running hit for the next request to stop.
    ASSERT_EQ(EneDmgLargeHitCtrl.active[0], 1);
    EneHitEffectReq(3, pos, 10);
    Run();
    EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 1) << "still running on the request's first step";
    Run();
    EXPECT_EQ(WaitingKind(), 3) << "the paralysis lens function";
    EXPECT_EQ(EneDmgLargeHitCtrl.active[1], 1) << "the lens function's own pair of large hits started";
}

TEST_F(EneHit, LensSetsStartTheirScreenEffectsAtTheirLevel) {
    const struct {
        // Together with set 10 in the test above, which gives kind 3, these sets cover kinds 0 to
        // 10.
        int prm;
        int kind;
    } cases[] = {{3, 1}, {5, 0}, {9, 2}, {11, 4}, {12, 5}, {16, 6}, {18, 7}, {19, 8}, {22, 9}, {23, 10}};
    for (const auto& c : cases) {
        // Each case starts from initialised effects, because WaitingKind returns the last waiting
        // entry and one left by the previous set could be mistaken for this set's.
        IgEffectInit();
        EneHitEffectReq(5, pos, c.prm);
        Run();
        Run();
        EXPECT_EQ(WaitingKind(), c.kind) << c.prm;
        EXPECT_EQ(EneDmgLargeHitCtrl.active[1], 1) << "its pair of large hits started" << c.prm;
        // There are two large hit slots and a lens set fills both, so they are freed for the next
        // set's pair; otherwise slot 1 would still be active from this one.
        EneDmgLargeHitStopAll();
    }
    // Set 7 requests neither filter but shakes and cues on its 7th frame.
    EneHitEffectReq(5, pos, 7);
    int shakes = 0, requests = 0;
    for (int step = 0; step < 70; ++step) {
        const Step s = Run();
        shakes += s.shake;
        requests += s.blur + s.contrast;
    }
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(requests, 0);
    // The list has not been cleared since SetUp, so a total of one also shows that the lens sets
    // sent no cue in their two steps.
    EXPECT_EQ(g_cues.size(), 1u);
    EXPECT_EQ(EffEneDmgLargeHitBlurParameterPtrGet(26), nullptr);
    EXPECT_EQ(EffEneDmgLargeHitBlurParameterPtrGet(25), &LargeHitBlurParameter[25]);
}

TEST_F(EneHit, TheModuleStartsEmptyAndItsReleaseFreesEveryBurst) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    const int free_before = heapCtrlMemSize(heap);
    ENE_DMG_PARTICLE_REQ r{};
    r.num = 30;
    ASSERT_EQ(EneDmgParticleEffectReq(&r), 1);
    ASSERT_EQ(EffectEndParticleEffectReq(&r), 1);
    ASSERT_EQ(EneDmgLargeHitReq(5), 1);
    EneHitEffectReq(1, pos, 2);
    EffectEneReleaseAll();
    EXPECT_EQ(heapCtrlMemSize(heap), free_before);
    EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 0);

    ASSERT_EQ(EneDmgParticleEffectReq(&r), 1);
    // Every part is put into a non-idle state by hand, so that the zeros after InitEffectEne show
    // a reset and not values that were idle all along.
    EneDmgParticleSuctionNum = 3;
    ene_dmg_eff.state = 5;
    enedmg1[3].state = 2;
    enedmg2.start = 1;
    InitEffectEne();
    EXPECT_EQ(EneDmgParticleSuctionNum, 0);
    EXPECT_FALSE(IsActiveEneDmgParticle()) << "emptied, not freed";
    EXPECT_EQ(EneHitEffectCtrl.state, 0);
    EXPECT_EQ(ene_dmg_eff.state, 0) << "the idle sequences are idle again";
    EXPECT_EQ(enedmg1[3].state, 0);
    EXPECT_EQ(enedmg2.start, 0);
    // The heap size tells the two entries apart: EffectEneReleaseAll brings it back to
    // free_before, while InitEffectEne leaves it lower.
    EXPECT_LT(heapCtrlMemSize(heap), free_before) << "the burst's blocks stay taken";

    // One step from state 8 ends the flash, so a single EneDmgMain call is enough to show that it
    // reaches the idle sequences.
    ene_dmg_eff.state = 8;
    EneDmgMain();
    EXPECT_EQ(ene_dmg_eff.state, 0) << "the idle flash is stepped";
}

}  // namespace effect_ene_hit_testCases
