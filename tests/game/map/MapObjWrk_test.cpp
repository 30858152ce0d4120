// Room objects: registration and its limits, the put flags by room and build
// kind, actions, visibility (furniture seen only through the finder among
// it) and the lookups.
#include "game/map/MapObjWrk.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game/graph3d/mmanage.h"
#include "game/ingame/FurnLoad.h"
#include "game/ingame/FurnSave.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/map_camera.h"
#include "game/map/map_camera_approach.h"
#include "game/photo/finder_view.h"
#include "game/player/plyr_wrk.h"
#include "game/player/plyr_look.h"
#include "game/ingame/ingame_wrk.h"
#include "support/graph3d_layer.h"
#include "support/ingame_tables.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/sight_room.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapObjWrkCases {

namespace {

using namespace TestData;

constexpr uint32_t kPackAt = 0x900000;  // inside room buffer 0

// A furniture row of the room for the object's name: shown under the mask
// bits of `visible`, with its action state, look flag and wind kind.
FURN_SAVE_ROW FurnRow(int room, const char* name, int visible, int action = 0, int look = 0, int wind = 0) {
    FURN_SAVE_ROW r{};
    r.room = int16_t(room);
    r.kind = int16_t(FurnSaveGetKind(name));
    r.number = int16_t(FurnNameGetNum(name, 1, 3));
    for (int b = 0; b < 4; ++b) r.vis[b] = uint8_t((visible >> b) & 1);
    r.action = uint8_t(action);
    r.look = uint8_t(look);
    r.wind = int16_t(wind);
    r.target = r.current = 128;
    return r;
}

class MapObjWrkTest : public testing::Test {
protected:
    void SetUp() override {
        StartGraph3d(0.0f, 0.0f, -100.0f);
        MapPutResetAll();
        MapObjInit();
        FurnLoadInitRec();
        InstallFurnRows({});
        MapNoRooms();
        MapResidentRoom(0, 5);
        next_ = kPackAt;
    }
    void TearDown() override {
        MapObjReleaseAll();
        MapPutResetAll();
        MapNoRooms();
    }

    // A furniture model package under `name` for buffer 0.
    void Furniture(const char* name, const std::vector<std::pair<std::string, Bytes>>& extra = {}) {
        const Bytes pack = MeshPackage({-1, -1, -1, 1}, {1, 1, 1, 1}, extra);
        void* at = PlaceBytes(next_, pack);
        next_ += 0x10000;
        ASSERT_EQ(FurnLoadAddRec(0, name, at, static_cast<int>(pack.size())), 0);
    }

    MAP_PUT* Regist(const char* name, int buffer = 0) {
        const float pos[4] = {1, 2, 3, 1}, rot[4] = {}, scale[4] = {1, 1, 1, 1};
        return MapObjRegist(buffer, name, pos, rot, scale, nullptr);
    }

    uint32_t next_ = kPackAt;
};

TEST_F(MapObjWrkTest, TheHundredAndTwentyNinthIsRefused) {
    char name[8];
    for (int i = 0; i < MAP_OBJ_MAX; ++i) {
        std::snprintf(name, sizeof name, "f%03d", i);
        ASSERT_NE(Regist(name), nullptr) << i;
    }
    EXPECT_EQ(Regist("f200"), nullptr);
    MapObjReleaseRoom(0);
    EXPECT_EQ(map_put_st, nullptr) << "their puts leave with them";
    EXPECT_NE(Regist("f200"), nullptr);
}

TEST_F(MapObjWrkTest, NamesRoomsAndBuildKindsGiveThePutFlags) {
    EXPECT_EQ(Regist("x001"), nullptr) << "neither door nor furniture";
    EXPECT_EQ(Regist("fab1"), nullptr) << "no number";
    EXPECT_EQ(Regist("f001", 1), nullptr) << "an empty buffer";
    EXPECT_EQ(map_put_st, nullptr);

    Furniture("f001");
    MAP_PUT* plain = Regist("f001");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->flags, MAP_PUT_ROOM_OBJ);
    EXPECT_EQ(MapObjGetNoByPut(plain), 1);
    EXPECT_FLOAT_EQ(MapPutGetMatrix(plain)[12], 1.0f);
    ASSERT_NE(plain->model->manager, nullptr);

    // Cloth and point chains, no motion pack: the cloth wins.
    Furniture("f002", {{"ccs", Ccs(0.9f, {})}, {"cls", Pk4(std::vector<Bytes>{Cloth(ClothSpec{})})}});
    MAP_PUT* cloth = Regist("f002");
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->flags, MAP_PUT_ROOM_OBJ | MAP_PUT_LIT_CLOTH);
    EXPECT_EQ(cloth->light, MapDrawGetLightPtr4BuffBank(0, 0));
    Furniture("f003", {{"ccs", Ccs(0.9f, {})}});
    EXPECT_EQ(Regist("f003")->flags, MAP_PUT_ROOM_OBJ | MAP_PUT_LIT_CHAIN);

    // Room 18's objects take the buffer's current light set.
    MapObjReleaseAll();
    MapResidentRoom(0, 18);
    MAP_PUT* lit = Regist("d004");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->flags, MAP_PUT_LIT_BANK1 | MAP_PUT_ROOM_OBJ);
    EXPECT_EQ(MapObjGetNoByPut(lit), -1) << "a door";
}

TEST_F(MapObjWrkTest, ActionsVisibilityAndLookups) {
    TestData::InstallFurnRows({FurnRow(5, "f001", 1, 1), FurnRow(5, "f002", 2, 2)});
    Furniture("f001");
    MAP_PUT* a = Regist("f001");
    MAP_PUT* b = Regist("f002");
    MAP_PUT* c = Regist("f003");  // no row
    ASSERT_TRUE(a && b && c);
    MapObjSetAction(FurnSaveGetRow(0));
    EXPECT_EQ(FurnSaveGetRow(0)->action, 2) << "played once";
    MapObjSetAction(FurnSaveGetRow(0));
    EXPECT_EQ(FurnSaveGetRow(0)->action, 2);

    // Visible under mask 1: the first; objects without a row keep theirs.
    MapObjUpdate(-1);
    EXPECT_EQ(a->flags & MAP_PUT_HIDE, 0u);
    EXPECT_NE(b->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(c->flags & MAP_PUT_HIDE, 0u);
    MapObjUpdateRoom(0, -1);
    EXPECT_NE(a->flags & MAP_PUT_HIDE, 0u) << "mask -1 hides every object with a row";
    MapObjSetHide(-1, -1, -1, 1);
    EXPECT_EQ(a->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(b->flags & MAP_PUT_HIDE, 0u);
    MapObjSetHide(0, 1, 3, 0);
    EXPECT_NE(c->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(a->flags & MAP_PUT_HIDE, 0u);

    float out[4];
    EXPECT_EQ(MapObjPutCheck(out, 5, "e001"), -4);
    EXPECT_EQ(MapObjPutCheck(out, 5, "fx01"), -1);
    EXPECT_EQ(MapObjPutCheck(out, 5, "f009"), -2);
    EXPECT_EQ(MapObjPutCheck(out, 6, "f001"), -2);
    ASSERT_EQ(MapObjPutCheck(out, 5, "f001"), 0);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_EQ(MapObjGetMatrix(5, "f002"), MapPutGetMatrix(b));
    EXPECT_EQ(MapObjFindWrkByRow(FurnSaveGetRow(1))->put, b);
}

TEST_F(MapObjWrkTest, KindsFindsRoomHidingRowVisibilityAndWind) {
    struct KindCase {
        const char* name;
        int kind;
    } kinds[] = {{"d001", 0}, {"f001", 1}, {"e001", -1}, {"D001", -1}, {"", -1}, {nullptr, -1}};
    for (const KindCase& c : kinds) EXPECT_EQ(MapObjGetKind(c.name), c.kind) << (c.name ? c.name : "none");

    TestData::InstallFurnRows({FurnRow(5, "f001", 1, 0, 0, 2),  // shown under mask 1
                               FurnRow(5, "d001", 2),  // shown under mask 2
                               FurnRow(7, "d001", 3)});
    Furniture("f001", {{"ccs", Ccs(0.9f, {})}});
    MAP_PUT* chain = Regist("f001");
    MAP_PUT* door = Regist("d001");
    MAP_PUT* norow = Regist("d002");
    MapResidentRoom(1, 7);
    MAP_PUT* other = Regist("d001", 1);
    ASSERT_TRUE(chain && door && norow && other);

    // Found by room, number and kind.
    struct FindCase {
        int room, number, kind;
        MAP_PUT* put;
    } finds[] = {{5, 1, 1, chain}, {5, 1, 0, door}, {7, 1, 0, other}, {7, 1, 1, nullptr}, {5, 3, 0, nullptr}};
    for (const FindCase& c : finds) {
        MAP_OBJ_WRK* w = MapObjFindWrk(c.room, c.number, c.kind);
        EXPECT_EQ(w != nullptr ? w->put : nullptr, c.put) << c.room << " " << c.number << " " << c.kind;
    }

    // The doors of room 5 hide; its furniture and room 7's door stay.
    MapObjHideRoomKind(5, 0);
    EXPECT_NE(door->flags & MAP_PUT_HIDE, 0u);
    EXPECT_NE(norow->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(chain->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(other->flags & MAP_PUT_HIDE, 0u);

    // Visibility through the rows, in both buffers; no wind is set.
    MapObjUpdateVisible(2);
    EXPECT_NE(chain->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(door->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(other->flags & MAP_PUT_HIDE, 0u);
    EXPECT_NE(norow->flags & MAP_PUT_HIDE, 0u) << "an object without a row keeps its flag";
    MapObjUpdateVisible(-1);  // the current mask: 1
    EXPECT_EQ(chain->flags & MAP_PUT_HIDE, 0u);
    EXPECT_NE(door->flags & MAP_PUT_HIDE, 0u);
    ModelCcs* ccs = chain->model->manager->GetCcs();
    ASSERT_NE(ccs, nullptr);
    EXPECT_FLOAT_EQ(ccs->GetWindPower(), 0.01f);

    // One object's wind from its row: point chains of wind kind 2.
    MapObjSetWindRow(FurnSaveGetRow(0));
    EXPECT_FLOAT_EQ(ccs->GetWindPower(), 0.02f);
    FurnSaveGetRow(0)->wind = 3;
    MapObjSetWind(MapObjFindWrk(5, 1, 1));
    EXPECT_FLOAT_EQ(ccs->GetWindPower(), 0.03f);
    FURN_SAVE_ROW unbound{};
    MapObjSetWindRow(&unbound);
    MapObjSetWind(nullptr);
}

TEST_F(MapObjWrkTest, MaskTwoFurnitureShowsOnlyThroughTheFinder) {
    TestData::InstallFurnRows({FurnRow(5, "d001", 2), FurnRow(5, "d002", 1)});
    MAP_PUT* finder_only = Regist("d001");
    MAP_PUT* plain = Regist("d002");
    ASSERT_TRUE(finder_only && plain);
    PLYR_WRK p{};
    ingame_wrk.plyr = &p;
    MapObjUpdate(-1);
    EXPECT_NE(finder_only->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(plain->flags & MAP_PUT_HIDE, 0u);
    // The camera raised: the player code ends the finder's start and
    // refreshes the objects.
    p.flags = PLYR_FLG_FINDER_START | PLYR_FLG_ANIME_END;
    PlyrFinderStartEnd();
    ASSERT_TRUE(PlyrIsFinderView(&p));
    EXPECT_EQ(finder_only->flags & MAP_PUT_HIDE, 0u) << "seen through the finder";
    EXPECT_NE(plain->flags & MAP_PUT_HIDE, 0u);
    // And lowered.
    PlyrFinderModeEnd();
    EXPECT_NE(finder_only->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(plain->flags & MAP_PUT_HIDE, 0u);
    ingame_wrk.plyr = nullptr;
    ReqFinderInOverRap(0);
    ApproachCameraCrossFadeSW(0);
}

TEST_F(MapObjWrkTest, TheLookSearchTakesTheNearestShownFurnitureInSight) {
    struct Obj {
        const char* name;
        float x;
        uint8_t visible, look;
    } objs[] = {{"f001", 5, 1, 1}, {"f002", 3, 1, 1}, {"f003", 1, 1, 0}, {"f005", 2, 2, 1}, {"f006", 30, 1, 1}};
    std::vector<FURN_SAVE_ROW> rows;
    for (const Obj& o : objs) rows.push_back(FurnRow(5, o.name, o.visible, 0, o.look));
    TestData::InstallFurnRows(rows);
    MAP_PUT* puts[5];
    for (int i = 0; i < 5; ++i) {
        const float pos[4] = {objs[i].x, 0, 0, 1}, rot[4] = {}, scale[4] = {1, 1, 1, 1};
        puts[i] = MapObjRegist(0, objs[i].name, pos, rot, scale, nullptr);
    }

    // Looked at from the origin (no model), the walls tested from the
    // character 10 behind the object at x 3: a wall halfway cuts off that
    // one but not the one at x 5.
    PLYR_WRK player{};
    player.pos[0] = 3;
    player.pos[2] = -10;
    player.pos[3] = 1;
    ingame_wrk.plyr = &player;
    TestData::SightRoom room;
    room.Wall(2.5f, -5.1f, 3.5f, -4.9f);
    PlyrLookInit();
    PLYR_LOOK_WRK* look = PlyrLookGetWrk(9);
    ASSERT_EQ(MapObjLookSearch(), 1);
    EXPECT_EQ(static_cast<MAP_OBJ_WRK*>(look->target)->put, puts[0]) << "the nearer one is out of sight";
    EXPECT_FLOAT_EQ(look->dist, 5.0f);
    EXPECT_EQ(look->prm, PlyrLookGetPrm(9));
    room.NoWalls();
    look->time = 10.0f;  // another target still holds the gaze
    look->last = nullptr;
    EXPECT_EQ(MapObjLookSearch(), 0) << "the look timer disagrees";
    EXPECT_EQ(static_cast<MAP_OBJ_WRK*>(look->target)->put, puts[1]);
    EXPECT_FLOAT_EQ(look->dist, 5.0f) << "not stored";
    for (int i = 0; i < FurnSaveGetNum(); ++i) FurnSaveGetRow(i)->look = 0;
    look->time = 0.0f;
    EXPECT_EQ(MapObjLookSearch(), 0);
    EXPECT_EQ(look->target, nullptr);
    ingame_wrk.plyr = nullptr;
    PlyrLookInit();
}

}  // namespace

}  // namespace MapObjWrkCases
