// The character's line tests against the room's walls and the map objects
// under the character.
#include "game/player/plyr_sight.h"

#include <gtest/gtest.h>

#include "player_fixture.h"
#include "support/map_files.h"
#include "support/sight_room.h"

namespace PlyrSightLineCases {

using namespace TestData;

constexpr int kRoom = 5;

class SightLine : public PlayerFixture::Player {
protected:
    void TearDown() override {
        MapNoRooms();
        Player::TearDown();
    }
    void Stand(float x, float z) {
        W().pos[0] = x;
        W().pos[2] = z;
    }
};

struct Pt {
    float v[4];
    Pt(float x, float z) : v{x, 0.0f, z, 1.0f} {}
};

TEST_F(SightLine, WallsStandBetweenTheCharacterAndAPoint) {
    SightRoom room;
    room.Wall(-50, 9.9f, 50, 10.1f);  // across z = 10 for x -50..50
    const struct {
        float x, z;
        int hit;
    } cases[] = {
        {0, 5, 0},     // short of the wall
        {0, 20, 1},    // behind it
        {200, 20, 0},  // the line passes z = 10 at x = 100, beyond its end
        {0, -20, 0},   // the other way
    };
    for (const auto& c : cases) {
        const Pt to(c.x, c.z), from(0, 0);
        EXPECT_EQ(PlyrLineHitCheck(to.v), c.hit) << c.x << "," << c.z;
        EXPECT_EQ(PlyrAreaLineHitCheck(from.v, to.v), c.hit) << c.x << "," << c.z;
    }
    // The area test runs between its own two points, not from the character.
    Stand(0, 30);
    EXPECT_EQ(PlyrAreaLineHitCheck(Pt(0, 20).v, Pt(0, 15).v), 0);
    EXPECT_EQ(PlyrLineHitCheck(Pt(0, 5).v), 1);
    room.NoWalls();
    EXPECT_EQ(PlyrLineHitCheck(Pt(0, 0).v), 0);
}

TEST_F(SightLine, SeeThroughWallsStopOnlyTheCharacterInStance) {
    SightRoom room;
    room.Wall(-50, 9.9f, 50, 10.1f, true);
    const Pt to(0, 20), from(0, 0);
    EXPECT_EQ(PlyrLineHitCheck(to.v), 0);
    W().mode = PLYR_MODE_STANCE;
    EXPECT_EQ(PlyrLineHitCheck(to.v), 1);
    EXPECT_EQ(PlyrAreaLineHitCheck(from.v, to.v), 0) << "the area test is never strict";
}

TEST_F(SightLine, ALineStartingOutsideEveryRoomIsBlocked) {
    SightRoom room(100.0f);
    Stand(500, 0);
    EXPECT_EQ(PlyrLineHitCheck(Pt(0, 0).v), 1);
    EXPECT_EQ(PlyrAreaLineHitCheck(Pt(500, 0).v, Pt(0, 0).v), 1);
    EXPECT_EQ(PlyrAreaLineHitCheck(Pt(0, 0).v, Pt(500, 0).v), 0) << "only the start is placed";
    W().floor = 1;
    Stand(0, 0);
    EXPECT_EQ(PlyrLineHitCheck(Pt(0, 5).v), 1) << "the room's file lies on floor 0";
}

TEST_F(SightLine, MapObjectsUnderTheCharacterByKind) {
    // Map objects "mot_<height map>_<kind>_<direction>".
    RcbGroup g;
    g.Object("mot_7_3_90", {{0, 0, 10, 10}}).Object("mot_7_2_0", {{5, 0, 15, 10}}).Object("mot_8_4_0", {{0, 0, 10, 10}});
    ASSERT_NE(CollisionRoom(kRoom, RcbFile({g})), nullptr);
    const struct {
        int mh;
        float x;
        bool kind2, kind3, kind4;
    } cases[] = {
        {7, 2, false, true, false},   // one object
        {7, 7, true, true, false},    // two overlap
        {7, 12, true, false, false},
        {7, 20, false, false, false}, // none
        {8, 2, false, false, true},   // another height map's objects
    };
    for (const auto& c : cases) {
        W().mh_no = c.mh;
        Stand(c.x, 5);
        EXPECT_EQ(PlyrOnMapObj(2), c.kind2 ? 1 : 0) << c.mh << " " << c.x;
        EXPECT_EQ(PlyrOnMapObj(3), c.kind3 ? 1 : 0) << c.mh << " " << c.x;
        EXPECT_EQ(PlyrOnMapObj(4), c.kind4 ? 1 : 0) << c.mh << " " << c.x;
    }
    MapNoRooms();
    W().mh_no = 7;
    Stand(2, 5);
    EXPECT_EQ(PlyrOnMapObj(3), 0) << "no room resident";
}

}  // namespace PlyrSightLineCases
