// Doors: the door table's motion numbers and standing positions, the
// double-buffered door model taking a put over, and the special event.
#include "game/map/MapDoor.h"

#include <gtest/gtest.h>

#include "game/ingame/ev_macro.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/map_area.h"
#include "game/map/MapDBuff.h"
#include "game/map/MapPut.h"
#include "support/ingame_tables.h"

namespace MapDoorCases {

namespace {

// Runs door lookups by type, a holder that takes over a placed object's drawing, and a one-time
// swap of two puts. The position tests pass their own matrices, so their results can be worked out
// by hand. The holder and event tests work on the global put list, which they empty at the start
// and at the end. In both the order of calls matters: the holder must be given a put before the
// draw function can reach it through the put's work pointer, and the event finds its puts only
// after they have been registered.
TEST(MapDoorTable, MotionNumbersByType) {
    const struct {
        int type, motion;
    } cases[] = {{11, 9}, {12, 10}, {16, 10}, {17, 10}, {14, 9}, {15, 9}, {6, 7}, {13, 8}, {3, 3}, {0, 0}, {18, 0}, {-1, 0}};
    // Types 18 and -1 lie outside the table and give 0, but so does type 0, so a motion of 0 does
    // not by itself mean an unknown type.
    for (const auto& c : cases) EXPECT_EQ(DoorDatGetMotNo(c.type), c.motion) << c.type;
    EXPECT_EQ(DoorDatGet(18), nullptr);
    EXPECT_EQ(DoorDatGet(5)->wall[1], 2);
}

TEST(MapDoorTable, StandingPositionsAreTurnedThenPlacedByTheDoorMatrix) {
    float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float out[4] = {};
    DoorDatGetPlyrPos(0, out, 1, unit, 1);
    EXPECT_FLOAT_EQ(out[0], 11.5f);
    EXPECT_FLOAT_EQ(out[2], 14.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    DoorDatGetPlyrPos(1, out, 0, unit, 0);  // not turned: z negated only
    EXPECT_FLOAT_EQ(out[0], -11.0f);
    EXPECT_FLOAT_EQ(out[2], -10.0f);
    // The move sits in elements 12 and 14, so the expected values are the first result plus the
    // move: 11.5 + 100 = 111.5 and 14 + 50 = 64.
    float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 50, 1};
    DoorDatGetPlyrPos(0, out, 1, moved, 1);
    EXPECT_FLOAT_EQ(out[0], 111.5f);
    EXPECT_FLOAT_EQ(out[2], 64.0f);
    // The 7 is a marker: either rejected call would overwrite it if it wrote a position.
    out[0] = 7;
    DoorDatGetPlyrPos(0, out, 18, unit, 1);
    DoorDatGetPlyrPos(3, out, 1, unit, 1);
    EXPECT_FLOAT_EQ(out[0], 7.0f) << "unknown type or character: nothing written";
}

TEST(MapDoorTable, CharactersOutsideZeroToTwoRequestNothing) {
    // Starting from -1 shows that neither call stores a request, and the load check then answers 1
    // at once because nothing is pending.
    map_door_req_id = -1;
    MapDoorLoadReq(3);
    MapDoorLoadReq(-1);
    EXPECT_EQ(map_door_req_id, -1);
    EXPECT_EQ(MapDoorCheckLoad(), 1);
}

TEST(MapDBuffTest, TheHolderTakesThePutOverAndAlternatesItsModels) {
    MapPutResetAll();
    static MAP_OBJ_MDL own{};
    const float pos[4] = {1, 2, 3, 1}, rot[4] = {}, scale[4] = {1, 1, 1, 1};
    MAP_PUT* put = MapPutSetObj(0, &own, pos, rot, scale, nullptr, MAP_PUT_ROOM_OBJ);
    ASSERT_NE(put, nullptr);
    CMapDBuff holder;
    EXPECT_EQ(holder.IsReady(), 1) << "nothing requested";
    holder.Draw(1);  // no matrix yet: nothing
    EXPECT_EQ(holder.index, 0);
    holder.Set(put, -1);
    EXPECT_EQ(put->func, nullptr) << "a negative motion takes nothing over";
    holder.Set(put, 0);
    EXPECT_EQ(holder.model[0], &own);
    EXPECT_EQ(holder.model[1], &holder.mdl);
    EXPECT_EQ(put->work, &holder);
    EXPECT_NE(put->flags & MAP_PUT_FUNC_DRAW, 0u);
    EXPECT_EQ(holder.matrix, &put->matrix[0][0]);
    EXPECT_EQ(holder.index, 1) << "model 1 is drawn first";
    // Pass 0 flips the index and pass 0x200 leaves it, so it runs 1, 0, 0, 1 over these calls.
    MapDBuffDrawFunc(put, 0);
    EXPECT_EQ(holder.index, 0) << "then model 0";
    MapDBuffDrawFunc(put, 0x200);
    EXPECT_EQ(holder.index, 0) << "the translucent pass draws the current one";
    MapDBuffDrawFunc(put, 0);
    EXPECT_EQ(holder.index, 1);
    // The put's work pointer refers to this local holder, so the draw flag is taken off while the
    // holder still exists.
    holder.PutChange();
    EXPECT_EQ(put->flags & MAP_PUT_FUNC_DRAW, 0u);
    MapPutResetAll();
}

TEST(MapSpEvent, TheRoom33EventSwapsItsPutsOnce) {
    TestData::ResetIngameTables();
    EvDreamPlayerInit();  // the event not yet done
    MapPutResetAll();
    // These pointers outlive a test, so they are cleared to keep the event from reaching puts of
    // an earlier one.
    map_sp_appear_put = map_sp_vanish_put = nullptr;
    MAP_PUT* appear = MapPutSetFunc(0, nullptr, 0);
    MAP_PUT* vanish = MapPutSetFunc(0, nullptr, 0);
    MapSpEventPutAppear(appear);
    MapSpEventPutVanish(vanish);
    EXPECT_NE(appear->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(vanish->flags & MAP_PUT_HIDE, 0u);
    // The area number has to be set before the event runs, since the swap depends on it.
    MapAreaNoSet(33);
    MapSpEventSet();
    EXPECT_EQ(appear->flags & MAP_PUT_HIDE, 0u);
    EXPECT_NE(vanish->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(GetEvDreamPlayerWrk()[1], 1);
    // Done: the vanishing one is hidden when registered again, the appearing
    // one left alone, and a second event changes nothing.
    MAP_PUT* again = MapPutSetFunc(0, nullptr, 0);
    MapSpEventPutVanish(again);
    EXPECT_NE(again->flags & MAP_PUT_HIDE, 0u);
    // Shown again by hand, so that a second swap would be noticed by hiding it.
    vanish->flags &= ~MAP_PUT_HIDE;
    MapSpEventSet();
    EXPECT_EQ(vanish->flags & MAP_PUT_HIDE, 0u);
    MapPutResetAll();
}

TEST(MapSpEvent, OutsideRoom33TheEventIsOnlyMarkedDone) {
    TestData::ResetIngameTables();
    EvDreamPlayerInit();  // the event not yet done
    MapPutResetAll();
    MAP_PUT* appear = MapPutSetFunc(0, nullptr, 0);
    MapSpEventPutAppear(appear);
    MapAreaNoSet(32);
    MapSpEventSet();
    EXPECT_NE(appear->flags & MAP_PUT_HIDE, 0u);
    EXPECT_EQ(GetEvDreamPlayerWrk()[1], 1);
    MapPutResetAll();
}

}  // namespace

}  // namespace MapDoorCases
