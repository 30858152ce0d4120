// Room files are outside data: a damaged file is refused whole, before
// anything in it is rewritten, and answers no query.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/map/MapRcb.h"
#include "game/map/PosFile.h"
#include "game/map/RegDat.h"
#include "game/map/map_height.h"
#include "support/map_files.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace MapFilesRefusedCases {

namespace {

using namespace TestData;

// These cases damage one good file of each kind (height, region, collision, position) in one place
// per row and check that the loader turns the copy down without changing a byte. Each test builds
// the good file from a spec, reads the table offsets it needs out of those bytes, and hands its
// rows to a shared runner with a predicate that calls the loader. The predicate returns true when
// the file was accepted or still answers a query, so the runner expects false. The good file is
// then loaded as well, which shows that the damage caused the refusals.
constexpr uint32_t kAt = 0x01100000;

// One row of a damage table. `damage` edits a private copy and may also shorten it, so sizes have
// to be taken after it has run. `what` names the row in the failure message.
struct BadFile {
    std::string what;
    std::function<void(Bytes&)> damage;
};

// Runs `prepare` on each damaged copy of `good` placed in console memory:
// it must refuse, and leave every byte as it was.
void ExpectRefused(const Bytes& good, const std::vector<BadFile>& rows,
                   const std::function<bool(void*, uint32_t)>& prepare) {
    for (const BadFile& row : rows) {
        Bytes bad = good;
        row.damage(bad);
        // Every row lands at the same address, so each copy overwrites the one before it and
        // absolute addresses poked by a row can be worked out from kAt.
        void* p = PlaceBytes(kAt, bad);
        EXPECT_FALSE(prepare(p, static_cast<uint32_t>(bad.size()))) << row.what;
        // The comparison is with the damaged bytes, not the good ones: a loader that turns offsets
        // into addresses before it has finished checking shows up here.
        const Bytes after(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + bad.size());
        EXPECT_EQ(after, bad) << row.what << ": rewritten though refused";
    }
}

TEST(MapFilesRefused, HeightFiles) {
    // Three column bounds and two row bounds make two cells. The square adds 4 vertices and 2
    // triangles, so vertex numbers run 0 to 3 and triangle numbers 0 to 1; the rows below poke 4
    // and 2 as the first values out of range.
    HeightSpec s = HeightSpec::Grid({0, 5, 10}, {-10, 0});
    s.FloorSquare(-1, -11, 11, 1, 3);
    const Bytes good = HeightFile(s);
    // Offsets are read from the good bytes, where they still count from the file start. A cell is
    // a count followed by a list offset, hence cells + 4, and list0 + 4 is the second triangle
    // number of the first cell.
    const uint32_t cells = Peek<uint32_t>(good, 40);
    const uint32_t list0 = Peek<uint32_t>(good, cells + 4);
    const std::vector<BadFile> rows = {
        {"shorter than the header", [](Bytes& b) { b.resize(48); }},
        {"cut inside the vertices", [](Bytes& b) { b.resize(b.size() - 4); }},
        {"negative column count", [](Bytes& b) { Poke<int32_t>(b, 16, -1); }},
        {"rows beyond the bounds", [](Bytes& b) { Poke<int32_t>(b, 20, 1000); }},
        {"vertex count past the end", [](Bytes& b) { Poke<int32_t>(b, 24, 5); }},
        {"column bounds past the end", [](Bytes& b) { Poke<uint32_t>(b, 32, uint32_t(b.size())); }},
        {"cell table off its word boundary", [](Bytes& b) { Poke<uint32_t>(b, 40, Peek<uint32_t>(b, 40) + 2); }},
        {"triangle vertex number = vertex count", [](Bytes& b) { Poke<int32_t>(b, Peek<uint32_t>(b, 44) + 4, 4); }},
        {"negative triangle vertex number", [](Bytes& b) { Poke<int32_t>(b, Peek<uint32_t>(b, 44), -1); }},
        {"cell triangle number out of range", [=](Bytes& b) { Poke<int32_t>(b, list0 + 4, 2); }},
        {"cell list count past the end", [=](Bytes& b) { Poke<int32_t>(b, cells, 1 << 28); }},
        {"cell list past the end", [=](Bytes& b) { Poke<uint32_t>(b, cells + 4, uint32_t(b.size())); }},
        {"vertices over the cell table", [=](Bytes& b) { Poke<uint32_t>(b, 48, cells); Poke<int32_t>(b, 24, 1); }},
        {"bounds over the header", [](Bytes& b) { Poke<uint32_t>(b, 36, 40); }},
    };
    // Slot 0 has to start empty, because the predicate also counts a file left in the slot as an
    // acceptance.
    MhFirstInit();
    ExpectRefused(good, rows, [](void* p, uint32_t size) {
        const float none[4] = {};
        const int r = MhInitMapHeight(p, size, none, 0);
        return r != 0 || map_height_ctrl[0].file != nullptr;
    });
    // The undamaged file is taken, and a host buffer outside console memory is not.
    const float none[4] = {};
    EXPECT_EQ(MhInitMapHeight(PlaceBytes(kAt, good), uint32_t(good.size()), none, 0), 1);
    Bytes host = good;
    // The refusal also empties slot 0, which the accepted file had just filled.
    EXPECT_EQ(MhInitMapHeight(host.data(), uint32_t(host.size()), none, 0), 0);
    EXPECT_EQ(map_height_ctrl[0].file, nullptr);
    // The file is placed afresh because the copy already prepared would be refused for that reason
    // alone; here only the slot number can be the cause.
    EXPECT_EQ(MhInitMapHeight(PlaceBytes(kAt, good), uint32_t(good.size()), none, 2), 0) << "slot 2";
}

TEST(MapFilesRefused, RegionFiles) {
    // The second section carries 4 bytes behind its 8-byte head, 12 in all, so the row that sets
    // its size to 16 runs 4 bytes past the end.
    RegionSpec s;
    s.sections = {{6, 12000, {}}, {24, 12001, Bytes(4, 0)}};
    s.rects = {RegionSquare(0, 0, 0, 10, 10), RegionSquare(1, 2, 2, 3, 3)};
    const Bytes good = RegionFile(s);
    // Rectangles take 80 bytes each and the sections follow them directly. The first section is a
    // bare head, so the second starts 8 bytes on. With a count of 3 the rectangles would need 240
    // bytes where only 160 + 20 are left.
    const size_t rect1 = kRegionRectsAt + 80, st0 = kRegionRectsAt + 160, st1 = st0 + 8;
    const std::vector<BadFile> rows = {
        {"shorter than the header", [](Bytes& b) { b.resize(40); }},
        {"negative rectangle count", [](Bytes& b) { Poke<int32_t>(b, 16, -1); }},
        {"rectangles past the end", [](Bytes& b) { Poke<int32_t>(b, 16, 3); }},
        {"rectangle table past the end", [](Bytes& b) { Poke<uint32_t>(b, 20, uint32_t(b.size())); }},
        {"sections past the end", [](Bytes& b) { Poke<int32_t>(b, 24, 3); }},
        {"section table off its word boundary", [](Bytes& b) { Poke<uint32_t>(b, 28, Peek<uint32_t>(b, 28) + 1); }},
        {"section kind 26", [=](Bytes& b) { Poke<uint16_t>(b, st1, 26); }},
        {"section of 4 bytes", [=](Bytes& b) { Poke<uint16_t>(b, st0 + 2, 4); }},
        {"last section past the end", [=](Bytes& b) { Poke<uint16_t>(b, st1 + 2, 16); }},
        {"rectangle of 76 bytes", [=](Bytes& b) { Poke<uint16_t>(b, rect1 + 2, 76); }},
        {"rectangle naming section N", [=](Bytes& b) { Poke<int32_t>(b, rect1 + 4, 2); }},
        {"rectangle naming section -1", [=](Bytes& b) { Poke<int32_t>(b, rect1 + 4, -1); }},
        {"sections over the rectangles", [](Bytes& b) { Poke<uint32_t>(b, 28, kRegionRectsAt); }},
    };
    // The registry must be empty, since the predicate asks for file 0 after each refusal and
    // expects no address.
    RegDatInit();
    ExpectRefused(good, rows,
                  [](void* p, uint32_t size) { return RegDatRegist(p, size) != -2 || RegDatGetTopAddr(0) != nullptr; });
    Bytes host = good;
    EXPECT_EQ(RegDatRegist(host.data(), uint32_t(host.size())), -2) << "outside console memory";
    // The result is the file's number. Getting 0 after all the refusals shows that none of them
    // used up a place.
    EXPECT_EQ(RegDatRegist(PlaceBytes(kAt, good), uint32_t(good.size())), 0);
}

TEST(MapFilesRefused, CollisionFiles) {
    // Two objects with one quad each give 8 vertices, numbered 0 to 7, so 8 is the first bad
    // vertex number.
    RcbGroup g;
    g.Object("kai_3_2", {{0, 0, 1, 1}}).Object("hit_0", {{2, 2, 3, 3}});
    const Bytes good = RcbFile({g});
    // The single group record sits at byte 16: vertex count, vertex offset, object count, object
    // offset, 4 bytes each.
    const uint32_t verts = Peek<uint32_t>(good, 16 + 4), objs = Peek<uint32_t>(good, 16 + 12);
    // An object record is 64 bytes: its name takes the first 32, the quad count is at 56 and the
    // quad offset at 60. That is why objs + 64 is the second object's name.
    const uint32_t quads0 = Peek<uint32_t>(good, objs + 60);
    const std::vector<BadFile> rows = {
        {"no rcb mark", [](Bytes& b) { b[2] = 'x'; }},
        {"shorter than the header", [](Bytes& b) { b.resize(12); }},
        {"groups past the end", [](Bytes& b) { Poke<int32_t>(b, 8, 1000); }},
        {"negative group count", [](Bytes& b) { Poke<int32_t>(b, 8, -1); }},
        {"vertices past the end", [](Bytes& b) { Poke<int32_t>(b, 16, 1 << 20); }},
        {"objects past the end", [](Bytes& b) { Poke<int32_t>(b, 24, 3); }},
        {"a name without a known kind", [=](Bytes& b) { std::memcpy(b.data() + objs + 64, "wall_0", 7); }},
        {"a name without its NUL", [=](Bytes& b) { std::memset(b.data() + objs, 'k', 32); }},
        {"quad vertex number = vertex count", [=](Bytes& b) { Poke<int32_t>(b, quads0 + 8, 8); }},
        {"negative quad vertex number", [=](Bytes& b) { Poke<int32_t>(b, quads0, -1); }},
        {"quad list past the end", [=](Bytes& b) { Poke<int32_t>(b, objs + 56, 3); }},
        {"objects over the vertices", [=](Bytes& b) { Poke<uint32_t>(b, 16 + 12, verts); }},
        {"vertices over the group table", [](Bytes& b) { Poke<uint32_t>(b, 16 + 4, 16); }},
        // A group table word above the file's address reads as prepared;
        // checked as such, it lies past the end.
        {"looks prepared, damaged", [](Bytes& b) { Poke<uint32_t>(b, 12, kAt + uint32_t(b.size())); }},
    };
    // A refused file must also answer 11 to the floor query; the same query on the accepted file
    // gives 13.
    ExpectRefused(good, rows, [](void* p, uint32_t size) { return RcbInit(0, 0, p, size) != -1 || RcbGetFloor(p, 3) != 11; });
    Bytes host = good;
    EXPECT_EQ(RcbInit(0, 0, host.data(), uint32_t(host.size())), -1) << "outside console memory";
    void* p = PlaceBytes(kAt, good);
    ASSERT_EQ(RcbInit(0, 0, p, uint32_t(good.size())), 0);
    EXPECT_EQ(RcbGetFloor(p, 3), 13);
    // Damage to a prepared file is found when it is handed in again, and
    // from then on it answers nothing.
    std::memcpy(static_cast<uint8_t*>(p) + quads0 + 4, "\x09\0\0\0", 4);
    // The poke put 9 in the second corner of the first quad, where 7 is the highest valid number.
    // The offset taken from the unprepared file still finds the list because preparing leaves the
    // tables where they are.
    EXPECT_EQ(RcbInit(0, 0, p, uint32_t(good.size())), -1);
    EXPECT_EQ(RcbGetFloor(p, 3), 11);
}

TEST(MapFilesRefused, PositionFiles) {
    // Entries start at byte 16 and take 80 bytes each, with the name in the last 28. Filling bytes
    // 148 to 175 with 'x' leaves the second name without an end right up to the end of the file.
    const Bytes good = PositionFile({{"a.area_pos"}, {"b.light"}});
    const std::vector<BadFile> rows = {
        {"shorter than the count", [](Bytes& b) { b.resize(6); }},
        {"negative count", [](Bytes& b) { Poke<int32_t>(b, 4, -1); }},
        {"entries past the end", [](Bytes& b) { Poke<int32_t>(b, 4, 3); }},
        {"a name without its NUL", [](Bytes& b) { std::memset(b.data() + 16 + 80 + 52, 'x', 28); }},
    };
    auto visit = [](POS_FILE_ENT*, void*) { return 0; };
    // There is no separate prepare step for this kind, so each of the three queries has to refuse
    // by itself: a count of 0, a null entry, and -1 from the walk.
    ExpectRefused(good, rows, [&](void* p, uint32_t size) {
        return PosFileGetNum(p, size) != 0 || PosFileGetEnt(p, size, 0) != nullptr ||
               PosFileForEach(p, size, "", visit, nullptr) != -1;
    });
    EXPECT_EQ(PosFileGetNum(PlaceBytes(kAt, good), uint32_t(good.size())), 2);
}

}  // namespace

}  // namespace MapFilesRefusedCases
