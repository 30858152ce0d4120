// Map effects: registration and its limit, creation by kind with its map
// put, save-row effects following visibility, flare-ups and room deletion.
#include "game/map/MapEff.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/effect/effect_drip.h"
#include "game/effect/effect.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_map_part.h"
#include "game/effect/effect_kind1d.h"
#include "game/common/single_link_list.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapLoad.h"
#include "game/map/MapPut.h"
#include "game/player/plyr_look.h"
#include "support/ingame_tables.h"
#include "support/map_room.h"
#include "support/sight_room.h"
#include "support/system_heap.h"

namespace MapEffCases {

namespace {

using namespace TestData;

// Registers effects for a room held in buffer 0 and follows each record in map_eff from creation
// to removal. A direct registration creates its effect at once, usually with a map put whose work
// pointer leads back to the effect, while one made from a save row waits for MapEffVisibleUpdate.
// A record is free when its buffer is -1, and a creation that fails frees it again. Records, puts,
// effect slots and save rows are all global, so the fixture resets them around each test.
constexpr int kRoom = 5;
const float kPos[4] = {1, 2, 3, 1};

// Buffer 0 holds room 5 and buffer 1 is left without a room, which the tests use to show that a
// registration there is ignored.
class MapEffTest : public testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();  // the lamps' list cells
        rows_.clear();
        TestData::InstallFurnRows({});
        ingame_draw_flags = 0;
        InitEffects();
        MapPutResetAll();
        MapEffResetAll();
        MapNoRooms();
        MapResidentRoom(0, kRoom);
    }
    void TearDown() override {
        // The effects go first, while the puts their records point to still exist.
        MapEffDeleteAll();
        MapPutResetAll();
        MapNoRooms();
    }
    // The lamps in the map-effect list.
    static int Lamps() {
        int n = 0;
        for (SLL_CELL* c = EffKind1DListA.head; c != nullptr; c = c->next) ++n;
        return n;
    }
    static int Used() {
        int n = 0;
        for (const MAP_EFF& e : map_eff) n += e.buffer >= 0 ? 1 : 0;
        return n;
    }
    // An effect row of the room: kind, event, visible under mask 1 or not.
    // All rows so far are written into the block again, so earlier rows keep
    // their place.
    static FURN_SAVE_ROW* Row(int kind, int event, bool visible) {
        FURN_SAVE_ROW r{};
        r.room = kRoom;
        r.kind = 0;
        // The row's own kind stays 0; the effect kind travels in number and the event in sub.
        r.number = int16_t(kind);
        r.sub = int16_t(event);
        r.vis[0] = visible ? 1 : 0;
        r.pos[0] = 4;
        rows_.push_back(r);
        // This writes the stored copies back, so a change made through a returned pointer is lost
        // at the next call. Add all rows before altering one.
        TestData::InstallFurnRows(rows_);
        return FurnSaveGetRow(int(rows_.size()) - 1);
    }
    static inline std::vector<FURN_SAVE_ROW> rows_;
};

TEST_F(MapEffTest, The129thRegistrationIsDropped) {
    TestSystemHeapEnsure();
    // The indices run from 0 to 128: the first 128 calls fill slots 0 to 127 and the last finds no
    // free record.
    for (int i = 0; i < 129; ++i) MapEffRegist(0, 201, kPos, nullptr, 0);
    EXPECT_EQ(Used(), 128);
    EXPECT_EQ(map_eff[127].slot, 127);
    MapEffRegist(1, 201, kPos, nullptr, 0);
    EXPECT_EQ(eff_map_part_list.count, 128) << "buffer 1 holds no room";
}

TEST_F(MapEffTest, KindsCreateTheirEffectsAndPuts) {
    MapEffRegist(0, 4, kPos, nullptr, 0);
    const MAP_EFF& lamp = map_eff[0];
    ASSERT_NE(lamp.put, nullptr);
    const MAP_PUT* put = static_cast<MAP_PUT*>(lamp.put);
    EXPECT_FLOAT_EQ(put->zoffset, 200.0f);
    // The slot number itself is stored as the pointer, so for slot 0 the work looks null although
    // the lamp exists. It must not be dereferenced.
    EXPECT_EQ(put->work, reinterpret_cast<void*>(intptr_t(0))) << "the lamp's work is its slot";
    EXPECT_EQ(put->func, MapEffDrawLamp);

    MapEffRegist(0, 101, kPos, nullptr, 0);
    const MAP_PUT* fire = static_cast<MAP_PUT*>(map_eff[1].put);
    const auto* fire_slot = static_cast<const EFFECT_CONT*>(fire->work);
    ASSERT_NE(fire_slot, nullptr);
    EXPECT_FLOAT_EQ(fire->zoffset, 3000.0f);
    EXPECT_EQ(fire_slot->eff_type, 20);
    EXPECT_EQ(fire_slot->dat_l, 1u) << "kind 101 is a blue fire";
    EXPECT_FLOAT_EQ(fire_slot->fval[3], 2.0f);

    // The freed record is used again by the next registration, which is why kinds 999 and 302 are
    // both looked for at index 2.
    MapEffRegist(0, 999, kPos, nullptr, 0);
    EXPECT_EQ(map_eff[2].buffer, -1) << "kind 999 creates nothing: freed";
    MapEffRegist(0, 302, kPos, nullptr, 0);
    EXPECT_EQ(map_eff[2].buffer, 0) << "a drip has no put but exists";
    EXPECT_EQ(map_eff[2].created, 1);
    // With effects off the fire gets no slot. The switch goes back on at once so that later steps
    // are not affected.
    eff_wrk.effects_on = 0;
    MapEffRegist(0, 0, kPos, nullptr, 0);
    eff_wrk.effects_on = 1;
    EXPECT_EQ(map_eff[3].buffer, -1) << "a refused fire is freed";

    ASSERT_NE(eff_drip_mgr->drip[0], nullptr);
    EXPECT_EQ(eff_drip_mgr->drip[0]->type, 2);
    EXPECT_EQ(Lamps(), 1);
    // The argument is the buffer, not the room number. One call has to clear effects of every sort
    // made above, including the drip, which no put leads to.
    MapEffRoomDelete(0);
    EXPECT_EQ(Used(), 0);
    EXPECT_EQ(Lamps(), 0) << "the lamp is cut";
    EXPECT_EQ(eff_drip_mgr->drip[0], nullptr) << "and the drip";
    EXPECT_EQ(fire_slot->eff_type, 0) << "the fire's slot is released";
    EXPECT_EQ(map_put_st, nullptr);
}

TEST_F(MapEffTest, SaveRowEffectsFollowVisibility) {
    FURN_SAVE_ROW* lamp = Row(4, 2, false);
    FURN_SAVE_ROW* drip = Row(300, 3, true);
    MapEffRoomRegist(0);
    EXPECT_EQ(Used(), 2);
    // A second pass over the same rows must find their records, or each effect would be doubled.
    MapEffRoomRegist(0);
    EXPECT_EQ(Used(), 2) << "rows already registered";
    EXPECT_EQ(map_eff[0].put, nullptr) << "creation waits for the visibility update";
    EXPECT_FLOAT_EQ(map_eff[0].pos[0], 4.0f);
    MapEffVisibleUpdate();
    EXPECT_EQ(map_eff[0].put, nullptr) << "hidden";
    EXPECT_EQ(map_eff[1].created, 1);
    lamp->vis[0] = 1;
    MapEffVisibleUpdate();
    EXPECT_NE(map_eff[0].put, nullptr) << "shown: created";
    lamp->vis[0] = 0;
    drip->vis[0] = 0;
    // Makes sure the drip exists beforehand, so that finding it null after the update proves a
    // removal.
    ASSERT_NE(eff_drip_mgr->drip[0], nullptr);
    EXPECT_EQ(Lamps(), 1);
    MapEffVisibleUpdate();
    EXPECT_EQ(map_eff[0].put, nullptr) << "hidden again: removed";
    EXPECT_EQ(map_eff[1].created, 0);
    EXPECT_EQ(Lamps(), 0);
    EXPECT_EQ(eff_drip_mgr->drip[0], nullptr) << "the drip without a put is cut too";
    EXPECT_EQ(map_eff[1].buffer, 0) << "the record stays";
    // No new registration is needed: the record kept its row, and the next update creates the lamp
    // again from it.
    lamp->vis[0] = 1;
    MapEffVisibleUpdate();
    EXPECT_NE(map_eff[0].put, nullptr);
}

TEST_F(MapEffTest, BlazeUpFlaresTheCandleFiresOnly) {
    // The events are 5, 6, 5 and 5. Index 2 is a lamp, whose work is a slot number and not an
    // effect, so the helpers below visit only 0, 1 and 3.
    MapEffRegist(0, 1, kPos, nullptr, 5);
    MapEffRegist(0, 3, kPos, nullptr, 6);
    MapEffRegist(0, 4, kPos, nullptr, 5);
    MapEffRegist(0, 100, kPos, nullptr, 5);
    const auto fire = [](int i) { return static_cast<EFFECT_CONT*>(static_cast<MAP_PUT*>(map_eff[i].put)->work); };
    const auto flaring = [&] {
        int n = 0;
        for (int i : {0, 1, 3}) n += fire(i)->phase == FIRE_FLARE_RISE ? 1 : 0;
        return n;
    };
    // A flare stays in its phase until something steps it, so the fires are put back to steady
    // before each new call is counted.
    const auto calm = [&] {
        for (int i : {0, 1, 3}) fire(i)->phase = FIRE_STEADY;
    };
    // Event -1 matches any event, so both candle fires flare; event 6 below picks only the one at
    // index 1.
    MapEffBlazeUp(kRoom, -1);
    EXPECT_EQ(flaring(), 2);
    EXPECT_EQ(fire(3)->phase, FIRE_STEADY) << "the blue fire does not flare";
    calm();
    MapEffBlazeUp(kRoom, 6);
    EXPECT_EQ(flaring(), 1);
    EXPECT_EQ(fire(1)->phase, FIRE_FLARE_RISE);
    calm();
    MapEffBlazeUp(kRoom + 1, -1);
    EXPECT_EQ(flaring(), 0) << "a room not resident";
}

TEST_F(MapEffTest, TheLookSearchTakesTheNearestShownLampInSight) {
    // Looked at from the origin (no model), the walls tested from the
    // character 10 behind the near lamp.
    PLYR_WRK player{};
    player.pos[0] = 5;
    player.pos[2] = -10;
    player.pos[3] = 1;
    ingame_wrk.plyr = &player;
    TestData::SightRoom room;
    PlyrLookInit();
    const float far[4] = {15, 0, 0, 1}, near[4] = {5, 0, 0, 1}, out[4] = {130, 0, 0, 1};  // the lamps' reach is 100
    MapEffRegist(0, 4, far, nullptr, 0);
    MapEffRegist(0, 4, near, nullptr, 0);
    MapEffRegist(0, 4, out, nullptr, 0);
    MapEffRegist(0, 2, near, nullptr, 0);  // a fire: not looked at
    EXPECT_EQ(MapEffPlyrLook(), 0) << "lamps without a visible row are not looked at";
    // The rows are attached by hand because direct registrations carry none. The third lamp gets
    // one too, so only its distance of 130 keeps it out.
    for (int i = 0; i < 3; ++i) map_eff[i].row = Row(4, i, true);
    EXPECT_EQ(MapEffPlyrLook(), 1);
    const PLYR_LOOK_WRK* look = PlyrLookGetWrk(8);
    EXPECT_EQ(look->target, &map_eff[1]);
    EXPECT_FLOAT_EQ(look->dist, 5.0f);
    // The wall crosses the line from the character at (5, -10) to the near lamp at (5, 0). The
    // line to the far lamp at (15, 0) passes x = 10 at that depth, clear of the wall, so that lamp
    // is taken instead.
    room.Wall(4.5f, -5.1f, 5.5f, -4.9f);  // the near lamp is out of sight
    EXPECT_EQ(MapEffPlyrLook(), 1);
    EXPECT_EQ(look->target, &map_eff[0]);
    // The player is a local and TearDown does not clear this pointer, so it is dropped here.
    ingame_wrk.plyr = nullptr;
}

}  // namespace

}  // namespace MapEffCases
