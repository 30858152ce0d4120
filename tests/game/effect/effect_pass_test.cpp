// The effect pass: which steps run with effects off, during the photo
// sequence and in a movie phase, and the depth order of the world slots.
#include "game/effect/effect_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_scr.h"
#include "game/effect/effect_mapsky.h"
#include "game/effect/ingame_effect.h"
#include "game/game_standin_log.h"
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
        StandinLogClear();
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
    static bool Ran(const char* name) {
        const std::vector<std::string>& log = StandinLogGet();
        return std::find(log.begin(), log.end(), name) != log.end();
    }
    GRA3DCAMERA* cam = nullptr;
    GRA3DCAMERA saved{};
};

TEST_F(EffectPass, WithEffectsOffNoSlotRuns) {
    ASSERT_NE(SetEffects(6, 2, 40), nullptr);
    eff_wrk.effects_on = 0;
    ArmController();
    EffectDrawMain(0);
    EXPECT_EQ(StandinLogGet(), (std::vector<std::string>{"ScreenSaverMain", "EffectObjInitEF",
                                                         "EffSealDoorBurnStep", "EffSealDoorBurnDraw"}));
    EXPECT_TRUE(ControllerRan());
}

TEST_F(EffectPass, PhotoSequenceAndMovieSkipTheirSteps) {
    ASSERT_NE(SetEffects(6, 2, 40), nullptr);
    ArmController();
    EffectDrawMain(0);
    EXPECT_TRUE(ControllerRan());
    for (const char* n : {"EneDmgEffMain", "SetEneDmgEffect1_Sub"})
        EXPECT_TRUE(Ran(n)) << n;
    EXPECT_EQ(overlap_passflg[0], 1) << "the overlap of slot 6 ran";

    StandinLogClear();
    eff_wrk.photo_seq = 1;
    TestPhase::Running movie(89);
    ArmController();
    EffectDrawMain(0);
    EXPECT_FALSE(ControllerRan());
    EXPECT_FALSE(Ran("EneDmgEffMain"));
    for (const char* n : {"ScreenSaverDraw", "SetEneDmgEffect2_Sub", "EffSealDoorBurnDraw"})
        EXPECT_TRUE(Ran(n)) << n;
    EXPECT_EQ(overlap_passflg[0], 1);

    StandinLogClear();
    EffectControl(3);
    ingame_draw_flags = 0x10;
    EffectControl(2);
    EXPECT_TRUE(StandinLogGet().empty());
}

TEST_F(EffectPass, WorldSlotsRunInDepthOrder) {
    float five[4] = {0, 0, 5.0f / 16, 1}, three[4] = {0, 0, 3.0f / 16, 1}, behind[4] = {0, 0, -1, 1};
    // Haze slots as probes: their handler logs each run.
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
    EXPECT_EQ(std::count(StandinLogGet().begin(), StandinLogGet().end(), "SetHaze"), 3 + 5);
}

TEST_F(EffectPass, Kind1EDrawsFirstAndTheSkyAndFlareFollowTheirSlots) {
    float near_pos[4] = {0, 0, 0.0625f, 1}, pos[4] = {0, 0, 1, 1};
    static const float haze[3] = {1.0f, 1.0f, 1.0f};
    ASSERT_NE(SetEffects(27, 2, near_pos, haze, 0), nullptr);
    EFFECT_CONT* glow = SetEffects(30, 2, pos, 1.0f);
    ASSERT_NE(glow, nullptr);
    // The subject glow steps its sprites' counters when it runs.
    static float glow_steps_at_candles;
    static EFFECT_CONT* seen;
    seen = glow;
    glow_steps_at_candles = -1.0f;
    StandinLogSetHook([](const char* name) {
        if (std::string(name) == "SetHaze") glow_steps_at_candles = seen->fval[0];
    });
    TestSystemHeapEnsure();
    EFFECT_CONT* sky = SetEffects(18, 2, pos);
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(SetEffects(8, 2, 1, pos, pos, 1.0f, 1.0f), nullptr);
    EffectControl(0);
    StandinLogSetHook(nullptr);
    EXPECT_NE(sky->pnt[1], nullptr) << "the sky's slot ran and made its work";
    EXPECT_EQ(glow_steps_at_candles, 1.0f) << "the subject glow ran before the sorted slots";
    const std::vector<std::string>& log = StandinLogGet();
    auto at = [&](const char* n) { return std::find(log.begin(), log.end(), n) - log.begin(); };
    EXPECT_LT(at("SetRenzFlare"), at("EneDmgEffMain"));

    StandinLogClear();
    EffectPhotoPhase();
    EXPECT_FALSE(Ran("SetRenzFlare"));
    EXPECT_EQ(glow->fval[0], 2.0f) << "the subject glow ran";
    EffMapSkyRelease(sky);
}

}  // namespace effect_pass_testCases
