// The game's 3D layer: start-up, the game camera and its matrices, fog,
// transforms and the work records, and the bounding-box tests.
#include "game/graph3d/gra3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/graph3d/g3dRenderTarget.h"
#include "game/graph3d/gra3dBoundingBox.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint64_t kFogBit = uint64_t{1} << 52;

class Gra3d : public ::testing::Test {
protected:
    void SetUp() override {
        VantorRenderer::g_view_extend_x = 1.0f;
        VantorRenderer::g_view_extend_y = 1.0f;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
    }

    // A camera at the origin looking down +z with the default projection.
    static void LookAhead() {
        gra3dcamSetPosition(0.0f, 0.0f, 0.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 10.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
    }

    // Clip-space x / w and y / w of a view-space point through a matrix.
    static void Project(const float (*m)[4], float x, float y, float z, float* out) {
        const float p[4] = {x, y, z, 1};
        float c[4];
        sceVu0ApplyMatrix(c, m, p);
        out[0] = c[0] / c[3];
        out[1] = c[1] / c[3];
    }
};

TEST_F(Gra3d, InitBringsTheLayerUp) {
    EXPECT_EQ(g3dGetObject(), reinterpret_cast<G3DOBJECT*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_CORE)));
    GRA3DSCRATCHPADLAYOUT* layout = gra3dGetScratchpadLayout();
    ASSERT_EQ(layout, reinterpret_cast<GRA3DSCRATCHPADLAYOUT*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_LAYOUT)));
    EXPECT_EQ(layout->vifCodes[3], 0xFEEF0000u);
    EXPECT_EQ(layout->constVector[3], -1.0f);
    EXPECT_EQ(gra3dIsFogEnable(), 1);
    for (uint64_t tag : {layout->gifUntextured[0], layout->gifTextured[0], layout->gifUntexturedEnd[0],
                         layout->gifTexturedEnd[0]}) {
        EXPECT_TRUE(tag & kFogBit);
    }
    const auto* shadow =
        reinterpret_cast<GRA3DSCRATCHPADLAYOUT_MAPSHADOW*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_MAPSHADOW));
    EXPECT_EQ(shadow->color[3], 64);

    EXPECT_EQ(gra3dGetLightRef(2)->type, G3D_LIGHT_DIRECTIONAL);
    EXPECT_EQ(gra3dGetLightRef(3)->type, G3D_LIGHT_POINT);
    EXPECT_EQ(gra3dGetLightRef(29)->type, G3D_LIGHT_POINT);
    EXPECT_EQ(gra3dGetLightRef(30)->type, G3D_LIGHT_SPOT);
    EXPECT_EQ(gra3dGetLightStatusRef(38)->enabled, 0);
    EXPECT_EQ(gra3dGetDrawParamI(), 0);
    EXPECT_FLOAT_EQ(gra3dGetDrawParamF(), 1.3f);
    EXPECT_EQ(gra3dGetFogRef()->farDistance, 10000000.0f);
    EXPECT_EQ(clip_value[1], 1.0f);
    EXPECT_EQ(IG3DCompatible::s_pFuncSetTransform, &gra3dSetTransform);
    EXPECT_EQ(IG3DCompatible::s_pFuncGetTransformRef, &gra3dGetTransformRef);
    EXPECT_EQ(gra3dGetCamera()->farClip, 3050.0f);
    EXPECT_TRUE(VantorRenderer::g_renderer.cameras.valid);

    gra3dSetGsRegisterDefault();
    EXPECT_EQ(gs_reg_cache[GS_REG_TEST_1], 0x5001Bu);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEX1_1], 0x60u);
}

TEST_F(Gra3d, CameraMatricesAndTheirHandOver) {
    gra3dcamSetFov(1.0f);
    gra3dcamSetAspect(1.0f, 1.0f);
    LookAhead();
    GRA3DCAMERA* c = gra3dGetCamera();
    const float d = 224.0f / std::tan(0.5f);

    // The screen maps +-320 x +-224 pixels at distance d to the clip edges.
    float p[2];
    Project(c->viewClip, 320.0f * 7.0f / d, 224.0f * 7.0f / d, 7.0f, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);
    EXPECT_NEAR(p[1], -1.0f, 1e-5f);
    Project(c->viewClipGuard, 1920.0f * 7.0f / d, 1792.0f * 7.0f / d, 7.0f, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);
    EXPECT_NEAR(p[1], -1.0f, 1e-5f);

    // The camera looks down +z from the origin: world and view agree.
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(c->worldView[r][k], r == k ? 1.0f : 0.0f, 1e-6f);
    }
    EXPECT_EQ(std::memcmp(g3dGetTransformRef(0), c->worldView, 64), 0);
    float screen[4];
    const float ahead[4] = {10, 0, 20, 1};
    sceVu0ApplyMatrix(screen, c->worldScreen, ahead);
    EXPECT_NEAR(screen[0] / screen[3], 2048.0f + d * 10.0f / 20.0f, 1e-2f);

    // The renderer takes the view as it is and the screen projection with
    // its depth reversed into 0..1: the near plane at 1, the far one at 0.
    EXPECT_EQ(std::memcmp(VantorRenderer::g_renderer.cameras.view, c->worldView, 64), 0);
    const float* vp = VantorRenderer::g_renderer.cameras.view_projection;
    for (float z : {c->nearClip, c->farClip}) {
        const float point[4] = {0, 0, z, 1};
        float clip[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            for (int r = 0; r < 4; ++r) clip[k] += point[r] * vp[4 * r + k];
        }
        EXPECT_NEAR(clip[2] / clip[3], z == c->nearClip ? 1.0f : 0.0f, 1e-5f) << z;
    }

    // A view four thirds wide widens the screen span to +-426.67 pixels.
    VantorRenderer::g_view_extend_x = 4.0f / 3.0f;
    gra3dApplyCamera(nullptr, 1, 0);
    Project(c->viewClip, 426.6667f * 7.0f / d, 0.0f, 7.0f, p);
    EXPECT_NEAR(p[0], 1.0f, 1e-5f);

    // A camera of its own: only the matrices are computed.
    float installed[16];
    std::memcpy(installed, VantorRenderer::g_renderer.cameras.view, sizeof installed);
    GRA3DCAMERA other = *c;
    const float at[4] = {0, 0, 5, 1};
    std::memcpy(other.coord[3], at, 16);
    other.target[2] = 50.0f;
    Vu0Matrix ws;
    gra3dCalcWorldScreenMatrix(ws, &other, 1);
    EXPECT_EQ(std::memcmp(installed, VantorRenderer::g_renderer.cameras.view, sizeof installed), 0);
    EXPECT_NEAR(other.worldView[3][2], -5.0f, 1e-6f);
}

TEST_F(Gra3d, CameraPositionTargetAndAspect) {
    gra3dcamSetPosition(1.0f, 2.0f, 3.0f);
    gra3dcamSetPosition(4.0f, 5.0f, 6.0f);
    EXPECT_EQ(gra3dcamGetPositionOld()[0], 1.0f);
    EXPECT_EQ(gra3dcamGetPosition()[2], 6.0f);
    const float v[4] = {7, 8, 9, 1};
    gra3dcamSetPosition(v);
    EXPECT_EQ(gra3dcamGetPositionOld()[0], 4.0f);

    gra3dcamSetPosition(0.0f, 0.0f, 0.0f);
    gra3dcamSetTarget(0.0f, 0.0f, 10.0f, 1);
    EXPECT_EQ(gra3dcamGetTarget()[2], 10.0f);
    EXPECT_NEAR(gra3dcamGetDirection()[2], 1.0f, 1e-6f);
    // A new frame keeps the position and the target's distance.
    const float turned[4][4] = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {99, 99, 99, 1}};
    gra3dcamSetCoord(turned);
    EXPECT_EQ(gra3dcamGetPosition()[0], 0.0f);
    EXPECT_NEAR(gra3dcamGetTarget()[0], 10.0f, 1e-5f);
    EXPECT_NEAR(gra3dcamGetTarget()[2], 0.0f, 1e-5f);
    gra3dcamSetRoll(0.25f);
    EXPECT_NEAR(gra3dcamGetTarget()[0], 10.0f, 1e-5f);

    gra3dcamSetAspect(1.0f, 0.875f);
    EXPECT_EQ(gra3dGetCamera()->aspectY, 0.875f);
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    gra3dcamSetAspect(1.0f, 0.875f);
    EXPECT_EQ(gra3dGetCamera()->aspectY, 0.99999994f);
}

TEST_F(Gra3d, FogCoefficientsAndColour) {
    gra3dSetFog(40.0f, 200.0f, 100.0f, 1000.0f);
    const G3DFOG* fog = gra3dGetFogRef();
    const float fa = g3dCalcFA(fog), fb = g3dCalcFB(fog);
    EXPECT_NEAR(fa + fb / 100.0f, 200.0f, 1e-3f);  // F(n) = near value
    EXPECT_NEAR(fa + fb / 1000.0f, 40.0f, 1e-3f);  // F(f) = far value

    gra3dSetFogColor(30, 60, 90);
    EXPECT_EQ(gs_reg_cache[GS_REG_FOGCOL], 0x5A3C1Eu);
    gra3dApplyFog();
    const G3DVU1FOG& stored = gra3dGetScratchpadLayout()->fog;
    EXPECT_EQ(stored.farValue, 40.0f);
    EXPECT_EQ(stored.fa, fa);
    EXPECT_EQ(stored.fb, fb);
    EXPECT_EQ(VantorRenderer::g_renderer.gs.fog_color[3], 1.0f);
    EXPECT_FLOAT_EQ(VantorRenderer::g_renderer.gs.fog_color[0], 30.0f / 255.0f);

    gra3dSetFog(40.0f, 200.0f, 500.0f, 500.0f);  // no span: no fog
    gra3dApplyFog();
    EXPECT_EQ(VantorRenderer::g_renderer.gs.fog_color[3], 0.0f);

    gra3dMonotoneDrawEnable(1);
    gra3dSetFogColor(30, 60, 91);
    EXPECT_EQ(gs_reg_cache[GS_REG_FOGCOL], 0x3C3C3Cu);
    gra3dMonotoneDrawEnable(0);

    gra3dEnableFog(0);
    EXPECT_FALSE(gra3dGetScratchpadLayout()->gifTextured[0] & kFogBit);
    gra3dApplyFog();
    EXPECT_EQ(VantorRenderer::g_renderer.gs.fog_color[3], 0.0f);
}

TEST_F(Gra3d, TransformSlotsAndWorkRecords) {
    Vu0Matrix m;
    sceVu0UnitMatrix(m);
    m[3][0] = 4.0f;
    gra3dSetTransform(4, m);
    EXPECT_EQ(gra3dGetTransformRef(4), g3dGetTransformRef(4));
    EXPECT_EQ(gra3dGetTransformRef(4)[3][0], 4.0f);
    EXPECT_EQ(gra3dGetScratchpadLayout()->worldClip[3][0], 4.0f);
    m[3][0] = 5.0f;
    gra3dSetTransform(5, m);
    EXPECT_EQ(gra3dGetTransformRef(5), gra3dGetScratchpadLayout()->worldScreen);
    EXPECT_EQ(gra3dGetTransformRef(5)[3][0], 5.0f);
    const float vf2[4] = {-1, 0, 0, 0};
    gra3dSetVu1ConstVF2(vf2);

    // Out of the scratchpad: the records move into main memory with their
    // contents (the core is initialised again).
    gra3dUseScratchpad(0);
    GRA3DSCRATCHPADLAYOUT* layout = gra3dGetScratchpadLayout();
    EXPECT_NE(layout, reinterpret_cast<GRA3DSCRATCHPADLAYOUT*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_LAYOUT)));
    EXPECT_EQ(layout->worldScreen[3][0], 5.0f);
    float out[4];
    gra3dGetVu1ConstVF2(out);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_NE(g3dGetObject(), reinterpret_cast<G3DOBJECT*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_CORE)));
    g3dSetGlobalState(0, 7);

    // Back in: the layout starts from its defaults, the core comes along.
    gra3dUseScratchpad(1);
    gra3dUseScratchpad(1);
    gra3dGetVu1ConstVF2(out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(gra3dGetTransformRef(5)[3][0], 0.0f);
    EXPECT_TRUE(gra3dGetScratchpadLayout()->gifUntextured[0] & kFogBit);
    EXPECT_EQ(g3dGetObject(), reinterpret_cast<G3DOBJECT*>(Vantor_GetHostPointer(GRA3D_SCRATCHPAD_CORE)));
    EXPECT_EQ(*g3dGetGlobalStateRef(0), 0);
}

// The 8 corners of bounds under the identity.
void Box(float (*box)[4], float x0, float x1, float y0, float y1, float z0, float z1) {
    const float min[4] = {x0, y0, z0, 1}, max[4] = {x1, y1, z1, 1};
    Vu0Matrix identity;
    sceVu0UnitMatrix(identity);
    gra3dbbApplyFromBounds(box, min, max, identity);
}

TEST_F(Gra3d, BoundingBoxesAgainstTheViewVolume) {
    Vu0Matrix clip;
    sceVu0UnitMatrix(clip);
    clip[2][3] = 1.0f;  // w = z + 1
    float box[9][4];

    Box(box, 5, 6, -10, 10, 0, 3);  // beside: every x beyond w, though it spans y
    EXPECT_EQ(gra3dbbIsInViewvolume(nullptr, box, clip, nullptr), 0);
    Box(box, -0.5f, 0.5f, -0.5f, 0.5f, -3, 3);  // across the near plane
    EXPECT_EQ(gra3dbbIsInViewvolume(nullptr, box, clip, nullptr), 1);
    Box(box, 2, 3, 2, 3, 2, 3);
    EXPECT_EQ(box[5][0], 3.0f);
    EXPECT_EQ(box[5][1], 2.0f);
    EXPECT_EQ(box[5][2], 3.0f);

    // A corner at the eye (w = 0) is outside every plane its coordinate is
    // not 0 on.
    Vu0Matrix eye = {};
    const float at_eye[8][4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1},
                                {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    eye[0][0] = 1.0f;
    EXPECT_EQ(gra3dbbIsInViewvolume(nullptr, at_eye, eye, nullptr), 0);

    // The second matrix fills the output, also in place.
    Vu0Matrix shift;
    sceVu0UnitMatrix(shift);
    shift[3][1] = 100.0f;
    Box(box, -0.5f, 0.5f, -0.5f, 0.5f, 0, 1);
    gra3dbbIsInViewvolume(box, box, clip, shift);
    EXPECT_EQ(box[0][1], 99.5f);
    gra3dbbApplyMatrix(box, box, shift);
    EXPECT_EQ(box[7][1], 200.5f);

    // Base centre: the face with the larger y; on a tie the one at corner 2.
    Box(box, 0, 2, 0, 4, 0, 6);
    float base[4];
    gra3dbbCalcCenterBase(base, box);
    EXPECT_EQ(base[1], 4.0f);
    EXPECT_EQ(base[0], 1.0f);
    EXPECT_EQ(base[2], 3.0f);
    EXPECT_EQ(base[3], 1.0f);
    Box(box, 0, 2, 4, 0, 0, 6);  // minimum above maximum: corners swap in y
    gra3dbbCalcCenterBase(base, box);
    EXPECT_EQ(base[1], 4.0f);
    EXPECT_FLOAT_EQ(gra3dbbCalcRadiusXZ(box), std::sqrt(10.0f));
    float radii[4];
    gra3dbbCalcInnerEllipse(radii, box);
    EXPECT_EQ(radii[0], 1.0f);
    EXPECT_EQ(radii[1], 2.0f);
    EXPECT_EQ(radii[2], 3.0f);

    G3DFOG fog = {0, 255, 10, 100};
    EXPECT_EQ(gra3dbbIsInFogArea(box, &fog, clip), 1);
    fog.nearDistance = 0.0f;
    EXPECT_EQ(gra3dbbIsInFogArea(box, &fog, clip), 0);
}

TEST_F(Gra3d, ClipRectangleNarrowsTheTest) {
    LookAhead();
    float box[9][4];
    Box(box, -1, 1, -1, 1, 9, 11);  // straight ahead
    EXPECT_EQ(CheckModelBoundingBox(box), 1);
    Box(box, -1, 1, -1, 1, -11, -9);  // behind
    EXPECT_EQ(CheckModelBoundingBox(box), 0);

    // A box whose projected corners reach exactly xMax lies outside.
    Vu0Matrix clip;
    sceVu0UnitMatrix(clip);
    Box(box, 0.5f, 0.75f, -0.25f, 0.25f, 0, 1);
    float out1[8][4], out2[8][4];
    _SetClipValue(-0.5f, 0.5f, -1.0f, 1.0f);
    EXPECT_EQ(gra3dIsBBInViewvolume(out1, out2, box, clip, clip), 0);
    EXPECT_EQ(out2[1][0], 0.75f);
    EXPECT_EQ(out1[1][0], 0.75f);
    _SetClipValue(-0.5f, 0.6f, -1.0f, 1.0f);
    EXPECT_EQ(gra3dIsBBInViewvolume(out1, out2, box, clip, nullptr), 1);
    _SetClipValue(-0.5f, 0.6f, 0.25f, 1.0f);  // every y at or below yMin
    EXPECT_EQ(gra3dIsBBInViewvolume(out1, out2, box, clip, nullptr), 0);
    _SetClipValue(-1.0f, 1.0f, -1.0f, 1.0f);
    EXPECT_EQ(_GetClipVolume()[0], 1920.0f);
    EXPECT_FLOAT_EQ(_GetClipVolumeV()[2], 0.1f);
}

}  // namespace
