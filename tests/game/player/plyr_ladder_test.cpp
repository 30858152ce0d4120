// Ladders and crawling: climbing a synthetic ladder rung by rung with its
// camera halves, and the crawl's states, eye height and breathing loop.
#include "game/player/plyr_ladder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/graph3d/gra3d.h"
#include "player_fixture.h"
#include "support/child.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/sight_room.h"

namespace PlyrLadderCases {

// A 144-byte ladder record.
std::vector<uint8_t> LadderRecord(uint8_t steps, uint16_t split) {
    // Fields not written below stay zero. The offsets index bytes, so wider values are copied in
    // with memcpy and need no alignment.
    std::vector<uint8_t> r(LADDER_SIZE, 0);
    r[LADDER_MH_BOTTOM] = 4;
    r[LADDER_MH_TOP] = 9;
    r[LADDER_STEPS] = steps;
    std::memcpy(&r[LADDER_SPLIT], &split, 2);
    // Writes four floats, 16 bytes from the given offset, with the fourth fixed at 1. The range is
    // not checked, so an offset must leave 16 bytes before the end of the record.
    auto vec = [&](int at, float x, float y, float z) {
        const float v[4] = {x, y, z, 1.0f};
        std::memcpy(&r[at], v, sizeof v);
    };
    // The numbers differ so that a result shows which field it came from: z 20 is the bottom, y
    // -50 the top (up is negative), and a camera x of 1 or 7 tells the lower half from the upper.
    vec(LADDER_POS_BOTTOM, 10, 0, 20);
    vec(LADDER_POS_TOP, 10, -50, 22);
    vec(LADDER_CAM_POS_LOW, 1, 2, 3);
    vec(LADDER_CAM_TGT_LOW, 4, 5, 6);
    vec(LADDER_CAM_POS_HIGH, 7, 8, 9);
    vec(LADDER_CAM_TGT_HIGH, 10, 11, 12);
    return r;
}

class Ladder : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        GetOptionWrk()->player_control = 1;  // the d-pad climbs
    }
    // One ladder frame with the d-pad held; the animation that was running
    // is reported ended first.
    void Frame(uint16_t dpad) {
        W().flags |= PLYR_FLG_ANIME_END;
        Held(dpad);
        PlyrMode5Ctrl();
        // Let go again, so that code between two frames starts without input.
        Held(0);
    }
    // The character keeps a pointer to these bytes, so the vector must not be resized while a
    // ladder is in use.
    std::vector<uint8_t> rec_ = LadderRecord(10, 6);
};

// The ladder camera needs the 3D layer, which the program's other cases
// run without: each ladder case runs in a process of its own.
TEST_F(Ladder, TenStepsClimbTwoRungsAndTheThirdUpGetsOff) {
    // Comes before the 3D layer is started, so that the layer comes up in the separate process and
    // not in the shared one.
    TEST_CASE_APART();
    TestData::StartGraph3d();
    PlyrLadderStartBottom(rec_.data());
    ASSERT_EQ(W().mode, PLYR_MODE_LADDER);
    EXPECT_EQ(W().anime, 95);
    EXPECT_EQ(W().ladder_top, 2);
    EXPECT_EQ(W().ladder_rung, 0);
    EXPECT_FLOAT_EQ(W().radius, 0.0f);
    EXPECT_FLOAT_EQ(W().pos[2], 20.0f);

    Frame(0);
    EXPECT_EQ(W().anime, 94) << "holding on";
    // The end flag is cleared and the control called directly, because Frame would set the flag
    // again. The key is thus tried while the holding animation still runs.
    W().flags &= ~PLYR_FLG_ANIME_END;
    Held(PAD_LEFT);
    PlyrLadderCtrl();
    EXPECT_EQ(W().anime, 94) << "left does nothing";
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[0], 1.0f) << "the lower half's camera";

    // A rung is counted when its climb has ended. The first up starts a climb, the second counts
    // rung 1 and starts another, and the third counts rung 2, which equals ladder_top, so getting
    // off starts instead.
    Frame(PAD_UP);
    EXPECT_EQ(W().anime, 96);
    Frame(PAD_UP);
    EXPECT_EQ(W().ladder_rung, 1);
    EXPECT_EQ(W().anime, 96);
    Frame(PAD_UP);
    EXPECT_EQ(W().ladder_rung, 2);
    EXPECT_EQ(W().anime, 97) << "the third up gets off";
    // The height map changes to the record's top value as getting off starts, one frame before the
    // mode returns to normal.
    EXPECT_EQ(W().mh_no, 9);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[0], 7.0f) << "the upper half's camera from rung 2";
    Frame(0);
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);
    EXPECT_FLOAT_EQ(W().radius, 4.8f);
}

TEST_F(Ladder, FromTheTopDownToTheBottomAndRefusedWhileTurning) {
    TEST_CASE_APART();
    TestData::StartGraph3d();
    PlyrLadderStartTop(rec_.data());
    EXPECT_EQ(W().anime, 98);
    EXPECT_EQ(W().ladder_rung, 2);
    EXPECT_FLOAT_EQ(W().pos[1], -50.0f);
    // The climb in reverse: from rung 2 two downs finish the rungs and the third starts getting
    // off, with the record's bottom height map 4.
    for (int i = 0; i < 3; ++i) Frame(PAD_DOWN);
    EXPECT_EQ(W().ladder_rung, 0);
    EXPECT_EQ(W().anime, 100);
    EXPECT_EQ(W().mh_no, 4);
    Frame(0);
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);

    // The turn is read from the previous frame's flags. A set ladder pointer therefore does not
    // mean that the character climbs; only the mode tells that.
    W().move_flags_prev = PLYR_MV_TURN_WALK;
    PlyrLadderStartBottom(rec_.data());
    EXPECT_EQ(W().mode, PLYR_MODE_NORMAL);
    EXPECT_EQ(W().ladder, rec_.data()) << "the record is kept";
}

class Crawl : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        PlyrSetCurrent(1);
        W().mdl_ready = 1;
        // -1 stands for no breathing loop, so any other value later shows that one was started.
        W().crawl_se = -1;
    }
    void TearDown() override {
        // Drops the room of the low-zone case even when an assertion has left that case early.
        TestData::MapNoRooms();
        Player::TearDown();
    }
    // Crawl-end frames until the crawl ends; the eye offsets stored.
    std::vector<float> RiseToEnd() {
        // Needs PlyrCrawlEndReq first, or the list stays empty and has no last element. The flag
        // is tested before each call, so the offset of the frame that ends the crawl is stored
        // too. The bound of 40 turns a crawl that never ends into a failed check instead of a
        // hang.
        std::vector<float> eyes;
        for (int i = 0; i < 40 && (W().flags & PLYR_FLG_CRAWL_END); ++i) {
            PlyrCrawlEnd();
            eyes.push_back(W().eye_ofs);
        }
        return eyes;
    }
};

TEST_F(Crawl, OnlyTheSecondCharacterCrawls) {
    PlyrSetCurrent(0);
    PlyrCrawlSet();
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, 0u);
    PlyrSetCurrent(1);
    W().move_flags = PLYR_MV_TURN_RUN;
    PlyrCrawlReq();
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, 0u) << "not while turning";
    W().move_flags = 0;
    PlyrCrawlReq();
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, PLYR_FLG_CRAWL_START);
    EXPECT_EQ(W().anime, 158);
    // No animation plays here, so its end is reported by hand; this is what lets PlyrCrawlStart
    // pass from the start state to crawling. The mask compares the whole group, so the start bit
    // must be gone.
    W().flags |= PLYR_FLG_ANIME_END;
    PlyrCrawlStart();
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, PLYR_FLG_CRAWL);
    EXPECT_NE(W().crawl_se, -1) << "breathing";
}

TEST_F(Crawl, RisingStopsAboveTheZoneOrFloorLimit) {
    PlyrCrawlSet();
    EXPECT_FLOAT_EQ(W().eye_ofs, -10.0f);
    PlyrCrawlEndReq();
    std::vector<float> eyes = RiseToEnd();
    EXPECT_FLOAT_EQ(eyes.back(), -31.0f);
    // The eye goes from -10 to -31, 21 units in 22 stored frames, so the count checks the speed as
    // well as the limit.
    EXPECT_EQ(eyes.size(), 22u);
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, 0u);
    EXPECT_EQ(W().move_flags & PLYR_MV_ZONE3, 0u);

    PlyrCrawlSet();
    PlyrCrawlEndReq();
    // A low zone (map object of kind 3) under the character.
    TestData::RcbGroup zone;
    // Must match the first number in the object's name below, and the second number there is the
    // kind. The rectangle is uneven around the character, which keeps it off both diagonals.
    W().mh_no = 1;
    zone.Object("mot_1_3_0", {{W().pos[0] - 50, W().pos[2] - 30, W().pos[0] + 40, W().pos[2] + 60}});
    ASSERT_NE(TestData::CollisionRoom(5, TestData::RcbFile({zone})), nullptr);
    eyes = RiseToEnd();
    // Up is negative, so -23 is a lower eye height than the -31 reached without a zone.
    EXPECT_FLOAT_EQ(eyes.back(), -23.0f);
    EXPECT_NE(W().move_flags & PLYR_MV_ZONE3, 0u) << "crouched in the low zone";
    EXPECT_EQ(W().anime, 144);
}

TEST_F(Crawl, NoBreathingWhileTheDangerLoopPlays) {
    PlyrCrawlSet();
    // For this handle 0 counts as not playing, while the breathing loop uses -1.
    W().danger_se = 7;
    PlyrCrawlCtrl();
    EXPECT_EQ(W().crawl_se, -1);
    PlyrCrawlCtrl();
    EXPECT_EQ(W().crawl_se, -1) << "stays off";
    W().danger_se = 0;
    PlyrCrawlCtrl();
    EXPECT_NE(W().crawl_se, -1) << "started again";
    // Unlike an end request, this clears every crawl state at once, without rising frames.
    PlyrCrawlCancel();
    EXPECT_EQ(W().crawl_se, -1);
    EXPECT_EQ(W().flags & PLYR_FLG_CRAWL_ANY, 0u);
}

}  // namespace PlyrLadderCases
