// Projected shadows: the order of the renderer and mesh-bridge calls of one
// shadow, which receivers catch it, the projector it hands over, and the
// per-object entry point. The program links with the renderer's shadow calls
// and the two mesh draws wrapped (tests/CMakeLists.txt), so every call is
// seen in order and still reaches the real function.
#include "game/graph3d/gra3dShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "port/port_graph3d.h"
#include "support/graph3d_layer.h"
#include "support/sgd_writer.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace {

struct Seen {
    std::string name;
    uint32_t file = 0;      // the model a mesh draw names
    float value[4] = {};    // strength, plane, or the game camera's position
    float direction[3] = {};
    float position[3] = {};
};

std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

Seen& Note(const char* name) {
    Log().push_back({});
    Log().back().name = name;
    return Log().back();
}

}  // namespace

extern "C" {

void __real_Vantor_RendererShadowSaveCamera(void);
void __real_Vantor_RendererShadowRestoreCamera(void);
void __real_Vantor_RendererShadowBeginCaster(void);
void __real_Vantor_RendererShadowEndCaster(void);
void __real_Vantor_RendererShadowBeginReceiver(void);
void __real_Vantor_RendererShadowEndReceiver(void);
void __real_Vantor_RendererShadowSetStrength(float strength);
void __real_Vantor_RendererShadowSetProjector(const float plane[4], const float direction[3], const float position[3]);
void __real_Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                         const float localToWorld[4][4]);
void __real_Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                          const float transform[4][4]);

void __wrap_Vantor_RendererShadowSaveCamera(void) {
    Note("SaveCamera");
    __real_Vantor_RendererShadowSaveCamera();
}
void __wrap_Vantor_RendererShadowRestoreCamera(void) {
    Note("RestoreCamera");
    __real_Vantor_RendererShadowRestoreCamera();
}
void __wrap_Vantor_RendererShadowBeginCaster(void) {
    Note("BeginCaster");
    __real_Vantor_RendererShadowBeginCaster();
}
void __wrap_Vantor_RendererShadowEndCaster(void) {
    Note("EndCaster");
    __real_Vantor_RendererShadowEndCaster();
}
void __wrap_Vantor_RendererShadowBeginReceiver(void) {
    // Receivers are drawn with the game camera back in place.
    Seen& s = Note("BeginReceiver");
    for (int i = 0; i < 3; ++i) s.value[i] = gra3dcamGetPosition()[i];
    __real_Vantor_RendererShadowBeginReceiver();
}
void __wrap_Vantor_RendererShadowEndReceiver(void) {
    Note("EndReceiver");
    __real_Vantor_RendererShadowEndReceiver();
}
void __wrap_Vantor_RendererShadowSetStrength(float strength) {
    Note("SetStrength").value[0] = strength;
    __real_Vantor_RendererShadowSetStrength(strength);
}
void __wrap_Vantor_RendererShadowSetProjector(const float plane[4], const float direction[3], const float position[3]) {
    Seen& s = Note("SetProjector");
    for (int i = 0; i < 4; ++i) s.value[i] = plane[i];
    for (int i = 0; i < 3; ++i) s.direction[i] = direction[i], s.position[i] = position[i];
    __real_Vantor_RendererShadowSetProjector(plane, direction, position);
}
void __wrap_Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                         const float localToWorld[4][4]) {
    Note("DrawPresetMesh").file = static_cast<uint32_t>(Vantor_GetPs2Address(file));
    __real_Vantor_Graph3dDrawPresetMesh(file, header, mesh, localToWorld);
}
void __wrap_Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                          const float transform[4][4]) {
    Note("DrawRuntimeMesh").file = static_cast<uint32_t>(Vantor_GetPs2Address(file));
    __real_Vantor_Graph3dDrawRuntimeMesh(file, header, mesh, transform);
}

}  // extern "C"

namespace {

using TestData::SgdWriter;

constexpr uint32_t kCasterAt = 0x1000000;
constexpr uint32_t kRoomAt = 0x1100000;

const float kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
// The caster's world box: 20 x 40 x 20 standing on the floor at y = 0 (y
// grows downward).
const float kCasterLo[3] = {-10, -40, -10}, kCasterHi[3] = {10, 0, 10};

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const Seen& s : Log()) out.push_back(s.name);
    return out;
}

const Seen* Find(const char* name) {
    for (const Seen& s : Log())
        if (s.name == name) return &s;
    return nullptr;
}

G3DLIGHT Directional(float x, float y, float z, float colour) {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_DIRECTIONAL);
    const float n = std::sqrt(x * x + y * y + z * z);
    l.direction[0] = x / n, l.direction[1] = y / n, l.direction[2] = z / n;
    for (int i = 0; i < 3; ++i) l.diffuse[i] = colour;
    return l;
}

float (*Box(const float* lo, const float* hi, float out[8][4]))[4] {
    for (int j = 0; j < 8; ++j) {
        out[j][0] = (j & 1) ? hi[0] : lo[0];
        out[j][1] = (j & 2) ? hi[1] : lo[1];
        out[j][2] = (j & 4) ? hi[2] : lo[2];
        out[j][3] = 1;
    }
    return out;
}

class Shadow : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d(0.0f, -300.0f, -500.0f);
        _SetPREVIOUSTRI2PRIM(nullptr);
        gra3dshadowClearProjectModel();
        Log().clear();
    }

    // A dynamic model of `units` units: unit 1 (when there is one) an object
    // in the caster's box with one mesh; unit 0 carries a texture.
    static SGDFILEHEADER* Caster(uint32_t units) {
        SgdWriter w(false, units);
        w.Coordinates(std::vector<int32_t>(units - 1, -1));
        w.Unit(0, {SgdWriter::Tri2({TestData::Tri2File({{}})})});
        float lo[3] = {kCasterLo[0], kCasterLo[1], kCasterLo[2]}, hi[3] = {kCasterHi[0], kCasterHi[1], kCasterHi[2]};
        if (units >= 3)
            w.Unit(1, {SgdWriter::DynamicHeader(0, 1), SgdWriter::BoundingBox(0, lo, hi),
                       SgdWriter::DynamicMesh(0x42)});
        SGDFILEHEADER* h = w.Place(kCasterAt);
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        SGDCOORDINATE* c = sgdGetCoordinates(h);
        for (uint32_t i = 0; i + 1 < units; ++i) std::memcpy(c[i].local, kIdentity, sizeof kIdentity);
        sgdCalcCoordinate(h, kIdentity);
        if (units >= 3) c[1].shadow = 1;  // registered as a receiver too, it must not shade itself
        return h;
    }

    // A static room whose object units are, by coordinate: 1 a floor under
    // the caster, 2 a ceiling between the caster and the light, 3 a wall far
    // off on the side away from the light, 4 a floor that takes no shadows.
    // (A unit whose box is centred under the caster's would be taken for the
    // caster itself.)
    static SGDFILEHEADER* Room() {
        SgdWriter w(true, 6);
        w.Coordinates({-1, 0, 0, 0, 0});
        w.Materials(1);
        const float boxes[4][2][3] = {{{-150, 0, -200}, {250, 1, 200}},
                                      {{-150, -501, -200}, {250, -500, 200}},
                                      {{-5001, -100, -100}, {-5000, 0, 100}},
                                      {{-150, 0, -200}, {250, 1, 200}}};
        for (uint32_t u = 1; u <= 4; ++u) {
            float lo[3], hi[3];
            for (int k = 0; k < 3; ++k) lo[k] = boxes[u - 1][0][k], hi[k] = boxes[u - 1][1][k];
            w.Unit(u, {SgdWriter::StaticHeader({{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}}),
                       SgdWriter::Material(0), SgdWriter::BoundingBox(static_cast<int32_t>(u), lo, hi),
                       SgdWriter::StaticMesh(0x12, {3})});
        }
        SGDFILEHEADER* h = w.Place(kRoomAt);
        EXPECT_EQ(sgdRemap(h, static_cast<uint32_t>(w.bytes().size())), 1);
        SGDCOORDINATE* c = sgdGetCoordinates(h);
        for (int i = 0; i < 5; ++i) std::memcpy(c[i].local, kIdentity, sizeof kIdentity);
        sgdCalcCoordinate(h, kIdentity);
        for (int i = 1; i <= 3; ++i) c[i].shadow = 1;
        return h;
    }
};

TEST_F(Shadow, CasterThenCameraThenProjectorThenReceivers) {
    SGDFILEHEADER* caster = Caster(3);
    SGDFILEHEADER* room = Room();
    gra3dshadowAddProjectModel(caster, nullptr);
    gra3dshadowAddProjectModel(room, nullptr);
    gra3dshadowAddProjectModel(room, nullptr);  // once is enough
    gra3dshadowAddProjectModel(nullptr, nullptr);
    const float cameraAt[3] = {gra3dcamGetPosition()[0], gra3dcamGetPosition()[1], gra3dcamGetPosition()[2]};

    const G3DLIGHT light = Directional(0.3f, -1.0f, 0.2f, 0.5f);
    float box[8][4];
    gra3dDrawSGDShadow(caster, nullptr, &light, Box(kCasterLo, kCasterHi, box));

    // Only the floor under the caster catches the shadow.
    const std::vector<std::string> want = {"SaveCamera",    "BeginCaster",    "DrawRuntimeMesh", "EndCaster",
                                           "RestoreCamera", "SetStrength",    "SetProjector",    "BeginReceiver",
                                           "DrawPresetMesh", "EndReceiver"};
    ASSERT_EQ(Names(), want);
    EXPECT_EQ(Log()[2].file, kCasterAt);
    EXPECT_EQ(Log()[8].file, kRoomAt);

    // Grey 0.5 from a directional light: strength 255 x 0.5 x |shade| / sqrt 3.
    EXPECT_FLOAT_EQ(Find("SetStrength")->value[0], 63.0f / 255.0f);

    const Seen* p = Find("SetProjector");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p->direction[i], light.direction[i]);
        EXPECT_FLOAT_EQ(p->position[i], cameraAt[i]);
        EXPECT_FLOAT_EQ(Find("BeginReceiver")->value[i], cameraAt[i]);
    }
    // The depth plane runs along the light and is 0 at the box's nearest
    // corner, above 0 at the others.
    const float* plane = p->value;
    const float* d = light.direction;
    const float cross[3] = {plane[1] * d[2] - plane[2] * d[1], plane[2] * d[0] - plane[0] * d[2],
                            plane[0] * d[1] - plane[1] * d[0]};
    for (float c : cross) EXPECT_NEAR(c, 0.0f, 1e-5f);
    float nearest = 1e30f;
    for (const float* corner : box) {
        const float depth = plane[0] * corner[0] + plane[1] * corner[1] + plane[2] * corner[2] + plane[3];
        EXPECT_GE(depth, -1e-3f);
        nearest = std::fmin(nearest, depth);
    }
    EXPECT_NEAR(nearest, 0.0f, 1e-3f);
    // The texture state of the receivers is undone.
    EXPECT_EQ(*GetGsRegCached(GS_REG_CLAMP_1), 0u);
}

TEST_F(Shadow, WithoutStrengthOnlyTheCameraIsSaved) {
    SGDFILEHEADER* caster = Caster(3);
    gra3dshadowAddProjectModel(Room(), nullptr);
    const G3DLIGHT black = Directional(0.3f, -1.0f, 0.2f, 0.0f);
    G3DLIGHT none = Directional(0.3f, -1.0f, 0.2f, 1.0f);
    none.type = G3D_LIGHT_NONE;
    for (const G3DLIGHT& light : {black, none}) {
        Log().clear();
        float box[8][4];
        gra3dDrawSGDShadow(caster, nullptr, &light, Box(kCasterLo, kCasterHi, box));
        EXPECT_EQ(Names(), std::vector<std::string>{"SaveCamera"});
    }
}

TEST_F(Shadow, APointLightKeepsTheLastDirection) {
    SGDFILEHEADER* caster = Caster(3);
    float box[8][4];
    const G3DLIGHT sun = Directional(0.3f, -1.0f, 0.2f, 1.0f);
    gra3dDrawSGDShadow(caster, nullptr, &sun, Box(kCasterLo, kCasterHi, box));
    G3DLIGHT lamp;
    g3dutilSetLightDefault(&lamp, G3D_LIGHT_POINT);
    for (int i = 0; i < 3; ++i) lamp.diffuse[i] = 1;
    lamp.position[1] = -100;
    lamp.range = lamp.nearDistance = 1000;
    Log().clear();
    gra3dDrawSGDShadow(caster, nullptr, &lamp, Box(kCasterLo, kCasterHi, box));
    ASSERT_NE(Find("SetProjector"), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Find("SetProjector")->direction[i], sun.direction[i]);
}

TEST_F(Shadow, EveryObjectCastsOneShadowPerBoxedUnit) {
    // Two units: the textures are sent, no shadow is cast.
    SGDFILEHEADER* two = Caster(2);
    const G3DLIGHT light = Directional(0.3f, -1.0f, 0.2f, 1.0f);
    VantorGraph3dTest::Calls().clear();
    gra3dDrawSGDShadowEveryObject(two, sgdGetCoordinates(two), &light);
    EXPECT_TRUE(Log().empty());
    bool sent = false;
    for (const auto& c : VantorGraph3dTest::Calls()) sent = sent || c.name == "NoteTextureUpload";
    EXPECT_TRUE(sent);

    SGDFILEHEADER* three = Caster(3);
    Log().clear();
    gra3dDrawSGDShadowEveryObject(three, sgdGetCoordinates(three), &light);
    const std::vector<std::string> want = {"SaveCamera", "BeginCaster", "DrawRuntimeMesh", "EndCaster",
                                           "RestoreCamera", "SetStrength", "SetProjector"};
    EXPECT_EQ(Names(), want);

    // Static models cast no shadow.
    SGDFILEHEADER* room = Room();
    Log().clear();
    gra3dDrawSGDShadowEveryObject(room, sgdGetCoordinates(room), &light);
    float box[8][4];
    gra3dDrawSGDShadow(room, nullptr, &light, Box(kCasterLo, kCasterHi, box));
    EXPECT_TRUE(Log().empty());
}

}  // namespace
