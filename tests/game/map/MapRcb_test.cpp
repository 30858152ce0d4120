// Room collision files: names and kinds, preparation, and the queries.
#include "game/map/MapRcb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/map_files.h"

namespace {

using namespace TestData;

// Files placed at the same address replace each other, so a test that builds a second file puts it
// at an offset from here.
constexpr uint32_t kAt = 0x01300000;

// Places a room file and prepares it with its origin at x, z; the default of 0, 0 leaves the
// corners as written. A failed preparation is reported but does not end the test, as ASSERT macros
// need a function that returns void.
void* Prepared(const std::vector<RcbGroup>& groups, float x = 0, float z = 0, uint32_t at = kAt) {
    const Bytes file = RcbFile(groups);
    void* p = PlaceBytes(at, file);
    EXPECT_EQ(RcbInit(x, z, p, static_cast<uint32_t>(file.size())), 0);
    return p;
}

// A part that is not a number is skipped, so "hit_a_3" gives the single parameter 3. Eleven
// numbers are one too many: the count becomes -1, yet the first ten are still stored.
TEST(RcbNames, ParametersFollowUnderscores) {
    struct Case {
        const char* name;
        int count;
        std::vector<int16_t> prm;
    } cases[] = {
        {"se_12_-1_5", 3, {12, -1, 5}},
        {"hit_a_3", 1, {3}},
        {"kai_0_-1", 2, {0, -1}},
        {"pos_x", 0, {}},
        {"mot_1_2_3_4_5_6_7_8_9", 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"mot_1_2_3_4_5_6_7_8_9_10_11", -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        int16_t prm[12];
        // The array is longer than the ten parameters that may be stored, and the fill value in
        // slot 10 shows whether an eleventh was written.
        std::fill(std::begin(prm), std::end(prm), int16_t(0x5555));
        EXPECT_EQ(RcbGetNamePrm(prm, c.name), c.count) << c.name;
        for (size_t i = 0; i < c.prm.size(); ++i) EXPECT_EQ(prm[i], c.prm[i]) << c.name << " " << i;
        EXPECT_EQ(prm[10], 0x5555) << c.name << ": at most 10 stored";
    }
    // The underscore belongs to the prefix: "hit" alone has no kind, while "pos_" has one even
    // without a parameter.
    struct KindCase {
        const char* name;
        int kind;
    } kinds[] = {{"hit_1", 0}, {"se_1", 1}, {"pos_", 2}, {"kai_1_2", 3}, {"change_1_2", 4},
                 {"mot_1", 5}, {"tourou_3", 6}, {"wall_1", -1}, {"hit", -1}};
    for (const KindCase& k : kinds) {
        RCB_OBJ obj{};
        std::strncpy(obj.name, k.name, sizeof obj.name - 1);
        EXPECT_EQ(RcbSetObjKind(&obj), k.kind) << k.name;
    }
    // A null object gives -2, apart from the -1 of an unknown name.
    EXPECT_EQ(RcbSetObjKind(nullptr), -2);
    EXPECT_EQ(RcbIsRcb("rcb"), 1);
    EXPECT_EQ(RcbIsRcb("rcbx"), 0);
    EXPECT_EQ(RcbIsRcb(nullptr), 0);
}

TEST(RcbPrepare, OnceAndFlat) {
    RcbGroup g;
    g.Object("hit_0", {{0, 0, 1, 1}});
    const Bytes file = RcbFile({g});
    void* p = PlaceBytes(kAt, file);
    const uint32_t size = static_cast<uint32_t>(file.size());
    // 11 is also the answer for a number that has no floor, so callers can't tell the two cases
    // apart by the result.
    EXPECT_EQ(RcbGetFloor(p, 0), 11) << "not prepared yet: nothing";
    ASSERT_EQ(RcbInit(100, 50, p, size), 0);
    // The first group starts 16 bytes into the file.
    auto* group = reinterpret_cast<RCB_GROUP*>(static_cast<uint8_t*>(p) + 16);
    const float* v = RcbGetVertex(group, 2);
    ASSERT_NE(v, nullptr);
    // Vertex 2 is the quad's corner (1, 1) moved by the room's origin (100, 50). One quad has four
    // vertices, so index 4 is already out of range.
    EXPECT_FLOAT_EQ(v[0], 101);
    EXPECT_FLOAT_EQ(v[1], 0);
    EXPECT_FLOAT_EQ(v[2], 51);
    EXPECT_FLOAT_EQ(v[3], 1);
    EXPECT_EQ(RcbGetVertex(group, 4), nullptr);
    EXPECT_EQ(RcbGetVertex(nullptr, 0), nullptr);
    const Bytes once(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + size);
    // Were the second origin added as well, this corner would move on to (108, 58), so a repeated
    // call must report success and change no byte.
    EXPECT_EQ(RcbInit(7, 7, p, size), 0) << "prepared before";
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + size), once) << "and left as it was";
}

TEST(RcbQueries, FloorsAndHeightMapChanges) {
    RcbGroup g;
    g.Object("kai_3_2", {}).Object("kai_3_9", {}).Object("kai_4_-1", {}).Object("kai_-1_5", {});
    g.Object("change_3_-1", {{0, 0, 4, 4}}).Object("change_3_4", {{10, 0, 14, 4}});
    void* p = Prepared({g});
    // A floor is 11 plus parameter 1 of the first "kai" object whose parameter 0 is the number: 11
    // + 2 for number 3, where the later 9 is not reached.
    EXPECT_EQ(RcbGetFloor(p, 3), 13) << "the first floor of the number";
    EXPECT_EQ(RcbGetFloor(p, 8), 11);
    EXPECT_EQ(RcbGetFloor(p, 4), 11 + 65535) << "parameter 1 reads unsigned";
    EXPECT_EQ(RcbGetFloor(nullptr, 3), 11);
    const float inFirst[4] = {1, 0, 2, 1}, inSecond[4] = {11, 0, 2, 1}, outside[4] = {7, 0, 2, 1};
    int16_t floor = -99;
    // The point lies in the area of "change_3_-1", so height map 3 gives way to -1, returned
    // unsigned as 65535. Its floor comes from "kai_-1_5": 11 + 5 = 16.
    EXPECT_EQ(RcbUpdateMhNo(p, 3, inFirst, &floor), 65535);
    EXPECT_EQ(floor, 16) << "the floor of height map -1 as 16 bits";
    EXPECT_EQ(RcbUpdateMhNo(p, 3, inSecond, &floor), 4);
    EXPECT_EQ(floor, 11 + 65535 - 65536) << "stored as 16 bits";
    floor = -99;
    EXPECT_EQ(RcbUpdateMhNo(p, 3, outside, &floor), 3);
    EXPECT_EQ(floor, -99) << "untouched";
    // No change object starts from number 5, so the number comes back as it was and the null floor
    // pointer is not needed.
    EXPECT_EQ(RcbUpdateMhNo(p, 5, inFirst, nullptr), 5);
}

TEST(RcbQueries, FootstepAreas) {
    RcbGroup g;
    g.Object("se_1_0_5", {{0, 0, 10, 10}}).Object("se_2_0_3", {{2, 2, 12, 12}}).Object("se_3_0_3", {{1, 1, 9, 9}});
    g.Object("se_4_1_0", {{0, 0, 10, 10}});
    void* p = Prepared({g});
    const float both[4] = {5, 0, 4, 1}, onlyFirst[4] = {0.5f, 0, 0.7f, 1};
    ASSERT_NE(RcbGetSeObj(p, both, 0), nullptr);
    // Parameter 1 is the height-map number and parameter 2 the priority. The point lies in the
    // first three areas, with priorities 5, 3 and 3; the 5 loses, and of the two equal ones the
    // earlier in the file wins.
    EXPECT_EQ(RcbGetSeObj(p, both, 0)->prm[0], 2) << "smaller priority, then file order";
    EXPECT_EQ(RcbGetSeObj(p, onlyFirst, 0)->prm[0], 1);
    EXPECT_EQ(RcbGetSeObj(p, both, 1)->prm[0], 4) << "height-map number";
    EXPECT_EQ(RcbGetSeObj(p, both, 2), nullptr);

    RcbGroup many;
    for (int t : {1, 2, 1, 3, 4, 5, 6, 2, 7, 8, 9, 10}) many.Object("se_" + std::to_string(t) + "_0_0", {});
    int list[12];
    std::fill(std::begin(list), std::end(list), -5);
    // Repeated numbers are listed once, in the order they first appear. Ten different ones are
    // present, but the list ends at eight: 9 and 10 are dropped and the ninth slot keeps its -5.
    EXPECT_EQ(RcbGetSeNoList(Prepared({many}, 0, 0, kAt + 0x10000), list), 8);
    EXPECT_EQ(std::vector<int>(list, list + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, -5}));
}

TEST(RcbQueries, LineHitNearestCrossing) {
    // Three walls across the x axis, in the file out of order.
    RcbGroup g;
    g.Object("hit_0", {{8, -1, 8.5f, 3}}).Object("hit_0", {{2, -1, 2.5f, 3}}).Object("hit_1", {{5, -1, 5.5f, 3}});
    void* p = Prepared({g});
    const float a[4] = {0, 3, 1, 1}, b[4] = {10, 5, 1, 1};
    float out[4] = {};
    ASSERT_EQ(RcbLineHit(p, out, a, b, 0, -1, -1), 1);
    EXPECT_FLOAT_EQ(out[0], 2);
    // The wall at x 2 is met a fifth of the way along, so the height is 3 + 0.2 * (5 - 3) = 3.4.
    // The wall at x 8 stands earlier in the file, but distance decides.
    EXPECT_FLOAT_EQ(out[1], 3.4f) << "interpolated along the segment";
    ASSERT_EQ(RcbLineHit(p, out, b, a, 0, -1, -1), 1);
    EXPECT_FLOAT_EQ(out[0], 8.5f) << "nearest to the start";
    ASSERT_EQ(RcbLineHit(p, out, b, a, 1, 0, 0), 1);
    EXPECT_FLOAT_EQ(out[0], 5.5f) << "kind 0, parameter 0 = 1";
    // This line runs at z 5, past the walls' end at z 3.
    const float c[4] = {0, 0, 5, 1}, d[4] = {10, 0, 5, 1};
    out[0] = -7;
    EXPECT_EQ(RcbLineHit(p, out, c, d, 0, -1, -1), 0);
    EXPECT_EQ(out[0], -7) << "untouched";
}

TEST(RcbQueries, PushOutOfMatchingWalls) {
    RcbGroup g;
    g.Object("hit_2", {{0, 0, 4, 4}}).Object("tourou_1", {{10, 0, 14, 4}});
    void* p = Prepared({g});
    const float in[4] = {2, 9, -0.5f, 1};
    float out[4];
    EXPECT_EQ(RcbPushOut(1.0f, p, out, in, 2, RCB_HIT, 0), 1);
    // The point is half a unit in front of the edge at z 0. It is moved out to the radius of 1
    // plus a margin of 0.01, and its height of 9 does not keep the wall from counting.
    EXPECT_NEAR(out[2], -1.01f, 1e-5f);
    EXPECT_EQ(RcbPushOut(1.0f, p, out, in, 3, RCB_HIT, 0), 0) << "another wall value";
    EXPECT_EQ(out[2], -0.5f);
    // The only "tourou" area starts at x 10, far beyond the radius from x 2.
    EXPECT_EQ(RcbPushOut(1.0f, p, out, in, 0, RCB_TOUROU, -1), 0);
    EXPECT_EQ(RcbPushOut(1.0f, p, out, in, 0, -1, -1), 1) << "any kind";
    EXPECT_EQ(RcbPushOut(1.0f, p, out, in, 2, RCB_HIT, 12), 0) << "no parameter 12";
    EXPECT_EQ(RcbPushOut(1.0f, nullptr, out, in, 2, RCB_HIT, 0), 0);
    // The "any kind" call above had moved the point, so -0.5 here means that a call returning 0
    // copied the input over it.
    EXPECT_EQ(out[2], -0.5f);
}

TEST(RcbQueries, MotionObjectsFloorListsAndWalks) {
    RcbGroup g;
    g.Object("mot_1", {{0, 0, 10, 10}, {1, 1, 9, 9}}).Object("mot_1", {{0, 0, 10, 10}}).Object("mot_2", {{0, 0, 3, 3}});
    g.Object("kai_1_2", {}).Object("kai_5_2", {}).Object("kai_1_2", {}).Object("kai_7_2", {}).Object("kai_9_3", {});
    void* p = Prepared({g});
    RCB_OBJ* found[2] = {};
    const float inner[4] = {5, 0, 4, 1}, edge[4] = {0.5f, 0, 0.7f, 1}, none[4] = {20, 0, 4, 1};
    // Three quads of "mot_1" objects hold this point, but the result has two places, and both go
    // to the first object.
    EXPECT_EQ(RcbGetMotObj(p, 1, inner, found), 2);
    EXPECT_EQ(found[0], found[1]) << "the second quad of the same object";
    EXPECT_EQ(RcbGetMotObj(p, 2, edge, found), 1);
    EXPECT_EQ(found[1], nullptr);
    // Nothing found is -1, not 0, and the places are cleared of what an earlier call left.
    EXPECT_EQ(RcbGetMotObj(p, 1, none, found), -1);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(RcbFindObj(p, edge, RCB_MOT, 2, 0)->prm[0], 2);
    EXPECT_EQ(RcbFindObj(p, none, -1, 0, -1), nullptr);

    int list[4] = {-5, -5, -5, -5};
    // Height maps 1, 5, 1 and 7 have floor 2, which makes three different numbers. With room for
    // two, the 7 is left out and the third slot stays untouched.
    EXPECT_EQ(RcbGetFloorMhNoList(p, 2, list, 2), 2) << "bounded by the capacity";
    EXPECT_EQ(std::vector<int>(list, list + 3), (std::vector<int>{1, 5, -5}));
    EXPECT_EQ(RcbGetFloorMhNoList(p, 2, list, 4), 3);

    int objects = 0;
    // Lambdas without captures can be passed as plain function pointers, so the counter travels
    // through the user argument. The nonzero return on the second object ends the walk.
    auto countTwo = [](RCB_GROUP*, RCB_OBJ*, void* user) { return ++*static_cast<int*>(user) == 2 ? 1 : 0; };
    // Four objects match, and the walk still returns 0 when the callback cuts it short.
    EXPECT_EQ(RcbForEachObj(p, RCB_KAI, 2, 1, countTwo, &objects), 0);
    EXPECT_EQ(objects, 2) << "stops when the callback says so";
    int quads = 0;
    // The comma expression counts the quad and then returns 0, so the walk goes on through the two
    // quads of the first "mot_1" and the one of the second.
    auto countQuads = [](RCB_OBJ*, float* const[4], void* user) { return ++*static_cast<int*>(user), 0; };
    EXPECT_EQ(RcbForEachQuad(p, RCB_MOT, 1, 0, countQuads, &quads), 0);
    EXPECT_EQ(quads, 3);
    const char notRcb[16] = "xyz";
    EXPECT_EQ(RcbForEachObj(const_cast<char*>(notRcb), -1, 0, -1, countTwo, &objects), -1);
    RcbGroup plain;
    const Bytes unprepared = RcbFile({plain});
    // A real room file that was not prepared gives -2, apart from the -1 for data that is no room
    // file.
    EXPECT_EQ(RcbForEachObj(PlaceBytes(kAt + 0x20000, unprepared), -1, 0, -1, countTwo, &objects), -2);
}

}  // namespace
