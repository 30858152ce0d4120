// Region files: registration, kind index, label and position searches; and
// the position files beside them.
#include "game/map/RegDat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/PosFile.h"
#include "support/map_files.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace RegDatCases {

namespace {

using namespace TestData;

constexpr uint32_t kAt = 0x01200000;

// Each test starts with an initialised region table, so slot numbers can be predicted from the
// order of registration: the first file gets slot 0, the next slot 1.
class RegDat : public ::testing::Test {
protected:
    void SetUp() override {
        RegDatInit();
        next_ = kAt;
    }

    // Builds the file, places it at the next address and returns what the registration gives: the
    // slot, or a negative code such as -2 when the table is full. The addresses step by 0x1000
    // whatever the file's size, so a larger file would run into the one after it.
    int Register(const RegionSpec& spec) {
        const Bytes file = RegionFile(spec);
        void* p = PlaceBytes(next_, file);
        next_ += 0x1000;
        return RegDatRegist(p, static_cast<uint32_t>(file.size()));
    }

    // A file whose outline (kind 6, section 0) is x0..x1 by 0..10.
    static RegionSpec Outline(int fileNo, float x0, float x1, int floor = 0) {
        RegionSpec s;
        s.fileNo = fileNo;
        s.floor = floor;
        // A label is the file number times 1000 plus the section's index. Section 0 of file 12 is
        // therefore 12000, and sections added later must follow that count for the label searches
        // to find them.
        s.sections = {{6, uint32_t(fileNo * 1000), {}}};
        s.rects = {RegionSquare(0, x0, 0, x1, 10)};
        return s;
    }

    uint32_t next_ = kAt;
};

TEST_F(RegDat, LabelsNameSectionsOfTheirOwnFile) {
    RegionSpec s = Outline(12, 0, 10);
    // Labels 12001 to 12003 land at indexes 1 to 3, behind the outline at index 0, which gives the
    // file four sections.
    for (uint32_t i = 1; i <= 3; ++i) s.sections.push_back({1, 12000 + i, {}});
    const int twelve = Register(s);
    const int thirteen = Register(Outline(13, 20, 30));
    ASSERT_EQ(twelve, 0);
    ASSERT_EQ(thirteen, 1);
    // 12003 splits into file 12 and section 3. The first search needs only the file part and gives
    // the slot; the second gives the index within that slot.
    EXPECT_EQ(RegDatBuffID4Label(12003), twelve);
    EXPECT_EQ(RegDatGetStID4Label(twelve, 12003), 3);
    ASSERT_NE(RegDatGetStPtr4Label(twelve, 12003), nullptr);
    EXPECT_EQ(RegDatGetStPtr4Label(twelve, 12003)->label, 12003u);
    EXPECT_EQ(RegDatGetStPtr4Label2(12003), RegDatGetStPtr4Label(twelve, 12003));
    // The last argument is the kind the section must have. Section 3 is of kind 1, so asking for
    // kind 6 finds nothing.
    EXPECT_EQ(RegDatGetStPtr4Label3(12003, 1), RegDatGetStPtr4Label2(12003));
    EXPECT_EQ(RegDatGetStPtr4Label3(12003, 6), nullptr);
    // The failure codes differ by cause: -1 for a free slot, -2 for a label of another file, -3
    // for an index past the last section.
    EXPECT_EQ(RegDatGetStID4Label(thirteen, 12003), -2) << "another file";
    EXPECT_EQ(RegDatGetStPtr4Label(thirteen, 12003), nullptr);
    EXPECT_EQ(RegDatGetStID4Label(twelve, 12004), -3) << "index N names no section";
    EXPECT_EQ(RegDatGetStPtr4Label(twelve, 12004), nullptr);
    EXPECT_EQ(RegDatGetStPtr(twelve, 4), nullptr);
    EXPECT_EQ(RegDatGetStID4Label(5, 12003), -1) << "free slot";
    EXPECT_EQ(RegDatBuffID4Label(14000), -1);
    EXPECT_EQ(RegDatGetStLabel(twelve, 2), 12002u);
    EXPECT_EQ(RegDatGetStLabel(7, 0), 0u);
}

TEST_F(RegDat, PositionSearchCountsTheOutlinesHolding) {
    const int a = Register(Outline(1, 0, 10));
    const int b = Register(Outline(2, 5, 15, 1));
    const float both[4] = {7, 0, 5, 1}, onlyA[4] = {2, 0, 5, 1}, none[4] = {20, 0, 5, 1};
    // One hit answers with its slot and none with -1. Several hits give -3, and the caller must
    // read the slots from the hit list.
    EXPECT_EQ(RegDatGetBuffIDG(-1, both), -3);
    ASSERT_EQ(RegDatGetHitNum(), 2);
    EXPECT_EQ(RegDatGetHitList()[0], a);
    EXPECT_EQ(RegDatGetHitList()[1], b);
    EXPECT_EQ(RegDatGetBuffIDG(-1, onlyA), a);
    EXPECT_EQ(RegDatGetBuffIDG(-1, none), -1);
    EXPECT_EQ(RegDatGetBuffIDG(1, both), b) << "floor filter";
    // x = 10 is the far side of a's 0..10 but lies inside b's 5..15, so b is the single hit.
    const float onEdge[4] = {10, 0, 3, 1};
    EXPECT_EQ(RegDatGetBuffIDG(-1, onEdge), b) << "a's edge is outside a";
    // The exclusion applies both to the search over all slots and to the check of a single slot,
    // and lasts until the list is reset.
    RegDatAddNoRegistList(b);
    EXPECT_EQ(RegDatGetBuffIDG(-1, both), a) << "excluded slot";
    EXPECT_EQ(RegDatCheckBuffPos(b, -1, both), 0);
    RegDatResetNoRegistList();
    EXPECT_EQ(RegDatCheckBuffPos(b, -1, both), 1);
    EXPECT_EQ(RegDatCheckBuffPos(b, 0, both), 0);
    EXPECT_EQ(RegDatCheckBuffPos(9, -1, both), -1);
}

TEST_F(RegDat, AllThirtyTwoSlots) {
    // Every outline covers the same area, so a single position hits all the registered files at
    // once.
    for (int i = 0; i < REG_DAT_SLOTS; ++i) ASSERT_EQ(Register(Outline(i, 0, 10)), i);
    EXPECT_EQ(Register(Outline(40, 0, 10)), -2) << "the table is full";
    const float pos[4] = {3, 0, 4, 1};
    // With all 32 slots hit the answer is -2. Once slot 17 is deleted 31 hits remain, and the
    // answer is the -3 of any smaller group.
    EXPECT_EQ(RegDatGetBuffIDG(-1, pos), -2);
    EXPECT_EQ(RegDatGetHitNum(), 32);
    RegDatDeleteBuffList(17);
    EXPECT_EQ(RegDatGetBuffIDG(-1, pos), -3);
    EXPECT_EQ(Register(Outline(40, 0, 10)), 17) << "the freed slot is taken again";
}

TEST_F(RegDat, OffsetsMoveCornersByTheDifference) {
    RegionSpec s = Outline(1, 0, 10);
    // Registration already applies the file's own offset: the corner (10, 10) becomes (10 + 100,
    // 10 + 50) = (110, 60). The offset's 7 does not reach the corner's y, which is 0.
    s.offset = {100, 7, 50};
    const int slot = Register(s);
    const REG_DAT_VEC* v = RegDatGetVecPtr(slot, 6);
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->v[2][0], 110);
    EXPECT_FLOAT_EQ(v->v[2][2], 60);
    EXPECT_FLOAT_EQ(v->v[2][1], 0) << "y cleared";
    EXPECT_FLOAT_EQ(v->v[2][3], 1);
    // Corners move by the new offset less the stored one: x is 110 + (200 - 100) = 210 and z is 60
    // + (0 - 50) = 10. The second call finds a difference of zero.
    RegDatSetOffset(slot, 200, 3, 0);
    RegDatSetOffset(slot, 200, 3, 0);
    EXPECT_FLOAT_EQ(v->v[2][0], 210) << "the same offset twice moves once";
    EXPECT_FLOAT_EQ(v->v[2][2], 10);
    // The header keeps the y offset although the corners do not use it.
    EXPECT_FLOAT_EQ(RegDatGetTopAddr(slot)->offset[1], 3);
    RegDatSetOffset(40, 1, 1, 1);  // out of range: nothing
}

TEST_F(RegDat, KindsIndexTheirFirstRunOnly) {
    RegionSpec s;
    s.fileNo = 3;
    s.sections = {{6, 3000, {}}, {5, 3001, {}}, {1, 3002, {}}, {1, 3003, {}}, {9, 3004, {}}};
    // The first argument is the section index, so the rectangles' kinds run 1, 1, 6, 5, 1, 9. Kind
    // 1 comes back after its first run, and kind 5 stands behind kind 6.
    s.rects = {RegionSquare(2, 0, 0, 1, 1), RegionSquare(3, 0, 0, 1, 1), RegionSquare(0, 0, 0, 9, 9),
               RegionSquare(1, 0, 0, 1, 1), RegionSquare(2, 0, 0, 1, 1), RegionSquare(4, 0, 0, 1, 1)};
    const int slot = Register(s);
    // The first run of kind 1 holds two rectangles; the fifth rectangle is of kind 1 too but is
    // not counted.
    EXPECT_EQ(RegDatGetVecNum(slot, 1), 2);
    EXPECT_EQ(RegDatGetVecPtr(slot, 1), RegDatGetVecPtrStart(slot));
    EXPECT_EQ(RegDatGetVecNum(slot, 6), 1);
    EXPECT_EQ(RegDatGetVecNum(slot, 5), 0) << "kind 5 after kind 6 is not indexed";
    EXPECT_EQ(RegDatGetVecPtr(slot, 5), nullptr);
    EXPECT_EQ(RegDatGetVecNum(slot, 9), 1);
    // A kind outside the index gives -1, unlike the 0 of kind 5, which is within it but has no
    // run.
    EXPECT_EQ(RegDatGetVecNum(slot, 26), -1);
    EXPECT_EQ(RegDatGetVecPtr(slot, 26), nullptr);
    // The total covers the whole array, including the two rectangles that the kind index leaves
    // out.
    EXPECT_EQ(RegDatGetVecNumAll(slot), 6);
    EXPECT_EQ(RegDatGetVecNumAll(8), -1);
    // The section walk visits every section of the kind.
    RegDatGetStPtrStart(slot, 1);
    // The start call sets the kind and each further call moves on by one section. At the end the
    // walk stays there and keeps returning null.
    EXPECT_EQ(RegDatGetNextStPtr(slot)->label, 3002u);
    EXPECT_EQ(RegDatGetNextStPtr(slot)->label, 3003u);
    EXPECT_EQ(RegDatGetNextStPtr(slot), nullptr);
    EXPECT_EQ(RegDatGetNextStPtr(slot), nullptr);
}

TEST_F(RegDat, LabelSearchWalksTheSectionsRectangles) {
    RegionSpec s;
    s.fileNo = 4;
    s.sections = {{6, 4000, {}}, {18, 4001, {}}, {18, 4002, {}}, {7, 4003, {}}};
    // Section 1 owns the second and fourth rectangles, with one of section 2 between them, so the
    // walk has to go by section and not just by kind.
    s.rects = {RegionSquare(0, 0, 0, 9, 9), RegionSquare(1, 0, 0, 1, 1), RegionSquare(2, 2, 2, 3, 3),
               RegionSquare(1, 4, 4, 5, 5)};
    const int slot = Register(s);
    // A successful find returns 0 and only prepares the walk; the rectangles come from the calls
    // that follow.
    ASSERT_EQ(RegDatVecFind4Label(slot, 4001), 0);
    const REG_DAT_VEC* first = RegDatVecNextFind(slot);
    const REG_DAT_VEC* second = RegDatVecNextFind(slot);
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(first->v[0][0], 0);
    EXPECT_FLOAT_EQ(second->v[0][0], 4);
    EXPECT_EQ(RegDatVecNextFind(slot), nullptr);
    // Label 4003 does name a section, hence a code of its own. A foreign label, an index past the
    // end and a free slot all share -2.
    EXPECT_EQ(RegDatVecFind4Label(slot, 4003), -4) << "a kind without rectangles";
    EXPECT_EQ(RegDatVecFind4Label(slot, 5001), -2);
    EXPECT_EQ(RegDatVecFind4Label(slot, 4004), -2) << "index N";
    EXPECT_EQ(RegDatVecFind4Label(11, 4001), -2);
}

TEST_F(RegDat, SectionUnderAPositionPrefersTheGivenOne) {
    RegionSpec s;
    s.fileNo = 5;
    s.sections = {{1, 5000, {}}, {1, 5001, {}}, {6, 5002, {}}};
    // The two kind 1 sections overlap from x = 4 to 6. The position at x = 5 is in both, the one
    // at x = 8 only in section 1.
    s.rects = {RegionSquare(0, 0, 0, 6, 10), RegionSquare(1, 4, 0, 10, 10), RegionSquare(2, 0, 0, 10, 10)};
    const int slot = Register(s);
    const float overlap[4] = {5, 0, 4, 1}, right[4] = {8, 0, 5, 1};
    REG_DAT_VEC* rect = nullptr;
    REG_DAT_ST* zero = RegDatGetRectAndStat2(&rect, nullptr, slot, overlap, 1);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->label, 5000u) << "first in order";
    EXPECT_EQ(rect, RegDatGetVecPtr(slot, 1));
    REG_DAT_ST* one = RegDatGetStPtr(slot, 1);
    // The preferred section wins over the earlier section 0 because it holds the position too, and
    // the rectangle returned is its own, the second of the kind.
    EXPECT_EQ(RegDatGetRectAndStat(&rect, one, -1, overlap, 1), one);
    EXPECT_EQ(rect, RegDatNextVec(RegDatGetVecPtr(slot, 1)));
    EXPECT_EQ(RegDatGetStat(-1, right, 1), one);
    // Asks whether the given section still holds the position: section 0 ends at x = 6, so it does
    // at 5 and does not at 8.
    EXPECT_EQ(RegDatCheckSameRectStat(zero, -1, overlap, 1), 1);
    EXPECT_EQ(RegDatCheckSameRectStat(zero, -1, right, 1), 0);
    const float outside[4] = {50, 0, 5, 1};
    EXPECT_EQ(RegDatGetRectAndStat(&rect, nullptr, -1, outside, 1), nullptr);
    // A failed search clears the caller's rectangle pointer, so no earlier result is left in it.
    EXPECT_EQ(rect, nullptr);
    // Over two files: the first file yielding the preferred section answers.
    RegionSpec t = s;
    t.fileNo = 6;
    const int other = Register(t);
    REG_DAT_ST* otherOne = RegDatGetStPtr(other, 1);
    // The first file also has a section at this position, but the search goes on to the second
    // file to find the preferred one.
    EXPECT_EQ(RegDatGetRectAndStat(&rect, otherOne, -1, overlap, 1), otherOne);
    EXPECT_EQ(RegDatGetRectAndStat(&rect, nullptr, -1, overlap, 1), zero) << "hit-list order";
    REG_DAT_ST elsewhere{};
    // A preferred section that belongs to neither file is never met, so the answer falls back to
    // the first section found.
    EXPECT_EQ(RegDatGetRectAndStat(&rect, &elsewhere, -1, overlap, 1), zero);
    EXPECT_EQ(rect, RegDatGetVecPtr(slot, 1)) << "with its own rectangle";
}

TEST(PosFile, NamesMatchAfterTheFirstDot) {
    // Only the text after the dot is compared, and only as far as the search text goes:
    // "lightning" matches "light", while "light.a" is compared by its "a" and fails.
    Bytes file = PositionFile({{"a.light1"}, {"b.lightning"}, {"light.a"}, {"c.lamp"}, {"d.light"}});
    std::vector<std::string> seen;
    // A nonzero return ends the walk. The list travels through the user pointer because a lambda
    // passed as a plain function pointer cannot capture.
    auto collect = [](POS_FILE_ENT* e, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(e->name);
        return static_cast<int>(static_cast<std::vector<std::string>*>(user)->size() == 3);
    };
    const uint32_t size = static_cast<uint32_t>(file.size());
    EXPECT_EQ(PosFileForEach(file.data(), size, "light", collect, &seen), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.light1", "b.lightning", "d.light"})) << "stops at the third";
    EXPECT_EQ(PosFileGetNum(file.data(), size), 5);
    EXPECT_STREQ(PosFileGetEnt(file.data(), size, 3)->name, "c.lamp");
    EXPECT_EQ(PosFileGetEnt(file.data(), size, 5), nullptr);
    EXPECT_EQ(PosFileGetEnt(file.data(), size, -1), nullptr);
    EXPECT_EQ(PosFileGetNum(nullptr, 0), 0);
    EXPECT_EQ(PosFileForEach(nullptr, 0, "light", collect, &seen), -1);
    EXPECT_EQ(PosFileForEach(file.data(), size, "light", nullptr, &seen), -2);
    // The search text may have at most 27 characters; 28 are refused with -3. A text of valid
    // length that matches no entry is still a success and returns 0.
    EXPECT_EQ(PosFileForEach(file.data(), size, std::string(28, 'x').c_str(), collect, &seen), -3);
    EXPECT_EQ(PosFileForEach(file.data(), size, std::string(27, 'x').c_str(), collect, &seen), 0);
}

}  // namespace

}  // namespace RegDatCases
