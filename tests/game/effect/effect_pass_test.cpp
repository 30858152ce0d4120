// The effect pass: which steps run with effects off, during the photo
// sequence and in a movie phase, and the depth order of the world slots.
#include "game/effect/effect_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_light.h"
#include "game/effect/effect_pdeform.h"
#include "game/effect/effect_ene_idle.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_seal_door.h"
#include "game/effect/effect_mapsky.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3d.h"
#include "support/running_phase.h"
#include "support/system_heap.h"
#include "game/ingame/ingame_internal.h"
#include "ps2/libvu0.h"

namespace effect_pass_testCases {

class EffectPass : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
        cam = gra3dGetCamera();
        saved = *cam;
        sceVu0UnitMatrix(cam->worldScreen);  // depth key = 16 x z
    }
    void TearDown() override {
        *cam = saved;
    }
    // Arms a one-step fade of the high contrast, so that a run of the
    // in-game effect controller shows as value 1.
    static void ArmController() {
        IgEffectHighContrastReset();
        IgEffectHighContrastFade(10, 10);
    }
    static bool ControllerRan() { return IgEffectHighContrastGet() == 1; }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
};

TEST_F(EffectPass, WithEffectsOffNoSlotRuns) {
    ASSERT_NE(SetEffects(6, 2, 40), nullptr);
    // A deform work nobody used, and a seal-door burn waiting for its pack.
    efi[3].in_use = 1;
    efi[3].seen = 0;
    ASSERT_EQ(EffSealDoorBurnLoad(0), 1);
    eff_wrk.effects_on = 0;
    ArmController();
    EffectDrawMain(0);
    EXPECT_EQ(overlap_passflg[0], 0) << "the overlap of slot 6 did not run";
    EXPECT_EQ(efi[3].in_use, 0) << "the deform works were swept";
    EXPECT_EQ(SealDoorBurnCtrl.state, 2) << "the seal-door burn stepped";
    EffSealDoorBurnRelease();
    EXPECT_TRUE(ControllerRan());
}

TEST_F(EffectPass, PhotoSequenceAndMovieSkipTheirSteps) {
    ASSERT_NE(SetEffects(6, 2, 40), nullptr);
    ArmController();
    ene_dmg_eff.state = 8;  // the flash's last step returns it to 0
    enedmg1[0].state = 1;   // a flare starts at its first step
    EffectDrawMain(0);
    EXPECT_TRUE(ControllerRan());
    EXPECT_EQ(ene_dmg_eff.state, 0) << "the damage step ran";
    EXPECT_EQ(enedmg1[0].state, 2) << "pass 1 ran";
    EXPECT_EQ(overlap_passflg[0], 1) << "the overlap of slot 6 ran";

    eff_wrk.photo_seq = 1;
    TestPhase::Running movie(89);
    ArmController();
    ene_dmg_eff.state = 8;
    enedmg1[1].state = 1;
    EffectDrawMain(0);
    EXPECT_FALSE(ControllerRan());
    EXPECT_EQ(ene_dmg_eff.state, 8) << "no damage step";
    EXPECT_EQ(enedmg1[1].state, 1) << "the flares stand still";
    EXPECT_EQ(overlap_passflg[0], 1);

    // The effect group skipped by the in-game draw: no slot runs.
    eff_wrk.photo_seq = 0;
    overlap_passflg[0] = 0;
    EffectControl(2);
    EXPECT_EQ(overlap_passflg[0], 1);
    ingame_draw_flags = 0x10;
    overlap_passflg[0] = 0;
    EffectControl(2);
    EXPECT_EQ(overlap_passflg[0], 0);
}

TEST_F(EffectPass, WorldSlotsRunInDepthOrder) {
    float five[4] = {0, 0, 5.0f / 16, 1}, three[4] = {0, 0, 3.0f / 16, 1}, behind[4] = {0, 0, -1, 1};
    // Haze slots as probes: their handler counts its runs.
    static const float haze[3] = {1.0f, 1.0f, 1.0f};
    const auto probe = [](float* at) { return SetEffects(27, 2, at, haze, 0); };
    ASSERT_NE(probe(five), nullptr);   // slot 0, key 5
    ASSERT_NE(probe(five), nullptr);   // slot 1, key 5
    ASSERT_NE(probe(three), nullptr);  // slot 2, key 3
    EffectControl(0);
    EXPECT_EQ(std::vector<int>(effect_zsort, effect_zsort + 3), (std::vector<int>{2, 1, 0}))
        << "the exchange sort moves slot 1 before slot 0";
    ASSERT_NE(probe(behind), nullptr);  // slot 3, negative key
    EFFECT_CONT* flat = probe(five);    // slot 4, no world flag
    ASSERT_NE(flat, nullptr);
    flat->req_flags = 2;
    EffectControl(0);
    EXPECT_EQ(EffectGetModelCont(2)->zdepth, 3u);
    EXPECT_EQ(flat->zdepth, 0u);
    EXPECT_EQ(effect_zsort[0], 4) << "no world flag: key 0, first";
    EXPECT_EQ(effect_zsort[4], 3) << "a negative key sorts last";
    uint32_t runs = 0;
    for (int i = 0; i < 5; ++i) runs += EffectGetModelCont(i)->phase_cnt;
    EXPECT_EQ(runs, 3u + 5u);
}

TEST_F(EffectPass, Kind1EDrawsFirstAndTheSkyAndFlareFollowTheirSlots) {
    float near_pos[4] = {0, 0, 0.0625f, 1}, pos[4] = {0, 0, 1, 1};
    static const float haze[3] = {1.0f, 1.0f, 1.0f};
    ASSERT_NE(SetEffects(27, 2, near_pos, haze, 0), nullptr);
    EFFECT_CONT* glow = SetEffects(30, 2, pos, 1.0f);
    ASSERT_NE(glow, nullptr);
    // The subject glow steps its sprites' counters when it runs; the lens
    // flare is drawn after the world slots and before the damage step.
    static float glow_steps_at_flare;
    static int flash_at_flare;
    static EFFECT_CONT* seen;
    seen = glow;
    glow_steps_at_flare = -1.0f;
    flash_at_flare = -1;
    ene_dmg_eff.state = 8;  // the damage step returns it to 0
    eff_renz_flare_watch = [](float, float, const float*, const float*, int) {
        glow_steps_at_flare = seen->fval[0];
        flash_at_flare = ene_dmg_eff.state;
    };
    TestSystemHeapEnsure();
    EFFECT_CONT* sky = SetEffects(18, 2, pos);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(SetEffects(8, 2, 1, pos, pos, 1.0f, 1.0f), nullptr);
    EffectControl(0);
    eff_renz_flare_watch = nullptr;
    EXPECT_NE(sky->pnt[1], nullptr) << "the sky's slot ran and made its work";
    EXPECT_EQ(glow_steps_at_flare, 1.0f) << "the subject glow ran before the flare";
    EXPECT_EQ(flash_at_flare, 8) << "the lens flare draws before the damage step";
    EXPECT_EQ(ene_dmg_eff.state, 0);

    EffRenzFlareFlicker = -1.0f;
    EffectPhotoPhase();
    EXPECT_EQ(EffRenzFlareFlicker, -1.0f) << "the photo pass draws no flare";
    EXPECT_EQ(glow->fval[0], 2.0f) << "the subject glow ran";
    EffMapSkyRelease(sky);
}

}  // namespace effect_pass_testCases
