// Door walls and light-region walls: door leaf quads, the narrow and wide
// quads, the selected door and its copy, light registrations over a region
// file, and save blocks restored with bad values.
#include "game/map/MapLBuff.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/player/player.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/map/RegDat.h"
#include "support/ingame_tables.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/sgd_writer.h"

namespace MapLBuffCases {

namespace {

using namespace TestData;

constexpr uint32_t kRegionAt = 0x01200000;
// Matrices here keep their translation in the fourth row, so this one leaves a leaf at the origin,
// unrotated.
constexpr float kUnit[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// Walls, registrations, puts and rooms are global, so they are cleared both before and after each
// test; otherwise a wall left by one test would push or block in the next.
class MapLBuffTest : public testing::Test {
protected:
    void SetUp() override {
        MapDoorVecInit();
        MapLightRegReset();
        MapPutResetAll();
        TestData::ResetIngameTables();
        RegDatInit();
        MapNoRooms();
        plyr_ = PLYR_WRK{};
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        // The pointer leads into this fixture object, so it must be dropped before the object is
        // destroyed.
        ingame_wrk.plyr = nullptr;
        MapDoorVecInit();
        MapLightRegReset();
        MapPutResetAll();
        MapNoRooms();
    }

    // Push-out moves a circle that overlaps a quad's edge; line tests cross an
// edge.
// A door wall of door `number` in the buffer whose leaf lies at x 0..18
    // with narrow and wide quads.
    static MAP_LBUFF* Door(int buffer, int id, int number, MAP_PUT* put, int label) {
        MAP_LBUFF* e = MapLBuffLoad(buffer, id, number, put, label, 0);
        if (e == nullptr) return nullptr;
        // Slot 0 takes the narrow quad, half width 3, and slot 1 the wide one, half width 10. A
        // swap would turn round what player bit 25 selects.
        MapLBuffSetDoorQuad(e->quad[0][0], kUnit, 1, 3.0f);
        MapLBuffSetDoorQuad(e->quad[0][1], kUnit, 1, 10.0f);
        return e;
    }
    // Tries a circle of radius 1 on a local copy of the position, so calls don't affect each
    // other. At z 2.5 it overlaps the narrow edge at z 3; at z 9.5 it clears that edge by 6.5 but
    // overlaps the wide one at z 10. Label -1 matches walls of whatever label.
    static bool Pushed(float x, float z, int label) {
        float pos[4] = {x, 0, z, 1};
        return MapLBuffWallPushOut(1.0f, label, pos) == 1;
    }
    // The segment runs at x 9 from z to -z, so with z 6 it crosses both long edges of a wall at z
    // -3..3.
    static bool Blocked(float z) {
        const float p[4] = {9, 0, z, 1}, q[4] = {9, 0, -z, 1};
        return MapLBuffLineCheck(0, -1, p, q) == 1;
    }
    PLYR_WRK plyr_{};
};

TEST_F(MapLBuffTest, DoorLeavesOfKindTwoLieBeyondTheHinge) {
    float q[4][4];
    MapLBuffSetDoorQuad(q, kUnit, 2, 3.0f);
    // Pairs of x and z by corner: kind 2 spans x -18..0 where kind 1 spans 0..18.
    const float want[4][2] = {{-18, -3}, {-18, 3}, {0, 3}, {0, -3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q[i][0], want[i][0]) << i;
        EXPECT_FLOAT_EQ(q[i][2], want[i][1]) << i;
    }
    // Corner 2 of a kind 1 leaf with half width 10 is (18, 10); moved by (100, 50) it becomes
    // (118, 60).
    const float moved[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {100, 0, 50, 1}};
    MapLBuffSetDoorQuad(q, moved, 1, 10.0f);
    EXPECT_FLOAT_EQ(q[2][0], 118.0f);
    EXPECT_FLOAT_EQ(q[2][2], 60.0f);
}

TEST_F(MapLBuffTest, Bit25OfThePlayerSelectsTheWideQuads) {
    ASSERT_NE(Door(0, 1, 5, nullptr, 10), nullptr);
    EXPECT_FALSE(Pushed(9, 9.5f, -1)) << "narrow quad: half width 3";
    plyr_.flags |= uint64_t(1) << 25;
    EXPECT_TRUE(Pushed(9, 9.5f, -1)) << "wide quad: half width 10";
    EXPECT_TRUE(Pushed(9, 9.5f, 10));
    EXPECT_FALSE(Pushed(9, 9.5f, 11)) << "another label";
}

TEST_F(MapLBuffTest, TheSelectedDoorBlocksAndItsCopyDoesNot) {
    MAP_PUT* here = MapPutSetFunc(0, nullptr, 0);
    MAP_PUT* there = MapPutSetFunc(1, nullptr, 0);
    // Both walls carry door number 5, which makes the second a copy once id 1 is selected.
    MAP_LBUFF* a = Door(0, 1, 5, here, 10);
    MAP_LBUFF* b = Door(1, 2, 5, there, 20);
    ASSERT_EQ(MapDoorVecSelect(1), 0);
    EXPECT_EQ(map_door_vec, a);
    EXPECT_EQ(MapDoorVecGetPut(), here);
    EXPECT_NE(b->flags & MAP_LBUFF_PASS, 0u);
    EXPECT_EQ(a->flags & MAP_LBUFF_PASS, 0u);
    // Clearing the pointer directly, not through MapDoorVecSelect, leaves the copy's pass flag
    // set. Wall a has label 10, so a push with label 20 can then meet only the copy.
    map_door_vec = nullptr;
    EXPECT_FALSE(Pushed(9, 2.5f, 20)) << "the copy does not block";
    map_door_vec = a;
    EXPECT_TRUE(Pushed(9, 2.5f, 20)) << "the selected one blocks whatever the label";
    MAP_LBUFF* c = MapLBuffLoad(1, 3, 5, nullptr, 20, 0);
    EXPECT_NE(c->flags & MAP_LBUFF_PASS, 0u) << "a copy loaded while selected does not block";
    // An unknown id is refused with -1, while id -1 is a valid request that deselects.
    EXPECT_EQ(MapDoorVecSelect(7), -1);
    EXPECT_EQ(MapDoorVecSelect(-1), 0);
    EXPECT_EQ(map_door_vec, nullptr);
    EXPECT_EQ(b->flags & MAP_LBUFF_PASS, 0u) << "deselected: the copy blocks again";
}

TEST_F(MapLBuffTest, DeletingARoomShowsTheOtherRoomsHiddenDuplicate) {
    MAP_PUT* there = MapPutSetFunc(1, nullptr, MAP_PUT_HIDE);
    Door(0, 1, 5, nullptr, 10);
    Door(1, 2, 5, there, 20);
    // Door 6 exists only in buffer 0, so it must vanish with that room, while door 5 survives
    // through its wall in buffer 1.
    Door(0, 3, 6, nullptr, 10);
    MapLBuffDeleteRoom(0);
    EXPECT_EQ(there->flags & MAP_PUT_HIDE, 0u);
    // Wall indices stay put: index 0 is freed and the survivor keeps index 1.
    EXPECT_EQ(MapHitRegistDoorVec(0), nullptr);
    EXPECT_NE(MapHitRegistDoorVec(1), nullptr);
    EXPECT_EQ(MapLBuffIsDoorLoaded("d005"), 1);
    EXPECT_EQ(MapLBuffIsDoorLoaded("d006"), 0);
}

TEST_F(MapLBuffTest, LightRegionWallsFollowTheirRegistrations) {
    // Region file 12: section 1 (label 12001, kind 10) with one rectangle
    // x 0..18 by z -3..3, and a door section (kind 18) naming door 9.
    RegionSpec spec;
    spec.label = 12000;
    const Bytes doorId = {9, 0, 0, 0};
    spec.sections = {{6, 12000, {}}, {10, 12001, {}}, {18, 12002, doorId}};
    spec.rects = {RegionSquare(0, -50, -50, 50, 50), RegionSquare(1, 0, -3, 18, 3)};
    const Bytes file = RegionFile(spec);
    const int slot = RegDatRegist(PlaceBytes(kRegionAt, file), uint32_t(file.size()));
    ASSERT_GE(slot, 0);
    MAP_ROOM_DAT* r = MapResidentRoom(0, 5);
    // Listing the region slot in the room of buffer 0 ties the label to that buffer, which the
    // registration then reports.
    r->reg_list[0] = int8_t(slot);

    MapLightRegAdd(12001, 1);
    EXPECT_EQ(map_light_reg[0].buffer, 0);
    EXPECT_TRUE(Pushed(9, 2.5f, -1)) << "blocks movement";
    EXPECT_FALSE(Blocked(6)) << "flags 1: not sight";
    // A repeated label is ignored even with other flags: the entry keeps flags 1 and no second one
    // is made. Changing the flags takes a delete and a new add, as done further down.
    MapLightRegAdd(12001, 0);
    EXPECT_EQ(map_light_reg[1].label, -1) << "already registered: nothing";
    EXPECT_EQ(map_light_reg[0].flags, 1);

    // Switching the buffer off removes the wall but keeps the registration, so switching it on
    // restores the wall without another add.
    MapLightRegOffBuff(0);
    EXPECT_FALSE(Pushed(9, 2.5f, -1));
    MapLightRegOnBuff(0);
    EXPECT_TRUE(Pushed(9, 2.5f, -1)) << "the room shown again";
    MapLightRegDel(12001);
    EXPECT_FALSE(Pushed(9, 2.5f, -1));
    MapLightRegAdd(12001, 0);
    EXPECT_TRUE(Blocked(6)) << "flags 0: sight too";

    // The door section of door 9 (type 1, not blocking sight).
    DOOR_STAT_DAT door{};
    door.number = 9;
    door.type = 1;
    TestData::InstallDoorTable({door});
    EXPECT_EQ(MapLBuffLoadDoor(0, "d009", nullptr), 9);
    // Neither the door table nor a region section holds door 8, which gives -2; buffer 2, past the
    // two room buffers, gives -1.
    EXPECT_EQ(MapLBuffLoadDoor(0, "d008", nullptr), -2);
    EXPECT_EQ(MapLBuffLoadDoor(2, "d009", nullptr), -1);
    // Index 0 is still held by the light wall, so the door lands at index 1. Its label is 12000,
    // not its own section's 12002.
    const MAP_LBUFF* d = MapHitRegistDoorVec(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->flags, (1u << 16) | MAP_LBUFF_NO_SIGHT);
    EXPECT_EQ(d->label, 12000);
}

TEST_F(MapLBuffTest, RestoredBlocksWithBadValuesAreHarmless) {
    void* walls = nullptr;
    void* regs = nullptr;
    ASSERT_EQ(MapLBuffSaveGet(&walls), 10240);
    ASSERT_EQ(MapLightRegSaveGet(&regs), 768);
    uint8_t* w = static_cast<uint8_t*>(walls);
    // The factor 37 is odd, so the bytes run through all 256 values before repeating: 11, 48, 85
    // and so on, wrapping at i = 7, where 270 becomes 14.
    for (int i = 0; i < 10240; ++i) w[i] = uint8_t(i * 37 + 11);
    // Bytes of 0x7F make a signed integer of any width large and positive, so no label reads as
    // -1, the mark of a free entry.
    std::memset(regs, 0x7F, 768);
    // A wall of buffer 1 with a put index far outside the put list.
    map_lbuff[3].buffer = 1;
    map_lbuff[3].put = 100000;
    // Sharing number 77 makes wall 3 a copy of wall 4, so selecting wall 4 has to deal with a copy
    // whose put index is out of range.
    map_lbuff[3].number = map_lbuff[4].number = 77;
    map_lbuff[4].buffer = 0;
    map_lbuff[4].flags = 0;
    EXPECT_EQ(MapLBuffGetPut(&map_lbuff[3]), nullptr);
    float pos[4] = {0, 0, 0, 1};
    // The results of this and the following calls are ignored: the values are arbitrary, and what
    // counts is that each call returns.
    MapLBuffWallPushOut(1.0f, -1, pos);
    const float p[4] = {0, 0, 0, 1}, q[4] = {10, 0, 10, 1};
    MapLBuffLineCheck(0, -1, p, q);
    MapDoorVecSelect(map_lbuff[4].id);
    MapDoorVecCoordSet();
    MapLBuffDeleteRoom(0);
    MapLBuffDeleteRoom(1);
    MapLightRegClear();
    MapLightRegOnBuff(0);
    MapLightRegReset();
    for (const MAP_LIGHT_REG& r : map_light_reg) EXPECT_EQ(r.label, -1);
    for (int i = 0; i < MAP_LBUFF_NUM; ++i) EXPECT_EQ(MapHitRegistDoorVec(i), nullptr) << i;
}

}  // namespace

}  // namespace MapLBuffCases
