// The room scene: rooms drawn through the mesh bridge with their draw
// parameter and lights, the placements of a room's position file with their
// depth rules, and the characters drawn once a frame.
#include "game/map/MapDraw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/FurnLoad.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/map/MapEff.h"
#include "support/ingame_tables.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/mesh_recorder.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapDrawCases {

namespace {

using namespace TestData;

constexpr uint32_t kModelAt = 0x900000, kFurnAt = 0x940000, kDataAt = 0x980000;

class MapDrawTest : public testing::Test {
protected:
    void SetUp() override {
        StartGraph3d(0.0f, -20.0f, -100.0f);
        MapPutResetAll();
        MapObjInit();
        TestData::ResetIngameTables();
        MapEffResetAll();
        MapDrawLightReset();
        MapNoRooms();
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        ingame_wrk.plyr = nullptr;
        MapObjReleaseAll();
        MapPutResetAll();
        MapDoorVecInit();
        MapLightRegReset();
        MapNoRooms();
    }

    // Room `room` resident and drawn in buffer 0 with a model and the room
    // data entries given; the current room.
    MAP_ROOM_DAT* Room(int room, const std::vector<Bytes>& entries = {}) {
        MAP_ROOM_DAT* r = MapResidentRoom(0, room, entries, kDataAt);
        const Bytes pack = MeshPackage({-5, -5, -5, 1}, {5, 5, 5, 1});
        EXPECT_EQ(r->model.Build(PlaceBytes(kModelAt, pack), static_cast<uint32_t>(pack.size()), nullptr, 0),
                  MAP_OBJ_MDL_PLAIN);
        MapAreaNoSet(room);
        return r;
    }
    static uint32_t SgdOf(const MAP_OBJ_MDL& m) {
        return static_cast<uint32_t>(Vantor_GetPs2Address(m.manager->GetObject()->GetSgd(0)));
    }

    PLYR_WRK plyr_{};
};

TEST_F(MapDrawTest, RoomsDrawThroughTheBridgeWithTheirDrawParameter) {
    struct Case {
        int room;
        bool finder;
        uint32_t status;
        int want;
    } cases[] = {{38, false, 0, 0}, {43, false, 0, 0}, {5, false, 0, 1}, {5, true, 0, 0}, {5, false, 1, 0}};
    for (const Case& c : cases) {
        MAP_ROOM_DAT* r = Room(c.room);
        plyr_.flags = c.finder ? PLYR_FLG_FINDER : 0;
        plyr_.view_bits = c.status;
        MeshRecorder bridge;
        std::vector<int> params;
        bridge.on_draw = [&](uint32_t) { params.push_back(gra3dGetDrawParamI()); };
        EXPECT_EQ(MapDrawAll(), 0);
        EXPECT_GE(bridge.Count(SgdOf(r->model)), 1) << c.room;
        ASSERT_FALSE(params.empty());
        for (int p : params) EXPECT_EQ(p, c.want) << c.room;
        EXPECT_EQ(gra3dGetDrawParamI(), 0) << "set back after the rooms";
        // A hidden buffer is not drawn.
        r->flags |= MAP_ROOM_HIDE;
        bridge.files.clear();
        MapDrawAll();
        EXPECT_EQ(bridge.Count(SgdOf(r->model)), 0);
        MapNoRooms();
    }
}

TEST_F(MapDrawTest, DrawnRoomsKeepTheirAppliedLightsInBankOne) {
    static GRA3DLIGHTDATA set{};
    set.ambient[0] = 0.25f;
    Room(5);
    *MapDrawGetLightPtr4BuffBank(0, 0) = set;
    CharPlayerModel model(&plyr_);
    plyr_.mdl = &model;
    MapDrawAll();
    const GRA3DLIGHTDATA* bank1 = MapDrawGetLightPtr4BuffID(0, 1);
    EXPECT_FLOAT_EQ(bank1->ambient[0], 0.25f);
    EXPECT_EQ(bank1->status[38].enabled, 1) << "the player's light";
    // With room lighting off the banks are left alone.
    MapDrawEnableFlashlightOnly(0);
    std::memset(MapDrawGetLightPtr4BuffBank(0, 1), 0, sizeof set);
    MapDrawAll();
    EXPECT_EQ(bank1->status[38].enabled, 0);
    // Overrides answer for resident rooms only.
    MapDrawPreLight(&set);
    EXPECT_EQ(MapDrawGetLightPtr(5, 1), &set);
    EXPECT_EQ(MapDrawGetLightPtr(6, 0), nullptr);
    plyr_.mdl = nullptr;
}

TEST_F(MapDrawTest, EntryRotationsAreRadiansOfTheMirroredYaw) {
    struct Case {
        float deg[3];
        float want[3];
    } cases[] = {
        {{0, 90, 0}, {0, -1.570796f, 0}},
        {{0, 270, 0}, {0, 1.570796f, 0}},
        {{200, 0, -190}, {-2.792526f, 0, 2.967059f}},
    };
    for (const Case& c : cases) {
        float out[4];
        MapDrawEntryRot(out, c.deg);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.want[k], 1e-5f) << c.deg[0] << " " << c.deg[1];
    }
}

TEST_F(MapDrawTest, PlacementsTakeTheirDepthRules) {
    const Bytes pos = PositionFile({
        {"p.f000_zN004", {1, 0, 0, 1}},
        {"p.f000", {2, 0, 0, 1}},
        {"p.f001", {3, 0, 0, 1}},
        {"p.f010_zL002", {4, 0, 0, 1}},
        {"p.f011_zF-003", {5, 0, 0, 1}},
        {"p.d005", {6, 0, 0, 1}, {0, 90, 0}},
        {"p.e012_no7", {7, 0, 0, 1}},
        {"nodot", {8, 0, 0, 1}},
    });
    MAP_ROOM_DAT* r = Room(5, {{}, {}, {}, {}, Phf({{"0", pos}})});
    r->offset[0] = 100.0f;
    // Door 5 already stands as a wall of the other room; a registration on
    // for this buffer is switched over when the room is shown.
    MapDoorVecInit();
    MapLightRegReset();
    ASSERT_NE(MapLBuffLoad(1, 0, 5, nullptr, -1, 0), nullptr);
    map_light_reg[0] = {0, 12345, 0, {}};
    const Bytes furn = MeshPackage({-1, -1, -1, 1}, {1, 1, 1, 1});
    ASSERT_EQ(FurnLoadAddRec(0, "f000", PlaceBytes(kFurnAt, furn), static_cast<int>(furn.size())), 0);
    ASSERT_EQ(MapDrawRoomObjRegist(r), 0);
    EXPECT_NE(r->flags & MAP_ROOM_REGIST, 0u);

    MAP_PUT* zN = map_obj_wrk[0].put;
    EXPECT_FLOAT_EQ(zN->zoffset, 40.0f) << "depth kind 1 value 4 replaces furniture 0's 30";
    EXPECT_FLOAT_EQ(zN->matrix[3][0], 101.0f) << "placed at the world offset";
    EXPECT_FLOAT_EQ(map_obj_wrk[1].put->zoffset, 30.0f);
    EXPECT_EQ(map_obj_wrk[2].put->flags & MAP_PUT_NO_ZWRITE, MAP_PUT_NO_ZWRITE);
    EXPECT_EQ(map_obj_wrk[3].put->flags & (MAP_PUT_LAST | MAP_PUT_FIRST), MAP_PUT_LAST);
    EXPECT_EQ(map_obj_wrk[3].put->first, -2);
    EXPECT_EQ(map_obj_wrk[4].put->flags & (MAP_PUT_LAST | MAP_PUT_FIRST), MAP_PUT_FIRST);
    EXPECT_EQ(map_obj_wrk[4].put->first, 3);
    ASSERT_EQ(map_obj_wrk[5].kind, 0);
    MAP_PUT* door = map_obj_wrk[5].put;
    EXPECT_FLOAT_EQ(door->zoffset, -3000.0f);
    EXPECT_NE(door->flags & MAP_PUT_HIDE, 0u) << "already loaded as a wall of the other room";
    for (const MAP_EFF& e : map_eff) EXPECT_EQ(e.buffer, -1) << "effect kind 12 creates nothing and is freed";
    EXPECT_EQ(map_obj_wrk[6].buffer, -1) << "the effect and the name without a '.' place no object";
    EXPECT_EQ(map_light_reg[0].buffer, -1) << "switched off: its label is not in this room";

    // Hiding deletes what showing registered; the model stays.
    MapDrawDeleteNoDraw(r);
    EXPECT_EQ(map_put_st, nullptr);
    EXPECT_NE(r->model.manager, nullptr);
    MapDrawDeleteRoom(r);
    EXPECT_EQ(r->model.manager, nullptr);
}

TEST_F(MapDrawTest, CharactersDrawOnceAFrame) {
    Room(5);
    CharPlayerModel model(&plyr_);
    plyr_.mdl = &model;
    plyr_.mdl_ready = 1;
    // Each draw of the player steps the carried accessory's fade: a long
    // wait counts the draws in its timer.
    plyr_.acs_fade[0] = {PLYR_ACS_ST_WAIT, 0.0f, 0.0f, 1000.0f, 0.0f, 10.0f};
    auto drawn = [this] { return int(plyr_.acs_fade[0].timer); };
    MapDrawChars(0);
    MapDrawChars(0);
    EXPECT_EQ(drawn(), 1);
    MapDrawAll();  // a new frame
    MapDrawChars(0x800);
    EXPECT_EQ(drawn(), 2);
    MapDrawAll();
    plyr_.view_bits = 1;
    MapDrawChars(0);
    EXPECT_EQ(drawn(), 2) << "not in the other view";
    plyr_.mdl = nullptr;
}

}  // namespace

}  // namespace MapDrawCases
