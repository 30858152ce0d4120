// The light table, light sets, the CPU vertex lighting, baking and the
// projector spot.
#include <gtest/gtest.h>

#include <cstring>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dVu1Light.h"
#include "game/photo/cine_film.h"
#include "game/map/MapDraw.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"
#include "support/sgd_writer.h"

namespace {

using TestData::SgdWriter;

// Builds a grey point light. The default call has to come first, since the lines after it
// overwrite part of what it fills in; the fourth components of position and diffuse keep their
// defaults.
G3DLIGHT Point(float x, float y, float z, float colour, float range) {
    G3DLIGHT l;
    g3dutilSetLightDefault(&l, G3D_LIGHT_POINT);
    l.position[0] = x, l.position[1] = y, l.position[2] = z;
    for (int i = 0; i < 3; ++i) l.diffuse[i] = colour;
    l.range = range;
    l.nearDistance = range;
    l.intensity = 1.0f;
    return l;
}

// The light table, the camera area and the special light are global and outlive a test, so SetUp
// puts them back to a known state before each one.
class Lighting : public testing::Test {
protected:
    void SetUp() override {
        TestData::StartGraph3d();
        gra3dMonotoneDrawEnable(0);
        cine_wrk.area = -1;
        gra3dSetSpecialLight(0);
    }
    // Installs the light first, then switches its slot on through the status. The fifth status
    // field decides whether the light takes part in baking.
    static void Enable(int i, const G3DLIGHT& l, bool prelight = true) {
        gra3dSetLight(i, &l);
        GRA3DLIGHTSTATUS s = {1, 1, 1, 0, prelight ? 1 : 0, {}};
        gra3dSetLightStatus(i, &s);
    }
};

TEST_F(Lighting, LightSetsInstallKeepAndMove) {
    GRA3DLIGHTDATA set;
    utilSetGRA3DLIGHTDATADefault(&set);
    EXPECT_EQ(set.lights[5].type, G3D_LIGHT_POINT);
    EXPECT_EQ(set.lights[30].type, G3D_LIGHT_SPOT);
    const G3DLIGHT old = Point(1, 2, 3, 0.5f, 100);
    Enable(5, old);
    set.lights[4] = Point(10, 0, 0, 1, 100);
    set.status[4].enabled = 1;
    // Not of unit length on purpose: the prepared direction checked below has to come out as 1,
    // which shows that preparation normalises it.
    set.lights[0].direction[1] = 2.0f;
    set.lights[0].diffuse[0] = 0.25f;
    set.status[0].enabled = 1;
    set.ambient[1] = 0.5f;
    // The offset is added to all four components: x becomes 10 + 100 = 110, and w becomes the
    // default 1 plus 1 = 2.
    const float offset[4] = {100, 0, 0, 1};
    gra3dSetLightData(&set, offset);
    // The disabled slot keeps its old light for a later enable.
    EXPECT_EQ(gra3dIsLightEnable(5), 0);
    EXPECT_EQ(gra3dGetLightRef(5)->position[0], 1.0f);
    gra3dLightEnable(5, 1);
    EXPECT_EQ(gra3dGetLightRef(5)->position[0], 1.0f);
    EXPECT_EQ(gra3dGetLightRef(4)->position[0], 110.0f);  // moved
    EXPECT_EQ(gra3dGetLightRef(4)->position[3], 2.0f);
    EXPECT_EQ(gra3dGetLightRef(0)->position[0], 0.0f);  // directional: not moved
    EXPECT_EQ(gra3dGetAmbientRef()[1], 0.5f);
    // Preparation: the normalised direction in column 0, the colour in row 0.
    EXPECT_FLOAT_EQ(gra3dGetPreparedLights()->direction[1][0], 1.0f);
    EXPECT_EQ(gra3dGetPreparedLights()->diffuseColor[0][0], 0.25f);
    EXPECT_EQ(gra3dGetPreparedLights()->diffuseColor[0][3], 1.0f);
    // Slots 4 and 5 are the two point lights counted, 5 because it was enabled again above. Slot 0
    // is on as well but directional, so it is left out.
    EXPECT_EQ(gra3dGetNumEnableLight(1), 2);
    EXPECT_EQ(gra3dGetNumLightInitial(nullptr, 3), 1);

    gra3dLightPushData();
    // Everything is switched off between push and pop, so slot 4 can be on afterwards just because
    // the pop restored it.
    gra3dLightEnableAll(0);
    gra3dLightPopData();
    EXPECT_EQ(gra3dIsLightEnable(4), 1);

    G3DLIGHT spot;
    g3dutilSetLightDefault(&spot, G3D_LIGHT_SPOT);
    // Intensity 0 is the edge case: the outer angle opens to a quarter turn and the inner one is
    // half of that.
    gra3dSetLightIntens(&spot, 0.0f);
    EXPECT_FLOAT_EQ(spot.outerAngle, 3.14159265f / 2);
    EXPECT_FLOAT_EQ(spot.innerAngle, 3.14159265f / 4);
}

TEST_F(Lighting, ObjectEmulationKeepsLight38AtWeight101) {
    GRA3DLIGHTDATA set;
    utilSetGRA3DLIGHTDATADefault(&set);
    set.lights[38] = Point(100000, 0, 0, 1, 10);  // far out of range
    set.lights[38].type = G3D_LIGHT_POINT;
    set.status[38] = {1, 0, 0, 1, 0, {}};
    set.lights[3] = Point(0, 5, 0, 1, 1000);
    // The fourth status field marks a light for emulation. Slots 38 and 3 have it, slot 10 does
    // not and must come through still enabled.
    set.status[3] = {1, 0, 0, 1, 0, {}};
    set.status[10] = {1, 0, 0, 0, 0, {}};  // not for emulation
    const float pos[4] = {0, 0, 0, 1};
    // The same set is passed twice, so the result replaces the input: the two marked lights become
    // directional slots 0 and 1, and their own slots are switched off.
    gra3dEmulateLightDataObj(&set, &set, pos, 1.0f);
    EXPECT_EQ(set.status[0].enabled, 1);
    EXPECT_EQ(set.status[1].enabled, 1);
    EXPECT_EQ(set.status[2].enabled, 0);
    EXPECT_EQ(set.status[38].enabled, 0);
    EXPECT_EQ(set.status[3].enabled, 0);
    EXPECT_EQ(set.status[10].enabled, 1);
    // Seen from the origin, light 38 lies along +x and light 3 along +y, so a large x in slot 0
    // tells which of them was taken first.
    EXPECT_GT(set.lights[0].direction[0], 0.9f);  // light 38 first, towards +x
}

TEST_F(Lighting, WideLanesKeepTheStrongest) {
    const float powers[3] = {5, 3, 4};
    for (int i = 0; i < 3; ++i) {
        G3DLIGHT l = Point(0, 0, 0, 1.0f / 3, powers[i]);  // power = colour sum x range at distance 0
        Enable(3 + i, l);
    }
    SGDMATERIAL m = {};
    for (int i = 0; i < 4; ++i) m.diffuse[i] = 1, m.specular[i] = 0;
    gra3dSetMaterial(&m);
    GRA3DVU1LANE lanes[2];
    const float at[4] = {0, 0, 0, 1};
    // Two lanes for three lights: the weakest, 3, has to drop out. It sits in the slot before 4,
    // so simply taking the first two would give 5 and 3.
    ASSERT_EQ(gra3dCalcVu1WideLanes(lanes, 2, 1, at), 2);
    EXPECT_FLOAT_EQ(lanes[0].power, 5);
    EXPECT_FLOAT_EQ(lanes[1].power, 4);
    EXPECT_EQ(gra3dCalcVu1WideLanes(lanes, 0, 1, at), 0);
    // The third argument selects the kind of light. The lights set above are point lights, found
    // with 1; with 3 none match and no lane is filled.
    EXPECT_EQ(gra3dCalcVu1WideLanes(lanes, 2, 3, at), 0);
}

TEST_F(Lighting, VertexColourFromTheImages) {
    SGDMATERIAL m = {};
    m.kind = 1;
    for (int i = 0; i < 3; ++i) m.ambient[i] = 1, m.diffuse[i] = 1;
    m.diffuse[3] = 100;
    const float amb[4] = {0.5f, 0.5f, 0.5f, 1};
    gra3dSetAmbient(amb);
    gra3dSetMaterial(&m);
    // The order matters: light data, then material data, then the snapshot that the vertex colour
    // is computed from.
    g3dSetVu1LightData(nullptr, nullptr, nullptr);
    gra3dCalcVu1MaterialDataDirectional(nullptr);
    GRA3DVU1LIGHTSNAPSHOT s;
    gra3dSnapshotVu1Lighting(&s);
    EXPECT_EQ(s.flags, 0);
    EXPECT_FLOAT_EQ(s.ambientTerm[0], 64.0f);  // 0.5 x 128 for kind 1
    const float p[3] = {0, 0, 0}, n[3] = {0, 1, 0}, base[3] = {250, 0, 10};
    float out[4];
    gra3dCalcVu1VertexColor(out, &s, p, n, base);
    // Ambient 64 is added to the base colour: 250 + 64 = 314 is cut to 255, while 10 + 64 = 74
    // below stays as it is.
    EXPECT_FLOAT_EQ(out[0], 255.0f);  // clamped
    EXPECT_FLOAT_EQ(out[2], 74.0f);
    // Alpha is the material's diffuse[3], passed on without any light added.
    EXPECT_FLOAT_EQ(out[3], 100.0f);

    // A point light at the vertex itself adds nothing; one above lights it.
    g3dSetLight(3, &(const G3DLIGHT&)Point(0, 0, 0, 1, 1000));
    g3dLightEnable(3, 1);
    // The earlier snapshot does not follow the light table, so all three steps are repeated after
    // the light is enabled.
    g3dSetVu1LightData(nullptr, nullptr, nullptr);
    gra3dCalcVu1MaterialDataPoint(nullptr);
    gra3dSnapshotVu1Lighting(&s);
    EXPECT_EQ(s.flags, 2);
    // Without a base colour the sum starts from zero, leaving the ambient 64 alone here.
    gra3dCalcVu1VertexColor(out, &s, p, n, nullptr);
    EXPECT_FLOAT_EQ(out[1], 64.0f);
    // Ten units under the light with the normal pointing up, so the vertex faces it and rises
    // above the ambient 64.
    const float below[3] = {0, -10, 0};
    gra3dCalcVu1VertexColor(out, &s, below, n, nullptr);
    EXPECT_GT(out[1], 64.0f);
}

// A static room: unit 1 holds a header of 2 vertices and a mesh of one
// strip of 2 records, the second fixed.
struct Room {
    SgdWriter w{true, 2};
    // The parameter is the first word of the second record; its bit pattern, not its value as a
    // float, marks that record as fixed.
    explicit Room(float secondFirstWord) {
        w.Coordinates({-1});
        w.Materials(1);
        w.Unit(1, {SgdWriter::Coordinate(0), SgdWriter::StaticHeader({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}}),
                   SgdWriter::Material(0),
                   SgdWriter::StaticMesh(0x10, {2}, {{0, 0, 0}, {secondFirstWord, 5, 5}})});
    }
};

// Finds the vertex records of the first mesh in unit 1. The 16-bit value at byte 22 is an offset
// in words from the mesh, hence 4 * c, and the + 1 steps over the word ahead of the data. A record
// is three floats, so index 3 is the first word of the second one. The pointer leads into the
// placed file and shows later changes.
float* Records(SGDFILEHEADER* h) {
    SGDPROCUNITHEADER* mesh = sgdGetProcUnit(sgdGetUnit(h, 1), SGD_CHUNK_MESH, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(mesh);
    int16_t c;
    std::memcpy(&c, bytes + 22, 2);
    return reinterpret_cast<float*>(GetNextUnpackAddr(reinterpret_cast<uint32_t*>(bytes + 4 * c)) + 1);
}

TEST_F(Lighting, BakingPassesReAddTheAmbientTerm) {
    float fixed;
    const uint32_t one = 1;
    // Copies the bits of integer 1; a plain assignment would store 1.0f, a different pattern.
    std::memcpy(&fixed, &one, 4);
    const float amb[4] = {0.1f, 0.1f, 0.1f, 1};
    gra3dSetAmbient(amb);
    const float zero[3] = {0, 0, 0};
    // Lights with only an ambient term add it regardless of the normal; the
    // core adds the material ambient once per pass.
    struct Case {
        int lights;
        float want;  // red of the first record
    };
    // One pass adds 0.05 x 255 = 12.75. No lights still take one pass, while 3 and 4 lights both
    // take two, giving 25.5; this fits lights / 3 + 1.
    for (const Case& c : {Case{0, 0.05f * 255}, Case{3, 2 * 0.05f * 255}, Case{4, 2 * 0.05f * 255}}) {
        SCOPED_TRACE(c.lights);
        // Lights of the previous case stay in the table, so they are cleared to make the count
        // exact.
        for (int i = 3; i < 30; ++i) gra3dLightEnable(i, 0);
        // Black lights, far beyond their range of 1: they raise the number of passes without
        // adding colour.
        for (int i = 0; i < c.lights; ++i) Enable(3 + i, Point(0, 1000, 0, 0, 1));
        // Baking adds to what the records hold, so each case needs a fresh room.
        Room room(fixed);
        SGDFILEHEADER* h = room.w.Place(0x1000000);
        ASSERT_EQ(sgdRemap(h, static_cast<uint32_t>(room.w.bytes().size())), 1);
        gra3dExecPrelight(h, zero, zero);
        EXPECT_NEAR(Records(h)[0], c.want, 0.01f);
        uint32_t w;
        // Compared as an integer, since the mark is a bit pattern.
        std::memcpy(&w, &Records(h)[3], 4);
        EXPECT_EQ(w, 1u);  // fixed record untouched
        EXPECT_EQ(sgdGetCoordinates(h)[0].calculated, 0);
        // The clear pass takes the baked colour back to zero.
        _gra3dDrawSGD(h, SGD_RENDER_CLEAR, nullptr, -1);
        EXPECT_EQ(Records(h)[0], 0.0f);
    }
}

TEST_F(Lighting, ProjectorSpotInArea19) {
    GRA3DLIGHTDATA set;
    utilSetGRA3DLIGHTDATADefault(&set);
    // Range 5 is a value the update must replace with 2800, while position 77 must be carried
    // over.
    set.lights[32].range = 5;
    set.lights[32].position[0] = 77;
    cine_wrk.area = 19;  // the projector's room
    TestData::MapNoRooms();
    TestData::MapResidentRoom(1, 19);
    MapAreaNoSet(19);
    *MapDrawGetLightPtr4BuffBank(1, 0) = set;
    gra3dUpdateSpecialLight();  // inactive: unchanged
    EXPECT_EQ(gra3dGetProjectorSpot()->type, G3D_LIGHT_NONE);
    // The spot has no type until the special light is switched on; the next update then fills it
    // from slot 32 of the room's light set.
    gra3dSetSpecialLight(1);
    EXPECT_EQ(gra3dGetProjectorSpotId(), 32);
    gra3dUpdateSpecialLight();
    const G3DLIGHT* spot = gra3dGetProjectorSpot();
    EXPECT_EQ(spot->position[0], 77.0f);
    EXPECT_EQ(spot->range, 2800.0f);
    EXPECT_EQ(spot->nearDistance, 2600.0f);
    // The colour is checked against a band, not one exact value.
    EXPECT_GE(spot->diffuse[0], 0.4f);
    EXPECT_LE(spot->diffuse[0], 0.45f);
    MapAreaNoSet(5);
    set.lights[32].position[0] = 1;
    gra3dUpdateSpecialLight();
    EXPECT_EQ(gra3dGetProjectorSpot()->position[0], 77.0f);
    // The rooms are global too, so they are removed for the tests that follow.
    TestData::MapNoRooms();
}

}  // namespace
