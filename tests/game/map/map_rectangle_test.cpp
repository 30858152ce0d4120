// Map rectangle queries: wall and lantern push-out, line checks, zone and
// event searches, footstep areas and the camera zone in force.
#include "game/map/map_rectangle.h"

#include <gtest/gtest.h>

#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/map/RegDat.h"
#include "support/map_files.h"
#include "support/map_room.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapRectangleCases {

namespace {

using namespace TestData;

// These tests build region and collision files from small specs, place them in console memory and
// put map rectangle queries to them through the room and file registries. A spec becomes bytes,
// the fixture gives each file an address of its own, and registering or preparing the file makes
// it visible to the queries. The camera zone in force and the footstep number persist between
// calls, so several tests are sequences whose order matters. The fixture resets that state before
// each test.
constexpr uint32_t kAt = 0x01400000;
constexpr int kRoom = 5;

Bytes Ints(std::initializer_list<int32_t> v) {
    ByteSink b;
    for (int32_t i : v) b.Put(i);
    return b.bytes;
}

// Camera data behind a section head: type, position, interest, projection, roll, margin, 8 bytes.
Bytes Camera(int32_t type) {
    // The nine floats differ from one another so that a getter reading the wrong field is caught:
    // position 1 2 3, interest 4 5 6, projection 0.5, roll 0.25, margin 7.
    ByteSink b;
    b.Put(type).Floats({1, 2, 3, 4, 5, 6, 0.5f, 0.25f, 7}).Zero(8);
    return b.bytes;
}

// Keeps room 5 resident and set as the current area for each test, and hands out addresses for the
// files a test builds. Files go in through Register or Collision, which must run before the
// queries that depend on them.
class MapRectangle : public ::testing::Test {
protected:
    void SetUp() override {
        RegDatInit();
        MrecReset();
        MapNoRooms();
        MapResidentRoom(0, kRoom);
        MapAreaNoSet(kRoom);
        next_ = kAt;
    }
    // Residency is global state, so the room is taken out again for whichever test runs next.
    void TearDown() override { MapNoRooms(); }

    void* Place(const Bytes& file) {
        void* p = PlaceBytes(next_, file);
        // Files stay in use where they were placed, so each gets its own 0x4000 bytes. A spec that
        // builds a larger file would be overwritten by the next one.
        next_ += 0x4000;
        return p;
    }
    // Returns the number the registry gave the file, which tests pass on to RegDatGetStPtr; a
    // negative result means it was refused.
    int Register(const RegionSpec& spec) {
        const Bytes file = RegionFile(spec);
        return RegDatRegist(Place(file), static_cast<uint32_t>(file.size()));
    }
    // The room's collision, entry 3 of its room data.
    void* Collision(const std::vector<RcbGroup>& groups) {
        const Bytes file = RcbFile(groups);
        // Makes the room resident again, this time with data. The pointer is then fetched by room
        // and entry, so a test can use either the room number or the returned file address.
        MapResidentRoom(0, kRoom, {{}, {}, {}, file}, next_);
        next_ += 0x4000;
        void* p = MapLoadGetAreaData(kRoom, 3);
        EXPECT_EQ(RcbInit(0, 0, p, static_cast<uint32_t>(file.size())), 0);
        return p;
    }

    uint32_t next_ = kAt;
};

// Section 0 the outline 0..20 by 0..10; further sections as given.
RegionSpec Room(int fileNo, std::vector<RegionSection> sections, std::vector<RegionRect> rects) {
    RegionSpec s;
    s.fileNo = fileNo;
    // The outline takes section 0, so the caller's sections are numbered from 1, and the caller's
    // rectangles must name them that way.
    s.sections = {{6, uint32_t(fileNo * 1000), {}}};
    s.sections.insert(s.sections.end(), sections.begin(), sections.end());
    s.rects = rects;
    s.rects.insert(s.rects.begin(), RegionSquare(0, 0, 0, 20, 10));
    // Kinds ascend in the file: the outline (6) goes after smaller kinds.
    std::stable_sort(s.rects.begin(), s.rects.end(), [&](const RegionRect& a, const RegionRect& b) {
        // A stable sort keeps the caller's order among rectangles of one kind, which the searches
        // that return the first match depend on.
        return s.sections[a.section].kind < s.sections[b.section].kind;
    });
    return s;
}

TEST_F(MapRectangle, CameraSetsChooseTheZoneKinds) {
    // Each zone's camera type equals its section kind, so the type read back tells which kind was
    // chosen.
    Register(Room(1, {{1, 1001, Camera(1)}, {8, 1002, Camera(8)}, {20, 1003, Camera(20)},
                      {21, 1004, Camera(21)}, {22, 1005, Camera(22)}, {23, 1006, Camera(23)}},
                  {RegionSquare(1, 0, 0, 20, 10), RegionSquare(2, 0, 0, 20, 10), RegionSquare(3, 0, 0, 20, 10),
                   RegionSquare(4, 0, 0, 20, 10), RegionSquare(5, 0, 0, 20, 10), RegionSquare(6, 0, 0, 20, 10)}));
    const float pos[4] = {5, 0, 3, 1};
    // Asking for kind 1 gives 1, 20 or 21 for sets 0, 1 and 2, and kind 8 gives 8, 22 or 23. Sets
    // 4 and -2 act like set 1, and kind 9 finds nothing here.
    struct Case {
        int set, kind, type;
    } cases[] = {{0, 1, 1}, {0, 8, 8}, {1, 1, 20}, {1, 8, 22}, {2, 1, 21}, {2, 8, 23}, {4, 1, 20}, {-2, 1, 20}, {1, 9, -1}};
    for (const Case& c : cases) {
        // Without the reset, a zone still in force from the last case would report no change: the
        // cases for sets 4 and -2 both end in the type 20 zone.
        MrecReset();
        EXPECT_EQ(MrecSetCameraSet(c.set), 0);
        EXPECT_EQ(MrecSetCameraInfo(0, pos, c.kind), c.type >= 0 ? 1 : 0) << c.set << " " << c.kind;
        if (c.type >= 0) {
            EXPECT_EQ(MrecGetCameraType(), c.type) << c.set << " " << c.kind;
        }
    }
}

TEST_F(MapRectangle, OverlappingZonesKeepTheOneInForce) {
    // The first two zones overlap from x = 8 to 12, so x = 10 is in both and the answer there
    // depends on the step before it.
    Register(Room(1, {{1, 1001, Camera(11)}, {1, 1002, Camera(12)}, {1, 1003, {}}},
                  {RegionSquare(1, 0, 0, 12, 10), RegionSquare(2, 8, 0, 14, 10), RegionSquare(3, 15, 0, 20, 4)}));
    // `changed` is expected both as the return value and from MrecIsCameraChange. `hit` is 1 while
    // the position is in a zone, even when the zone stays the same.
    struct Step {
        float x;
        int changed, hit, type;
    } walk[] = {
        {2, 1, 1, 11},   // into the first zone
        {10, 0, 1, 11},  // where both overlap
        {13, 1, 1, 12},  // the second only
        {10, 0, 1, 12},  // back in the overlap: the second stays
        {30, 0, 0, 12},  // outside every zone and region: nothing changes
    };
    for (const Step& s : walk) {
        const float pos[4] = {s.x, 0, 6, 1};
        EXPECT_EQ(MrecSetCameraInfo(0, pos, 1), s.changed) << s.x;
        EXPECT_EQ(MrecIsCameraChange(), s.changed) << s.x;
        EXPECT_EQ(MrecIsCameraHit(), s.hit) << s.x;
        EXPECT_EQ(MrecGetCameraType(), s.type) << s.x;
    }
    float v[4];
    // The walk ended outside everything, yet the getters still answer from the second zone. The
    // file holds three floats for a position, and the getter sets the fourth to 1.
    EXPECT_EQ(MrecGetCameraPos(v), 1);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(MrecGetCameraInterest(v), 1);
    EXPECT_EQ(v[0], 4);
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(MrecGetCameraPrj(), 0.5f);
    EXPECT_EQ(MrecGetCameraRotZ(v), 1);
    EXPECT_EQ(v[0], 0.25f);
    EXPECT_EQ(MrecGetCameraAsobi(), 7);
    EXPECT_EQ(MrecGetCameraInfo()->label, 1002u);
    // A zone section of 8 bytes gives its head and zeros.
    const float corner[4] = {18, 0, 1, 1};
    // This zone's section is only a head, so type and margin must read as 0, neither left over
    // from the last zone (12 and 7) nor taken from whatever follows the section.
    EXPECT_EQ(MrecSetCameraInfo(0, corner, 1), 1);
    EXPECT_EQ(MrecGetCameraInfo()->label, 1003u);
    EXPECT_EQ(MrecGetCameraType(), 0);
    EXPECT_EQ(MrecGetCameraAsobi(), 0);
}

TEST_F(MapRectangle, LineChecksAgainstBlockers) {
    // The flag word 1 lets lines pass unless the check is strict; 0 always blocks. File order
    // matters too: the line from x = 1 to 8 crosses both blockers, but the pass-flagged one is met
    // first and settles the answer, so only the strict check stops it.
    Register(Room(1, {{24, 1001, Ints({1})}, {24, 1002, Ints({0})}, {24, 1003, {}}},
                  {RegionSquare(1, 4, 0, 5, 10), RegionSquare(2, 6, 0, 7, 10), RegionSquare(3, 15, 8, 16, 10)}));
    struct Case {
        float ax, az, bx, bz;
        int strict, blocked;
    } cases[] = {
        {1, 2, 3, 2, 0, 0},    // no blocker in the way
        {30, 2, 31, 2, 0, 1},  // starts outside every region
        {1, 2, 4.5f, 2, 0, 0}, // into the pass-flagged blocker only
        {1, 2, 4.5f, 2, 1, 1}, // the same, strict
        {5.5f, 2, 8, 2, 0, 1}, // across the plain blocker
        {1, 2, 8, 2, 0, 0},    // the pass-flagged one first ends the file's blockers
        {1, 2, 8, 2, 1, 1},
        {14, 9, 17, 9, 0, 1},  // a blocker section without the flag word stops every line
    };
    for (const Case& c : cases) {
        const float a[4] = {c.ax, 0, c.az, 1}, b[4] = {c.bx, 0, c.bz, 1};
        EXPECT_EQ(MapHitLineCheck(a, b, 0, 0, c.strict), c.blocked) << c.ax << "->" << c.bx << " " << c.strict;
    }
}

TEST_F(MapRectangle, WallPushOutSettlesOrFallsBack) {
    RcbGroup g;
    // The last argument of the push-out picks the wall value, here 1 for hit_1 and 2 for hit_2.
    // The tourou object repeats the shape of hit_2 so that both routines face the same gap.
    g.Object("hit_1", {{0, 0, 4, 4}}).Object("hit_2", {{10, 0, 11, 10}, {12.5f, 0, 13.5f, 10}});
    g.Object("tourou_1", {{10, 0, 11, 10}, {12.5f, 0, 13.5f, 10}});
    void* rcb = Collision({g});
    const float fallback[4] = {-50, -50, -50, 1};
    float out[4] = {};
    const float nearWall[4] = {2, 0, -0.5f, 1};
    EXPECT_EQ(MrecWallPushOut(1, out, nearWall, fallback, kRoom, 0, 1), 1);
    EXPECT_NEAR(out[2], -1.01f, 1e-5f);
    // With nothing to push against, the result is 0 but `out` still receives the position
    // unchanged.
    EXPECT_EQ(MrecWallPushOut(1, out, nearWall, fallback, kRoom, 0, 2), 0) << "another wall value";
    EXPECT_EQ(out[2], -0.5f);
    // Between two walls 1.5 apart a circle of radius 1 is pushed back and forth.
    const float between[4] = {11.5f, 0, 5, 1};
    // Each push ends 1.01 from a wall, and the gap from 11 to 12.5 cannot hold that on both sides:
    // the left wall pushes to 12.01, the right one back to 11.49, and so on. The limit on pushes
    // is what ends the loop.
    EXPECT_EQ(MrecWallPushOut(1, out, between, fallback, kRoom, 0, 2), 1);
    EXPECT_EQ(out[0], -50) << "the fourth push gives the fallback";
    // The lantern routine reports the fallback as 2, where the wall routine above returns 1 for
    // it.
    EXPECT_EQ(MapHitTourouPushOut(1, out, between, fallback, rcb, 1), 2);
    EXPECT_EQ(out[0], -50);
    EXPECT_EQ(MapHitTourouPushOut(1, out, nearWall, fallback, rcb, 1), 0);
    // The marker tells a missing collision file or room, which leaves `out` untouched, from a
    // plain miss, which copies the position into it.
    out[0] = 77;
    EXPECT_EQ(MapHitTourouPushOut(1, out, nearWall, fallback, nullptr, 1), 0);
    EXPECT_EQ(MrecWallPushOut(1, out, nearWall, fallback, kRoom + 1, 0, 1), 0) << "room not resident";
    EXPECT_EQ(out[0], 77) << "nothing written";
}

TEST_F(MapRectangle, EventZonesAndZoneSearches) {
    // Section 1 owns two rectangles, x 2 to 4 and 8 to 9, with section 2's rectangle between them
    // in the file. A position at x = 3.5 lies in both sections.
    const int first = Register(Room(1, {{18, 1001, {}}, {18, 1002, {}}},
                                    {RegionSquare(1, 2, 0, 4, 4), RegionSquare(2, 3, 0, 6, 4),
                                     RegionSquare(1, 8, 0, 9, 4)}));
    const float inFirst[4] = {2.5f, 0, 0.5f, 1}, inBoth[4] = {3.5f, 0, 1.2f, 1}, inThird[4] = {8.5f, 0, 1, 1};
    EXPECT_EQ(MrecIsInEvent(inFirst, 1001, 0), 1);
    EXPECT_EQ(MrecIsInEvent(inThird, 1001, 0), 1) << "every rectangle of the section";
    EXPECT_EQ(MrecIsInEvent(inFirst, 1002, 0), 0);
    EXPECT_EQ(MrecIsInEvent(inFirst, 1001, 1), 0) << "another floor";
    EXPECT_EQ(MrecIsInEventSub(inFirst, first, 1001), 1);
    // With no filter the first match in file order wins.
    EXPECT_EQ(MrecFindRectStat(0, inBoth, 18, nullptr), RegDatGetStPtr(first, 1));
    // A filter returns 0 to accept and anything refused sends the search on. When all are refused
    // the last one offered still comes back, so a non-null result does not prove that the filter
    // accepted it.
    auto refuse = [](REG_DAT_ST*) { return 1; };
    EXPECT_EQ(MrecFindRectStat(0, inBoth, 18, refuse), RegDatGetStPtr(first, 2)) << "the last offered";
    // After the refusals the search ran on to the rectangle at x = 8, which does not contain the
    // position, so the test rectangle need not belong to the section returned.
    EXPECT_FLOAT_EQ(MrecGetTestRect()[0][0], 8) << "the last rectangle tested";
    auto acceptSecond = [](REG_DAT_ST* st) { return st->label == 1002 ? 0 : 1; };
    EXPECT_EQ(MrecFindRectStat(0, inBoth, 18, acceptSecond), RegDatGetStPtr(first, 2));
    EXPECT_EQ(MrecCheckHitRect(0, inFirst, 18), 1);
    EXPECT_EQ(MrecCheckHitRect(0, inFirst, 9), 0);
    // Inside the outlines of two files, no event answers.
    Register(Room(2, {}, {}));
    // The second file holds nothing but an outline with the same bounds, and that alone is enough
    // to silence the event query.
    EXPECT_EQ(MrecIsInEvent(inFirst, 1001, 0), 0);
    EXPECT_EQ(MrecFindRectStat(0, inFirst, 18, nullptr), RegDatGetStPtr(first, 1)) << "zones search every file";
}

TEST_F(MapRectangle, FootstepAreaUnderThePlayer) {
    RcbGroup g;
    // The first number in the name is the one MrecGetSeNo gives back, and the second is matched
    // against the floor argument: floor 0 gives 4 and floor 1 gives 6 over the same square.
    g.Object("se_4_0_0", {{0, 0, 5, 5}}).Object("se_6_1_0", {{0, 0, 5, 5}});
    Collision({g});
    const float in[4] = {1, 0, 2, 1}, out[4] = {9, 0, 9, 1};
    EXPECT_EQ(MrecGetSeNo(), -1);
    EXPECT_EQ(MrecSetSEInfo(in, 0), 0);
    EXPECT_EQ(MrecGetSeNo(), 4);
    // The return value is 0 here as well, so it does not tell whether a footstep area was found.
    EXPECT_EQ(MrecSetSEInfo(out, 0), 0);
    EXPECT_EQ(MrecGetSeNo(), 4) << "kept where no area is found";
    EXPECT_EQ(MrecSetSEInfo(in, 1), 0);
    EXPECT_EQ(MrecGetSeNo(), 6);
    MapAreaNoSet(-1);
    // With no current area the call fails with -1 and leaves the last number, 6, in place; only
    // the reset below clears it.
    EXPECT_EQ(MrecSetSEInfo(in, 0), -1);
    EXPECT_EQ(MrecGetSeNo(), 6);
    MrecReset();
    EXPECT_EQ(MrecGetSeNo(), -1);
}

}  // namespace

}  // namespace MapRectangleCases
