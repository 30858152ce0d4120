// The room glow: the glow data store of the two room buffers and the
// renderer request the type-16 slot makes from it or from a scene's fixed
// record (inset, radii, brightness, monochrome, the slot's end).
#include "game/effect/effect_room_glow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/effect/effect.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/player/plyr_wrk.h"
#include "support/running_phase.h"
#include "vantor/vantor_renderer.h"

namespace effect_room_glow_testCases {

// Sets up room buffer 1 with room 7, the current area 7 and a glow record, so a request finds data
// unless a test breaks one of these links. The globals it changes are saved first and put back
// afterwards.
class RoomGlow : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
        saved_room = MapLoadBuff[1].room;
        saved_area = MapAreaNoGet();
        saved_plyr = ingame_wrk.plyr;
        // The global points into this fixture object, so TearDown must restore it before the
        // object is destroyed.
        ingame_wrk.plyr = &plyr;
        MapLoadBuff[1].room = 7;
        MapAreaNoSet(7);
        // The first colour goes with strength 40, the second with strength 60.
        const ROOM_GLOW_DAT dat{{{10, 20, 30}, {100, 100, 100}}, {40, 60}};
        RoomGlowDatSet(1, &dat);
    }
    void TearDown() override {
        MapLoadBuff[1].room = saved_room;
        MapAreaNoSet(saved_area);
        ingame_wrk.plyr = saved_plyr;
        eff_wrk.monochrome = 0;
        RoomGlowInit();
        EffRoomGlowInit();
    }
    int saved_room = 0, saved_area = 0;
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
};

TEST_F(RoomGlow, TheStoreKeepsTwoRecordsAndAnsweringTheDefaultElsewhere) {
    EXPECT_EQ(RoomGlowDatSize(), 32);
    EXPECT_EQ(RoomGlowDatGet(1)->strength[0], 40);
    RoomGlowDatSet(1, nullptr);
    const ROOM_GLOW_DAT zero{};
    EXPECT_EQ(std::memcmp(RoomGlowDatGet(1), &zero, 32), 0) << "none gives the all-zero default";
    const ROOM_GLOW_DAT dat{{{1, 2, 3}, {4, 5, 6}}, {7, 8}};
    // The store has indices 0 and 1. Writes to 5 and -1 must be dropped, since reads there answer
    // the shared default, which has to stay zero.
    RoomGlowDatSet(5, &dat);
    RoomGlowDatSet(-1, &dat);
    EXPECT_EQ(RoomGlowDatGet(5), RoomGlowDatDefault());
    EXPECT_EQ(std::memcmp(RoomGlowDatDefault(), &zero, 32), 0) << "other indices change nothing";
    RoomGlowDatSet(0, &dat);
    RoomGlowDatClear(0);
    EXPECT_EQ(RoomGlowDatGet(0)->strength[1], 0);
}

TEST_F(RoomGlow, TheRoomDataGiveTheRecordWithBrightness150) {
    VantorRoomGlow q{};
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    EXPECT_EQ(room_glow.area, 7);
    // Brightness is added to each colour: 10 + 150 = 160 and 30 + 150 = 180.
    EXPECT_FLOAT_EQ(q.colour[0], 160.0f);
    EXPECT_FLOAT_EQ(q.colour[2], 180.0f);
    EXPECT_FLOAT_EQ(q.colour[3], 150.0f);
    EXPECT_FLOAT_EQ(q.strength, 40.0f);
    // Both insets are 0.14 of a 640 x 448 screen: 89.6 and 62.72.
    EXPECT_FLOAT_EQ(q.inset_x, 89.6f);
    EXPECT_FLOAT_EQ(q.inset_y, 62.72f);
    EXPECT_FLOAT_EQ(q.radius[0], 1.4f);
    EXPECT_FLOAT_EQ(q.radius[1], 2.044f);
    EXPECT_FLOAT_EQ(q.radius[2], 2.38f);

    plyr.flags = PLYR_FLG_FINDER;  // through the finder: the second set
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    // The second set gives 100 + 150 = 250.
    EXPECT_FLOAT_EQ(q.colour[0], 250.0f);
    EXPECT_FLOAT_EQ(q.strength, 60.0f);

    eff_wrk.monochrome = 1;
    // Clearing the finder flag returns to the first set, whose mean is (10 + 20 + 30) / 3 = 20.
    plyr.flags = 0;
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    EXPECT_FLOAT_EQ(q.colour[0], 170.0f) << "grey: the mean 20 plus 150";
    EXPECT_FLOAT_EQ(q.colour[1], 170.0f);

    TestPhase::Running movie(89);
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    // While phase 89 runs the share is 0.16 instead of 0.14: 640 x 0.16 = 102.4 and 448 x 0.16 =
    // 71.68.
    EXPECT_FLOAT_EQ(q.inset_x, 102.4f);
    EXPECT_FLOAT_EQ(q.inset_y, 71.68f);
}

TEST_F(RoomGlow, AFixedRecordUsesItsOwnColourStrengthAndBrightness) {
    EffRoomGlowSetFixed(1);
    // The arguments are three colours, the strength and the brightness. 200 + 80 = 280 is held at
    // 255, while 10 + 80 = 90 passes unchanged.
    EffRoomGlowSet(200, 10, 0, 90, 80);
    VantorRoomGlow q{};
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    EXPECT_FLOAT_EQ(q.colour[0], 255.0f) << "capped";
    EXPECT_FLOAT_EQ(q.colour[1], 90.0f);
    EXPECT_FLOAT_EQ(q.colour[3], 80.0f);
    EXPECT_FLOAT_EQ(q.strength, 90.0f);
    EffRoomGlowSet(200, 10, 0, 90, 0);
    ASSERT_EQ(EffRoomGlowRequest(&q), 1);
    EXPECT_FLOAT_EQ(q.colour[0], 200.0f) << "no brightness added";
}

TEST_F(RoomGlow, NoDataOrNoStrengthDrawsNothingAndKeepsAOneFrameSlot) {
    VantorRoomGlow q{};
    MapAreaNoSet(9);  // an area in no room buffer
    EXPECT_EQ(EffRoomGlowRequest(&q), 0);
    MapAreaNoSet(7);
    // The area matches its buffer again, but the record is now the default, whose strength of 0
    // also makes no request.
    RoomGlowDatSet(1, nullptr);
    EXPECT_EQ(EffRoomGlowRequest(&q), 0);

    EFFECT_CONT* slot = SetEffects(16, EFF_REQ_ONE_FRAME);
    ASSERT_NE(slot, nullptr);
    // The one-frame slot is not used up by a frame without data, so the glow can still show once
    // data arrive.
    SetRoomGlow(slot);
    EXPECT_EQ(slot->eff_type, 16) << "stays until a draw completes";
    // Strength 40 in the first set is enough for a draw, after which type 0 marks the slot as
    // free.
    const ROOM_GLOW_DAT dat{{{10, 20, 30}, {0, 0, 0}}, {40, 0}};
    RoomGlowDatSet(1, &dat);
    SetRoomGlow(slot);
    EXPECT_EQ(slot->eff_type, 0) << "drawn once and ended";
}

}  // namespace effect_room_glow_testCases
