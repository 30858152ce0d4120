// The room objects drawn with special blending: the GS state and fog each
// model is drawn under, what is put back after it, the light shaft's step
// and the pass that skips them.
#include "game/effect/ingame_effect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/effect/effect_obj.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGDData.h"
#include "support/system_heap.h"
#include "support/call_log.h"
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

// The two fixed addresses lie 0xC0000 bytes apart, so the model package must stay smaller than
// that or placing the shaft key would overwrite it.
constexpr uint32_t kModelAt = 0x900000;
constexpr uint32_t kShaftKeyAt = 0x9C0000;

// The GS state and fog in force when the model reached the bridge.
struct AtDraw {
    uint64_t alpha, zbuf, clamp;
    G3DFOG fog;
};

// Each case calls a draw function directly on one put and checks two things: the state caught by
// the bridge during the draw, and the cached state once the call has returned.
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
        // Known starting values for the three registers and the fog. ExpectRestored compares
        // against these same numbers, so a change here must be repeated there.
        SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
        SetGsRegCached(0x5000d, GS_REG_ZBUF_1, 1);
        SetGsRegCached(0x1fc7f0, GS_REG_CLAMP_1, 1);
        gra3dSetFog(200.0f, 0.0f, 50.0f, 500.0f);
        // The shaft switches the lights off; the put pass would put them back.
        gra3dLightPushData();
        // The ambient colour is copied separately because the light shaft leaves it at zero;
        // TearDown writes it back after popping the lights.
        for (int k = 0; k < 4; ++k) ambient[k] = gra3dGetAmbientRef()[k];
        TestSystemHeapEnsure();
        EffectObjInit();
        // The snapshot has to be taken inside the draw callback: by the time the draw function
        // returns, the registers and fog are already back at their old values.
        bridge.on_draw = [this](uint32_t) {
            draws.push_back({*GetGsRegCached(GS_REG_ALPHA_1), *GetGsRegCached(GS_REG_ZBUF_1),
                             *GetGsRegCached(GS_REG_CLAMP_1), *gra3dGetFogRef()});
        };
    }
    void TearDown() override {
        ingame_wrk.plyr = saved_plyr;
        EffectObjReleaseAll();
        gra3dLightPopData();
        gra3dSetAmbient(ambient);
        model.Release();
    }
    // The state is back as it was before the draw.
    void ExpectRestored() {
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1), 0x44u);
        EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0x5000du);
        EXPECT_EQ(*GetGsRegCached(GS_REG_CLAMP_1), 0x1fc7f0u);
        // Of the fog, the far value and far distance are compared, which is enough to tell SetUp's
        // 200 and 500 from the shaft's 255 and 2000.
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
    for (const int blend : {1, 2}) {
        // The put's work pointer carries a small row number here, not an address, so it must not
        // be dereferenced.
        put.work = reinterpret_cast<void*>(intptr_t(blend == 1 ? 2 : 3));  // row 2 blends normally, row 3 adds
        draws.clear();
        IgEffectWaterFlowModelDraw(&put, 0);
        ASSERT_FALSE(draws.empty()) << blend;
        // Blend 1 gives 0x40 + 4 = 0x44 and blend 2 gives 0x40 + 8 = 0x48. The first equals
        // SetUp's own value, so the second row is the one that proves the register is written.
        EXPECT_EQ(draws[0].alpha, uint64_t(0x40 + 4 * blend));
        EXPECT_EQ(draws[0].zbuf, 0xA000118u);
        ExpectRestored();
    }
    draws.clear();
    // Two separate reasons to draw nothing: draw flag 0x8 with a good model, then a null model
    // with no flag.
    IgEffectWaterFlowModelDraw(&put, 0x8);
    put.model = nullptr;
    IgEffectWaterFlowModelDraw(&put, 0);
    EXPECT_TRUE(draws.empty()) << "skipped by the pass, or no model";
}

// The shaft's registration key: a small file at the origin facing +z whose
// material alpha can be read back.
SGDFILEHEADER* ShaftKey() {
    TestData::SgdWriter w(true, 2);
    w.Coordinates({-1});
    w.Materials(1);
    w.VectorInfo({{0, 0, 0, 0}});
    SGDFILEHEADER* h = w.Place(kShaftKeyAt);
    // The remap must succeed before the coordinates are looked up; on failure the caller gets null
    // and its assertion ends the case.
    if (sgdRemap(h, static_cast<uint32_t>(w.bytes().size())) != 1) return nullptr;
    SGDCOORDINATE* c = sgdGetCoordinates(h);
    // Clearing the matrix and setting its diagonal to 1 makes it the identity, which puts the key
    // at the origin without any turn.
    std::memset(c->world, 0, sizeof c->world);
    for (int k = 0; k < 4; ++k) c->world[k][k] = 1.0f;
    return h;
}

TEST_F(ModelDraw, ALightShaftAddsUnlitThroughADistanceFogAndStepsFirst) {
    SGDFILEHEADER* key = ShaftKey();
    ASSERT_NE(key, nullptr);
    put.work = key;
    // The same header pointer serves as registration key, as the put's work pointer and as lookup
    // key, so the draw finds the shaft's data through put.work.
    EffectLightComeInRegist(key, 0, 0);
    ASSERT_NE(EffectLightComeInGetDataPtr(key), nullptr);
    plyr.flags = PLYR_FLG_FINDER;
    IgEffectLightComeInModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    // Nothing else in the case advances the shaft, so a scroll that is no longer zero shows that
    // the draw call itself made the step.
    EXPECT_NE(EffectLightComeInGetDataPtr(key)->scroll_u, 0.0f) << "the shaft stepped";
    EXPECT_EQ(draws[0].alpha, 0x48u);
    EXPECT_EQ(draws[0].clamp, 0u);
    EXPECT_EQ(draws[0].fog.farValue, 255.0f);
    EXPECT_EQ(draws[0].fog.nearValue, 255.0f);
    EXPECT_EQ(draws[0].fog.nearDistance, 1000.0f);
    EXPECT_EQ(draws[0].fog.farDistance, 2000.0f);
    // Unlike the registers and the fog, the ambient colour is still zero after the call returns.
    EXPECT_EQ(gra3dGetAmbientRef()[0], 0.0f);
    ExpectRestored();

    // Only PLYR_FLG_ROOT_HOLD asks for the near fade. From the same camera position it takes the
    // key's material alpha to 0, while the other two rows leave 105.
    const struct {
        uint64_t flags;
        int near_fade;
    } fades[] = {{0, 0}, {PLYR_FLG_ROOT_HOLD, 1}, {PLYR_FLG_FINDER_START, 0}};
    // Up close, facing it, the shaft fades out only when the hook asks for
    // the near fade.
    gra3dcamSetPosition(0.0f, 0.0f, -10.0f);
    gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 0);
    gra3dApplyCamera(nullptr, 0, 0);
    for (const auto& f : fades) {
        plyr.flags = f.flags;
        IgEffectLightComeInModelDraw(&put, 0);
        EXPECT_EQ(gra3dGetSGDMaterialAlpha(key), f.near_fade == 1 ? 0 : 105) << f.flags;
    }

    draws.clear();
    // The scroll is noted before three calls that must do nothing: draw flag 0x8, a put without a
    // key, and a null put. An equal value afterwards shows that they skip the step as well as the
    // drawing.
    const float scrolled = EffectLightComeInGetDataPtr(key)->scroll_u;
    IgEffectLightComeInModelDraw(&put, 0x8);
    put.work = nullptr;
    IgEffectLightComeInModelDraw(&put, 0);
    IgEffectLightComeInModelDraw(nullptr, 0);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(EffectLightComeInGetDataPtr(key)->scroll_u, scrolled) << "not stepped either";
}

TEST_F(ModelDraw, StoneLanternFlaresAddAndTheirBasesDrawPlainly) {
    put.work = Sgd();
    IgEffectTourouFreaModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    // The last draw is examined: 0x48 is the additive blend that water row 3 also uses.
    EXPECT_EQ(draws.back().alpha, 0x48u);
    EXPECT_EQ(draws.back().zbuf, 0xA000118u);
    ExpectRestored();
    draws.clear();
    IgEffectTourouBaseModelDraw(&put, 0);
    ASSERT_FALSE(draws.empty());
    // The base is drawn right after the flare, so 0x44 here also shows that the flare's additive
    // blend did not carry over.
    EXPECT_EQ(draws.back().alpha, 0x44u);
    draws.clear();
    IgEffectTourouFreaModelDraw(&put, 0x8);
    IgEffectTourouBaseModelDraw(&put, 0x8);
    EXPECT_TRUE(draws.empty());
}

}  // namespace ingame_effect_model_testCases
