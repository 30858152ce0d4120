// The room objects drawn with special blending: the GS state and fog each
// model is drawn under, what is put back after it, the light shaft's step
// and the pass that skips them.
#include "game/effect/ingame_effect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/effect/effect_modules_standin.h"
#include "game/game_standin_log.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/player/plyr_wrk.h"
#include "support/graph3d_layer.h"
#include "support/mesh_recorder.h"
#include "support/model_writer.h"
#include "support/sgd_writer.h"

namespace ingame_effect_model_testCases {

constexpr uint32_t kModelAt = 0x900000;

// The GS state and fog in force when the model reached the bridge.
struct AtDraw {
    uint64_t alpha, zbuf, clamp;
    G3DFOG fog;
};

class ModelDraw : public ::testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d(0.0f, -20.0f, -100.0f);
        const TestData::Bytes pack = TestData::MeshPackage({-5, -5, -5, 1}, {5, 5, 5, 1});
        ASSERT_EQ(model.Build(TestData::PlaceBytes(kModelAt, pack), static_cast<uint32_t>(pack.size()), nullptr, 0),
                  MAP_OBJ_MDL_PLAIN);
        put.id = 0;
        put.model = &model;
        saved_plyr = ingame_wrk.plyr;
        ingame_wrk.plyr = &plyr;
        SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
        SetGsRegCached(0x5000d, GS_REG_ZBUF_1, 1);
        SetGsRegCached(0x1fc7f0, GS_REG_CLAMP_1, 1);
        gra3dSetFog(200.0f, 0.0f, 50.0f, 500.0f);
        // The shaft switches the lights off; the put pass would put them back.
        gra3dLightPushData();
        for (int k = 0; k < 4; ++k) ambient[k] = gra3dGetAmbientRef()[k];
        StandinQueryReset();
        StandinLogClear();
        EffModulesStandin::Get() = {};
        bridge.on_draw = [this](uint32_t) {
            draws.push_back({*GetGsRegCached(GS_REG_ALPHA_1), *GetGsRegCached(GS_REG_ZBUF_1),
                             *GetGsRegCached(GS_REG_CLAMP_1), *gra3dGetFogRef()});
        };
    }
    void TearDown() override {
        ingame_wrk.plyr = saved_plyr;
        StandinQueryReset();
        gra3dLightPopData();
        gra3dSetAmbient(ambient);
        model.Release();
    }
    // The state is back as it was before the draw.
    void ExpectRestored() {
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x44u);
        EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0x5000du);
        EXPECT_EQ(*GetGsRegCached(GS_REG_CLAMP_1), 0x1fc7f0u);
        EXPECT_EQ(gra3dGetFogRef()->farValue, 200.0f);
        EXPECT_EQ(gra3dGetFogRef()->farDistance, 500.0f);
    }
    SGDFILEHEADER* Sgd() { return model.manager->GetObject()->GetSgd(0); }

    MAP_OBJ_MDL model{};
    MAP_PUT put{};
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
    float ambient[4] = {};
    TestData::MeshRecorder bridge;
    std::vector<AtDraw> draws;
};

TEST_F(ModelDraw, AWaterFlowBlendsByItsRowWithoutDepthWrites) {
    put.work = reinterpret_cast<void*>(intptr_t(3));
    for (const int blend : {1, 2}) {
        StandinQuerySet("EffectWaterFlowGetMoveDat", blend);
        draws.clear();
        IgEffectWaterFlowModelDraw(&put, 0);
        ASSERT_FALSE(draws.empty()) << blend;
        EXPECT_EQ(draws[0].alpha, uint64_t(0x40 + 4 * blend));
        EXPECT_EQ(draws[0].zbuf, 0xA000118u);
        ExpectRestored();
    }
    draws.clear();
    IgEffectWaterFlowModelDraw(&put, 0x8);
    put.model = nullptr;
    IgEffectWaterFlowModelDraw(&put, 0);
    EXPECT_TRUE(draws.empty()) << "skipped by the pass, or no model";
}

TEST_F(ModelDraw, ALightShaftAddsUnlitThroughADistanceFogAndStepsFirst) {
    put.work = Sgd();
    plyr.flags = PLYR_FLG_FINDER;
    IgEffectLightComeInModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(EffModulesStandin::Get().shaftNearFade, 1) << "in the finder the shaft fades up close";
    EXPECT_EQ(draws[0].alpha, 0x48u);
    EXPECT_EQ(draws[0].clamp, 0u);
    EXPECT_EQ(draws[0].fog.farValue, 255.0f);
    EXPECT_EQ(draws[0].fog.nearValue, 255.0f);
    EXPECT_EQ(draws[0].fog.nearDistance, 1000.0f);
    EXPECT_EQ(draws[0].fog.farDistance, 2000.0f);
    EXPECT_EQ(gra3dGetAmbientRef()[0], 0.0f);
    ExpectRestored();

    const struct {
        uint64_t flags;
        int near_fade;
    } fades[] = {{0, 0}, {PLYR_FLG_ROOT_HOLD, 1}, {PLYR_FLG_FINDER_START, 0}};
    for (const auto& f : fades) {
        plyr.flags = f.flags;
        IgEffectLightComeInModelDraw(&put, 0);
        EXPECT_EQ(EffModulesStandin::Get().shaftNearFade, f.near_fade) << f.flags;
    }

    draws.clear();
    StandinLogClear();
    IgEffectLightComeInModelDraw(&put, 0x8);
    put.work = nullptr;
    IgEffectLightComeInModelDraw(&put, 0);
    IgEffectLightComeInModelDraw(nullptr, 0);
    EXPECT_TRUE(draws.empty());
    EXPECT_TRUE(StandinLogGet().empty()) << "not stepped either";
}

TEST_F(ModelDraw, StoneLanternFlaresAddAndTheirBasesDrawPlainly) {
    put.work = Sgd();
    IgEffectTourouFreaModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().alpha, 0x48u);
    EXPECT_EQ(draws.back().zbuf, 0xA000118u);
    ExpectRestored();
    draws.clear();
    IgEffectTourouBaseModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().alpha, 0x44u);
    draws.clear();
    IgEffectTourouFreaModelDraw(&put, 0x8);
    IgEffectTourouBaseModelDraw(&put, 0x8);
    EXPECT_TRUE(draws.empty());
}

}  // namespace ingame_effect_model_testCases
