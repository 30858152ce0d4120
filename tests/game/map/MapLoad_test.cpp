// Room buffers over the real load queue: a synthetic room (area model pack,
// object pack with furniture, a motion pack and the room data container)
// loads into its buffer, is set up, shown and drawn; rooms move between the
// two buffers; rooms that do not fit are refused.
#include "game/map/MapLoad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/ingame/map_area.h"
#include "game/ingame/FurnLoad.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/MapPut.h"
#include "game/map/MapRoomFile.h"
#include "game/map/RegDat.h"
#include "game/map/RoomLoadAddr.h"
#include "game/map/map_height.h"
#include "game/photo/photo_obj.h"
#include "support/ingame_tables.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/mesh_recorder.h"
#include "support/model_writer.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapLoadCases {

namespace {

using namespace TestData;

constexpr int kMotionPack = 5300;  // of furniture 4 (model file 2787)
constexpr int kFurnitureModel0 = 2783;
constexpr int kBigRoom = 3;
constexpr int kOldRoom = 4;  // loaded by its room file
constexpr int kPacklessRoom = 6;  // its object pack listed on the disc, empty

int RoomFile(int room) { return 7304 + 7 * room; }

int AreaPack(int room) { return 7303 + 7 * room; }
int ObjectPack(int room, int side = 0) { return 7305 + 7 * room + side; }

Bytes MotionPack() {
    BmdSpec s;
    s.rot.assign(1, {Vec4{0, 0, 0, 1}});
    s.trans.assign(1, {Vec4{0, 0, 0, 1}});
    return Pk4(std::vector<Bytes>{Pk4(std::vector<Bytes>{Bmd(s)})});
}

// Room r at world x 100 r: its region file 10 + r (file and section label
// (10 + r) x 1000) covers 0..20 by 0..20 of the room, its floor lies at
// height 3, light 3 sits at (1, 2, 3) of the room; the position file places
// `placed` (furniture 0 and 4 by default).
Bytes ContainerOf(int r, std::vector<PosEntry> placed = {{"p.f000", {1, 0, 2, 1}}, {"p.f004", {3, 0, 4, 1}}}) {
    static GRA3DLIGHTDATA set{};
    set.ambient[0] = 0.5f;
    set.lights[3].type = G3D_LIGHT_POINT;
    set.lights[3].position[0] = 1, set.lights[3].position[1] = 2, set.lights[3].position[2] = 3;
    set.lights[3].position[3] = 1;
    set.status[3].enabled = 1;
    RegionSpec region;
    region.fileNo = 10 + r;
    region.label = uint32_t((10 + r) * 1000);
    region.sections = {{6, uint32_t((10 + r) * 1000), {}}};
    region.rects = {RegionSquare(0, 0, 0, 20, 20)};
    HeightSpec height = HeightSpec::Grid({0, 20}, {-20, 0});
    height.FloorSquare(-1, -21, 21, 1, 3);
    RcbGroup walls;
    walls.Object("hit_0", {{0, 0, 1, 1}});
    placed.insert(placed.begin(), PosEntry{"x.area_pos", {100.0f * r, 0, 0, 1}});
    return Pk4(std::vector<Bytes>{LightFile(set), Pk4(std::vector<Bytes>{RegionFile(region)}), HeightFile(height),
                                  RcbFile({walls}), Phf({{"0", PositionFile(placed)}}), Bytes(16, 0)});
}

Bytes Furniture() { return MeshPackage({-1, -1, -1, 1}, {1, 1, 1, 1}); }

// The object pack of room r: furniture 0 and 4, then the room data container.
Bytes ObjectPackOf(int r) { return Phf({{"f000", Furniture()}, {"f004", Furniture()}, {"room", ContainerOf(r)}}); }

Bytes AreaModel() { return MeshPackage({-8, -8, -8, 1}, {8, 8, 8, 1}, {{"cld", Cld(1, {CldShape{}})}}); }

TestSound::System room_load_files([](TestSound::DataSet& set) {
    for (int r : {1, 2, 48}) set.Add(AreaPack(r), AreaModel());
    set.Add(ObjectPack(1), ObjectPackOf(1));
    set.Add(ObjectPack(2), ObjectPackOf(2));
    set.Add(ObjectPack(48, 1), ObjectPackOf(48));
    set.Add(kMotionPack, MotionPack());
    set.Add(AreaPack(kBigRoom), Bytes(0x345000)).in_image = false;
    set.Add(ObjectPack(kBigRoom), ObjectPackOf(kBigRoom));
    set.Add(RoomFile(kBigRoom), ContainerOf(kBigRoom));
    // Furniture 0 and 4 (twice), a furniture whose model file does
    // not exist and an entry without a '.'.
    set.Add(AreaPack(kOldRoom), AreaModel());
    set.Add(RoomFile(kOldRoom), ContainerOf(kOldRoom, {{"p.f000", {1, 0, 2, 1}},
                                                       {"p.f004", {3, 0, 4, 1}},
                                                       {"p.f004_zN010", {5, 0, 4, 1}},
                                                       {"p.f099", {5, 0, 5, 1}},
                                                       {"f000", {5, 0, 6, 1}}}));
    set.Add(kFurnitureModel0, Furniture());
    set.Add(kFurnitureModel0 + 4, Furniture());
    set.Add(AreaPack(kPacklessRoom), AreaModel());
    set.Add(ObjectPack(kPacklessRoom), {}).name = "room_6.phf";
});

class MapLoadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(room_load_files.Start());
        StartGraph3d(0.0f, -20.0f, -100.0f);
        model_collision_set.Init();
        TestData::ResetIngameTables();
        // Subject 3 of room 1 takes a slot when the room is entered.
        PhotoObjInit();
        PhotoObjDatInit();
        PhotoObjSetPhotoable(3);
        MapStartNoSet(-1);
    }
    void TearDown() override {
        ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() == 1; }));
        MapReleaseAll();
        MapLoadInit(-1);
        MapPutResetAll();
    }

    static ModelCollision* CollisionOf(int b) { return MapLoadBuff[b].model.manager->GetCollision(); }
    static uint32_t SgdOf(const MAP_OBJ_MDL& m) {
        return static_cast<uint32_t>(Vantor_GetPs2Address(m.manager->GetObject()->GetSgd(0)));
    }
};

TEST_F(MapLoadTest, TheStartRoomLoadsShowsAndDraws) {
    EXPECT_EQ(MapPlayStartReset(), 0);
    EXPECT_EQ(MapLoadDrawID, 0);
    EXPECT_EQ(MapLoadBuff[0].room, 1) << "no start room: room 1";
    EXPECT_EQ(MapLoadBuff[0].flags, MAP_ROOM_HIDE | MAP_ROOM_LOADING);
    EXPECT_EQ(MapLoadCheckLoadNow(), 1);
    EXPECT_EQ(MapLoadCheckLoadEnd(0), 0);
    EXPECT_EQ(photo_obj_slot[0].subject, 3) << "room 1's subjects were switched on";
    EXPECT_EQ(MapLoadWaitMain(), -1) << "the first poll at most takes the object pack over";
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(MapPlayStartIsReady(), 1);

    // Set up and shown.
    MAP_ROOM_DAT& r = MapLoadBuff[0];
    EXPECT_EQ(r.flags, MAP_ROOM_REGIST | MAP_ROOM_PACK);
    EXPECT_EQ(MapLoadCheckDisp(0), 1);
    EXPECT_EQ(MapLoadCheckLoadEnd(0), 1);
    EXPECT_FLOAT_EQ(r.offset[0], 100.0f) << "the area position";
    ASSERT_NE(r.model.manager, nullptr);
    ASSERT_NE(CollisionOf(0), nullptr);
    EXPECT_GE(model_collision_set.Find(CollisionOf(0)), 0);
    EXPECT_FLOAT_EQ(MapDrawGetLightPtr4BuffBank(0, 0)->lights[3].position[0], 101.0f);
    EXPECT_EQ(MapLoadCheckRoomDataNum(&r), 0);
    EXPECT_EQ(MapLoadGetBuffID4Label(11000), 0);
    const float inside[4] = {107, 0, 3, 1}, outside[4] = {7, 0, 3, 1};
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, inside), 0);
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, outside), -1);
    EXPECT_EQ(MapAreaAtPos(0, inside), 1);
    float floor[4];
    EXPECT_EQ(MapAreaGetHeight(floor, inside, 1, 0), 1);
    EXPECT_FLOAT_EQ(floor[1], -3.0f);
    EXPECT_EQ(MapAreaGetHeight(floor, inside, 2, 0), -1) << "not resident";

    // The furniture motion pack arrived behind the two packs.
    void* motion = FurnLoadGetMotPk4(0, "f004");
    ASSERT_NE(motion, nullptr);
    EXPECT_GE(Vantor_GetPs2Address(motion), r.file[2] + r.file_size[2]);
    const Bytes want = MotionPack();
    EXPECT_EQ(std::memcmp(motion, want.data(), 16), 0) << "its head (the motion itself is prepared in place)";
    EXPECT_EQ(FurnLoadGetMotPk4(0, "f000"), nullptr) << "no motion for furniture 0";

    // The room and its two pieces of furniture reach the mesh bridge.
    int furniture = 0;
    for (const MAP_OBJ_WRK& w : map_obj_wrk) furniture += w.buffer == 0 && w.kind == 1 ? 1 : 0;
    EXPECT_EQ(furniture, 2);
    gra3dcamSetPosition(100.0f, -20.0f, -60.0f);
    gra3dcamSetTarget(100.0f, 0.0f, 0.0f, 1);
    gra3dApplyCamera(nullptr, 1, 1);
    MeshRecorder bridge;
    MapPutDrawFlagClear();
    MapDrawAll();
    MapPutDraw(0);
    EXPECT_GE(bridge.Count(SgdOf(r.model)), 1);
    EXPECT_GE(bridge.Count(SgdOf(map_obj_wrk[0].model)), 1);
    EXPECT_GE(bridge.Count(SgdOf(map_obj_wrk[1].model)), 1);
    EXPECT_FLOAT_EQ(map_obj_wrk[0].put->matrix[3][0], 101.0f);
}

TEST_F(MapLoadTest, RoomsMoveBetweenTheBuffers) {
    MapPlayStartReset();
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(MapLoadGetFreeArea(), MAP_ROOM_ADDR1) << "the other buffer lent out";

    // With the current room in buffer 0 a new room goes to buffer 1.
    EXPECT_EQ(MapLoadMoveRoom(2), 1);
    EXPECT_EQ(MapLoadChangeArea(5, -1), -1) << "refused while a load runs";
    EXPECT_EQ(MapLoadGetFreeArea(), 0u);
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(MapLoadCheckDisp(1), 1);
    EXPECT_EQ(MapLoadGetBuffID(2), 1);
    EXPECT_EQ(MapLoadGetBuffID(-5), -2);

    // Hidden: its objects, collision and regions leave the searches.
    MapLoadSetDrawFlg(2, 2);
    EXPECT_EQ(MapLoadCheckDrawFlg(1), 0);
    const float inRoom2[4] = {207, 0, 3, 1};
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, inRoom2), -1);
    ASSERT_EQ(RegDatNoRegNum, 1);
    EXPECT_EQ(RegDatNoRegList[0], MapLoadBuff[1].reg_list[0]);
    EXPECT_LT(model_collision_set.Find(CollisionOf(1)), 0);
    for (const MAP_OBJ_WRK& w : map_obj_wrk) EXPECT_NE(w.buffer, 1);
    MapLoadSetDrawFlg(2, 2);  // twice: nothing more
    EXPECT_EQ(RegDatNoRegNum, 1);

    // A resident room is shown, not loaded.
    EXPECT_EQ(MapLoadMoveRoom(2), 1);
    EXPECT_EQ(MapLoadCheckLoadNow(), 0);
    EXPECT_EQ(MapLoadCheckDrawFlg(1), 1);
    EXPECT_EQ(RegDatNoRegNum, 0);
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, inRoom2), 1);

    // With the current room in buffer 1 a new room goes to buffer 0; room
    // 48 on side 1 loads object pack 7642 and keeps its side.
    MapAreaNoSet(2);
    EXPECT_EQ(MapLoadMoveRoom(2), 1) << "the current room: the last buffer, nothing loaded";
    EXPECT_EQ(MapLoadCheckLoadNow(), 0);
    MapAreaSideSet(1);
    EXPECT_EQ(MapLoadMoveRoom(48), 0);
    EXPECT_EQ(MapLoadBuff[0].file_size[2], static_cast<uint32_t>(GetFileSize(7642)));
    EXPECT_EQ(MapAreaDataGet(48)->side, 1);
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(MapLoadCheckDisp(0), 1);

    // A room loaded again into its own buffer: its regions leave the table
    // before its files are queued over them, so that no region search of a
    // frame reads them while they load.
    const int room2Regions = MapLoadBuff[1].reg_list[0];
    ASSERT_NE(RegDatGetTopAddr(room2Regions), nullptr);
    EXPECT_EQ(MapLoadReload(2), 0);
    EXPECT_EQ(RegDatGetTopAddr(room2Regions), nullptr);
    EXPECT_EQ(MapLoadBuff[1].reg_list[0], -1);
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_NE(MapLoadBuff[1].reg_list[0], -1) << "registered again once loaded";

    // A room whose files pass the buffer's end is not loaded.
    MapAreaNoSet(48);
    EXPECT_EQ(MapLoadMoveRoom(kBigRoom), 1);
    EXPECT_EQ(MapLoadBuff[1].room, -1);
    EXPECT_EQ(MapLoadBuff[1].flags, MAP_ROOM_HIDE);
    EXPECT_EQ(MapLoadCheckLoadNow(), 0);
    EXPECT_EQ(MapLoadWaitMain(), 0);
    EXPECT_NE(TestSound::LogText().find("does not fit buffer 1"), std::string::npos);
}

// A room whose object pack the disc lacks is passed over by the load
// helper as before, but the file is named in the log, by number and name,
// once however often the room is loaded.
TEST_F(MapLoadTest, AnAbsentObjectPackIsNamedOnceWhereItIsAskedFor) {
    MapPlayStartReset();
    ASSERT_TRUE(MapLoadFinish());
    for (int room : {kPacklessRoom, 2, kPacklessRoom}) {
        MapLoadMoveRoom(room);
        ASSERT_TRUE(MapLoadFinish()) << room;
        EXPECT_EQ(MapLoadBuff[1].room, room);
    }
    char line[128];
    std::snprintf(line, sizeof line, "[load] %04x bin/data/room_6.phf: file %d is absent or empty; not loaded",
                  ObjectPack(kPacklessRoom), ObjectPack(kPacklessRoom));
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "named once";
}

// A room whose files the disc lacks (a damaged disc, or an area the disc
// does not hold) loads as an empty room; the log names the room and what it
// lacks, whichever of its files are absent.
TEST_F(MapLoadTest, ARoomWhoseFilesAreAbsentIsNamedWithWhatItLacks) {
    constexpr int kAbsentRoom = 7;  // neither its model pack nor its object pack on the disc
    MapPlayStartReset();
    ASSERT_TRUE(MapLoadFinish());
    for (int room : {kAbsentRoom, kPacklessRoom}) {
        MapLoadMoveRoom(room);
        ASSERT_TRUE(MapLoadFinish()) << room;
        EXPECT_EQ(MapLoadBuff[1].room, room);
    }
    char both[160], pack[160];
    std::snprintf(both, sizeof both,
                  "RoomObjPackLoadReq: room %d lacks its model pack (file %d) and its object pack (file %d): it stays "
                  "empty",
                  kAbsentRoom, AreaPack(kAbsentRoom), ObjectPack(kAbsentRoom));
    std::snprintf(pack, sizeof pack, "RoomObjPackLoadReq: room %d lacks its object pack (file %d): it stays empty",
                  kPacklessRoom, ObjectPack(kPacklessRoom));
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find(both), std::string::npos) << both;
    EXPECT_NE(log.find(pack), std::string::npos) << pack;
    EXPECT_EQ(log.find("RoomObjPackLoadReq: room 2 lacks"), std::string::npos) << "a whole room named";
}

TEST_F(MapLoadTest, RoomsRegisteredIntoABufferMovedShownAloneAndEmptied) {
    MapPlayStartReset();
    ASSERT_TRUE(MapLoadFinish());

    // Registered into a given buffer; refused for a bad buffer or room, a
    // room the other buffer holds, and while a load runs.
    EXPECT_EQ(MapLoadRegistRoom(2, 2), -1);
    EXPECT_EQ(MapLoadRegistRoom(-1, 1), -1);
    EXPECT_EQ(MapLoadRegistRoom(1, 1), -1);
    EXPECT_EQ(MapLoadCheckLoadNow(), 0);
    EXPECT_EQ(MapLoadRegistRoom(2, 1), 0);
    EXPECT_EQ(MapLoadDrawID, 1);
    EXPECT_EQ(MapLoadRegistRoom(48, 0), -1) << "a load runs";
    EXPECT_EQ(MapLoadSetOffset(1, MapLoadBuff[1].offset), -1) << "not loaded yet";

    // The object pack taken over outside the poll; the poll completes.
    ASSERT_TRUE(TestSound::WaitUntil([] { return MapLoadObjPackEnd() != 0; }));
    EXPECT_EQ(MapLoadObjPackEnd(), 1) << "taken over already";
    EXPECT_NE(MapLoadBuff[1].flags & MAP_ROOM_PACK, 0u);
    EXPECT_FLOAT_EQ(MapLoadBuff[1].offset[0], 200.0f);
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(MapLoadObjPackEnd(), 0) << "no load runs";

    // Buffer and label lookups by room.
    struct Find {
        int room, buffer, buffer2, label, slot;
    } finds[] = {{1, 0, 0, 11000, MapLoadBuff[0].reg_list[0]}, {2, 1, 1, 12000, MapLoadBuff[1].reg_list[0]},
                 {2, 1, 1, 11000, -1}, {9, -1, -1, 11000, -1}, {-5, -2, -1, 11000, -1}};
    for (const Find& f : finds) {
        EXPECT_EQ(MapLoadGetBuffID(f.room), f.buffer) << f.room;
        EXPECT_EQ(MapLoadGetBuffID2(f.room), f.buffer2) << f.room;
        EXPECT_EQ(MapLoadFindLabel(f.room, f.label), f.slot) << f.room << " " << f.label;
    }

    // One room shown alone, then the other; an absent room changes nothing.
    MapLoadSetDrawOnly(2);
    EXPECT_EQ(MapLoadCheckDrawFlg(0), 0);
    EXPECT_EQ(MapLoadCheckDrawFlg(1), 1);
    EXPECT_LT(model_collision_set.Find(CollisionOf(0)), 0);
    MapLoadSetDrawOnly(1);
    MapLoadSetDrawOnly(9);
    EXPECT_EQ(MapLoadCheckDrawFlg(0), 1);
    EXPECT_EQ(MapLoadCheckDrawFlg(1), 0);
    MapLoadSetDrawOnly(2);

    // Room 2 moved from x 200 to 300: its regions and height map follow.
    const float to[4] = {300, 0, 0, 1};
    const float atOld[4] = {207, 0, 3, 1}, atNew[4] = {307, 0, 3, 1};
    EXPECT_EQ(MapLoadSetOffset(2, to), -1);
    ASSERT_EQ(MapLoadSetOffset(1, to), 0);
    EXPECT_FLOAT_EQ(MapLoadGetOffset(1)[0], 300.0f);
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, atNew), 1);
    EXPECT_EQ(MapLoadGetBuffID4Pos(0, atOld), -1);
    float floor[4];
    EXPECT_EQ(MapAreaGetHeight(floor, atNew, 2, 0), 1);
    EXPECT_FLOAT_EQ(floor[1], -3.0f);
    EXPECT_EQ(MhGetMapHeight(floor, atOld, 1, 0), 0) << "off the moved grid";

    // The room model's collision on request.
    ModelCollision* c = CollisionOf(1);
    EXPECT_EQ(MapLoadSetCollision(1, 0), 1);
    EXPECT_LT(model_collision_set.Find(c), 0);
    EXPECT_EQ(MapLoadSetCollision(1, 0), 0);
    EXPECT_EQ(MapLoadSetCollision(1, 1), 1);
    EXPECT_GE(model_collision_set.Find(c), 0);
    EXPECT_EQ(MapLoadSetCollision(2, 1), 0);

    // Both emptied at once: their regions are freed.
    const int slots[2] = {MapLoadBuff[0].reg_list[0], MapLoadBuff[1].reg_list[0]};
    MapLoadDeleteRoomAll();
    for (int b = 0; b < 2; ++b) {
        EXPECT_EQ(MapLoadBuff[b].room, -1);
        EXPECT_EQ(MapLoadBuff[b].flags, MAP_ROOM_HIDE);
        EXPECT_EQ(RegDatGetTopAddr(slots[b]), nullptr);
    }
    EXPECT_EQ(MapLoadSetCollision(1, 1), 0);
}

TEST_F(MapLoadTest, TheOlderPathLoadsTheRoomFileAndEachPlacedFurniture) {
    MapPlayStartReset();
    ASSERT_TRUE(MapLoadFinish());
    EXPECT_EQ(RoomFileGetSide(kOldRoom), 0);
    EXPECT_EQ(RoomFileGetMdlPk4(kOldRoom), AreaPack(kOldRoom));

    // Refused when the files pass the buffer's end: nothing queued.
    MAP_ROOM_DAT& r = MapLoadBuff[1];
    EXPECT_EQ(RoomFileLoadReq(kBigRoom, &r), nullptr);
    EXPECT_EQ(r.file[0], 0u);
    EXPECT_EQ(RoomFileIsLoadEnd(), 1) << "slot 1 empty";
    void* past = Vantor_GetHostPointer(MAP_ROOM_END1 - 0x10);
    EXPECT_EQ(RoomFileMdlLoadReq(&r, kOldRoom, &past), nullptr);

    // The area model pack, then the room file, whose data is the container.
    r.room = kOldRoom;
    void* end = RoomFileLoadReq(kOldRoom, &r);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(r.file[0], MAP_ROOM_ADDR1);
    EXPECT_GT(r.file[1], r.file[0]);
    EXPECT_EQ(r.file_size[1], static_cast<uint32_t>(GetFileSize(RoomFile(kOldRoom))));
    EXPECT_EQ(r.file[2], 0u);
    EXPECT_EQ(RoomLoadAddrGetCur(1), end);
    ASSERT_TRUE(TestSound::WaitUntil([] { return RoomFileIsLoadEnd() == 1; }));

    // Taken over: offset, collision, then furniture 0 and 4 once each, 4
    // followed by its motion pack.
    void* free = RoomFileLoadEnd(&r);
    ASSERT_NE(free, nullptr);
    ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() == 1; }));
    EXPECT_FLOAT_EQ(r.offset[0], 400.0f);
    EXPECT_EQ(MapLoadCheckRoomDataNum(&r), 0);
    EXPECT_NE(MapLoadGetRoomData(&r, ROOM_DATA_RCB), nullptr);
    void* f0 = FurnLoadGetMdlPk4(1, "f000");
    void* f4 = FurnLoadGetMdlPk4(1, "f004");
    void* m4 = FurnLoadGetMotPk4(1, "f004");
    EXPECT_EQ(f0, end);
    ASSERT_TRUE(f0 && f4 && m4);
    const Bytes model = Furniture(), motion = MotionPack();
    EXPECT_EQ(std::memcmp(f0, model.data(), model.size()), 0);
    EXPECT_EQ(std::memcmp(f4, model.data(), model.size()), 0);
    EXPECT_EQ(std::memcmp(m4, motion.data(), 16), 0);
    const auto after = [](void* p, int file) { return static_cast<uint8_t*>(p) + ((GetFileSize(file) + 63) & ~63); };
    EXPECT_EQ(f4, after(f0, kFurnitureModel0));
    EXPECT_EQ(m4, after(f4, kFurnitureModel0 + 4));
    EXPECT_EQ(free, after(m4, kMotionPack)) << "nothing more: each model once";
    EXPECT_EQ(FurnLoadGetMotPk4(1, "f000"), nullptr);
    EXPECT_EQ(FurnLoadGetMdlPk4(1, "f099"), nullptr) << "its model file does not exist";
    r.room = -1;
}

TEST(MapLoadAreaFile, AreaModelPacksGiveTheirAreaFileNumber) {
    const int cases[][2] = {{7303, 0}, {7310, 1}, {7303 + 7 * 48, 48}, {7302, -1}, {7304, -1}, {7305, -1}, {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(MapLoadGetAreaFileNo(c[0]), c[1]) << c[0];
}

}  // namespace

}  // namespace MapLoadCases
