// Flickering room lights: the sequence pick, the brightness curve played in
// room 18 only, and the lights named "meimetu" scaled by it.
#include "game/map/LightCtl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/file/fileload.h"
#include "game/map/MapDoor.h"
#include "game/map/MapLoad.h"
#include "game/graph3d/g3dLight.h"
#include "game/system/heap.h"
#include "ps2/libvu0.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/sound_system.h"
#include "vantor/vantor_rand.h"

namespace LightCtlCases {

namespace {

using namespace TestData;

constexpr uint32_t kDataAt = 0x980000;

using Rec = std::vector<float>;
const Rec kMarker = {-1, 0, 0, 0, 0};

// An ECB of float records (header of 32 bytes).
Bytes Ecb(const std::vector<Rec>& recs, int floats = 5) {
    Bytes b(32 + recs.size() * floats * 4, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    put(8, int32_t(recs.size()));
    put(12, floats * 4);
    put(20, int32_t(b.size()));
    for (size_t i = 0; i < recs.size(); ++i) std::memcpy(b.data() + 32 + i * floats * 4, recs[i].data(), floats * 4);
    return b;
}

// Three sequences: one step each, peaks 30, 50 and 70; the last sequence
// runs to the end of the file.
Bytes ThreeSequences() {
    return Ecb({kMarker, {30, 1, 1, 1, 1}, kMarker, {50, 1, 1, 1, 1}, kMarker, {70, 1, 1, 1, 1}});
}

TestSound::System light_files([](TestSound::DataSet& set) {
    set.Add(LIGHT_CTL_FILE, ThreeSequences());
    // Door animations: the second does not fit below room buffer 0.
    set.Add(MAP_DOOR_ANIM_FILE, Bytes(0x100, 1));
    set.Add(MAP_DOOR_ANIM_FILE + 1, Bytes(0x8100, 1));
});

class LightCtlTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(light_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x100000);
        StartGraph3d(0.0f, -20.0f, -100.0f);
        MapNoRooms();
    }
    void TearDown() override { MapNoRooms(); }

    // Room 18 shown in buffer 0, light 3 named "lamp_meimetu_a", light 4
    // "lamp", light 31 "meimetu".
    static void Room18() {
        static GRA3DLIGHTDATA set{};
        Bytes file = LightFile(set);
        auto name = [&](int i, const char* n) { std::memcpy(file.data() + 16 + 32 * i, n, std::strlen(n)); };
        name(3, "lamp_meimetu_a");
        name(4, "lamp");
        name(31, "meimetu");
        MapResidentRoom(0, LIGHT_CTL_ROOM, {file}, kDataAt);
    }
    static void Loaded(CLightCtl& ctl) {
        ctl.LoadReq();
        ASSERT_TRUE(TestSound::WaitUntil([&] { return ctl.IsLoadEnd() == 1; }));
    }
};

TEST_F(LightCtlTest, TheRandomValuePicksOneOfTheSequences) {
    EXPECT_EQ(LightCtlPickIndex(3, 0), 0);
    EXPECT_EQ(LightCtlPickIndex(3, 1073741760), 1);
    EXPECT_EQ(LightCtlPickIndex(3, 2147483519), 2);
    CLightCtl ctl;
    EXPECT_EQ(GetLightCtl(), &ctl);
    Loaded(ctl);
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Vantor_SRand(seed);
        const int index = LightCtlPickIndex(3, Vantor_Rand());
        Vantor_SRand(seed);
        ctl.Start();
        EXPECT_EQ(ctl.GetRec(), 2 * index + 1) << "the step after marker " << index;
        EXPECT_FLOAT_EQ(ctl.GetValue(), 20.0f) << "the rise starts at the base";
    }
}

TEST_F(LightCtlTest, HoldAndLowOfZeroGoRiseFallRise) {
    // A sequence of one step that ends the file: peak 80 over 2 frames,
    // no hold, fall over 2 frames, no low.
    const Bytes file = Ecb({kMarker, {80, 2, 0, 2, 0}});
    CLightCtl ctl;
    Loaded(ctl);
    // The controller's own buffer takes a smaller file as it is.
    std::memcpy(ctl.Buffer(), file.data(), file.size());
    Vantor_SRand(9);
    ctl.Start();
    ASSERT_EQ(ctl.GetRec(), 1);
    ctl.Update();
    EXPECT_FLOAT_EQ(ctl.GetValue(), 20.0f) << "room 18 is not resident: the curve waits";
    Room18();
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        ctl.Update();
        seen.push_back(ctl.GetValue());
    }
    EXPECT_EQ(seen, (std::vector<float>{50, 80, 80, 50, 20, 20, 50, 80, 80}))
        << "rise, fall, then the sequence picked again past the last record";
    MapLoadBuff[0].flags |= MAP_ROOM_HIDE;
    ctl.Update();
    EXPECT_FLOAT_EQ(ctl.GetValue(), 80.0f) << "hidden: frozen";
}

TEST_F(LightCtlTest, OnlyTheMeimetuLightsOfAShownRoom18AreScaled) {
    CLightCtl ctl;
    Loaded(ctl);
    Vantor_SRand(3);
    ctl.Start();
    Room18();
    ctl.Update();  // half way up from 20 to the peak
    const float e = ctl.GetValue() / 100.0f;
    static GRA3DLIGHTDATA set{};
    for (int i : {3, 4, 31}) {
        set.lights[i].type = G3D_LIGHT_POINT;
        set.lights[i].intensity = 0.5f;
        G3dLightPower(set.lights[i]) = 10.0f;
        G3dLightRadius(set.lights[i]) = 4.0f;
        set.lights[i].diffuse[0] = set.lights[i].diffuse[1] = set.lights[i].diffuse[2] = 1.0f;
    }
    ctl.Apply(&set, 17);
    EXPECT_EQ(G3dLightPower(LightCtlGetLightData()->lights[3]), 0.0f) << "another room: nothing";
    ctl.Apply(&set, LIGHT_CTL_ROOM);
    const GRA3DLIGHTDATA* d = LightCtlGetLightData();
    for (int i : {3, 31}) {
        EXPECT_FLOAT_EQ(G3dLightPower(d->lights[i]), 10.0f * e) << i;
        EXPECT_FLOAT_EQ(G3dLightRadius(d->lights[i]), 4.0f * e) << i;
        EXPECT_FLOAT_EQ(d->lights[i].diffuse[2], e) << i;
        EXPECT_FLOAT_EQ(d->lights[i].intensity, 0.5f) << i << ": the spot cone stays";
        EXPECT_EQ(d->status[i].enabled, 1) << i;
        EXPECT_FLOAT_EQ(G3dLightPower(*gra3dGetLightRef(i)), 10.0f * e) << i << ": installed";
    }
    EXPECT_FLOAT_EQ(G3dLightPower(d->lights[4]), 10.0f) << "not named meimetu";
    EXPECT_EQ(G3dLightPower(set.lights[3]), 10.0f) << "the given set is left alone";
    EXPECT_EQ(LightCtlIsRoomDrawn(), 1);
}

// At the curve's base of 20 a flickering light reaches a fifth as far, its
// full-light radius a fifth as well: the fade between them keeps its shape
// and nothing past the dimmed reach is lit.
TEST_F(LightCtlTest, ALightDimmedTo20PercentLightsNothingBeyondItsReach) {
    CLightCtl ctl;
    Loaded(ctl);
    Vantor_SRand(3);
    ctl.Start();
    Room18();
    ASSERT_FLOAT_EQ(ctl.GetValue(), 20.0f);
    static GRA3DLIGHTDATA set{};
    G3DLIGHT& lamp = set.lights[3];
    g3dutilSetLightDefault(&lamp, G3D_LIGHT_POINT);
    G3dLightPower(lamp) = 100.0f;
    G3dLightRadius(lamp) = 60.0f;
    for (int k = 0; k < 3; ++k) lamp.diffuse[k] = lamp.ambient[k] = 1.0f;
    ctl.Apply(&set, LIGHT_CTL_ROOM);
    const G3DLIGHT& dim = LightCtlGetLightData()->lights[3];
    EXPECT_FLOAT_EQ(G3dLightPower(dim), 20.0f);
    EXPECT_FLOAT_EQ(G3dLightRadius(dim), 12.0f);
    struct Case {
        float distance, light;
    } cases[] = {{10.0f, 1.0f}, {16.0f, 0.5f}, {20.0f, 0.0f}, {30.0f, 0.0f}, {50.0f, 0.0f}};
    // The installed light in the core's first point slot, lighting a vertex
    // that faces away from it (only its ambient term counts).
    gra3dSetValidLightId(1, 0, 0);
    const G3DMATERIAL white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f};
    g3dSetMaterial(&white);
    const float black[4] = {0, 0, 0, 1};
    g3dSetAmbient(black);
    Vu0Matrix unit;
    sceVu0UnitMatrix(unit);
    g3dSetTransform(2, unit);
    g3dApplyLight();
    for (const Case& c : cases) {
        float p[4] = {dim.position[0] + c.distance, dim.position[1], dim.position[2], 1.0f};
        EXPECT_NEAR(g3dCalcLightDistanceAttenuation(&dim, p), c.light, 1e-5f) << c.distance;
        const float away[4] = {1, 0, 0, 0};
        const float none[4] = {0, 0, 0, 0.5f};
        float out[4];
        g3dCalcVertexColor(out, p, away, none);
        EXPECT_NEAR(out[0], c.light, 1e-5f) << c.distance << ": drawn";
    }
}

TEST_F(LightCtlTest, RecordsUnderFiveFloatsOrOfPartFloatsAreRefused) {
    CLightCtl ctl;
    Loaded(ctl);
    Bytes part = Ecb({kMarker, {30, 1, 1, 1, 1}});
    const int32_t size21 = 21;
    std::memcpy(part.data() + 12, &size21, 4);
    for (const Bytes& file : {Ecb({kMarker, {30, 1, 1, 1, 1}}, 4), part}) {
        std::memcpy(ctl.Buffer(), file.data(), file.size());
        ctl.Start();
        EXPECT_EQ(ctl.GetRec(), -1);
    }
    Room18();
    ctl.Update();
    static GRA3DLIGHTDATA set{};
    set.lights[3].intensity = 2.0f;
    std::memset(LightCtlGetLightData(), 0, sizeof(GRA3DLIGHTDATA));
    ctl.Apply(&set, LIGHT_CTL_ROOM);
    EXPECT_EQ(LightCtlGetLightData()->lights[3].intensity, 0.0f) << "never started: nothing applied";
}

TEST_F(LightCtlTest, AHeaderCountingMoreRecordsThanTheFileHoldsCountsOnlyTheWholeOnes) {
    CLightCtl ctl;
    Loaded(ctl);
    const int32_t overstated = 9;  // the file holds six records
    std::memcpy(ctl.Buffer() + 8, &overstated, 4);
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Vantor_SRand(seed);
        const int index = LightCtlPickIndex(3, Vantor_Rand());
        Vantor_SRand(seed);
        ctl.Start();
        EXPECT_EQ(ctl.GetRec(), 2 * index + 1) << "three sequences, as in the whole records";
    }
}

// The door animation area below room buffer 0 shares this data set.
TEST_F(LightCtlTest, DoorAnimationsTooLargeForTheirAreaLoadNothing) {
    EXPECT_EQ(MapDoorAnimInit(MAP_DOOR_ANIM_ADDR), MAP_DOOR_ANIM_ADDR);
    EXPECT_EQ(map_door_req_id, -1);
    MapDoorLoadReq(0);
    EXPECT_EQ(map_door_req_id, -1);
    EXPECT_NE(TestSound::LogText().find("do not fit"), std::string::npos);
    EXPECT_EQ(MapDoorAnimInit(MAP_DOOR_ANIM_ADDR - 0x1000), MAP_DOOR_ANIM_ADDR - 0x1000 + 0x8100)
        << "with room below buffer 0 the largest file fits";
    ASSERT_TRUE(TestSound::WaitUntil([] { return MapDoorCheckLoad() == 1; }));
}

}  // namespace

}  // namespace LightCtlCases
