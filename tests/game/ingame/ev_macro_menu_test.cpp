// The item picture, item, map-mark, camera-upgrade, memo, puzzle, film,
// peeping and tape commands through the event engine: the picture
// held from its start to its end command with lock 9, the item table reset
// for the story and for a mission, upgrades granted, the memo menu asked for
// at a memo, a puzzle outside the table refused, the tape scene holding the
// other events' countdowns, and the calls the film and peeping commands
// make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_wdw.h"
#include "game/common/lock_tbl.h"
#include "support/call_log.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/map/MarkEvent.h"
#include "game/menu/memo.h"
#include "game/menu/puzzle.h"
#include "game/outgame/mission.h"
#include "game/photo/cine_film.h"
#include "game/photo/photo_mode.h"
#include "game/photo/story_develop.h"
#include "game/player/photo.h"
#include "game/system/gphase.h"
#include "support/event_script.h"

// The tape scene's three steps are wrapped (tests/CMakeLists.txt): logged,
// and the frame step answers what the test sets, so that the event command's
// hold is seen apart from the scene.
extern "C" int __wrap__Z19init_Story_Cassettev() {
    CallLogAdd("init_Story_Cassette");
    return 1;
}
extern "C" int __wrap__Z18one_Story_Cassettev() { return CallQuery("one_Story_Cassette", 1); }
extern "C" int __wrap__Z18end_Story_Cassettev() {
    CallLogAdd("end_Story_Cassette");
    return 1;
}

namespace ev_macro_menu_testCases {

using namespace TestEvent;
using TestData::EventJoin;

// A record whose arguments start at byte `at`, each {value, size}.
Bytes Args(int op, int at, std::initializer_list<std::pair<int, int>> args) {
    Bytes r = Cmd(op);
    size_t i = size_t(at);
    for (auto [value, size] : args)
        for (int b = 0; b < size; ++b) r[i++] = uint8_t(uint32_t(value) >> (8 * b));
    return r;
}
// The common "112" record: a byte, then a 16-bit value.
Bytes ByteWord(int op, int a0, int a1) { return Args(op, 1, {{a0, 1}, {a1, 2}}); }

class EvMenuCmds : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_wrk = INGAME_WRK{};
        title_start_flg = TITLE_START_FLG{};
        LayoutAnimClearAll();
        EventRelease();
        EventInit();
        CallLogClear();
        CallQueryReset();
        GetGPhaseCtrl()->request = -1;
    }
    void TearDown() override {
        EventRelease();
        LayoutAnimClearAll();
        CallQueryReset();
        GetGPhaseCtrl()->request = -1;
        ingame_wrk = INGAME_WRK{};
        title_start_flg = TITLE_START_FLG{};
    }
    static void Start(const Bytes& script) {
        EventRelease();
        EventInit();
        ASSERT_TRUE(Install({{5, {.exec = EventJoin({script, Mark(1)})}}}));
        SetEventExeStatus(5);
    }
    static bool Ended() { return GetEvState(5) == EV_STATE_END; }
    static std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (const std::string& s : CallLogGet())
            if (s != MarkName(1)) out.push_back(s);
        return out;
    }
    // Moves a window to a state as a layout step would.
    static void Step(int slot, int state) {
        LAYOUT_ANIM* a = LayoutAnimGetSlot(slot);
        a->prev_state = a->state;
        a->state = state;
    }
};

TEST_F(EvMenuCmds, TheItemPictureHoldsLock9FromItsStartToItsEnd) {
    // DISP2D_START picture 33, message (4, 5); a mark; DISP2D_END.
    Start(EventJoin({Args(97, 1, {{0, 1}, {33, 2}, {0, 2}, {0, 2}, {4, 2}, {5, 2}}), Mark(2), ByteWord(98, 0, 0)}));
    EventExe();
    ASSERT_NE(ev_disp2d_anim, -1);
    EXPECT_EQ(LayoutAnimGetSlot(ev_disp2d_anim)->type, 2);
    EXPECT_EQ(item_get.pic, 33);
    EXPECT_EQ(item_get.group, 4);
    EXPECT_EQ(item_get.number, 5);
    EXPECT_EQ(item_get.flags, 0);
    EXPECT_EQ(ingame_wrk.lock_tbl[9], 2);
    EventExe();
    EXPECT_TRUE(Calls().empty()) << "waits while the window loads";
    const int slot = ev_disp2d_anim;
    Step(slot, 2);
    EventExe();
    EXPECT_EQ(Calls(), std::vector<std::string>{MarkName(2)});
    EXPECT_EQ(item_get.close, 1) << "the end command asks the window to close";
    EXPECT_EQ(ingame_wrk.lock_tbl[9], 2);
    Step(slot, 3);
    EventExe();
    EXPECT_FALSE(Ended());
    Step(slot, 4);
    EventExe();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(ingame_wrk.lock_tbl[9], 0);
    EXPECT_EQ(ev_disp2d_anim, -1);

    // A negative message number shows the picture alone.
    Start(Args(97, 1, {{0, 1}, {33, 2}, {0, 2}, {0, 2}, {-1, 2}, {5, 2}}));
    EventExe();
    EXPECT_EQ(item_get.flags, 1);
}

TEST_F(EvMenuCmds, TheItemTableIsResetForTheStoryAndForAMission) {
    ingame_wrk.difficulty = 2;
    Start(EventJoin({ByteWord(152, 1, 0), Cmd(151)}));
    EventExe();
    EXPECT_EQ(ingame_wrk.item_table, 1);
    for (int ch = 0; ch < 3; ++ch)
        for (const auto& pair : item_tbl[2][1])
            EXPECT_EQ(plyr_item_cnt[ch][pair[0]], std::min(pair[1], item_dat[pair[0]].max)) << ch;

    title_start_flg.start_mode = 2;
    FINDER_MODE_WRK* mode = GetFinderModeWrk();
    const FINDER_MODE_WRK kept = *mode;
    mode->group = 0;
    mode->number = 0;
    const FINDER_BANK_ENTRY* def = mode->GetDef();
    ASSERT_NE(def, nullptr);
    const int items[6] = {5, 0, 1, 2, 3, 4};
    for (int item : items) ItemSetNum(item, 1, 1);
    Start(Cmd(151));
    EventExe();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(*ItemGetCnt(items[i]), std::min<int>(def->item[i], item_dat[items[i]].max));
    *mode = kept;
    AllPlyrItemInit();
}

TEST_F(EvMenuCmds, MapMarksAndCameraUpgradesAreGranted) {
    LENS_WRK* lens = GetLensWrk();
    lens->Init();
    // SET_2DMAP_DRAW mark 3 on; CAM_SPECIALSHOT_GET lens 5 (high byte
    // ignored) to character 2; CAM_EQUIP_FUNCTION_GET function 6.
    Start(EventJoin({ByteWord(41, 1, 3), ByteWord(45, 2, 0x105), ByteWord(47, 0, 0x206)}));
    EventExe();
    EXPECT_EQ(mark_event_flag[3], 1);
    EXPECT_EQ(lens->IsHave(5, 2), 1);
    EXPECT_EQ(lens->IsHave(5, 0), 0);
    EXPECT_EQ(lens->HaveFunc(6), 1);
    EXPECT_EQ(lens->GetFunc(6), 1) << "switched on";
    lens->Init();
    MarkEventFlagClear();
}

TEST_F(EvMenuCmds, TheMemoCommandsOpenAMemoAndTheMenuAtIt) {
    MemoWrkInit();
    memo_flg[0] = 1;
    // MEMO_OPEN 0, memo menu flag off (argument 2), MEMO_MENU_OPEN 0:
    // nothing opens.
    Start(EventJoin({ByteWord(48, 0, 0), Args(222, 2, {{2, 2}}), Args(228, 2, {{0, 2}})}));
    EventExe();
    EXPECT_NE(MemoGetStatus(0), 0);
    EXPECT_EQ(memo_flg[0], 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);

    // With the flag on the menu opens at memo 0 even while the menu lock
    // is set.
    LockTblSet(15);
    Start(EventJoin({Args(222, 2, {{1, 2}}), Args(228, 2, {{0, 2}})}));
    EventExe();
    EXPECT_EQ(memo_flg[0], 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 62);
    EXPECT_EQ(MemoMenuReqIsRowSelect(), 1);
    MemoMenuReqInit();
    MemoWrkInit();
}

TEST_F(EvMenuCmds, APuzzleOutsideTheTableIsRefused) {
    struct Case {
        int type, instance;
        bool opens;
    };
    for (const Case& k : {Case{2, 2, true}, Case{2, 3, false}, Case{5, 0, false}}) {
        SCOPED_TRACE(k.type * 10 + k.instance);
        GetGPhaseCtrl()->request = -1;
        Start(ByteWord(50, k.type, k.instance));
        EventExe();
        EXPECT_TRUE(Ended());
        EXPECT_EQ(GetGPhaseCtrl()->request, k.opens ? 49 : -1);
        if (k.opens) {
            EXPECT_EQ(PuzzleGetType(), k.type);
            EXPECT_EQ(PuzzleGetIdx(), k.instance);
        }
    }
}

TEST_F(EvMenuCmds, TheFilmPeepingAndProjectorCommandsCallTheirUnits) {
    // Film 4 shot in the character's area, then gathered: developable.
    DevelopFilmNewGame();
    Start(EventJoin({ByteWord(167, 0, 4), Cmd(168)}));
    EventExe();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(develop_film[4].state, DEVELOP_READY);
    DevelopFilmNewGame();

    // The development and the film menu are phase requests.
    for (const auto& [cmd, phase] : {std::pair{165, 38}, std::pair{181, 47}}) {
        SCOPED_TRACE(cmd);
        GetGPhaseCtrl()->request = -1;
        Start(Cmd(cmd));
        EventExe();
        EXPECT_TRUE(Ended());
        EXPECT_EQ(GetGPhaseCtrl()->request, phase);
    }
    GetGPhaseCtrl()->request = -1;

    // A film put into projector area 48 plays, and the stop ends it.
    Start(ByteWord(182, 48, 0));
    EventExe();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(cine_wrk.area, 48);
    Start(Cmd(183));
    EventExe();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(cine_wrk.state, 0);

    // Peeping view 2 is taken at once.
    Start(ByteWord(171, 0, 2));
    EventExe();
    EXPECT_TRUE(Ended());
    ASSERT_NE(PeepGetView(), nullptr);
    PeepStateClear();
}

TEST_F(EvMenuCmds, TheTapeSceneHoldsTheEventAndTheOtherCountdowns) {
    CallQuerySet("one_Story_Cassette", 0);
    ASSERT_TRUE(Install({{5, {.exec = EventJoin({Cmd(180), Mark(1)})}}, {6, {.exec = EventJoin({Stop(2), Mark(2)})}}}));
    SetEventExeStatus(5);
    SetEventExeStatus(6);
    for (int i = 0; i < 6; ++i) EventExe();
    EXPECT_EQ(GetEvWrkWaitFlg(), 1);
    EXPECT_FALSE(Ended());
    EXPECT_NE(GetEvState(6), EV_STATE_END) << "EV_STOP stands still while the tape scene runs";
    CallQuerySet("one_Story_Cassette", 1);
    EventExe();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(GetEvWrkWaitFlg(), 0);
    const auto calls = Calls();
    EXPECT_EQ(calls.front(), "init_Story_Cassette");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end_Story_Cassette"), 1);
    for (int i = 0; i < 4; ++i) EventExe();
    EXPECT_EQ(GetEvState(6), EV_STATE_END);
}

}  // namespace ev_macro_menu_testCases
