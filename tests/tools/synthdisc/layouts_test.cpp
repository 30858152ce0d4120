// The synthetic disc's layouts of the game's own pause window, option
// screens and the ring, crest, sliding and stone puzzles, seen as a player
// sees them: the whole game played in-process from its boot with keys (the
// port's menu host is off there, so the game's own pause and options run),
// each screen entered as the game enters it. Each screen loads its layout
// (in the language taken at the boot), draws the items its code asks for
// (every item the layout drawer hands to the draw hooks is noted for the
// menu mouse: the notes of a frame are what it drew), answers a key as its
// code says, and is left by keys back to where it was entered from.
#include "support/child.h"
#include "support/event_script.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/menu_csr.h"
#include "game/2d/pause_menu.h"
#include "game/ingame/ev_exe.h"
#include "game/menu/puzzle_kamon.h"
#include "game/menu/puzzle_kaza.h"
#include "game/menu/puzzle_kusi.h"
#include "game/menu/puzzle_sizume.h"
#include "game/system/gphase.h"
#include "game/system/sys_wrk.h"
#include "tools/gamedata/event_writer.h"
#include "vantor/vantor_menu_mouse.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

// One press: down two frames, up four.
void Press(SDL_Scancode key) {
    Key(key, true);
    Until([] { return false; }, 2);
    Key(key, false);
    Until([] { return false; }, 4);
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
    ASSERT_TRUE(PressUntil(SDL_SCANCODE_TAB, [] { return Running(kPause); }, kFrames)) << Chain();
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
    EXPECT_TRUE(PressUntil(kDecide, [] { return Running(kNormal); }, kFrames)) << Chain();
    // Again, left with cancel from the quit row: play again, as continue.
    ASSERT_TRUE(PressUntil(SDL_SCANCODE_TAB, [] { return Running(kPause); }, kFrames)) << Chain();
    ASSERT_TRUE(Until(open, kFrames));
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(pause_menu.sel, 2);
    EXPECT_TRUE(PressUntil(kCancel, [] { return Running(kNormal); }, kFrames)) << Chain();
}

// ---------------------------------------------------------------------------
// The option screens, from the title menu

struct OptionScreen {
    int row, phase, file;
    std::vector<int> items;
};

void OptionScreens() {
    ASSERT_TRUE(PressUntil(kDecide, [] { return Running(kTitleMenu); }, kFrames)) << Chain();
    ASSERT_TRUE(CursorTo(kTitleMenu, 3, SDL_SCANCODE_RIGHT));
    ASSERT_TRUE(PressUntil(kDecide, [] { return Running(kOptionTop); }, kFrames)) << Chain();
    ExpectDrawn("options", 4693 + Language(), {1020, 1026});
    const std::vector<OptionScreen> screens = {
        {0, 20, 4698, {1024, 1029, 1009, 1017, 1018}},
        {1, 22, 4708, {1020, 1024, 1017}},
        {2, 21, 4713, {1017, 1007}},
        {3, 23, 4703, {1016, 1004}},
    };
    for (const OptionScreen& s : screens) {
        SCOPED_TRACE("option screen " + std::to_string(s.phase));
        ASSERT_TRUE(CursorTo(kOptionTop, s.row, SDL_SCANCODE_DOWN));
        ASSERT_TRUE(PressUntil(kDecide, [&s] { return Running(s.phase); }, kFrames)) << Chain();
        ExpectDrawn("option screen", s.file + Language(), s.items);
        // Cancel goes back to the top screen, once the screen's closing
        // label has played.
        ASSERT_TRUE(PressUntil(kCancel, [] { return Running(kOptionTop); }, kFrames)) << Chain();
    }
    // Nothing changed: cancel leaves the options at once.
    EXPECT_TRUE(PressUntil(kCancel, [] { return Running(kTitleMenu); }, kFrames)) << Chain();
}

// ---------------------------------------------------------------------------
// The puzzles

constexpr int kCmdItemGet = 35, kCmdPuzzleStart = 50;

TestEvent::Bytes PuzzleStart(int type) {
    TestEvent::Bytes r = TestEvent::Cmd(kCmdPuzzleStart, {type});
    TestData::EventPut16(r, 2, 0);
    return r;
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
        if (p.item > 0) EventCommand(TestEvent::Cmd(kCmdItemGet, {p.item, 1}));
        EventCommand(PuzzleStart(p.type));
        // Its introduction, then the board.
        ASSERT_TRUE(PressUntil(kDecide, [&p] { return Running(p.select); }, kFrames)) << Chain();
        ExpectDrawn(p.name, p.file + Language(), p.items, p.names);
        Press(p.key);
        EXPECT_TRUE(Until(p.answered, kFrames)) << p.name << " did not answer its key: " << Chain();
        // The player's keys leave it, back to play.
        int used = 0;
        EXPECT_TRUE(CycleUntil([] { return Running(kNormal); }, 2400, &used)) << p.name << " was not left: " << Chain();
        std::printf("[ layouts  ] %s left in %d frames\n", p.name, used);
    }
}

// ---------------------------------------------------------------------------

// "what disc": the screens of `what` walked from the boot over the disc.
TEST_CHILD_ACTION("layouts", LayoutsChild) {
    std::istringstream in(argument);
    std::string what, disc;
    in >> what >> disc;
    std::string why;
    if (!Start(disc, &why) || !BootToTitle(3000, &why) || (what != "options" && !NewGameFromTitle(3000, &why))) {
        ADD_FAILURE() << "the game did not reach its start: " << why;
        return 1;
    }
    if (what == "pause") PauseWindow();
    else if (what == "options") OptionScreens();
    else if (what == "puzzles") Puzzles();
    else return 3;
    return TestChild::ChecksStatus();
}

struct DiscFolder {
    fs::path folder = fs::current_path() / "layouts" / ("disc-" + std::to_string(getpid()));
    bool written = TestSynthDisc::Generate(folder);
    ~DiscFolder() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The child in a user folder of its own (its settings, log and card).
void Walk(const char* what) {
    static const DiscFolder disc;
    ASSERT_TRUE(disc.written) << "the synthetic disc was not written";
    const fs::path user = fs::current_path() / "layouts" / what;
    std::error_code ec;
    fs::remove_all(user, ec);
    fs::create_directories(user, ec);
    const char* old = std::getenv("VANTOR_USER_DIR");
    const std::string kept = old ? old : "";
    setenv("VANTOR_USER_DIR", (user.string() + "/").c_str(), 1);
    EXPECT_EQ(TestChild::Run("layouts", std::string(what) + " " + disc.folder.string()), 0);
    if (old) setenv("VANTOR_USER_DIR", kept.c_str(), 1);
    else unsetenv("VANTOR_USER_DIR");
}

TEST(SynthDiscLayouts, ThePauseWindowIsDrawnWaitsForThePlayerAndIsLeftByKeys) { Walk("pause"); }
TEST(SynthDiscLayouts, TheOptionScreensAreDrawnAndLeftByKeys) { Walk("options"); }
TEST(SynthDiscLayouts, ThePuzzleBoardsAreDrawnAnswerTheirKeysAndAreLeftByKeys) { Walk("puzzles"); }

}  // namespace SynthDiscLayoutCases
