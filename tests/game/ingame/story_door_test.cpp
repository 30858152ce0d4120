// Doors and areas: the door table and its state words (a loaded table, door
// numbers it lacks, records past the words), the door search in a synthetic
// room (facing, overlapping doors, the fifth door, lock states, disabled and
// unusable doors, the action skip), phase 34 through an open door into the
// next area and with a locked door, the heroine's loaded model playing her
// door animations to their ends as the door's modes wait for them, and the
// area number, side and data.
#include "game/player/player.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/story_door.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/common/lock_tbl.h"
#include "game/file/fileload.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/enemy/random_ghost.h"
#include "game/ingame/map_area.h"
#include "game/ingame/ev_ghost.h"
#include "game/ingame/ev_se.h"
#include "game/file/file_cache.h"
#include "game/graph3d/char_draw.h"
#include "game/map/MapDoor.h"
#include "game/player/plyr_mdl_life.h"
#include "game/map/MapDraw.h"
#include "game/map/MapLBuff.h"
#include "game/map/MapLight.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/RegDat.h"
#include "game/map/event_camera.h"
#include "game/map/map_rectangle.h"
#include "game/system/gphase.h"
#define FAKE_BANKS_WRAPS
#include "support/fake_banks.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/player_files.h"
#include "support/window_fixture.h"
#include "tests/game/ingame/ingame_fixture.h"
#include "vantor/vantor_rand.h"

namespace StoryDoorCases {

namespace {

using namespace TestData;

constexpr int kHere = 5, kThere = 6, kDoor = 7;
// Each room's region file lies where the game keeps it: at the start of the
// room buffer that holds the room. The game loads into a room buffer only
// when it begins a room load there, and that first deletes the buffer's
// region list; every other load of these cases (the heroine's files, the
// windows' layouts, the door model) goes to the system heap or to the door
// animation area below buffer 0. Bytes placed in the system heap were written
// over by the loader while the door frames searched them.
constexpr uint32_t kRegionAt[2] = {MAP_ROOM_ADDR0, MAP_ROOM_ADDR1};
// Where the character stands: in the doorway, off the rectangles' diagonals.
constexpr float kX = 10.3f;

DOOR_STAT_DAT Door(int number, int area = kThere, uint16_t angle = 0) {
    DOOR_STAT_DAT d{};
    d.number = number;
    d.area = area;
    d.mh = 3;
    d.type = 1;
    d.mark = 2;
    d.angle = angle;
    d.se = 0;
    d.facing = 90.0f;
    d.cam_pos[2] = 5.0f;
    return d;
}

// The door table file: doors 1-256, then door 900 past the state words.
Bytes DoorFile() {
    std::vector<DOOR_STAT_DAT> doors;
    for (int i = 1; i <= 256; ++i) doors.push_back(Door(i));
    doors.push_back(Door(900));
    return RecordFile(doors);
}

// The area data and furniture files are one byte larger than their blocks.
TestSound::System door_files([](TestSound::DataSet& set) {
    set.Add(2774, DoorFile());
    set.Add(2775, Bytes(0x3001, 0));
    set.Add(2776, Bytes(2561, 0));
    TestData::AddPlayerFiles(set, 0);
});

constexpr uint32_t kDoorSe = 7267u << 16;

class Doors : public IngameFixture::Play {
protected:
    void SetUp() override {
        Play::SetUp();
        ASSERT_TRUE(door_files.Start());
        RegDatInit();
        MapNoRooms();
        LockTblInit();
        TestWindows::sounds.clear();
        GetLayoutSeWrk()->StopAll();
        plyr_wrk[0].pos[0] = kX, plyr_wrk[0].pos[2] = 9.1f, plyr_wrk[0].pos[3] = 1;
        pad_wrk[0].pressed = uint16_t(pad_key[0] & 0xFFFF);
        LoadHeroine();
    }
    void TearDown() override {
        PlyrMdlReleaseAll();
        CharDrawInit();
        MapDoorDelete();
        MapDoorInit();
        MapNoRooms();
        RegDatInit();
        LockTblInit();
        pad_wrk[0].pressed = 0;
        Play::TearDown();
    }
    // The region file of the room in buffer b: its outline x 0..20 by
    // z0..z1, and for each door its rectangles (x0, z0, x1, z1).
    static int Region(int b, int file, float z0, float z1,
                      const std::vector<std::pair<int, std::vector<std::array<float, 4>>>>& doors) {
        RegionSpec spec;
        spec.label = uint32_t(file * 1000);
        spec.fileNo = file;
        spec.sections = {{6, spec.label, {}}};
        spec.rects = {RegionSquare(0, 0, z0, 20, z1)};
        for (const auto& [number, rects] : doors) {
            const int32_t section = int32_t(spec.sections.size());
            spec.sections.push_back({18, spec.label + uint32_t(section), Bytes{uint8_t(number), uint8_t(number >> 8), 0, 0}});
            for (const auto& r : rects) spec.rects.push_back(RegionSquare(section, r[0], r[1], r[2], r[3]));
        }
        const Bytes bytes = RegionFile(spec);
        return RegDatRegist(PlaceBytes(kRegionAt[b], bytes), uint32_t(bytes.size()));
    }
    // Area 5 in buffer 0 (z 0..10) with the doors, area 6 in buffer 1 (z 10..20).
    void Rooms(const std::vector<std::pair<int, std::vector<std::array<float, 4>>>>& doors) {
        MapResidentRoom(0, kHere)->reg_list[0] = int8_t(Region(0, 1, 0, 10, doors));
        MapResidentRoom(1, kThere)->reg_list[0] = int8_t(Region(1, 2, 10, 20, {}));
        MapLoadMoveRoom(kHere);
        MapAreaNoSet(kHere);
    }
    static int Search(float degrees = 0) {
        return PlyrCheckAction(degrees * 3.1415927f / 180.0f, plyr_wrk[0].pos, 0);
    }
    static bool LocksClear() {
        for (int l : {1, 3, 8, 9, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23})
            if (IsLockTblOn(l)) return false;
        return true;
    }
    // The heroine with her model loaded, as play starts her: her door
    // animations play their scripts, whose ends the door's modes wait for.
    static void LoadHeroine() {
        CharDrawInit();
        ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
        ASSERT_EQ(PlyrMdlIsReady(0), 1);
        plyr_wrk[0].anime = 255;
    }
    // Runs phase 34's frames until its mode function is done; the mode of
    // each frame.
    static std::vector<int> RunDoor(int max = 20) {
        std::vector<int> modes;
        for (int n = 0; n < max; ++n) {
            modes.push_back(MapDoorModeGet());
            if (modes.back() == MAP_DOOR_MODE_NONE) break;
            one_Story_Door_Open();
        }
        return modes;
    }
    // Runs phase 34's frames while the door mode stays `mode`; the frames
    // run (kDoorFrames + 1 when it never changed).
    static int RunWhile(int mode) {
        int n = 0;
        while (MapDoorModeGet() == mode && n <= kDoorFrames) {
            one_Story_Door_Open();
            ++n;
        }
        return n;
    }
    // Far more frames than her two-key door animations take.
    static constexpr int kDoorFrames = 120;
};

TEST_F(Doors, TheLoadedTableGivesDoorsAndItsWordsAndMissingDoorsShareWordZero) {
    DoorStatLoad();
    ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() != 0; }));
    DoorStatClear();
    ASSERT_NE(DoorStatGetData(256), nullptr);
    EXPECT_EQ(DoorStatGetNo(256), 255);
    EXPECT_EQ(DoorStatGetData(900), nullptr) << "past the 256 words: missing";
    DoorStatSetLock(256, 3);
    EXPECT_EQ(DoorStatGetLock(256), 3);
    EXPECT_EQ(*DoorStatGetWrk(256), 3u);
    DoorStatSetLock(900, 1);
    DoorStatSetKnown(5000, 1);
    void* words;
    ASSERT_EQ(DoorStatSaveGet(&words), 1028);
    EXPECT_EQ(static_cast<uint32_t*>(words)[0], 0x9u) << "writes of missing doors";
    EXPECT_EQ(DoorStatGetLock(4711), 1);
    EXPECT_EQ(DoorStatIsKnown(4711), -1);
    EXPECT_EQ(DoorStatGetFlag(1), 1u);
    DoorStatSetNoUse(3, 1);
    EXPECT_EQ(DoorStatIsNoUse(3), -1);
    EXPECT_EQ(DoorStatIsNoUse(4), 0);
    int marks[256];
    EXPECT_EQ(DoorGetMarkDoors(2, marks), 256) << "at most the 256 doors with words";
    EXPECT_EQ(marks[255], 256);
    EXPECT_EQ(DoorGetMarkDoorNos(3, marks), 0);
    DoorStatFree();
    EXPECT_EQ(DoorStatGetData(1), nullptr);

    // Records that are too small or not a multiple of 4 bytes hold no doors.
    for (int size : {60, 66}) {
        const Bytes table = RecordFile(std::vector<DOOR_STAT_DAT>{Door(1)}, size);
        DoorStatSetTable(table.data(), uint32_t(table.size()));
        EXPECT_EQ(DoorStatGetData(1), nullptr) << size;
    }
    DoorStatSetTable(nullptr, 0);
}

TEST_F(Doors, AlwaysKnownDoorsAndTheFilesLargerThanTheirBlocks) {
    InstallDoorTable({Door(999), Door(1000), Door(1999), Door(2000)});
    DoorStatApply();
    EXPECT_EQ(DoorStatIsKnown(999), 0);
    EXPECT_EQ(DoorStatIsKnown(1000), -1);
    EXPECT_EQ(DoorStatIsKnown(1999), -1);
    EXPECT_EQ(DoorStatIsKnown(2000), 0);
    DoorStatClearKnownAll();
    EXPECT_EQ(DoorStatIsKnown(1000), 0);

    FurnSaveAlloc();
    MapAreaDataAlloc();
    ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() != 0; }));
    EXPECT_EQ(FurnSaveGetNum(), 0) << "refused: the block stays empty";
    EXPECT_EQ(MapAreaDataGet(0), nullptr);
}

TEST_F(Doors, ADoorOpensWithin30DegreesOfTheFacing) {
    InstallDoorTable({Door(kDoor, kThere, 30)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    EXPECT_EQ(Search(0), 1);
    EXPECT_EQ(MapDoorIdGet(), kDoor);
    EXPECT_EQ(MapDoorAreaGet(), kHere);
    EXPECT_EQ(Search(60), 1);
    EXPECT_EQ(Search(-1), 0);
    EXPECT_EQ(MapDoorIdGet(), -1) << "the selection is dropped";
    EXPECT_EQ(Search(61), 0);
    InstallDoorTable({Door(kDoor, kThere, 330)});
    EXPECT_EQ(Search(-10), 1);
    EXPECT_EQ(Search(-30), 1);
    EXPECT_EQ(Search(-61), 0);
}

TEST_F(Doors, OfOverlappingDoorsTheOneWithMoreHitsWinsAndAFifthIsIgnored) {
    InstallDoorTable({Door(1), Door(2), Door(3), Door(4), Door(5)});
    Rooms({{1, {{8, 8, 12, 10}}}, {2, {{9, 8, 11, 10}, {7, 7, 13, 10}}}});
    ASSERT_EQ(Search(), 1);
    EXPECT_EQ(MapDoorIdGet(), 2);
    MapNoRooms();
    RegDatInit();
    Rooms({{1, {{8, 8, 12, 10}}}, {2, {{8, 8, 12, 10}}}, {3, {{8, 8, 12, 10}}}, {4, {{8, 8, 12, 10}}},
           {5, {{8, 8, 12, 10}, {7, 7, 13, 10}, {6, 6, 14, 10}}}});
    ASSERT_EQ(Search(), 1);
    EXPECT_EQ(MapDoorIdGet(), 1) << "a tie: the first; door 5 never listed";
}

TEST_F(Doors, LockStatesUnusableAndDisabledDoorsAndTheConditionsOfAPress) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    DoorStatSetLock(kDoor, 2);
    EXPECT_EQ(Search(), 0) << "known only";
    EXPECT_EQ(DoorStatIsKnown(kDoor), -1);
    EXPECT_EQ(MapDoorIdGet(), -1);
    DoorStatSetLock(kDoor, 3);
    EXPECT_EQ(Search(), 1) << "locked doors are tried";
    DoorStatSetNoUse(kDoor, 1);
    EXPECT_EQ(Search(), 0);
    DoorStatSetNoUse(kDoor, 0);
    DoorStatSetLock(123, 1);  // not in the table: word 0 bit 0
    EXPECT_EQ(Search(), 0) << "every door disabled";
    DoorStatSetLock(123, 0);
    plyr_wrk[0].mode = 5;
    EXPECT_EQ(Search(), 0) << "not in mode 0";
    plyr_wrk[0].mode = 0;
    plyr_wrk[0].flags = 0x800000;
    EXPECT_EQ(Search(), 0) << "the finder is up";
    plyr_wrk[0].flags = 0;
    pad_wrk[0].pressed = 0;
    EXPECT_EQ(Search(), 0) << "no press";
    pad_wrk[0].pressed = uint16_t(pad_key[0] & 0xFFFF);
    LockTblInc(3);
    EXPECT_EQ(Search(), 0) << "lock 3";
    LockTblDec(3);
    plyr_wrk[0].pos[0] = 2;
    EXPECT_EQ(Search(), 0) << "no door here";
}

TEST_F(Doors, ThePlayFrameRequestsPhase34UnlessActionsAreSkipped) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    // She stands a while first: the search reads her facing from her model,
    // blended from its first pose into her standing one.
    for (int n = 0; n < 10; ++n) IngameMain(0x10);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    LockTblInc(4);
    IngameMain(0);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "lock 4 stops the action checks";
    LockTblDec(4);
    {
        // A character whose model is still loading.
        CharPlayerModel loading(&plyr_wrk[2]);
        plyr_wrk[2].mdl = &loading;
        IngameMain(0);
        plyr_wrk[2].mdl = nullptr;
    }
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "the characters are not ready";
    EXPECT_EQ(IngameMain(0), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 34);
    EXPECT_EQ(MapDoorIdGet(), kDoor);
    EXPECT_EQ(ini_func[34], init_Story_Door_Open);
    EXPECT_EQ(one_func[34], one_Story_Door_Open);
    EXPECT_EQ(end_func[34], end_Story_Door_Open);
}

TEST_F(Doors, AnOpenDoorLeadsIntoTheNextAreaAndLeavesTheLocksAsFound) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    const DOOR_DAT* type = DoorDatGet(Door(kDoor).type);
    ASSERT_NE(type, nullptr);
    plyr_wrk[0].mh_no = 11;
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;  // the frames of the door search no further
    ASSERT_EQ(init_Story_Door_Open(), 1);
    EXPECT_FLOAT_EQ(plyr_wrk[0].rot[1], 3.1415927f / 2) << "the door's facing";
    EXPECT_EQ(DoorStatIsKnown(kDoor), -1);
    EXPECT_EQ(MapAreaNoGet(), kHere) << "the area changes once the door is passed";
    EXPECT_EQ(MapDoorRoomMhGet(0), 11);
    EXPECT_EQ(MapDoorRoomMhGet(1), 3);
    EXPECT_TRUE(IsLockTblOn(20));
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_BFO);
    EXPECT_EQ(plyr_wrk[0].anime, type->anim[0]) << "she reaches for the door";
    const int reach = RunWhile(MAP_DOOR_MODE_BFO);
    EXPECT_GT(reach, 1) << "the door waits while she reaches";
    EXPECT_LE(reach, kDoorFrames) << "the reach never ends";
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_WAIT);
    EXPECT_TRUE(IsLockTblOn(8));

    // Left for another phase and entered again: the door goes on.
    end_Story_Door_Open();
    ASSERT_EQ(init_Story_Door_Open(), 1);
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_WAIT);

    one_Story_Door_Open();
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_NOW);
    EXPECT_EQ(MapDoorModeIsMove(), 1);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{kDoorSe | 0}) << "it opens";
    EXPECT_EQ(plyr_wrk[0].mode, PLYR_MODE_DOOR) << "the passing animation";
    EXPECT_NE(plyr_wrk[0].flags & (1ull << 4), 0u);
    EXPECT_EQ(plyr_wrk[0].anime, type->anim[1]) << "she steps through";
    const int through = RunWhile(MAP_DOOR_MODE_NOW);
    EXPECT_GT(through, 1) << "the door waits while she steps through";
    EXPECT_LE(through, kDoorFrames) << "the step through never ends: she stands in the doorway for ever";
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_AFT) << "still in the doorway";
    EXPECT_EQ(plyr_wrk[0].mode, PLYR_MODE_NORMAL) << "the door mode ends with her step";
    EXPECT_EQ(MapDoorModeIsOpen(), 1);
    one_Story_Door_Open();
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_AFT);
    EXPECT_EQ(MapAreaNoGet(), kHere);

    plyr_wrk[0].pos[2] = 15;  // through into area 6
    Vantor_SRand(3);
    const std::vector<int> modes = RunDoor();
    EXPECT_EQ(modes, (std::vector<int>{MAP_DOOR_MODE_AFT, 0, MAP_DOOR_MODE_NONE})) << "AFT, AFT-end, done";
    EXPECT_EQ(MapAreaNoGet(), kThere);
    EXPECT_EQ(plyr_wrk[0].mh_no, 3) << "the door's destination height number";
    EXPECT_EQ(GetLayoutSeWrk()->area, kThere);
    EXPECT_EQ(rand_ghost_wrk.cur_area, kThere) << "the random ghosts follow";
    EXPECT_EQ(TestWindows::sounds.back(), kDoorSe | 1) << "it closes";
    EXPECT_EQ(one_Story_Door_Open(), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    EXPECT_EQ(end_Story_Door_Open(), 1);
    EXPECT_EQ(MapDoorIdGet(), -1);
    EXPECT_EQ(MapDoorAreaGet(), -1);
    EXPECT_TRUE(LocksClear());
}

TEST_F(Doors, TheDoorsPutBlendsTheLightsWhileOpenAndTakesTheNewAreasAfter) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    MapLBuffInit();
    MAP_PUT* put = MapPutSetFunc(0, nullptr, 0x20);
    ASSERT_NE(put, nullptr);
    ASSERT_NE(MapLBuffLoad(0, kDoor, kDoor, put, -1, 0), nullptr);
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;
    init_Story_Door_Open();
    EXPECT_EQ(MapDoorVecGetPut(), put) << "selected for door mode";
    plyr_wrk[0].pos[0] = kX, plyr_wrk[0].pos[2] = 9.1f;  // stands in the doorway
    RunWhile(MAP_DOOR_MODE_BFO);
    one_Story_Door_Open();
    ASSERT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_NOW);
    EXPECT_EQ(MapPutGetLitPtr(put), MapLightGetDualWork(2));
    EXPECT_EQ(*MapPutGetFlag(put) & 0x1020u, 0x1000u);
    one_Story_Door_Open();
    EXPECT_EQ(*MapPutGetFlag(put) & 0x1000u, 0x1000u) << "blended while she steps through";
    RunWhile(MAP_DOOR_MODE_NOW);
    EXPECT_EQ(*MapPutGetFlag(put) & 0x1000u, 0u) << "the blend ends with the character's animation";
    plyr_wrk[0].pos[2] = 15;
    RunDoor();
    EXPECT_EQ(MapPutGetLitPtr(put), MapDrawGetLightPtr(kThere, 0));
    EXPECT_NE(*MapPutGetFlag(put) & 0x40000u, 0u);
    EXPECT_EQ(MapDoorVecGetPut(), nullptr) << "deselected";
    one_Story_Door_Open();
    end_Story_Door_Open();
    EXPECT_TRUE(LocksClear());
    MapLBuffInit();
    MapPutResetAll();
}

TEST_F(Doors, TurningBackInTheDoorwayKeepsTheArea) {
    EvGhostTblInit();
    EvGhostTblRegist(kHere, 0, 41, 0);
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;
    init_Story_Door_Open();
    RunWhile(MAP_DOOR_MODE_BFO);
    one_Story_Door_Open();
    RunWhile(MAP_DOOR_MODE_NOW);
    ASSERT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_AFT);
    plyr_wrk[0].pos[2] = 4;  // back into area 5
    RunDoor();
    EXPECT_EQ(MapAreaNoGet(), kHere);
    EXPECT_EQ(ev_ghost_ctrl[0].id, 41) << "the event ghosts go back";
    one_Story_Door_Open();
    end_Story_Door_Open();
    EXPECT_TRUE(LocksClear());
    EvGhostTblInit();
}

TEST_F(Doors, ALockedDoorRattlesShowsItsMessageAndReturnsTheCharacter) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    DoorStatSetLock(kDoor, 3);
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;
    ASSERT_EQ(init_Story_Door_Open(), 1);
    EXPECT_EQ(plyr_wrk[0].mode, 6) << "door mode";
    const int reach = RunWhile(MAP_DOOR_MODE_BFO);
    EXPECT_GT(reach, 1) << "she tries the door first";
    EXPECT_LE(reach, kDoorFrames);
    one_Story_Door_Open();
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_CLOSE);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{kDoorSe | 2}) << "the rattle";
    plyr_wrk[0].pos[0] = 99;
    one_Story_Door_Open();
    EXPECT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_NONE) << "the message modes";
    EXPECT_EQ(layout_msg.group, 130);
    EXPECT_EQ(layout_msg.number, 8);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], kX) << "back where it stood";
    EXPECT_EQ(plyr_wrk[0].mode, 0);
    EXPECT_FLOAT_EQ(plyr_wrk[0].radius, 4.8f);
    EXPECT_TRUE(IsLockTblOn(8)) << "held until the message closes";
    MapDoorDelete();
    MapDoorInit();
    LockTblInit();

    // Other lock states return the character without a message.
    DoorStatSetLock(kDoor, 5);
    TestWindows::sounds.clear();
    pad_wrk[0].pressed = uint16_t(pad_key[0] & 0xFFFF);
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;
    init_Story_Door_Open();
    EXPECT_LE(RunWhile(MAP_DOOR_MODE_BFO), kDoorFrames);
    EXPECT_EQ(RunDoor(), (std::vector<int>{MAP_DOOR_MODE_WAIT, MAP_DOOR_MODE_CLOSE, MAP_DOOR_MODE_NONE}));
    one_Story_Door_Open();
    end_Story_Door_Open();
    EXPECT_TRUE(LocksClear());
}

// With every window slot taken the locked door's message cannot open: it
// counts as closed at once, so she is let go and the door's locks come down.
TEST_F(Doors, ALockedDoorsMessageWithoutAWindowSlotLetsHerGo) {
    InstallDoorTable({Door(kDoor)});
    Rooms({{kDoor, {{8, 8, 12, 10}}}});
    DoorStatSetLock(kDoor, 4);
    ASSERT_EQ(Search(), 1);
    pad_wrk[0].pressed = 0;
    ASSERT_EQ(init_Story_Door_Open(), 1);
    EXPECT_LE(RunWhile(MAP_DOOR_MODE_BFO), kDoorFrames);
    for (int type : {0, 1, 2, 3, 4, 6, 7, 8}) LayoutAnimSetFlag(LayoutAnimStart(type, 0), LAYOUT_ANIM_HOLD);
    one_Story_Door_Open();
    ASSERT_EQ(MapDoorModeGet(), MAP_DOOR_MODE_CLOSE);
    plyr_wrk[0].pos[0] = 99;
    for (int i = 0; i < 10 && IsLockTblOn(8); ++i) one_Story_Door_Open();
    EXPECT_FALSE(IsLockTblOn(8)) << "the message counted as closed";
    one_Story_Door_Open();
    end_Story_Door_Open();
    EXPECT_TRUE(LocksClear());
    LayoutAnimClearAll();
}

TEST_F(Doors, TheSideTheHouseFilesAndTheAreaRecords) {
    MapResidentRoom(0, kHere);
    MapResidentRoom(1, kThere);
    MapLoadMoveRoom(kHere);
    MapAreaNoSet(kHere);
    MapAreaSideSet(2);
    EXPECT_EQ(MapAreaSideGet(), 0);
    MapAreaSideSet(0);
    EXPECT_EQ(MapLoadGetBuffID(kThere), 1) << "the side set already: no buffer emptied";
    EXPECT_EQ(MapAreaFileNoGet(47), 47);
    MapAreaSideSet(1);
    EXPECT_EQ(MapAreaSideGet(), 1);
    EXPECT_EQ(MapLoadGetBuffID(kThere), -1) << "the other buffer emptied";
    EXPECT_EQ(MapLoadGetBuffID(kHere), 0);
    EXPECT_EQ(MapAreaFileNoGet(47), 53);
    EXPECT_EQ(MapAreaFileNoGet(52), 58);
    EXPECT_EQ(MapAreaFileNoGet(53), 53);
    EXPECT_EQ(MapAreaIsSideArea(46), 0);

    MAP_AREA_DAT a{}, b{}, c{};
    a.area = 4, a.camera = 1;
    b.area = 4, b.camera = 2;
    c.area = 9;
    InstallAreaData({a, b, c});
    ASSERT_NE(MapAreaDataGet(4), nullptr);
    EXPECT_EQ(MapAreaDataGet(4)->camera, 2) << "the last record of the area";
    EXPECT_EQ(MapAreaDataGet(5), nullptr);
    MapAreaCameraSet(4);
    EXPECT_EQ(mrec_cam.set, 2);
    MapAreaCameraSet(5);
    EXPECT_EQ(mrec_cam.set, 2) << "no record: the camera set stays";
    void* block;
    ASSERT_EQ(MapAreaDataGetSaveData(&block), 2560);
    const int32_t size40 = 40, too_many = 100;
    std::memcpy(static_cast<uint8_t*>(block) + 12, &size40, 4);
    EXPECT_EQ(MapAreaDataGet(9), nullptr) << "records not of 36 bytes";
    const int32_t size36 = 36;
    std::memcpy(static_cast<uint8_t*>(block) + 12, &size36, 4);
    std::memcpy(static_cast<uint8_t*>(block) + 8, &too_many, 4);
    EXPECT_EQ(MapAreaDataGet(9), nullptr) << "the count runs past the block";
    ASSERT_EQ(MapAreaGetSaveData(&block), 8);
    EXPECT_EQ(static_cast<int32_t*>(block)[0], kHere);
    EXPECT_EQ(static_cast<int32_t*>(block)[1], 1);
    MapAreaSideInit();
}

TEST_F(Doors, AnAreaChangeWaitsForTheEventsAndSetsHeightFloorAreaAndSound) {
    MapResidentRoom(0, kHere);
    MapAreaNoSet(kHere);
    plyr_wrk[0].mh_no = 2;
    FakeBanks::Reset(true);  // a flagged event bank of the set last filled still loads
    FakeBanks::loaded = 0;
    ev_seInit();
    ev_se_loaded[ev_se_toggle ^ 1][0] = EV_SE_FILE{700, 1};
    EXPECT_EQ(MapAreaChange(kThere, 4), 1);
    EXPECT_EQ(MapAreaNoGet(), kHere);
    FakeBanks::loaded = 1;
    EXPECT_EQ(MapAreaChange(kHere, 2), 0) << "already there";
    EXPECT_EQ(GetLayoutSeWrk()->area, -1);
    EXPECT_EQ(MapAreaChange(kThere, 4), 0);
    EXPECT_EQ(MapAreaNoGet(), kThere);
    EXPECT_EQ(plyr_wrk[0].mh_no, 4);
    EXPECT_EQ(GetLayoutSeWrk()->area, kThere);
    GetLayoutSeWrk()->StopAll();
    ev_seInit();
    FakeBanks::Reset(false);
}

}  // namespace

}  // namespace StoryDoorCases
