// The lock table kept in balance. Every row of the event command table is
// run as an event script in play's frame (the play update and draw), on
// each of its paths (its record of zeros, and for the commands that raise a
// lock or wait on a file: success, refusal, absent file, no window slot),
// until the script has ended; the table must then be as the command found
// it. Where the command's own description keeps a lock after it ends, the
// path names the locks and the reason, and the command that gives them back
// must bring the table back. A command that is not run to its end names
// why. A row added to the table is run with its record of zeros.
//
// The screens a player enters from play are walked with the lock table
// compared by the phase walk (tests/tools/synthdisc); the night change and
// the tattoo event, which the synthetic disc cannot reach, are run here on
// each of their paths.
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/lock_tbl.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_draw.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_night.h"
#include "game/ingame/tattoo_event.h"
#include "game/map/MapLoad.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl_life.h"
#include "game/system/gphase.h"
#include "support/event_script.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/player_files.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"
#include "tests/game/ingame/ingame_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace LockBalanceCases {

using TestEvent::Bytes;
using TestEvent::Cmd;
using TestData::MapLoadFinish;
using TestData::MapNoRooms;
using TestData::MapResidentRoom;

// Frames a path may take: a model rebuilt from its files takes a few, a
// window's opening and closing a few dozen.
constexpr int kFrameLimit = 600;
constexpr int kEvent = 5;

// Characters 0 and 1 have their files (first costume and the rebuilt one);
// character 2 has none.
TestSound::System character_files([](TestSound::DataSet& set) {
    TestData::AddPlayerFiles(set, 0);
    TestData::AddPlayerFiles(set, 1, 0, false);
    for (int chr : {0, 1}) {
        const PLYR_COSTUME_ENT* body = PlyrGetCostumeMdlDat(chr, 2);
        set.Add(body->mdl, TestData::StarPackage(TestData::kPlayerFileBones));
    }
});

using Table = std::array<uint8_t, LOCK_TBL_MAX>;

Table Locks() {
    Table t;
    std::copy(std::begin(ingame_wrk.lock_tbl), std::end(ingame_wrk.lock_tbl), t.begin());
    return t;
}

std::string Changes(const Table& from, const Table& to) {
    std::string s;
    for (int l = 0; l < LOCK_TBL_MAX; ++l)
        if (from[size_t(l)] != to[size_t(l)])
            s += " lock " + std::to_string(l) + ": " + std::to_string(from[size_t(l)]) + " -> " +
                 std::to_string(to[size_t(l)]) + ";";
    return s.empty() ? " none" : s;
}

// One way through a command.
struct Path {
    std::string name;
    Bytes record;
    std::function<void()> before = {};  // the state the path needs
    // Locks its description keeps after it ends (each set, or counted once
    // more), in its words, and the command that gives them back.
    std::vector<int> kept = {};
    const char* kept_because = nullptr;
    Bytes release = {};
    // A command run to its end first, whose locks this one gives back.
    Bytes first = {};
    // The game action pressed anew every other frame, -1 none.
    int press = -1;
    // Why it is not run to its end: it never ends.
    const char* not_run = nullptr;
    // What shows that the path was the one named, checked at its end.
    std::function<bool()> taken = {};
};

Bytes With(int op, std::initializer_list<int> bytes) { return Cmd(op, bytes); }

// Takes every window slot with held windows of types the commands do not
// open (a window of a type already open replaces it): no window can open.
void TakeEverySlot() {
    TestWindows::TakeEverySlot({2, 5});
    for (int slot = 0; slot < LAYOUT_ANIM_SLOTS; ++slot) EXPECT_NE(LayoutAnimGetState(slot), 0) << "slot " << slot;
}

// Her model rebuilt and ready; or none built.
std::function<bool()> Built(int chr) {
    return [chr] { return PlyrGetCurNo() == chr && PlyrMdlIsReady(chr) == 1; };
}
std::function<bool()> NotBuilt(int chr) {
    return [chr] { return GetPlyrWrk(chr)->mdl == nullptr; };
}

constexpr const char* kNeverEnds = "never completes: the script stays at this command";

// The opcodes' paths: the record of zeros, unless an opcode's own paths
// are listed here in its place.
std::vector<Path> PathsOf(int op) {
    std::vector<Path> paths;
    const auto add = [&](Path p) { paths.push_back(std::move(p)); };
    const auto kept = [&](std::string name, Bytes record, std::vector<int> locks, const char* because,
                          Bytes release) {
        add({.name = std::move(name), .record = std::move(record), .kept = std::move(locks),
             .kept_because = because, .release = std::move(release)});
    };
    const auto zeros = [&] { add({.name = "zeros", .record = Cmd(op)}); };
    switch (op) {
    case 1:
        zeros();
        kept("A0 1, A1 1", With(1, {0, 1, 1}), {12, 3, 5, 14, 15, 16, 9},
             "A0 = 1: locks 12, 3, 5, 14, 15, 16 are set, lock 9 too when A1 = 1", With(1, {0, 0}));
        kept("A0 1, A1 0", With(1, {0, 1, 0}), {12, 3, 5, 14, 15, 16}, "A0 = 1: locks 12, 3, 5, 14, 15, 16 are set",
             With(1, {0, 0}));
        break;
    case 5: add({.name = "zeros", .record = Cmd(op), .not_run = kNeverEnds}); break;
    case 6:
        kept("A0 0", With(6, {0}), {6}, "A0 = 0 sets lock 6", With(6, {1}));
        add({.name = "A0 1", .record = With(6, {1})});
        break;
    case 14:
        add({.name = "character 0, her files", .record = With(14, {0, 0}), .taken = Built(0)});
        add({.name = "character 1, her files", .record = With(14, {0, 1}), .taken = Built(1)});
        add({.name = "character 2, her files absent", .record = With(14, {0, 2}), .taken = NotBuilt(2)});
        add({.name = "character 5, refused", .record = With(14, {0, 5}), .taken = NotBuilt(0)});
        break;
    case 15:
        add({.name = "A0 0, her files", .record = With(15, {0}), .taken = Built(0)});
        add({.name = "A0 1, her motion file absent", .record = With(15, {1}), .taken = NotBuilt(0)});
        add({.name = "in the other world", .record = With(15, {0}), .before = [] { ingame_wrk.world = 1; }});
        add({.name = "character 1, A0 0", .record = With(15, {0}), .before = [] { PlyrSetCurrent(1); }});
        add({.name = "character 1, A0 1, her files",
             .record = With(15, {1}),
             .before = [] { PlyrSetCurrent(1); },
             .taken = Built(1)});
        break;
    case 33: kept("zeros", Cmd(op), {12}, "set / reset lock 12", Cmd(34)); break;
    case 62:
        zeros();
        add({.name = "after FADE_OUT", .record = Cmd(op), .first = Cmd(63)});
        break;
    case 63:
        kept("zeros", Cmd(op), {1}, "if the faded-out flag is clear it is set and lock 1 is raised", Cmd(62));
        kept("faded out already", Cmd(op), {1}, "if the faded-out flag is clear it is set and lock 1 is raised",
             Cmd(62));
        paths.back().first = Cmd(op);
        break;
    case 93:
    case 94:
    case 95:
        zeros();
        add({.name = "no window slot free", .record = Cmd(op), .before = TakeEverySlot});
        break;
    case 97:
        kept("zeros", Cmd(op), {9}, "raises lock 9 (lowered by DISP2D_END)", Cmd(98));
        kept("no window slot free", Cmd(op), {9}, "raises lock 9 (lowered by DISP2D_END)", Cmd(98));
        paths.back().before = TakeEverySlot;
        break;
    case 98:
        add({.name = "after DISP2D_START", .record = Cmd(op), .first = Cmd(97)});
        add({.name = "after DISP2D_START, no window slot free", .record = Cmd(op), .before = TakeEverySlot,
             .first = Cmd(97)});
        break;
    case 129: kept("zeros", Cmd(op), {15}, "set / reset lock 15", Cmd(130)); break;
    case 131: kept("zeros", Cmd(op), {16}, "set / reset lock 16", Cmd(132)); break;
    case 134: add({.name = "action 0 pressed", .record = Cmd(op), .press = 0}); break;
    case 142:
        add({.name = "kind 0, its graphics absent", .record = Cmd(op)});
        add({.name = "kind 5, refused", .record = With(142, {0, 5})});
        break;
    case 146: add({.name = "zeros", .record = Cmd(op), .not_run = kNeverEnds}); break;
    case EV_CMD_IF: add({.name = "true", .record = TestEvent::If(TestEvent::True())}); break;
    case EV_CMD_ELSEIF: add({.name = "true", .record = TestEvent::ElseIf(TestEvent::True())}); break;
    case 161:
        zeros();
        kept("A0 1", With(161, {0, 1}), {19}, "A0 = 1 sets lock 19, 0 resets it", Cmd(161));
        break;
    case 163:
    case 164:
        add({.name = "character 0, her files", .record = Cmd(op), .taken = Built(0)});
        add({.name = "character 2, her files absent",
             .record = Cmd(op),
             .before = [] { PlyrSetCurrent(2); },
             .taken = NotBuilt(2)});
        break;
    case 180: add({.name = "no tape, cancel pressed", .record = Cmd(op), .press = 1}); break;
    case 196:
        zeros();
        kept("A0 1", With(196, {1}), {24}, "A0 = 1 sets lock 24, 0 resets it", Cmd(196));
        break;
    case 227:
        zeros();
        kept("A0 1", With(227, {0, 1}), {26}, "A0 = 1 sets lock 26, 0 resets it", Cmd(227));
        break;
    case 230:
        zeros();
        kept("A0 1", With(230, {0, 1}), {27}, "A0 = 1 sets lock 27, 0 resets it", Cmd(230));
        break;
    default: zeros(); break;
    }
    return paths;
}

class LockBalance : public IngameFixture::Play, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Play::SetUp();
        ASSERT_TRUE(character_files.Start());
        CharDrawInit();
        Fresh();
    }
    void TearDown() override {
        Fresh();
        PlyrMdlReleaseAll();
        CharDrawInit();
        Play::TearDown();
    }
    // Play as a path finds it: the events at their start, character 0
    // current in the real world, no window, no reward queued, the pad at
    // rest, the locks all off.
    static void Fresh() {
        EventInit();
        LayoutAnimClearAll();
        EvQueueInit();
        PlyrSetCurrent(0);
        ingame_wrk.world = 0;
        pad_wrk[0].pressed = 0;
        LockTblInit();
    }
    // One frame of play: its update and draw, then the file thread's loads
    // handed over.
    static void Frame(int frame, int press) {
        pad_wrk[0].pressed = press >= 0 && frame % 2 == 0 ? uint16_t(pad_key[press] & 0xFFFF) : 0;
        IngameMain(0);
        IngameDrawSub(0);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
    // Runs the record as event 5's script until it has ended: false when it
    // has not within the frame limit.
    static bool RunToEnd(const Bytes& record, int press = -1) {
        if (!TestEvent::Install({{kEvent, {.exec = record}}})) return false;
        SetEventExeStatus(kEvent);
        for (int f = 0; f < kFrameLimit && GetEvState(kEvent) != EV_STATE_END; ++f) Frame(f, press);
        pad_wrk[0].pressed = 0;
        return GetEvState(kEvent) == EV_STATE_END;
    }
};

// Whether the lock was set or counted once more.
bool KeptOnce(uint8_t from, uint8_t to) { return to == (from | 1) || to == uint8_t(from + 2); }

TEST_P(LockBalance, EachPathLeavesTheTableAsItFoundItOrKeepsWhatItsDescriptionKeeps) {
    const int op = GetParam();
    for (const Path& p : PathsOf(op)) {
        SCOPED_TRACE(std::string(ev_exe_wrk[op].name) + " (" + std::to_string(op) + "), " + p.name);
        Fresh();
        if (p.before) p.before();
        const Table start = Locks();
        if (!p.first.empty()) ASSERT_TRUE(RunToEnd(p.first)) << "the command run first never ended";
        const bool ended = RunToEnd(p.record, p.press);
        if (p.not_run != nullptr) {
            EXPECT_FALSE(ended) << "named as not run to its end (" << p.not_run << "), yet it ended";
            continue;
        }
        ASSERT_TRUE(ended) << "the script never ended";
        if (p.taken) EXPECT_TRUE(p.taken()) << "it did not take the path named";
        const Table after = Locks();
        for (int l = 0; l < LOCK_TBL_MAX; ++l) {
            const auto at = size_t(l);
            if (std::find(p.kept.begin(), p.kept.end(), l) != p.kept.end())
                EXPECT_TRUE(KeptOnce(start[at], after[at]))
                    << "lock " << l << " is kept (" << p.kept_because << "):" << Changes(start, after);
            else
                EXPECT_EQ(after[at], start[at]) << "lock " << l << " changed:" << Changes(start, after);
        }
        if (p.release.empty()) continue;
        ASSERT_TRUE(RunToEnd(p.release)) << "its release never ended";
        EXPECT_EQ(Locks(), start) << "after its release:" << Changes(start, Locks());
    }
}

// The night change (phase 35) from its entry to its leaving, and the tattoo
// event from its start to the room camera's return, on each of their ways.
class LockBalanceOutsideTheWalk : public IngameFixture::Play {
protected:
    static constexpr int kHouse = 48, kWakeArea = 47, kRoom = 5;
    void SetUp() override {
        Play::SetUp();
        ASSERT_TRUE(character_files.Start());
        CharDrawInit();
        MapNoRooms();
        MapAreaSideSet(0);
        NightChangeInit();
        TattooEvInit();
        FadeCtrlInit();
        FadeInReq(0, 0, 0, 0);
        FadeMain();
        LockTblInit();
    }
    void TearDown() override {
        MapLoadFinish();
        MapNoRooms();
        MapAreaSideSet(0);
        NightChangeInit();
        TattooEvInit();
        LockTblInit();
        PlyrMdlReleaseAll();
        CharDrawInit();
        Play::TearDown();
    }
    static void Loads() {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
};

TEST_F(LockBalanceOutsideTheWalk, TheNightChangeLeavesTheTableAsItFoundIt) {
    struct Way {
        const char* name;
        int fade;
        int area;  // the start position's area, -1 none
    } ways[] = {
        {"without its fade, a start position elsewhere", 0, 60},
        {"without its fade or a start position", 0, -1},
        {"with its fade, to the wake-up area", 1, kWakeArea},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        MapNoRooms();
        MapAreaSideSet(0);
        MapResidentRoom(0, kHouse);
        MapAreaNoSet(kHouse);
        NightChangeInit();
        if (w.area >= 0) NightStartPosSet(w.area, 0, 12, 14, 180);
        night_change.side = 1;
        night_change.fade = w.fade;
        PlyrSetCurrent(0);
        plyr_wrk[0].mdl_ready = 1;
        LockTblInc(6);  // held by someone else
        const Table start = Locks();
        GetGPhaseCtrl()->current = 32;
        ASSERT_EQ(init_Story_NightChange(), 1);
        bool left = false;
        for (int f = 0; f < kFrameLimit && !left; ++f) {
            if (night_change.step == 6) {
                MapLoadFinish();
                plyr_wrk[0].mdl_ready = 1;
            }
            if (night_change.step == 9) plyr_wrk[0].anime = 0;  // the wake-up animation ends
            left = one_Story_NightChange() == 1;
            FadeMain();
            Loads();
        }
        ASSERT_TRUE(left) << "the change never asked for play again, at step " << night_change.step;
        ASSERT_EQ(end_Story_NightChange(), 1);
        EXPECT_EQ(Locks(), start) << "changed:" << Changes(start, Locks());
        LockTblInit();
    }
}

TEST_F(LockBalanceOutsideTheWalk, TheTattooEventLeavesTheTableAsItFoundIt) {
    for (const bool finder : {false, true}) {
        SCOPED_TRACE(finder ? "started with the camera raised" : "started with the camera down");
        MapNoRooms();
        MapResidentRoom(0, kRoom);
        MapAreaNoSet(kRoom);
        TattooEvInit();
        PlyrSetCurrent(0);
        plyr_wrk[0] = PLYR_WRK{};
        plyr_wrk[0].pos[3] = plyr_wrk[0].pos_prev[3] = 1.0f;
        if (finder) plyr_wrk[0].flags |= PLYR_FLG_FINDER;
        const Table start = Locks();
        TattooEvStart(nullptr);
        bool back = false;
        for (int f = 0; f < kFrameLimit && !back; ++f) {
            if (tattoo_ev_wrk.state == 6) TattooEvResume();  // the ghost ends the dream
            back = TattooEvCameraMain(0) == 1 && TattooEvIsIdle() == 1;
        }
        ASSERT_TRUE(back) << "the room camera never came back, at state " << tattoo_ev_wrk.state;
        EXPECT_EQ(Locks(), start) << "changed:" << Changes(start, Locks());
        LockTblInit();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, LockBalance, testing::Range(0, EV_CMD_NUM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "_" + ev_exe_wrk[info.param].name;
                         });

}  // namespace LockBalanceCases
