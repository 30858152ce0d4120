// The 2D map's records over synthetic mark layouts, room table and floor
// statistics loaded through the real load queue: the boot load of the mark
// layouts, the floor adjustment, the measuring record, the places and visit
// stamps, the room table's checks and the door and event marks.
#include "game/2d/BpCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpDraw.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLayer.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRec.h"
#include "game/map/MapSnap.h"
#include "game/map/MarkDat.h"
#include "game/map/MarkEvent.h"
#include "game/menu/map_screen.h"
#include "game/menu/story_menu_map.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/system/heap.h"
#include "game/system/packet_buf_mgr.h"
#include "support/ingame_tables.h"
#include "support/sound_system.h"
#include "tools/gamedata/b2d_writer.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace MapSnapCases {

namespace {

using Bytes = std::vector<uint8_t>;

struct Item {
    int id;
    const char* name;
    int x, y, w, h;
};

// A bare layout whose "NewLabel_0" creates the items at their places.
Bytes MarkLayout(const std::vector<Item>& items) {
    TestB2d::Writer w;
    w.Label("_RegistSprite_").End().Label("NewLabel_0");
    for (const Item& i : items)
        w.Sprite(i.id, 0, 0, 0, i.w, i.h, 0, i.name).Select(i.id).Repeat(1, 1).KeyXform(i.x, i.y, 1024, 1024, 128, 0);
    w.End();
    return w.Bytes();
}

// An ECB record file: count at 8, record size at 12, file size at 20,
// records from 32.
Bytes Ecb(int count, int size, const Bytes& records) {
    Bytes b(32, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    put(8, count);
    put(12, size);
    b.insert(b.end(), records.begin(), records.end());
    put(20, int32_t(b.size()));
    return b;
}

template <class T>
void Append(Bytes& b, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof v);
}

Bytes RoomTable() {
    const MAP_SNAP_ROW rows[] = {
        {101, 1, 1, 5, 0, 7, 3, 0, 0}, {101, 2, 1, 5, 0, 8, 4, 0, 0},  {102, 1, 2, 6, 0, 9, 5, 0, 0},
        {12, 1, 3, 7, 0, 10, 6, 0, 0}, {201, 1, 4, 5, 0, 11, 7, 0, 0}, {-1, 1, 5, 9, 0, 12, 8, 0, 0},
    };
    Bytes r;
    for (const MAP_SNAP_ROW& row : rows) Append(r, row);
    return Ecb(6, 12, r);
}

Bytes Statistics() {
    Bytes r;
    for (int16_t floor : {2, 5})
        for (int16_t layer : {0, 1}) Append(r, MAP_SNAP_STAT{floor, layer, 0.0f, 0.0f, 10.0f, 10.0f});
    return Ecb(4, 20, r);
}

constexpr uint32_t kMarkStart = 0xFCF000;

TestSound::System snap_files([](TestSound::DataSet& set) {
    set.Add(MAP_SNAP_TABLE_FILE, RoomTable());
    set.Add(MAP_SNAP_STAT_FILE, Statistics());
    // Floor 2: pieces side by side on layer 0, a door item and a
    // label the map screen excludes; one piece on layer 1; layer 2
    // too big for the mark area; layer 4 only excluded items.
    set.Add(4889, MarkLayout({{1, "Rs101r1", 0, 0, 10, 10},
                              {2, "Rs101r2", 10, 0, 10, 10},
                              {3, "Rs102r1", 20, 0, 10, 10},
                              {4, "door3", 0, 20, 10, 10},
                              {5, "R sa1", 40, 40, 4, 4}}));
    set.Add(4891, MarkLayout({{1, "Rs201r1", 0, 20, 10, 10}}));
    Bytes big = MarkLayout({{1, "Rs1r1", 0, 0, 1, 1}});
    big.resize(0x1E001);
    set.Add(4893, big);
    set.Add(4897, MarkLayout({{1, "door1", 0, 0, 10, 10}, {2, "R ex2", 5, 5, 10, 10}}));
    set.Add(4919, MarkLayout({{1, "Rs301r1", 0, 0, 10, 10}}));
    // The map screen's own packages of floor 2's layers 0 and 1,
    // each with a player marker.
    set.Add(4890, MarkLayout({{1, "Rs101r1", 0, 0, 10, 10}, {2, "R player", 0, 0, 4, 4}}));
    set.Add(4892, MarkLayout({{1, "Rs201r1", 0, 20, 10, 10}, {2, "R player", 0, 0, 4, 4}}));
    // Layer 4's package is on the disc cut short: it holds no layout.
    Bytes cut = MarkLayout({{1, "Rs1r1", 0, 0, 1, 1}});
    cut.resize(24);
    set.Add(4898, cut);
});

class MapSnapTest : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        ASSERT_TRUE(snap_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x100000);
        B2dSystemInit();
        TestData::ResetIngameTables();
        story_map.zoom = 1;
        map_screen_row = nullptr;
        ingame_wrk = INGAME_WRK{};
        MapLoadBuff[0].room = 5;
        MapLoadBuff[1].room = -1;
        MapAreaNoSet(5);
    }
    void TearDown() override {
        ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() == 1; }));
        MapSnapEnd();
        B2dSystemEnd();
        RecordingTest::TearDown();
    }

    // The boot load and the in-game start, with every layout set up.
    static void Start() {
        MarkDatLoadAll();
        MapSnapInit();
        ASSERT_TRUE(TestSound::WaitUntil([] {
            BpCtlFrameReset();
            BpCtlMain();
            return IsLoadEndAll() == 1 && MapSnapIsLoaded() == 1;
        }));
    }
    static int Handle(int file) { return BpCtlGetHandleByFileNo(file); }
    static MAP_SNAP_ROW* Row(int i) { return MapSnapRow(i); }
    static void StandAt(float x, float z) {
        const float pos[4] = {x, 0.0f, z, 1.0f};
        MapSnapUpdate(pos);
    }
};

TEST_F(MapSnapTest, MarkLayoutsLoadOneAfterAnotherSkippingMissingAndOversizeFiles) {
    Start();
    // Floors 0 and 1 have no files: the first existing file starts the area.
    EXPECT_EQ(mark_dat_file[0][1], -1);
    EXPECT_EQ(mark_dat_file[1][4], -1);
    const int first = Handle(4889), second = Handle(4891);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(bp_ctl[first].buffer, Vantor_GetHostPointer(kMarkStart));
    EXPECT_EQ(bp_ctl[second].buffer, Vantor_GetHostPointer(kMarkStart + ((GetFileSize(4889) + 15) & ~15)));
    EXPECT_NE(BpCtlGetFlag(first) & 16u, 0u);
    // A layout that would pass the game text is left out; the next one
    // takes the address it would have had.
    EXPECT_EQ(mark_dat_file[2][2], -1);
    EXPECT_EQ(Handle(4893), -1);
    EXPECT_NE(TestSound::LogText().find("mark layout 4893"), std::string::npos);
    EXPECT_EQ(bp_ctl[Handle(4897)].buffer,
              Vantor_GetHostPointer(kMarkStart + ((GetFileSize(4889) + 15) & ~15) + ((GetFileSize(4891) + 15) & ~15)));
}

TEST_F(MapSnapTest, FloorsAreAdjustedByWorldAndKeptWithinTheTable) {
    Start();
    CMarkDat* md = MapSnapGetMarkDat();
    ASSERT_NE(md, nullptr);
    EXPECT_EQ(md->GetFloor(9), 4);
    EXPECT_EQ(md->GetFloor(-1), 0);
    EXPECT_EQ(md->GetPhfNo(2, 0), 4890);
    EXPECT_EQ(md->GetPhfNo(0, 1), -1);  // missing at boot
    ingame_wrk.world = 1;               // the real world: floors stored 3 higher
    EXPECT_EQ(md->GetPhfNo(2, 0), 4920);
    EXPECT_EQ(md->GetWorldFloor(2), 5);
    EXPECT_EQ(md->GetPhfNo(13, 0), -1);  // 16 - 5 = 11: no such floor
    EXPECT_EQ(md->GetHandle(13, 0), -1);
    md->raw_floor = 1;
    EXPECT_EQ(md->GetPhfNo(2, 0), 4890);
    md->raw_floor = 0;
    int lo = 0, end = 0;
    MarkDatGetFloorRange(&lo, &end);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(end, 5);
}

TEST_F(MapSnapTest, FloorNumbersMapToMapFloors) {
    const int16_t floors[][2] = {{11, 2}, {12, 2}, {13, 3}, {10, 2}, {9, 1}, {8, 1}, {7, 0}, {-40, 0}};
    for (const auto& f : floors) {
        MapSnapSetFloor(f[0]);
        EXPECT_EQ(MapSnapGetFloor(), f[1]) << f[0];
    }
}

TEST_F(MapSnapTest, ItemNamesFindTheirRecords) {
    Start();
    struct Case {
        const char* name;
        int row;  // -1 none
    };
    const Case cases[] = {
        {"Rs101r1", 0}, {"xRs101_r2", 1}, {"rre12r1", 3}, {"Rs10xr1", 5},  // two digits: piece -1
        {"Rs101", -1},  // no further "r": sub-number 0
        {"room", -1},   {"rr", -1},
    };
    for (const Case& c : cases) {
        B2D_ITEM item{};
        item.name = c.name;
        EXPECT_EQ(MapSnapItemGetRow(&item), c.row < 0 ? nullptr : Row(c.row)) << c.name;
    }
    EXPECT_EQ(MapSnapItemGetRow(nullptr), nullptr);
    EXPECT_EQ(MapSnapGetNo(5, 8), 4);
    EXPECT_EQ(MapSnapGetNo(5, 9), -1);
}

TEST_F(MapSnapTest, StandingInAPieceMarksItVisitedAndPublishesItsPlace) {
    Start();
    MapSnapSetFloor(11);
    MapSnapStateUpdate();
    EXPECT_EQ(MapSnapGetWrk()->stamp, 1);  // every record carries stamp 0
    StandAt(30.4f, 60.9f);
    EXPECT_EQ(Row(0)->flags, 0x13);
    EXPECT_EQ(Row(0)->stamp, 1);
    EXPECT_EQ(ingame_wrk.map_place, 7);
    EXPECT_EQ(MapSnapGetCurPlace(), 7);
    EXPECT_EQ(MapSnapIsGroupVisited(1), 1);
    EXPECT_EQ(MapSnapIsGroupVisited(2), 0);

    // A piece of another room is the record under the player, whose place
    // is published, but it is not marked.
    StandAt(230, 60);
    EXPECT_EQ(Row(2)->flags, 0);
    EXPECT_EQ(ingame_wrk.map_place, 9);

    // With tracking off the place is published and nothing marked.
    MapSnapSetUpdate(0);
    StandAt(130, 60);
    EXPECT_EQ(ingame_wrk.map_place, 8);
    EXPECT_EQ(Row(1)->flags, 0);
    MapSnapSetUpdate(1);

    // An earlier run's pieces merge into the current run when one of them
    // is entered again.
    Row(3)->stamp = 1;
    MapSnapGetWrk()->stamp = 2;
    StandAt(30, 60);
    EXPECT_EQ(Row(0)->stamp, 2);
    EXPECT_EQ(Row(3)->stamp, 2);
    EXPECT_EQ(Row(3)->flags, 0x10);

    // A world change clears the visited-in-this-world bits only.
    MapSnapClearFlagAll(0x11);
    EXPECT_EQ(Row(0)->flags, 0x02);
    EXPECT_EQ(Row(3)->flags, 0);
}

TEST_F(MapSnapTest, TheCurrentStampIsTheSmallestFreeValue) {
    Start();
    for (int i = 0; i < MapSnapRowCount(); ++i) Row(i)->stamp = uint8_t(i);
    MapSnapStateUpdate();
    EXPECT_EQ(MapSnapGetWrk()->stamp, 6);
    Row(2)->stamp = 200;
    MapSnapUpdateWorld();
    EXPECT_EQ(MapSnapGetWrk()->stamp, 2);
}

TEST_F(MapSnapTest, ARoomTableThatDoesNotFitItsBlockReadsAsEmpty) {
    Start();
    void* block;
    ASSERT_EQ(MapSnapSaveGet(&block), 2048);
    auto* words = static_cast<int32_t*>(block);
    // 32 + 168 x 12 fits; one record more does not; records under 12 bytes
    // are refused; so is a negative count.
    const int32_t headers[][3] = {{168, 12, 168}, {169, 12, 0}, {6, 11, 0}, {-1, 12, 0}, {1, 2016, 1}, {1, 2017, 0}};
    for (const auto& h : headers) {
        words[2] = h[0];
        words[3] = h[1];
        EXPECT_EQ(MapSnapRowCount(), h[2]) << h[0] << " x " << h[1];
    }
    words[2] = 169;
    words[3] = 12;
    EXPECT_EQ(MapSnapGetNo(5, 7), -1);
    MapSnapSetFloor(11);
    StandAt(50, 50);  // nothing to match
    EXPECT_NE(TestSound::LogText().find("room table of 169 records"), std::string::npos);
}

TEST_F(MapSnapTest, ItemChecksFindVisitedPiecesOverlappingTheItem) {
    Start();
    MapSnapSetFloor(11);
    MapSnapStateUpdate();
    StandAt(-10, -10);  // sets the layers up
    B2D_ITEM* piece = B2dCtlFindItemByName(Handle(4891), "Rs201r1");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(MapSnapCheckItemRect(piece, 0, 2, 1), 0);
    StandAt(30, 260);
    EXPECT_EQ(ingame_wrk.map_place, 11);
    EXPECT_EQ(MapSnapCheckItemRect(piece, 0, 2, 1), 1);
    // Layer 0's rectangle is grown over its pieces only.
    const float* r = MapSnapGetMarkDat()->GetLayerRect(2, 0);
    EXPECT_FLOAT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[2], 300.0f);
    EXPECT_FLOAT_EQ(r[3], 100.0f);
    float pos[4] = {-1, -1, -1, -1};
    const float world[4] = {150, 3, 70, 1};
    MapSnapWorldToMapPos(pos, world, 0);
    EXPECT_FLOAT_EQ(pos[0], 15.0f);
    EXPECT_FLOAT_EQ(pos[1], 3.0f);
    EXPECT_FLOAT_EQ(pos[2], 7.0f);
    // Without statistics for the floor and layer nothing is written.
    MapSnapWorldToMapPos(pos, world, 3);
    EXPECT_FLOAT_EQ(pos[0], 15.0f);
}

TEST_F(MapSnapTest, TheMeasuringRecordGrowsOverDrawnItemsOnly) {
    map_rec.Reset();
    map_rec.AddSprite(10, 20, 100, 40, 512, 1024);
    EXPECT_EQ(map_rec.box[0], 10);
    EXPECT_EQ(map_rec.box[2], 60);
    EXPECT_EQ(map_rec.box[3], 60);
    map_rec.AddQuad(0, 30, 5, 70, 5, 30, 0, 70);
    EXPECT_EQ(map_rec.box[0], 0);
    EXPECT_EQ(map_rec.box[3], 70);
    map_rec.Measure(-1);
    EXPECT_EQ(map_rec.box[2], 60);

    Start();
    MapSnapSetFloor(11);
    StandAt(-10, -10);  // plays every layout's first label
    const int excluded = Handle(4897);
    map_rec.Reset();
    BpCtlClearFlag(excluded, 16);
    map_rec.Measure(excluded);
    EXPECT_EQ(map_rec.empty, 1);
    // The draw hooks are back afterwards.
    EXPECT_EQ(B2dGetSpriteFunc(), B2dDrawSpriteDirect);

    // Only rooms the map shows are measured: every piece visited.
    MapSnapSetFlagAll(0x11);
    int32_t box[4] = {};
    MapSnapMarkDatDraw(box, 0, 0, 1024, 1024);
    // Floors 2-4 of the dream world: the three pieces of layer 0 and the one
    // of layer 1; the door item and the excluded labels are not measured.
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[1], 0);
    EXPECT_EQ(box[2], 30);
    EXPECT_EQ(box[3], 30);
    EXPECT_NE(BpCtlGetFlag(Handle(4889)) & 16u, 0u);
}

TEST_F(MapSnapTest, DoorMarksTakeTheirColourFromTheirDoors) {
    // Doors 1-5 of marks 7, 7, 8, 8, 9; door 3 locked; doors 2-4 known.
    std::vector<DOOR_STAT_DAT> doors(5);
    for (int i = 0; i < 5; ++i) {
        doors[i].number = i + 1;
        doors[i].mark = int16_t(i == 4 ? 9 : 7 + i / 2);
    }
    TestData::InstallDoorTable(doors);
    DoorStatClear();
    DoorStatSetLock(3, 2);
    for (int n : {2, 3, 4}) DoorStatSetKnown(n, 1);
    EXPECT_EQ(MarkDoorGetRgb(7), 0x50E69680u);  // none locked, one known
    EXPECT_EQ(MarkDoorGetRgb(8), 0x80808080u);  // one locked
    EXPECT_EQ(MarkDoorGetRgb(9), 0x80808080u);  // none known
    EXPECT_EQ(MarkDoorGetRgb(10), 0x80808080u); // no door

    CMarkDoor marks;
    const int64_t sprite[8] = {0, 0, 8, 8, 10, 10, 1024, 1024};
    for (int i = 0; i < CMarkDoor::kMax + 1; ++i) marks.AddSprite(0, i == 80 ? 99 : 7, 0, 0, sprite, 128, 0, 0);
    EXPECT_EQ(marks.count, 80);
    EXPECT_EQ(marks.Find(99), nullptr);
    EXPECT_EQ(marks.Find(7), &marks.marks[0]);

    // A sprite outside the map view is left out; a quad is drawn whatever
    // its place (the view's scissor clips it).
    marks.Clear();
    const int32_t view[4] = {0, 0, 100, 100};
    std::memcpy(map_rec.view, view, sizeof view);
    const int64_t outside[8] = {0, 0, 8, 8, 200, 10, 1024, 1024};
    const int32_t corners[4][2] = {{300, 300}, {300, 310}, {310, 310}, {310, 300}};
    const int32_t uv[4][2] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}};
    // What each drawing adds to the frame's packet chain.
    const auto written = [&] {
        PACKET_BUF_MGR* packets = GetPacketBufMgr();
        const uint32_t before = packets->cur[packets->index];
        marks.Draw();
        return packets->cur[packets->index] - before;
    };
    marks.AddSprite(0, 7, 0, 0, sprite, 128, 0, 0);
    const uint32_t one = written();
    EXPECT_GT(one, 0u);
    marks.AddSprite(0, 7, 0, 0, outside, 128, 0, 0);
    EXPECT_EQ(written(), one);
    marks.AddQuad(0, CMarkDoor::kNotDoor, 0, 0, corners, uv, 128, 0x80808080u, 0);
    EXPECT_GT(written(), one);
}

TEST_F(MapSnapTest, EventMarksFollowTheirFlagsAndRoom42ReplacesTwoSprites) {
    MarkEventFlagClear();
    EXPECT_EQ(MarkEventIsDrawn(3, 1, 1010), 0);
    EXPECT_EQ(MarkEventIsDrawn(3, 1, 1011), 1);
    MarkEventFlagSet(0, 1);
    MarkEventFlagSet(6, 1);  // ignored
    EXPECT_NE(MarkEventIsDrawn(3, 1, 1010), 0);
    ingame_wrk.world = 1;  // the real world reads floor 0 as stored floor 3
    EXPECT_NE(MarkEventIsDrawn(0, 1, 1010), 0);
    EXPECT_EQ(MarkEventIsDrawn(-1, 0, 1030), 0);  // flag 2
    void* saved;
    EXPECT_EQ(MarkEventFlagSaveGet(&saved), 16);
    EXPECT_EQ(static_cast<int8_t*>(saved)[6], 0);

    PlyrSetCurrent(0);
    MapAreaNoSet(42);
    plyr_wrk[0].room_stage = 3;
    story_map.zoom = 1;  // scale 3.0
    int x = 100, u = 0, v = 0, w = 0, h = 0;
    EXPECT_EQ(MarkEventSpecialSprite(0, 4, 1010, nullptr, &x, &u, &v, &w, &h), 1);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(u, 185);
    EXPECT_EQ(MarkEventSpecialSprite(1, 4, 1006, nullptr, &x, &u, &v, &w, &h), 1);
    EXPECT_EQ(u, 164);
    EXPECT_EQ(MarkEventSpecialSprite(1, 3, 1006, nullptr, &x, &u, &v, &w, &h), 0);
    plyr_wrk[0].room_stage = 10;
    EXPECT_EQ(MarkEventIsSpecialRoom(), 0);
}

TEST_F(MapSnapTest, FloorLayersLoadFadeAndPlaceThePlayerMarkerOnce) {
    Start();
    CMapLayer none;
    none.Load(1);  // every layout of floor 1 is missing
    EXPECT_EQ(none.IsReady(), 1);

    CMapLayer layer;
    layer.Load(2);
    EXPECT_EQ(layer.layouts[0], Handle(4890));
    EXPECT_EQ(layer.layouts[1], Handle(4892));
    EXPECT_EQ(layer.layouts[2], -1);  // left out at boot
    EXPECT_EQ(layer.layouts[3], -1);  // no such file
    const int cut = layer.layouts[4];
    EXPECT_GE(cut, 0) << "asked for: the file is on the disc";
    EXPECT_EQ(layer.IsStill(), 1);
    // The cut package is refused once it arrives, and the layer is ready
    // without it, as without a plan on the disc.
    ASSERT_TRUE(TestSound::WaitUntil([&] { return layer.IsReady() == 1; }));
    EXPECT_EQ(layer.layouts[4], -1);
    EXPECT_EQ(BpCtlGetState(cut), -1) << "its slot is free again";
    EXPECT_NE(TestSound::LogText().find("BpCtl: layout file 4898 is no layout; refused"), std::string::npos);
    EXPECT_EQ(layer.PlayDefault(), 0);

    layer.Fade(0, 128, 16);
    for (int draw = 0; draw < 18; ++draw) {
        map_screen_layer = -1;
        layer.Draw();
        EXPECT_EQ(B2dCtlGetAlpha(layer.layouts[0]), std::min(8 * draw, 128)) << draw;
        EXPECT_EQ(map_screen_layer, 4);  // told of every layer in turn
        EXPECT_EQ(map_screen_floor, 2);
    }

    PlyrSetCurrent(0);
    plyr_wrk[0].pos[0] = 150;
    plyr_wrk[0].pos[2] = 70;
    plyr_wrk[0].rot[1] = -1.5707964f;
    MapSnapSetFloor(11);
    B2D_ITEM* marker = layer.SetPlayer(2, 0, 0);
    ASSERT_NE(marker, nullptr);
    B2D_ITEM* other = B2dCtlFindItemByName(layer.layouts[1], "R player");
    EXPECT_EQ(marker, B2dCtlFindItemByName(layer.layouts[0], "R player"));
    EXPECT_EQ(marker->flags & B2D_ITEM_HIDDEN, 0);
    EXPECT_NE(other->flags & B2D_ITEM_HIDDEN, 0);
    EXPECT_EQ(B2dSprGetPartData(marker, B2D_PART_X), 15);
    EXPECT_EQ(B2dSprGetPartData(marker, B2D_PART_Y), 7);
    EXPECT_EQ(B2dSprGetPartData(marker, B2D_PART_ROT), 450);
    EXPECT_EQ(layer.player_scroll_x, 19);  // the corner 15 + 4
    EXPECT_EQ(layer.SetPlayer(3, 0, 0), nullptr);  // another floor: hidden everywhere
    EXPECT_NE(marker->flags & B2D_ITEM_HIDDEN, 0);

    EXPECT_EQ(layer.Pick(5, 25), B2dCtlFindItemByName(layer.layouts[1], "Rs201r1"));
    EXPECT_EQ(layer.picked_layer, 1);
    EXPECT_EQ(layer.picked_row, Row(4));
    EXPECT_EQ(layer.Pick(600, 400), nullptr);
    EXPECT_EQ(layer.picked_layer, -1);
    EXPECT_EQ(layer.picked_row, nullptr);

    layer.SetScale(2048, 2048);
    layer.SetScroll(10, 0);
    int x = 0, y = 0;
    B2dCtlGetPos(layer.layouts[0], &x, &y);
    EXPECT_EQ(x, 20);  // the floors' origins coincide: the scroll times the scale
    layer.Release();
    EXPECT_EQ(layer.layouts[0], -1);
    EXPECT_EQ(layer.ready, 0);
}

}  // namespace

}  // namespace MapSnapCases
