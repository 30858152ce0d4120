// The in-game menu and map gates over every condition they read, and the
// document record with its table.
#include "game/menu/menu_gate.h"

#include <gtest/gtest.h>

#include "game/2d/layout_hook.h"
#include "game/common/lock_tbl.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/doc_flag.h"
#include "game/menu/menu_save.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"

namespace MenuGateCases {

namespace {

// One row of the table: the conditions put in place before the gates are asked, then the answer
// expected from each gate. The `lock15`, `finder` and `lock27` fields are switches, not counts or
// raw bits; the test body turns them into lock calls and a status flag.
struct GateCase {
    const char* name;
    int lock15;
    uint64_t flags;
    int leaf_phase;
    int finder;
    int lock27;
    int menu, map;
};

class Gate : public testing::TestWithParam<GateCase> {
protected:
    // The lock table, the phase leaf and the player pointer are globals shared with other tests,
    // so the locks start from their initial state and the old leaf is kept for `TearDown`.
    void SetUp() override {
        LockTblInit();
        saved_leaf_ = GetGPhaseCtrl()->leaf;
        ingame_wrk.plyr = &plyr_;
    }
    // `node_` and `plyr_` die with the fixture, so both globals must stop pointing at them here,
    // or the next test to read them would follow a dangling pointer.
    void TearDown() override {
        GetGPhaseCtrl()->leaf = saved_leaf_;
        ingame_wrk.plyr = nullptr;
        LockTblInit();
    }
    PLYR_WRK plyr_{};
    GPHASE_NODE node_{};
    GPHASE_NODE* saved_leaf_ = nullptr;
};

TEST_P(Gate, TheMenuAndTheMapOpenOnlyWhenEveryConditionAllows) {
    const GateCase c = GetParam();
    if (c.lock15) LockTblInc(15);
    if (c.lock27) LockTblSet(27);
    // The finder bit is merged in separately, so a row can combine it with other status bits
    // without spelling out its value.
    plyr_.flags = c.flags | (c.finder ? PLYR_FLG_FINDER : 0);
    node_.phase = int16_t(c.leaf_phase);
    GetGPhaseCtrl()->leaf = &node_;
    EXPECT_EQ(IsMenuEnable(), c.menu);
    EXPECT_EQ(IsMapEnable(), c.map);
}

// The "free" row is the baseline with both gates open. The rows after it change one condition
// each, so a failure names its cause; only the last combines two, where lock 15 also closes the
// menu that the finder alone leaves open. "other_status_bits" sets 0x2A0, which holds neither 0x40
// nor 0x100, and so must close nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Gate,
    testing::Values(GateCase{"free", 0, 0, 37, 0, 0, 1, 1},
                    GateCase{"lock15", 1, 0, 37, 0, 0, 0, 0},
                    GateCase{"status40", 0, 0x40, 37, 0, 0, 0, 0},
                    GateCase{"status100", 0, 0x100, 37, 0, 0, 0, 0},
                    GateCase{"other_status_bits", 0, 0x80 | 0x200 | 0x20, 37, 0, 0, 1, 1},
                    GateCase{"night_change", 0, 0, 35, 0, 0, 0, 0},
                    GateCase{"finder", 0, 0, 37, 1, 0, 1, 0},
                    GateCase{"lock27", 0, 0, 37, 0, 1, 1, 0},
                    GateCase{"finder_and_lock15", 1, 0, 37, 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Both pointers are null here, so the menu gate has to check them before reading flags or a phase.
// Lock 15 alone then decides: open, and closed after one count.
TEST(GateNoPlayer, WithNoCharacterOrPhaseTheGatesReadOnlyTheLocks) {
    LockTblInit();
    GPHASE_NODE* saved = GetGPhaseCtrl()->leaf;
    GetGPhaseCtrl()->leaf = nullptr;
    ingame_wrk.plyr = nullptr;
    EXPECT_EQ(IsMenuEnable(), 1);
    LockTblInc(15);
    EXPECT_EQ(IsMenuEnable(), 0);
    LockTblDec(15);
    GetGPhaseCtrl()->leaf = saved;
}

// --- Documents ---------------------------------------------------------------

class Doc : public testing::Test {
protected:
    void SetUp() override { DocFlagInit(); }
    void TearDown() override { DocFlagInit(); }
};

// The return value tells whether the call changed something: the first `DocFlagSet` gives 1, a
// repeat gives 0, and clearing behaves the same way.
TEST_F(Doc, ObtainingTwiceKeepsTheFlagAndAReadDocumentStaysRead) {
    EXPECT_EQ(DocFlagSetRead(5), 0) << "never obtained";
    EXPECT_EQ(DocFlagGet(5), DOC_NONE);
    EXPECT_EQ(DocFlagSet(5), 1);
    EXPECT_EQ(DocFlagGet(5), DOC_NEW);
    EXPECT_EQ(DocFlagSet(5), 0);
    EXPECT_EQ(DocFlagSetRead(5), 1);
    // Obtaining a document again after it was read must not put it back to new, or it would show
    // as unread.
    EXPECT_EQ(DocFlagSet(5), 0);
    EXPECT_EQ(DocFlagGet(5), DOC_READ);
    EXPECT_EQ(DocFlagClear(5), 1);
    EXPECT_EQ(DocFlagClear(5), 0);
    EXPECT_EQ(DocFlagGet(5), DOC_NONE);
}

TEST_F(Doc, RowsOutsideTheTableAreRefused) {
    // The row just below the table, the first one past its end, and one far outside.
    for (int row : {-1, DOC_NUM, 1000}) {
        EXPECT_EQ(DocFlagSet(row), 0) << row;
        EXPECT_EQ(DocFlagClear(row), 0) << row;
        EXPECT_EQ(DocFlagSetRead(row), 0) << row;
        EXPECT_EQ(DocFlagGet(row), 0) << row;
        EXPECT_EQ(DocGetMsgType(row, 0), 0) << row;
    }
}

TEST_F(Doc, ANewGameClearsOnlyTheMaps) {
    for (int row = 0; row < DOC_NUM; ++row) DocFlagSet(row);
    // One row is marked read so that the reset is seen to keep both states, new and read, on the
    // rows that are not maps.
    DocFlagSetRead(0);
    DocFlagNewGame();
    for (int row = 0; row < DOC_NUM; ++row) {
        const int want = msg_pic_key_dat[row].kind == DOC_KIND_MAP ? DOC_NONE : row == 0 ? DOC_READ : DOC_NEW;
        EXPECT_EQ(DocFlagGet(row), want) << row;
    }
    // Two fixed rows on either side of the boundary, checked without the table's own `kind`, which
    // the loop above relies on.
    EXPECT_EQ(DocFlagGet(107), DOC_NONE);  // the first map
    EXPECT_EQ(DocFlagGet(106), DOC_NEW);   // the last letter
}

TEST_F(Doc, TheTableGivesEachKindItsGroupAndEachRowItsNumber) {
    int kinds[4] = {};
    for (int row = 0; row < DOC_NUM; ++row) {
        // A row's `doc` has to equal its index, since the flags are addressed by the same number.
        ASSERT_EQ(msg_pic_key_dat[row].doc, row);
        ++kinds[msg_pic_key_dat[row].kind];
    }
    // The four counts add up to 164, rows 0 to 163, which is also the size that `DocFlagSaveGet`
    // reports.
    EXPECT_EQ(kinds[0], 23);
    EXPECT_EQ(kinds[1], 38);
    EXPECT_EQ(kinds[2], 46);
    EXPECT_EQ(kinds[3], 57);
    EXPECT_EQ(DocGetMsgType(38, 0), 29);   // papers
    EXPECT_EQ(DocGetMsgType(0, 0), 30);    // books
    EXPECT_EQ(DocGetMsgType(61, 0), 28);   // letters
    EXPECT_EQ(DocGetMsgType(163, 7), 31);  // maps; the flag is not read
    // Rows with attached pictures and the last row.
    EXPECT_EQ(msg_pic_key_dat[40].file, 1647);
    EXPECT_EQ(msg_pic_key_dat[40].file_num, 1);
    EXPECT_EQ(msg_pic_key_dat[62].file, 1644);
    EXPECT_EQ(msg_pic_key_dat[163].menu_pic, 1347);
    EXPECT_EQ(msg_pic_key_dat[163].msg, 165);
    // A document is found by its group and message.
    EXPECT_EQ(MsgGetPicKey(28, 51), 82);
    // Message 51 exists in group 28 as row 82 and in group 29 as row 53, so the lookup needs both
    // numbers. A pair that no row has gives -1.
    EXPECT_EQ(MsgGetPicKey(29, 51), 53) << "the papers' message 51";
    EXPECT_EQ(MsgGetPicKey(29, 1), -1);
}

// The pointer handed out is `doc_flag` itself and not a copy, so whatever is written through it
// changes the live record.
TEST_F(Doc, TheSaveBlockIsTheRecord) {
    void* block = nullptr;
    EXPECT_EQ(DocFlagSaveGet(&block), 164);
    EXPECT_EQ(block, static_cast<void*>(doc_flag));
}

}  // namespace

}  // namespace MenuGateCases
