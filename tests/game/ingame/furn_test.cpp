// Furniture names, the furniture load records and the saved furniture rows:
// model files, attributes, event numbers and depth settings of names, the
// 48 records, and the rows' look-ups, visibility, fading and the bounds of
// the block.
#include "game/ingame/FurnLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/file/pack.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "support/ingame_tables.h"

namespace FurnCases {

namespace {

// Checks furniture handling at three levels: numbers parsed out of names, a fixed table of loaded
// models, and rows kept in one saved memory block. The name tests call the parsers directly and
// need no setup. The load and save tests work on global tables, so their fixtures reset these
// before and after each test. The save tests install rows first, then look them up or step them by
// frames, and the last one overwrites the block's head to show that a bad count or row size yields
// no rows.
TEST(FurnName, FileNumbersAttributesAndNumbersOfNames) {
    // A file number is the prefix's base label plus the three digits: 2783 + 123 = 2906 for f123.
    // A result of -2 means the prefix has files but the digits do not read, as in f7 or f1x2; -1
    // means the name has no file at all. The attribute does not need all three digits, so f7 still
    // gets 4.
    struct Case {
        const char* name;
        int file, attr, no;
    } cases[] = {
        {"f123", 2906, 0, 123},  {"d007", 5527, 5, 7},    {"f1x2", -2, 0, -1},     {"fx12", -1, -1, -1},
        {"f456_zN-045", 3239, 1, 456}, {"f599", 3382, 2, 599}, {"f600", 3383, 3, 600}, {"f999", 3782, 4, 999},
        {"f7", -2, 4, -1},       {"d", -2, 5, -1},        {"e_no15", -1, 6, -1},   {"area_pos", -1, 7, -1},
        {"area", -1, -1, -1}, {"", -1, -1, -1},    {"D001", -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FurnNameGetFileNo(c.name), c.file) << c.name;
        EXPECT_EQ(FurnLoadGetAttr(c.name), c.attr) << c.name;
        EXPECT_EQ(FurnNameGetNo(c.name), c.no) << c.name;
    }
    EXPECT_EQ(FurnNameGetFileNo(nullptr), -1);
    EXPECT_EQ(FurnLoadGetKeyLabel("f3"), 2783);
    EXPECT_EQ(FurnLoadGetKeyLabel("e"), -1);
}

TEST(FurnName, EventNumbersDepthsAndDigitRuns) {
    EXPECT_EQ(FurnNameGetEventNo("e_no15"), 15);
    // The first _no after the e prefix counts; neither the 12 before it nor the later _no9 does.
    EXPECT_EQ(FurnNameGetEventNo("e12_no7_no9"), 7);
    EXPECT_EQ(FurnNameGetEventNo("f001_no15"), 0) << "only e names";
    // A missing number gives 0, the same answer as a name of another kind, so callers cannot tell
    // the two apart.
    EXPECT_EQ(FurnNameGetEventNo("e_no"), 0);
    EXPECT_EQ(FurnNameGetEventNo("e_no99999999999999999999"), 999999999) << "a long run stops";
    // The letter after _z picks the mode, and three digits must follow, with an optional minus
    // sign before them. An unknown letter, or too few digits as in zN-04, gives value 0 and mode
    // 3. Text after the third digit is ignored, so zF123x still reads 123.
    struct Z {
        const char* name;
        int value, mode;
    } zs[] = {{"f001_zN-045", -45, 1}, {"f001_zQ100", 0, 3}, {"f001_zl007", 7, 0}, {"x_zF123x", 123, 2},
              {"f001_zN-04", 0, 3},    {"f001_z", 0, 3},     {"f001", 0, 3},        {"_zn999", 999, 1}};
    for (const Z& z : zs) {
        // Starts at a value no case expects, so a mode left unwritten fails the check below.
        int mode = -1;
        EXPECT_EQ(FurnNameGetZ(z.name, &mode), z.value) << z.name;
        EXPECT_EQ(mode, z.mode) << z.name;
    }
    EXPECT_EQ(FurnNameGetNum("ab12c", 2, 2), 12);
    // The whole requested run must be digits: the third character here is c, so nothing of 12 is
    // returned.
    EXPECT_EQ(FurnNameGetNum("ab12c", 2, 3), -1);
    EXPECT_EQ(FurnNameGetNum("ab", 5, 1), -1) << "past the end";
    EXPECT_EQ(FurnNameGetNum("ab", -1, 1), -1);
    // An empty run is a valid 0, not an error.
    EXPECT_EQ(FurnNameGetNum("ab", 0, 0), 0);
}

class FurnLoad : public testing::Test {
protected:
    void SetUp() override { FurnLoadInitRec(); }
    void TearDown() override { FurnLoadInitRec(); }
};

TEST_F(FurnLoad, RecordsMatchOnTheBufferAndFourCharactersAndRunOut) {
    // Only the addresses of these two matter; they are compared with what the records hand back.
    int model = 0, motion = 0;
    ASSERT_EQ(FurnLoadAddRec(1, "f049_zN001", &model, 64), 0);
    EXPECT_EQ(FurnLoadIsRec(1, "f049"), 1);
    EXPECT_EQ(FurnLoadIsRec(0, "f049"), 0);
    EXPECT_EQ(FurnLoadGetMdlPk4(1, "f049x"), &model);
    EXPECT_EQ(FurnLoadGetSize(1, "f049"), 64);
    FurnLoadSetMotPk4(1, "f049", &motion);
    EXPECT_EQ(FurnLoadGetMotPk4(1, "f049"), &motion);
    EXPECT_EQ(FurnLoadCallFunc(1, "f049"), 0) << "never for f049";
    ASSERT_EQ(FurnLoadAddRec(1, "f050", &model, 8), 0);
    EXPECT_EQ(FurnLoadCallFunc(1, "f050"), 1);
    // Flag value 3 sets both bits. Clearing prelit removes bit 2 and leaves 1, then clearing flag
    // 1 leaves 0.
    EXPECT_EQ(FurnLoadSetRecFlag(1, "f050", 3), 0);
    EXPECT_EQ(FurnLoadCallFunc(1, "f050"), 0) << "prelit";
    FurnLoadClearPrelit(1);
    EXPECT_EQ(*FurnLoadGetFlagPtr(1, "f050"), 1);
    FurnLoadClearFlag1(1);
    EXPECT_EQ(*FurnLoadGetFlagPtr(1, "f050"), 0);
    EXPECT_EQ(FurnLoadSetRecFlag(0, "f050", 1), -1);
    EXPECT_EQ(FurnLoadGetFlagPtr(0, "f050"), nullptr);

    // Starts at 2 because f049 and f050 already hold two records. Repeated names are not merged:
    // each d001 takes a record of its own.
    for (int i = 2; i < FURN_LOAD_REC_NUM; ++i) ASSERT_EQ(FurnLoadAddRec(0, "d001", nullptr, 0), 0) << i;
    EXPECT_EQ(FurnLoadAddRec(0, "d002", nullptr, 0), -1) << "a 49th record";
    // Drops every d001 record of buffer 0 at once and leaves buffer 1 alone. The freed records
    // also mean that the next refusal comes from the name's length, not from a full table.
    FurnLoadDeleteRoom(0);
    EXPECT_EQ(FurnLoadIsRec(0, "d001"), 0);
    EXPECT_EQ(FurnLoadIsRec(1, "f050"), 1);
    EXPECT_EQ(FurnLoadAddRec(0, std::string(FURN_LOAD_NAME_SIZE, 'f').c_str(), nullptr, 0), -1) << "too long";
    // The size includes the terminating zero, so one character less is the longest name that fits.
    EXPECT_EQ(FurnLoadAddRec(0, std::string(FURN_LOAD_NAME_SIZE - 1, 'f').c_str(), nullptr, 0), 0);
}

class FurnSave : public testing::Test {
protected:
    void SetUp() override { TestData::ResetIngameTables(); }
    void TearDown() override {
        // The visibility test points this at a local variable, which must not stay reachable after
        // the test ends.
        ingame_wrk.plyr = nullptr;
        TestData::ResetIngameTables();
    }
    // Fields not passed in stay zero, including the visibility bytes and the current and target
    // values.
    static FURN_SAVE_ROW Row(int room, int kind, int number, int sub = 0) {
        FURN_SAVE_ROW r{};
        r.room = int16_t(room);
        r.kind = int16_t(kind);
        r.number = int16_t(number);
        r.sub = int16_t(sub);
        return r;
    }
};

TEST_F(FurnSave, RowsAreFoundByRoomKindNumberAndSubNumber) {
    TestData::InstallFurnRows({Row(3, 1, 7, 0), Row(4, 1, 7, 1), Row(4, 0, 7, 2), Row(4, 2, 12)});
    EXPECT_EQ(FurnSaveGetNum(), 4);
    // A room or sub number of -1 matches anything, and the first match in row order wins: rows 0
    // and 1 both fit here.
    EXPECT_EQ(FurnSaveFind(-1, 1, 7, -1), FurnSaveGetRow(0));
    EXPECT_EQ(FurnSaveFind(4, 1, 7, -1), FurnSaveGetRow(1));
    EXPECT_EQ(FurnSaveFind(-1, 1, 7, 1), FurnSaveGetRow(1));
    EXPECT_EQ(FurnSaveFind(3, 1, 7, 1), nullptr);
    EXPECT_EQ(FurnSaveFindName(4, "e007"), FurnSaveGetRow(2));
    EXPECT_EQ(FurnSaveFindName(-1, "d012_zN001"), FurnSaveGetRow(3));
    EXPECT_EQ(FurnSaveFindName(-1, "x012"), nullptr);
    EXPECT_EQ(FurnSaveFindName(-1, "f0x7"), nullptr);
    EXPECT_EQ(FurnSaveGetKind("area_pos"), -1);
    EXPECT_EQ(FurnSaveGetRow(4), nullptr);
}

TEST_F(FurnSave, VisibilityFollowsTheLowestMaskBitAndTheFinder) {
    TestData::InstallFurnRows({Row(1, 1, 1)});
    FURN_SAVE_ROW* r = FurnSaveGetRow(0);
    // Setting writes every bit of the mask, here entries 0 and 2, while reading looks only at the
    // lowest set bit. Mask 0x6 therefore reads entry 1 and gives 0 although entry 2 is set.
    FurnSaveSetVisible(r, 0x5, 1);
    EXPECT_EQ(r->vis[0], 1);
    EXPECT_EQ(r->vis[1], 0);
    EXPECT_EQ(r->vis[2], 1);
    EXPECT_EQ(FurnSaveGetVisible(r, 0x6), 0) << "bit 2 first";
    EXPECT_EQ(FurnSaveGetVisible(r, 0x4), 1);
    EXPECT_EQ(FurnSaveGetVisible(r, 0), 0);
    EXPECT_EQ(FurnSaveGetVisible(nullptr, 1), 0);
    PLYR_WRK p{};
    ingame_wrk.plyr = &p;
    EXPECT_EQ(FurnSaveGetVisMask(), 1);
    p.flags = PLYR_FLG_FINDER;
    EXPECT_EQ(FurnSaveGetVisMask(), 2);
}

TEST_F(FurnSave, TheCurrentByteFollowsItsTargetTwoAFrame) {
    FURN_SAVE_ROW down = Row(1, 1, 1), up = Row(1, 1, 2);
    // From 10 to 3 the steps are 8, 6, 4, 3: the last one is cut short so that the value lands on
    // the target instead of passing it.
    down.current = 10, down.target = 3;
    up.current = 0, up.target = 255;
    TestData::InstallFurnRows({down, up});
    int seen[4];
    for (int& v : seen) {
        FurnSaveMain();
        v = FurnSaveGetRow(0)->current;
    }
    EXPECT_EQ(seen[0], 8);
    EXPECT_EQ(seen[1], 6);
    EXPECT_EQ(seen[2], 4);
    EXPECT_EQ(seen[3], 3);
    EXPECT_EQ(FurnSaveGetRow(1)->current, 8);
    // The save takes the whole fixed-size block straight from the live buffer, however few rows
    // are in use.
    void* block;
    EXPECT_EQ(FurnSaveSaveGet(&block), 0x3000);
    EXPECT_EQ(block, FurnSaveGetBuf());
}

TEST_F(FurnSave, RowsOutsideTheBlockOrTooSmallAreNotRead) {
    TestData::InstallFurnRows({Row(1, 1, 1)});
    auto* head = static_cast<uint8_t*>(FurnSaveGetBuf());
    // The rows start after a 32-byte head, which holds the row count at byte 8 and the row size at
    // byte 12. This count is one more than the block can hold.
    const int32_t too_many = (0x3000 - 32) / int32_t(sizeof(FURN_SAVE_ROW)) + 1, small = 16;
    std::memcpy(head + 8, &too_many, 4);
    EXPECT_EQ(FurnSaveGetNum(), 0);
    EXPECT_EQ(FurnSaveFind(-1, 1, 1, -1), nullptr);
    FurnSaveMain();  // reads nothing past the block
    // With the count valid again, only the row size can be the reason for the zero below.
    const int32_t one = 1;
    std::memcpy(head + 8, &one, 4);
    std::memcpy(head + 12, &small, 4);
    EXPECT_EQ(FurnSaveGetNum(), 0);
    // Large enough for a row, so only the alignment rule can reject it.
    const int32_t out_of_line = int32_t(sizeof(FURN_SAVE_ROW)) + 2;
    std::memcpy(head + 12, &out_of_line, 4);
    EXPECT_EQ(FurnSaveGetNum(), 0) << "rows that are not a multiple of 4 bytes";
    FurnSaveFree();
    EXPECT_EQ(FurnSaveGetBuf(), nullptr);
    EXPECT_EQ(FurnSaveGetNum(), 0);
}

}  // namespace

}  // namespace FurnCases
