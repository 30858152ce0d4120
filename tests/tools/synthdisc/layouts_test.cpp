// The synthetic disc's layouts of the game's own pause window, option
// screens and the ring, crest, sliding and stone puzzles, seen as a player
// sees them: the whole game played in-process from its boot with keys (the
// port's menu host is off there, so the game's own pause and options run),
// each screen entered as the game enters it. Each screen loads its layout
// (in the language taken at the boot), draws the items its code asks for
// (every item the layout drawer hands to the draw hooks is noted for the
// menu mouse: the notes of a frame are what it drew), answers a key as its
// code says, and is left by keys back to where it was entered from. The
// pause window waits for the player and leads to the options and the
// title; the ring, crest and sliding puzzles are solved with the keys (the
// stone puzzle in the phase walk), and every puzzle's other ways (a move
// taken back, the board started again, the moves used up) play on its
// board; the option screens step, undo and keep their values.
#include "support/child.h"
#include "support/event_script.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/pause_menu.h"
#include "game/ingame/ev_exe.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_kamon.h"
#include "game/menu/puzzle_kaza.h"
#include "game/menu/puzzle_kusi.h"
#include "game/menu/puzzle_sizume.h"
#include "game/outgame/option.h"
#include "game/outgame/option_scr.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "tools/gamedata/event_writer.h"
#include "vantor/vantor_menu_mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace SynthDiscLayoutCases {

namespace fs = std::filesystem;
using namespace TestSynthGame;

constexpr int kNormal = 32, kTitleMenu = 17, kPause = 44, kOptionTop = 19;
constexpr SDL_Scancode kDecide = SDL_SCANCODE_SPACE, kCancel = SDL_SCANCODE_E;
// Frames a screen may take to open, or to be left.
constexpr int kFrames = 600;

bool Running(int phase) { return Phase() == phase && PhaseState() == GPHASE_STATE_RUN; }

// One press: up a frame (a key let go when a screen came up is seen let
// go first), down two frames, up four.
void Press(SDL_Scancode key) {
    Key(key, false);
    Until([] { return false; }, 1);
    Key(key, true);
    Until([] { return false; }, 2);
    Key(key, false);
    Until([] { return false; }, 4);
}

// Presses `key` while the screen `from` runs, until `done` holds: a screen
// that starts while the key is down is not handed a press meant for the
// one before it.
bool Go(SDL_Scancode key, int from, const std::function<bool()>& done) {
    for (int n = 0; n < kFrames; ++n) {
        if (done()) return true;
        if (Running(from)) Press(key);
        else Until([] { return false; }, 1);
    }
    return done();
}
bool Go(SDL_Scancode key, int from, int to) {
    return Go(key, from, [to] { return Running(to); });
}

int Language() { return GetSysWrk()->GetLanguage(); }

// The layout of `file`, loaded and set up; -1 when it is not.
int Loaded(int file) {
    const int handle = BpCtlGetHandleByFileNo(file);
    return handle >= 0 && BpCtlIsDataReady(handle) == 1 ? handle : -1;
}

// The items of `layout` the last frame drew, by id and by name.
struct Drawn {
    std::set<int> ids;
    std::set<std::string> names;
};
Drawn DrawnItems(int layout) {
    Until([] { return false; }, 1);
    Drawn drawn;
    int l = -1, item = -1, kind = 0;
    const char* name = nullptr;
    for (int n = 0; Vantor_MenuMouseDrawnItem(n, &l, &item, &name, nullptr, &kind); ++n) {
        if (l != layout) continue;
        drawn.ids.insert(item);
        if (name && *name) drawn.names.insert(name);
    }
    return drawn;
}

// Every one of `ids` and `names` drawn from the layout of `file`.
void ExpectDrawn(const char* screen, int file, const std::vector<int>& ids, const std::vector<std::string>& names = {}) {
    const int layout = Loaded(file);
    ASSERT_GE(layout, 0) << screen << ": its layout " << file << " is not loaded";
    const Drawn drawn = DrawnItems(layout);
    for (int id : ids) EXPECT_TRUE(drawn.ids.count(id)) << screen << ": item " << id << " of " << file << " not drawn";
    for (const std::string& n : names)
        EXPECT_TRUE(drawn.names.count(n)) << screen << ": item \"" << n << "\" of " << file << " not drawn";
}

// Presses `key` until the pooled menu cursor `csr` is on `pos`.
bool CursorTo(int csr, int pos, SDL_Scancode key) {
    for (int n = 0; n < 20 && MenuCsrGetPos(csr) != pos; ++n) Press(key);
    return MenuCsrGetPos(csr) == pos;
}

// The event command `record` run as the story's scripts run it.
void EventCommand(const TestEvent::Bytes& record) {
    static TestEvent::Bytes script;
    script = record;
    script.push_back(0xFF);
    EvExeRunTemp(1700, script.data());
}

// ---------------------------------------------------------------------------
// The pause window

void PauseWindow() {
    // Select in play: the pause runs its window, which stays open for the
    // player and moves its cursor with the directions.
    ASSERT_TRUE(Go(SDL_SCANCODE_TAB, kNormal, kPause)) << Chain();
    const auto open = [] {
        const LAYOUT_ANIM* a = LayoutAnimFindType(4);
        return a != nullptr && a->state == 2 && a->handle >= 0;
    };
    ASSERT_TRUE(Until(open, kFrames)) << "the pause window did not open";
    ExpectDrawn("pause window", 4829 + Language(), {1051, 1008, 1009, 1006});
    EXPECT_FALSE(Until([] { return !Running(kPause); }, 150)) << "the pause window closed without a key: " << Chain();
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(pause_menu.sel, 1);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(pause_menu.sel, 0);
    // Decide on continue: play again.
    EXPECT_TRUE(Go(kDecide, kPause, kNormal)) << Chain();
    // Again, left with cancel from the quit row: play again, as continue.
    ASSERT_TRUE(Go(SDL_SCANCODE_TAB, kNormal, kPause)) << Chain();
    ASSERT_TRUE(Until(open, kFrames));
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(pause_menu.sel, 2);
    EXPECT_TRUE(Go(kCancel, kPause, kNormal)) << Chain();
    // Options: the game's option screens over the paused game, and back to
    // the pause window on its options row.
    ASSERT_TRUE(Go(SDL_SCANCODE_TAB, kNormal, kPause)) << Chain();
    ASSERT_TRUE(Until(open, kFrames));
    Press(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(Go(kDecide, kPause, kOptionTop)) << Chain();
    ExpectDrawn("options over the pause", 4693 + Language(), {1020, 1026});
    ASSERT_TRUE(Go(kCancel, kOptionTop, kPause)) << Chain();
    ASSERT_TRUE(Until(open, kFrames)) << "the pause window did not open again after the options";
    EXPECT_EQ(pause_menu.sel, 1);
    Press(SDL_SCANCODE_UP);
    EXPECT_TRUE(Go(kDecide, kPause, kNormal)) << Chain();
    // Quit, asked and answered yes: the title.
    ASSERT_TRUE(Go(SDL_SCANCODE_TAB, kNormal, kPause)) << Chain();
    ASSERT_TRUE(Until(open, kFrames));
    Press(SDL_SCANCODE_UP);
    Press(kDecide);
    ASSERT_TRUE(Until([] { return LayoutAnimFindType(5) != nullptr && LayoutAnimFindType(5)->state == 2; }, kFrames))
        << "the quit question did not open";
    if (Anim2dMsgGetCsr() != 0) Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Anim2dMsgGetCsr(), 0);
    EXPECT_TRUE(Go(kDecide, kPause, [] { return OnChain(5); })) << Chain();
}

// ---------------------------------------------------------------------------
// The option screens, from the title menu

struct OptionScreen {
    int row, phase, file;
    std::vector<int> items;
};

void OptionScreens() {
    ASSERT_TRUE(Go(kDecide, 15, kTitleMenu)) << Chain();
    ASSERT_TRUE(CursorTo(kTitleMenu, 3, SDL_SCANCODE_RIGHT));
    ASSERT_TRUE(Go(kDecide, kTitleMenu, kOptionTop)) << Chain();
    ExpectDrawn("options", 4693 + Language(), {1020, 1026});
    // The help window under the rows, with the chosen row's help.
    ASSERT_TRUE(Until([] { return LayoutAnimFindType(5) && LayoutAnimFindType(5)->state == 2; }, 60))
        << "the options' help window did not open";
    ExpectDrawn("options' help window", 4834, {1, 1045});
    const std::vector<OptionScreen> screens = {
        {0, 20, 4698, {1024, 1029, 1009, 1017, 1018}},
        {1, 22, 4708, {1020, 1024, 1017}},
        {2, 21, 4713, {1017, 1007}},
        {3, 23, 4703, {1016, 1004}},
    };
    for (const OptionScreen& s : screens) {
        SCOPED_TRACE("option screen " + std::to_string(s.phase));
        ASSERT_TRUE(CursorTo(kOptionTop, s.row, SDL_SCANCODE_DOWN));
        ASSERT_TRUE(Go(kDecide, kOptionTop, s.phase)) << Chain();
        ExpectDrawn("option screen", s.file + Language(), s.items);
        // Cancel goes back to the top screen, once the screen's closing
        // label has played.
        ASSERT_TRUE(Go(kCancel, s.phase, kOptionTop)) << Chain();
    }
    // Nothing changed: cancel leaves the options at once.
    EXPECT_TRUE(Go(kCancel, kOptionTop, kTitleMenu)) << Chain();
}

// The option screens' other ways: brightness stepped and the screen left
// with cancel (the step undone); the button screen's viewfinder view
// (square plays "finder", its names drawn from item 1027) left with
// decide ("findaer_out"); a level stepped and kept, then cancel on the top
// screen asks whether to forget it.
void OptionWays() {
    ASSERT_TRUE(Go(kDecide, 15, kTitleMenu)) << Chain();
    ASSERT_TRUE(CursorTo(kTitleMenu, 3, SDL_SCANCODE_RIGHT));
    ASSERT_TRUE(Go(kDecide, kTitleMenu, kOptionTop)) << Chain();
    const int brightness = GetOptionWrk()->brightness;
    ASSERT_TRUE(CursorTo(kOptionTop, 2, SDL_SCANCODE_DOWN));
    ASSERT_TRUE(Go(kDecide, kOptionTop, 21)) << Chain();
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(GetOptionWrk()->brightness, brightness + 1);
    ASSERT_TRUE(Go(kCancel, 21, kOptionTop)) << Chain();
    EXPECT_EQ(GetOptionWrk()->brightness, brightness);

    ASSERT_TRUE(CursorTo(kOptionTop, 3, SDL_SCANCODE_DOWN));
    ASSERT_TRUE(Go(kDecide, kOptionTop, 23)) << Chain();
    ASSERT_TRUE(PressUntil(SDL_SCANCODE_Q, [] { return option_button_view == 1; }, kFrames)) << Chain();
    ExpectDrawn("button screen's viewfinder view", 4703 + Language(), {1027});
    ASSERT_TRUE(Go(kDecide, 23, kOptionTop)) << Chain();

    ASSERT_TRUE(CursorTo(kOptionTop, 0, SDL_SCANCODE_UP));
    ASSERT_TRUE(Go(kDecide, kOptionTop, 20)) << Chain();
    const int effects = GetOptionWrk()->effect_level;
    ASSERT_TRUE(CursorTo(20, 3, SDL_SCANCODE_DOWN));
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(GetOptionWrk()->effect_level, effects - 1);
    ASSERT_TRUE(Go(kDecide, 20, kOptionTop)) << Chain();
    EXPECT_EQ(GetOptionWrk()->effect_level, effects - 1);
    ASSERT_TRUE(Go(kCancel, kOptionTop, 12)) << Chain();
    int used = 0;
    EXPECT_TRUE(CycleUntil([] { return Running(kTitleMenu); }, 2400, &used)) << Chain();
}

// ---------------------------------------------------------------------------
// The puzzles

constexpr int kCmdItemGet = 35, kCmdPuzzleStart = 50;

TestEvent::Bytes PuzzleStart(int type) {
    TestEvent::Bytes r = TestEvent::Cmd(kCmdPuzzleStart, {type});
    TestData::EventPut16(r, 2, 0);
    return r;
}

// The puzzle of `type` started and its introduction passed.
bool StartPuzzle(int type, int item, int select) {
    if (item > 0) EventCommand(TestEvent::Cmd(kCmdItemGet, {item, 1}));
    EventCommand(PuzzleStart(type));
    return Go(kDecide, 12, select);
}

struct Puzzle {
    const char* name;
    int type, item, select, file;
    std::vector<int> items;
    std::vector<std::string> names;
    // A key the board answers, and what it then shows.
    SDL_Scancode key;
    std::function<bool()> answered;
};

void Puzzles() {
    const std::vector<Puzzle> puzzles = {
        {"ring puzzle", 0, 47, 95, 4780, {1016, 1017, 1018, 1019, 1020, 1012, 1013, 1005}, {},
         // Decide turns the cursor's ring a quarter turn.
         kDecide, [] { return kaza_board && kaza_board->ring[0].pos == 1 && kaza_board->rest == 3 && Running(95); }},
        {"crest puzzle", 1, 46, 97, 4790, {1026, 1027, 1029, 1030, 1061, 1006, 1080, 1081}, {},
         // Right moves the cursor to the next crest that can move.
         SDL_SCANCODE_RIGHT, [] { return kamon_board && kamon_board->cursor == 1; }},
        {"sliding puzzle", 2, 43, 91, 4795, {1021, 1024}, {"R cap_B"},
         // Decide picks up the piece under the cursor.
         kDecide, [] { return kusi_board && kusi_board->selected != nullptr && Running(92); }},
        {"stone puzzle", 3, 0, 100, 4810, {1013, 1014, 1015, 1016, 1027, 1028, 1043}, {"R flea_base"},
         // Decide on an empty pedestal chooses a stone for it.
         kDecide, [] { return sizume_board && sizume_board->stone == 0 && Running(101); }},
    };
    for (const Puzzle& p : puzzles) {
        SCOPED_TRACE(p.name);
        // Its introduction, then the board.
        ASSERT_TRUE(StartPuzzle(p.type, p.item, p.select)) << Chain();
        ExpectDrawn(p.name, p.file + Language(), p.items, p.names);
        Press(p.key);
        EXPECT_TRUE(Until(p.answered, kFrames)) << p.name << " did not answer its key: " << Chain();
        // The player's keys leave it, back to play.
        int used = 0;
        EXPECT_TRUE(CycleUntil([] { return Running(kNormal); }, 2400, &used)) << p.name << " was not left: " << Chain();
        std::printf("[ layouts  ] %s left in %d frames\n", p.name, used);
    }
}

// The ring, crest and sliding boards solved with the keys as a player
// solves them: the board's closing labels play, its solved message comes,
// the puzzle is marked solved and play goes on.

// The ring puzzle's cursor (two rings a row) moved to ring `ring`.
bool RingCursorTo(int ring) {
    for (int n = 0; n < 8 && MenuCsrGetPos(KAZA_CSR) != ring; ++n) {
        const int at = MenuCsrGetPos(KAZA_CSR);
        Press(at % 2 != ring % 2 ? (ring % 2 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT)
                                 : (ring / 2 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP));
    }
    return MenuCsrGetPos(KAZA_CSR) == ring;
}

// Decide (or `key`) pressed once `phase` runs again.
bool PressAt(int phase, SDL_Scancode key = kDecide) {
    if (!Until([phase] { return Running(phase); }, kFrames)) return false;
    Press(key);
    return true;
}

// The solved message (phase 12; a voice that still plays is ended with
// decide first) passed with decide: play again, the board marked solved.
void ExpectSolved(const char* name, int type) {
    const auto message = [] { return Running(12); };
    if (!Until(message, 120)) Press(kDecide);
    EXPECT_TRUE(Until(message, kFrames)) << name << ": no solved message: " << Chain();
    EXPECT_TRUE(Go(kDecide, 12, kNormal)) << name << ": " << Chain();
    EXPECT_EQ(GetPuzzleClearInfo(type, 0), 1) << name;
}

void SolvePuzzles() {
    // Rings: ring 0 twice, ring 1, ring 2.
    ASSERT_TRUE(StartPuzzle(0, 47, 95)) << Chain();
    for (int ring : {0, 0, 1, 2}) ASSERT_TRUE(Until([] { return Running(95); }, kFrames) && RingCursorTo(ring) && PressAt(95));
    ExpectSolved("ring puzzle", 0);
    // Crests: the crest in slot 0, 2, 1, 4, 3, 2 moved into the gap in turn.
    ASSERT_TRUE(StartPuzzle(1, 46, 97)) << Chain();
    for (int slot : {0, 2, 1, 4, 3, 2}) {
        ASSERT_TRUE(Until([] { return Running(97); }, kFrames)) << Chain();
        for (int n = 0; n < 5 && kamon_board->cursor != slot; ++n) Press(SDL_SCANCODE_RIGHT);
        ASSERT_EQ(kamon_board->cursor, slot);
        Press(kDecide);
    }
    ExpectSolved("crest puzzle", 1);
    // Paths (closed cells 1 and 6, which the cursor passes over): the piece
    // in cell 8 one step left; the one in cell 2 down twice; the one in cell
    // 0 down, right and right. The cursor stays on a piece put down.
    ASSERT_TRUE(StartPuzzle(2, 43, 91)) << Chain();
    struct Walk {
        int cell;
        std::vector<SDL_Scancode> to, steps;
    };
    constexpr SDL_Scancode kUp = SDL_SCANCODE_UP, kDown = SDL_SCANCODE_DOWN, kLeft = SDL_SCANCODE_LEFT,
                           kRight = SDL_SCANCODE_RIGHT;
    const Walk walks[] = {{8, {kRight, kDown, kDown}, {kLeft}},
                          {2, {kRight, kUp, kUp}, {kDown, kDown}},
                          {0, {kUp, kUp, kLeft}, {kDown, kRight, kRight}}};
    for (const Walk& w : walks) {
        ASSERT_TRUE(Until([] { return Running(91); }, kFrames)) << Chain();
        for (SDL_Scancode key : w.to) Press(key);
        ASSERT_EQ(MenuCsrGetPos(KUSI_CSR), w.cell);
        ASSERT_TRUE(PressAt(91));
        for (SDL_Scancode step : w.steps) ASSERT_TRUE(PressAt(92, step)) << Chain();
        // Put down, unless the last step solved the board.
        ASSERT_TRUE(Until([] { return Running(92) || OnChain(12); }, kFrames)) << Chain();
        if (Running(92)) Press(kDecide);
    }
    ExpectSolved("sliding puzzle", 2);
    // The stone puzzle's solution is a row of the phase walk's.
}

// The boards' other ways: a crest moved ("next") and taken back ("back"),
// the board started again (circle: the retry phase fades the picture of
// the board away over the new one) and the moves used up ("out" and the
// failed message); a path started again; the rings' turns used up; a stone
// chosen and put back, placed, listened to with square and taken off.
constexpr SDL_Scancode kCircle = SDL_SCANCODE_C, kSquare = SDL_SCANCODE_Q;

void ExpectFailed(const char* name, int type) {
    EXPECT_TRUE(Until([] { return Running(12); }, kFrames)) << name << ": no failed message: " << Chain();
    EXPECT_TRUE(Go(kDecide, 12, kNormal)) << name << ": " << Chain();
    EXPECT_EQ(GetPuzzleClearInfo(type, 0), 0) << name;
}

void PuzzleWays() {
    ASSERT_TRUE(StartPuzzle(1, 46, 97)) << Chain();
    ASSERT_TRUE(PressAt(97));
    ASSERT_TRUE(Until([] { return Running(97); }, kFrames)) << Chain();
    EXPECT_EQ(kamon_board->rest, 5);
    ASSERT_TRUE(PressAt(97, kCancel));
    ASSERT_TRUE(Until([] { return Running(97); }, kFrames)) << Chain();
    EXPECT_EQ(kamon_board->rest, 6);
    ASSERT_TRUE(PressAt(97));
    ASSERT_TRUE(PressAt(97, kCircle));
    EXPECT_TRUE(Until([] { return Running(99); }, kFrames)) << "the crest puzzle's retry: " << Chain();
    ASSERT_TRUE(Until([] { return Running(97); }, kFrames)) << Chain();
    EXPECT_EQ(kamon_board->rest, 6);
    // The crest next to the gap moved back and forth until no move is left.
    for (int move = 0; move < 6; ++move) ASSERT_TRUE(PressAt(97)) << "move " << move << ": " << Chain();
    ExpectFailed("crest puzzle", 1);

    ASSERT_TRUE(StartPuzzle(2, 43, 91)) << Chain();
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN}) Press(key);
    ASSERT_EQ(MenuCsrGetPos(KUSI_CSR), 8);
    ASSERT_TRUE(PressAt(91));
    ASSERT_TRUE(PressAt(92, SDL_SCANCODE_LEFT));
    ASSERT_TRUE(Until([] { return Running(92) && kusi_board->GetRest() == 5; }, kFrames)) << Chain();
    ASSERT_TRUE(PressAt(92, kCircle));
    EXPECT_TRUE(Until([] { return Running(94); }, kFrames)) << "the sliding puzzle's retry: " << Chain();
    ASSERT_TRUE(Until([] { return Running(91); }, kFrames)) << Chain();
    EXPECT_EQ(kusi_board->GetRest(), 6);
    int used = 0;
    EXPECT_TRUE(CycleUntil([] { return Running(kNormal); }, 2400, &used)) << "sliding puzzle: " << Chain();

    ASSERT_TRUE(StartPuzzle(0, 47, 95)) << Chain();
    for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(PressAt(95)) << "turn " << turn << ": " << Chain();
    ExpectFailed("ring puzzle", 0);

    ASSERT_TRUE(StartPuzzle(3, 0, 100)) << Chain();
    ASSERT_TRUE(PressAt(100));
    ASSERT_TRUE(PressAt(101, kCancel));
    ASSERT_TRUE(PressAt(100));
    ASSERT_TRUE(PressAt(101));
    ASSERT_TRUE(Until([] { return Running(100); }, kFrames)) << Chain();
    EXPECT_EQ(sizume_board->pedestal[0], 0);
    ASSERT_TRUE(PressAt(100, kSquare));
    EXPECT_TRUE(Until([] { return OnChain(103); }, kFrames)) << "the stone's voice: " << Chain();
    ASSERT_TRUE(Until([] { return Running(100); }, kFrames)) << Chain();
    // Decide on the stone: taken off, asked first.
    ASSERT_TRUE(PressAt(100));
    ASSERT_TRUE(Until([] { return Running(12); }, kFrames)) << Chain();
    EXPECT_TRUE(Go(kDecide, 12, [] { return Running(100) && sizume_board->pedestal[0] < 0; }))
        << "the stone was not taken off: " << Chain();
    EXPECT_TRUE(CycleUntil([] { return Running(kNormal); }, 2400, &used)) << "stone puzzle: " << Chain();
}

// ---------------------------------------------------------------------------

// "what disc": the screens of `what` walked from the boot over the disc.
TEST_CHILD_ACTION("layouts", LayoutsChild) {
    std::istringstream in(argument);
    std::string what, disc;
    in >> what >> disc;
    std::string why;
    if (!Start(disc, &why) || !BootToTitle(3000, &why) || (what.rfind("option", 0) != 0 && !NewGameFromTitle(3000, &why))) {
        ADD_FAILURE() << "the game did not reach its start: " << why;
        return 1;
    }
    if (what == "pause") PauseWindow();
    else if (what == "options") OptionScreens();
    else if (what == "puzzles") Puzzles();
    else if (what == "solve") SolvePuzzles();
    else if (what == "ways") PuzzleWays();
    else if (what == "option-ways") OptionWays();
    else return 3;
    return TestChild::ChecksStatus();
}

// The child in a user folder of its own (its settings, log and card).
void Walk(const char* what) {
    const fs::path& disc = TestSynthDisc::ProcessDisc("layouts");
    ASSERT_FALSE(disc.empty()) << "the synthetic disc was not written";
    EXPECT_EQ(TestChild::RunInUserFolder("layouts", std::string(what) + " " + disc.string(),
                                         fs::current_path() / "layouts" / what),
              0);
}

TEST(SynthDiscLayouts, ThePauseWindowIsDrawnWaitsForThePlayerAndIsLeftByKeys) { Walk("pause"); }
TEST(SynthDiscLayouts, TheOptionScreensAreDrawnAndLeftByKeys) { Walk("options"); }
TEST(SynthDiscLayouts, TheOptionScreensStepUndoAndKeepTheirValuesAndShowTheViewfinderButtons) { Walk("option-ways"); }
TEST(SynthDiscLayouts, ThePuzzleBoardsAreDrawnAnswerTheirKeysAndAreLeftByKeys) { Walk("puzzles"); }
TEST(SynthDiscLayouts, TheRingCrestAndSlidingPuzzlesAreSolvedWithTheKeysOnTheirBoards) { Walk("solve"); }
TEST(SynthDiscLayouts, ThePuzzlesMovesTakenBackStartsAgainAndFailuresPlayOnTheirBoards) { Walk("ways"); }

}  // namespace SynthDiscLayoutCases
