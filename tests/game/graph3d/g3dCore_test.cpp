// The g3d core: its state object, the CPU vertex lighting, GS coordinates
// and the projection builders.
#include "game/graph3d/g3dCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/graph3d/g3dCamera.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"

namespace {

// Each test runs on a state object that the fixture owns and g3dInitialize adopts. Nine light
// slots hold three kinds of three: 0 to 2 directional, 3 to 5 point, 6 to 8 spot. Lights are set
// and enabled by slot, g3dApplyLight then prepares them, and g3dCalcVertexColor lights one vertex;
// a change to a light shows after the next g3dApplyLight.
class G3dCore : public ::testing::Test {
protected:
    void SetUp() override {
        // A nonzero fill, so that the zeros and identity matrices checked later must have been
        // written by g3dInitialize.
        std::memset(&object_, 0x5A, sizeof object_);
        const G3DCREATIONDATA data = {&object_};
        g3dInitialize(&data);
        const G3DMATERIAL white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f};
        g3dSetMaterial(&white);
        // With black ambient and no emissive colour the base colour is 0, so a result holds just
        // the light's share and the vertex's own colour.
        const float black[4] = {0, 0, 0, 1};
        g3dSetAmbient(black);
    }

    // A light of the slot's kind with an ambient term only.
    void AmbientLight(int slot, float ambient, const float* position = nullptr) {
        G3DLIGHT l;
        // The slot number picks the kind: slot 4 gives 4 / 3 = 1, a point light.
        g3dutilSetLightDefault(&l, slot / 3);
        for (int i = 0; i < 3; ++i) l.ambient[i] = ambient;
        l.direction[2] = 1.0f;
        l.range = 10.0f;
        // Full strength up to distance 2, nothing from 10 on. The expected values of the point and
        // spot tests rest on these two numbers.
        l.nearDistance = 2.0f;
        l.outerAngle = 0.5f;
        l.innerAngle = 0.25f;
        if (position) std::memcpy(l.position, position, 16);
        g3dSetLight(slot, &l);
        // The light counts once the test calls g3dApplyLight.
        g3dLightEnable(slot, 1);
    }

    // Lights one vertex and returns its red channel. Red is enough because these tests use grey
    // lights and materials; input is the vertex's own colour before lighting.
    float Red(const float* position, const float* normal, float input = 0.0f) {
        const float in[4] = {input, input, input, 0.5f};
        float out[4];
        g3dCalcVertexColor(out, position, normal, in);
        return out[0];
    }

    alignas(16) G3DOBJECT object_;
};

const float kOrigin[4] = {0, 0, 0, 1};
const float kUp[4] = {0, 1, 0, 0};
const float kForward[4] = {0, 0, 1, 0};

TEST_F(G3dCore, InitialisesTheObject) {
    EXPECT_EQ(g3dGetObject(), &object_);
    EXPECT_EQ(object_.renderState[0], 1u);
    EXPECT_EQ(object_.renderState[3], 0u);
    EXPECT_EQ(*g3dGetGlobalStateRef(0), 0);
    // State 1 selects the material model and state 0 the distance curve of the lights.
    EXPECT_EQ(*g3dGetGlobalStateRef(1), G3D_MATERIAL_LAMBERT);
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(g3dGetLightRef(slot)->type, slot / 3) << slot;
        EXPECT_EQ(g3dIsLightEnable(slot), 0) << slot;
        EXPECT_EQ(g3dGetLightRef(slot)->scale, 1.0f);
        EXPECT_EQ(g3dGetLightRef(slot)->position[3], 1.0f);
    }
    for (int t = 0; t < 5; ++t) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) EXPECT_EQ(g3dGetTransformRef(t)[r][c], r == c ? 1.0f : 0.0f);
        }
    }
    // A second initialisation must also wipe what was set since the first: SetUp made the diffuse
    // colour white, and here it has to be 0 again.
    const G3DCREATIONDATA again = {&object_};
    g3dInitialize(&again);
    EXPECT_EQ(g3dGetMaterialRef()->power, 1.0f);
    EXPECT_EQ(g3dGetMaterialRef()->diffuse[0], 0.0f);
    EXPECT_EQ(g3dGetAmbientRef()[3], 1.0f);
}

TEST_F(G3dCore, WithoutLightsAVertexGetsItsColourPlusTheBaseColour) {
    const G3DMATERIAL m = {{1, 1, 1, 0.25f}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0}, 1.0f};
    g3dSetMaterial(&m);
    const float ambient[4] = {0.4f, 0.4f, 0.4f, 1};
    g3dSetAmbient(ambient);
    g3dApplyLight();
    // Material ambient times scene ambient plus emissive: 0.5 * 0.4 + 0.1 = 0.3.
    EXPECT_FLOAT_EQ(object_.baseColor[0], 0.3f);
    // The material's alpha is kept apart; the alpha of a lit vertex comes from its input colour,
    // as the 0.7 in the first case shows.
    EXPECT_EQ(object_.diffuseAlpha, 0.25f);
    struct Case {
        float in[4], out[4];
    } cases[] = {
        {{0.1f, 0.2f, 0.3f, 0.7f}, {0.4f, 0.5f, 0.6f, 0.7f}},
        {{0.9f, -1.0f, 0.0f, 1.5f}, {1.0f, 0.0f, 0.3f, 1.0f}},  // every channel clamped, alpha too
        {{0.0f, 0.0f, 0.0f, -0.5f}, {0.3f, 0.3f, 0.3f, 0.0f}},
    };
    for (const Case& k : cases) {
        float out[4];
        g3dCalcVertexColor(out, kOrigin, kUp, k.in);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[i], k.out[i]) << i;
    }
}

// The diffuse share follows the cosine between the normal and the light's direction and stops at 0
// when they point apart, while the ambient share is added at any angle. Aligned, that is 0.25 +
// 0.5 = 0.75.
TEST_F(G3dCore, DirectionalLightsByTheirAngleToTheNormal) {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_DIRECTIONAL);
    const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1}, ambient[4] = {0.25f, 0.25f, 0.25f, 1};
    std::memcpy(l.diffuse, diffuse, 16);
    std::memcpy(l.ambient, ambient, 16);
    l.direction[2] = 4.0f;  // normalised when applied
    g3dSetLight(1, &l);
    g3dLightEnable(1, 1);
    g3dApplyLight();
    EXPECT_FLOAT_EQ(Red(kOrigin, kUp), 0.25f);  // perpendicular: ambient term only
    EXPECT_FLOAT_EQ(Red(kOrigin, kForward), 0.75f);
    const float back[4] = {0, 0, -1, 0};
    EXPECT_FLOAT_EQ(Red(kOrigin, back), 0.25f);
    const float slanted[4] = {0, 3, 3, 0};  // normalised after the transform
    EXPECT_FLOAT_EQ(Red(kOrigin, slanted), 0.25f + 0.5f * std::sqrt(0.5f));
    // Turning the light off takes effect through the g3dApplyLight that follows.
    g3dLightEnable(1, 0);
    g3dApplyLight();
    EXPECT_EQ(Red(kOrigin, kForward), 0.0f);
}

// Between the near distance and the range the strength falls linearly: at z = 6 it is (10 - 6) /
// (10 - 2) = 0.5, and half of the ambient 0.5 is 0.25. Beyond the range it stays at 0 instead of
// turning negative.
TEST_F(G3dCore, PointLightsFadeFromTheirNearDistanceToTheirRange) {
    AmbientLight(4, 0.5f);
    g3dApplyLight();
    struct Case {
        float z, red;
    } cases[] = {{0.0f, 0.5f}, {2.0f, 0.5f}, {6.0f, 0.25f}, {10.0f, 0.0f}, {12.0f, 0.0f}};
    for (const Case& k : cases) {
        const float p[4] = {0, 0, k.z, 1};
        EXPECT_FLOAT_EQ(Red(p, kUp), k.red) << k.z;
    }
    // Transform 2 places the vertex.
    Vu0Matrix local;
    sceVu0UnitMatrix(local);
    // Row 3 holds the translation. The vertex at the origin moves to z = 6 and gets the value of
    // that row in the table, with no new g3dApplyLight needed.
    local[3][2] = 6.0f;
    g3dSetTransform(2, local);
    EXPECT_FLOAT_EQ(Red(kOrigin, kUp), 0.25f);
}

TEST_F(G3dCore, SpotLightsAddNothingOutsideTheirCone) {
    AmbientLight(7, 0.5f);
    g3dApplyLight();
    const float on_axis[4] = {0, 0, 5, 1};
    // About 5.1 from the light, well within its range, but some 1.37 radians off the axis where
    // the cone ends at 0.5. So the cone alone removes the light, its ambient term included.
    const float outside[4] = {5, 0, 1, 1};
    // Distance factor (10 - 5) / 8 times the ambient 0.5; on the axis the cone takes nothing away.
    EXPECT_FLOAT_EQ(Red(on_axis, kUp), 0.5f * 5.0f / 8.0f);
    EXPECT_EQ(Red(outside, kUp), 0.0f);
}

TEST_F(G3dCore, EachLightAndEachGroupSaturatesOnItsOwn) {
    // One light cannot give more than 1, whatever its colour.
    AmbientLight(0, 1.5f);
    AmbientLight(1, -0.5f);
    g3dApplyLight();
    // The first light is cut from 1.5 to 1 before the second takes 0.5 away. Without that cut the
    // sum would be 1.0.
    EXPECT_FLOAT_EQ(Red(kOrigin, kUp), 0.5f);
    // Two groups of two lights each: each group stops at 1, so a dark vertex
    // colour is lifted by 2, not by 3.2.
    AmbientLight(1, 0.8f);
    AmbientLight(0, 0.8f);
    AmbientLight(3, 0.8f, kOrigin);
    AmbientLight(4, 0.8f, kOrigin);
    g3dApplyLight();
    // The dark input makes the group limit visible: -1.5 + 1 + 1 = 0.5, whereas an unlimited sum
    // of 3.2 would end at the final clamp of 1.
    EXPECT_FLOAT_EQ(Red(kOrigin, kUp, -1.5f), 0.5f);
    // Three full groups reach 3 before the final clamp.
    AmbientLight(6, 1.0f, kOrigin);
    g3dApplyLight();
    const float on_axis[4] = {0, 0, 1, 1};
    // -1.9 + 3 = 1.1, clamped to 1. The next line, -2.5 + 3 = 0.5, shows that the sum of the
    // groups itself has no limit below 3.
    EXPECT_FLOAT_EQ(Red(on_axis, kUp, -1.9f), 1.0f);
    EXPECT_FLOAT_EQ(Red(on_axis, kUp, -2.5f), 0.5f);
}

TEST_F(G3dCore, ConstantAndPhongMaterials) {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_DIRECTIONAL);
    const float c[4] = {0.5f, 0.5f, 0.5f, 1};
    std::memcpy(l.diffuse, c, 16);
    std::memcpy(l.specular, c, 16);
    l.direction[2] = 1.0f;
    g3dSetLight(0, &l);
    g3dLightEnable(0, 1);

    g3dSetGlobalState(1, G3D_MATERIAL_CONSTANT);  // the light's diffuse colour, unlit
    g3dApplyLight();
    const float back[4] = {0, 0, -1, 0};
    // The normal points away from the light, which would leave a Lambert surface black.
    EXPECT_FLOAT_EQ(Red(kOrigin, back), 0.5f);

    g3dSetGlobalState(1, G3D_MATERIAL_PHONG);
    g3dApplyLight();
    // The eye is taken from row 3 of transform 0; from there the half vector
    // lines up with the normal.
    Vu0Matrix view;
    sceVu0UnitMatrix(view);
    view[3][2] = 10.0f;
    // Set after g3dApplyLight and still used: the eye position need not be in place when the
    // lights are applied.
    g3dSetTransform(0, view);
    EXPECT_FLOAT_EQ(Red(kOrigin, kForward), 1.0f);  // 0.5 diffuse + 0.5 specular
}

TEST_F(G3dCore, TransformsTexturesAndRenderStates) {
    Vu0Matrix a, b;
    sceVu0UnitMatrix(a);
    sceVu0UnitMatrix(b);
    a[3][0] = 5.0f;
    b[0][0] = 2.0f;
    g3dSetTransform(0, a);
    g3dSetTransform(1, b);
    // Vectors are rows, so the shift by 5 comes first and is then doubled. The other order would
    // leave 5.
    EXPECT_EQ(object_.worldScreen[3][0], 10.0f);  // transform 0, then 1
    EXPECT_EQ(object_.transformCopy[0][3][0], 5.0f);

    g3dSetRenderState(7, 0xAA112233);
    EXPECT_EQ(*g3dGetRenderStateRef(7), 0xAA112233u);
    // The fog colour register takes the low 24 bits; the top byte remains in the render state
    // alone.
    EXPECT_EQ(gs_reg_cache[GS_REG_FOGCOL], 0x112233u);

    struct Texture : CTexture {
        // The register values come into being here, so they can reach the cache only if
        // g3dSetTexture calls Update before it reads them.
        void Update() override { ++updates, tex0 = 0x1234, tex1 = 0x60; }
        int updates = 0;
    } texture;
    g3dSetTexture(0, &texture);
    EXPECT_EQ(texture.updates, 1);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEX0_1], 0x1234u);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEX1_1], 0x60u);
    g3dSetTexture(0, nullptr);
    EXPECT_EQ(object_.texture[0], 0u);
}

// The register cache is the one piece of state these conversions need, so no g3d object is set up.
// XYOFFSET holds the x offset in its low half and the y offset from bit 32 up.
TEST(G3dCoords, ScreenAndGsPrimitiveCoordinates) {
    gs_reg_cache[GS_REG_XYOFFSET_1] = 0x720000006C00;
    struct Case {
        float screen[3];
        uint16_t x, y;
        uint32_t z;
    } cases[] = {
        {{0, 0, 1}, 0x6C00, 0x7200, 0},
        {{10.5f, 3.25f, 0}, 0x6C00 + 168, 0x7200 + 52, 65535},
        {{-1729.0f, 0.03f, 0.5f}, 0xFFF0, 0x7200, 32767},  // wraps at 16 bits, truncates
    };
    for (const Case& k : cases) {
        const float in[4] = {k.screen[0], k.screen[1], k.screen[2], 0};
        G3DGSXYZ out;
        g3dCalcGsPrimitiveCoord(&out, in);
        EXPECT_EQ(out.x, k.x);
        EXPECT_EQ(out.y, k.y);
        EXPECT_EQ(out.z, k.z);
    }
    const G3DGSXYZ xyz = {0x6C00 + 168, 0x7200 + 52, 160};
    float back[4];
    g3dCalcScreenCoord(back, &xyz);
    EXPECT_EQ(back[0], 10.5f);
    EXPECT_EQ(back[1], 3.25f);
    // On the way back the depth is just divided by 16, 160 / 16 = 10; it isn't turned round again.
    EXPECT_EQ(back[2], 10.0f);
    EXPECT_EQ(back[3], 0.0f);
}

TEST(G3dProjection, ScreenAndClipMatrices) {
    const float d = g3dCalcDistanceToScreen(1.0f, 224.0f);
    // The first argument is the full view angle and the second half the screen height, hence the
    // tangent of 0.5 for an angle of 1.
    EXPECT_FLOAT_EQ(d, 224.0f / std::tan(0.5f));

    // A view point at (x, y, z) lands at (cx + ax D x / z, cy + ay D y / z)
    // with depth zmax at the near plane and zmin at the far plane.
    Vu0Matrix m;
    g3dCalcViewScreenMatrixPerspective(m, 100.0f, 1.0f, 0.5f, 2048.0f, 2048.0f, 0.0f, 1000.0f, 1.0f, 101.0f);
    auto project = [&](float x, float y, float z, float* out) {
        const float p[4] = {x, y, z, 1};
        sceVu0ApplyMatrix(out, m, p);
        // Divides x, y and z by w and leaves w itself undivided in out[3].
        for (int i = 0; i < 3; ++i) out[i] /= out[3];
    };
    float s[4];
    project(3.0f, 4.0f, 2.0f, s);
    // 100 * 3 / 2 = 150 across; down, the factor 0.5 makes it 0.5 * 100 * 4 / 2 = 100.
    EXPECT_FLOAT_EQ(s[0], 2048.0f + 150.0f);
    EXPECT_FLOAT_EQ(s[1], 2048.0f + 100.0f);
    project(0, 0, 1.0f, s);
    EXPECT_NEAR(s[2], 1000.0f, 1e-3f);
    project(0, 0, 101.0f, s);
    EXPECT_NEAR(s[2], 0.0f, 1e-3f);

    g3dCalcViewClipMatrixPerspective(m, d, 1.0f, 1.0f, 1.0f, 100.0f, 320.0f, 224.0f);
    // A point on the right and lower screen edge at depth 5. It must come out at x = 1 and y = -1,
    // so y changes its sign on the way to clip space, and depth runs from -1 at the near plane to
    // 1 at the far plane.
    const float edge[4] = {320.0f * 5.0f / d, 224.0f * 5.0f / d, 5.0f, 1};
    float c[4];
    sceVu0ApplyMatrix(c, m, edge);
    EXPECT_FLOAT_EQ(c[0] / c[3], 1.0f);
    EXPECT_FLOAT_EQ(c[1] / c[3], -1.0f);
    const float near_plane[4] = {0, 0, 1.0f, 1}, far_plane[4] = {0, 0, 100.0f, 1};
    sceVu0ApplyMatrix(c, m, near_plane);
    EXPECT_NEAR(c[2] / c[3], -1.0f, 1e-6f);
    sceVu0ApplyMatrix(c, m, far_plane);
    EXPECT_NEAR(c[2] / c[3], 1.0f, 1e-6f);

    g3dCalcViewClipMatrixOrtho(m, d, 2.0f, 1.0f, 0.0f, 10.0f, 320.0f, 224.0f);
    // Without perspective w stays 1 and no division is needed. The x factor 2 lets 160 reach the
    // edge, 160 * 2 / 320 = 1, and y = -224 comes out as +1.
    const float ortho[4] = {160.0f, -224.0f, 10.0f, 1};
    sceVu0ApplyMatrix(c, m, ortho);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_EQ(c[3], 1.0f);
}

}  // namespace
