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
// No phase runs in that frame: a path that asks for one fails there. The
// commands that ask for a screen are played in the game on the synthetic
// disc instead, in a process of their own: the phase controller steps every
// frame, the screen asked for is entered and played (by itself, or with the
// player's keys once it takes input) to where it leads, each phase it goes
// through must have run, and the table is compared there. A command that
// asks for nothing on the disc says why, and that is checked.
//
// The night change and the tattoo event, which the synthetic disc cannot
// reach, are run here on each of their paths.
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
#include "game/menu/puzzle.h"
#include "game/outgame/mission.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl_life.h"
#include "game/system/gphase.h"
#include "support/child.h"
#include "support/event_script.h"
#include "support/map_room.h"
#include "support/mission_road.h"
#include "support/model_writer.h"
#include "support/player_files.h"
#include "support/sound_system.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"
#include "support/window_fixture.h"
#include "tests/game/ingame/ingame_fixture.h"
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_rooms.h"
#include "vantor/vantor_assists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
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
    // Commands that ask for a screen are played in the game (GamePathsOf);
    // here only the ways on which they ask for nothing.
    case 50: add({.name = "a puzzle the table does not hold: refused", .record = With(50, {PUZZLE_TYPES})}); break;
    case 117:
    case 118:
    case 135:
    case 143:
    case 144:
    case 145:
    case 165:
    case 171:
    case 181: break;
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

// ---------------------------------------------------------------------------
// The commands that ask for a screen, played in the game on the synthetic
// disc (support/synthdisc_game.h) in a process of its own: the phase
// controller steps the game's phases every frame, the command runs in an
// event slot as the story's scripts run, the screen it asks for is entered
// and played (by itself, or with the player's keys once it takes input) to
// where it leads, and the lock table is compared there.

// Where a path starts: play of a new game; play of the first mission (the
// unlock-everything assist on, the start menu's mission list, the mission
// started and its start screen over); or that list, the mission then started
// from it and its own script running the command.
enum class From { kPlay, kMissionPlay, kMissionList };
// How its screen is played: by itself; by the player's moves (decide,
// cancel, the four directions with decide, start, select, in a cycle), each
// once the screen takes input; or by decide each time it takes input.
enum class Way { kItself, kMoves, kDecide };
// Where its screen leads: back to play; to the clear menu, whose save keeps
// the table; or out of play, the table read as the screen's phase has ended
// (the next play starts with a cleared table).
enum class Back { kPlay, kClearMenu, kOutOfPlay };

struct GamePath {
    std::string name;
    From from;
    Bytes record;  // empty: the mission's own script runs the command
    int phase;     // the phase the command asks for; -1: it asks for none here (`refused`)
    std::vector<int> steps = {};  // further phases the screen goes through, each of which must run
    Way way = Way::kItself;
    Back back = Back::kPlay;
    std::vector<Bytes> first = {};  // commands run to their end first, as the story runs them
    // Why the command asks for nothing here, and the check that it is so.
    const char* refused = nullptr;
    std::function<bool()> refusal_holds = {};
    int bound = 1800;  // frames from the ask to where the screen leads
};

// A 16-bit argument at byte 2, after the byte at 1.
Bytes Cmd16(int op, int byte1, int value) {
    Bytes r = Cmd(op, {byte1});
    TestData::EventPut16(r, 2, value);
    return r;
}

constexpr int kPlayPhase = 32, kNightPhase = 35, kHouseFirstArea = 47;
constexpr int kCmdItemGet = 35, kCmdMemoOpen = 48, kCmdShootFilm = 167, kCmdGetFilm = 168, kCmdSetWakeupMovie = 188,
              kCmdSetSleepMovie = 193, kCmdGoDreamWorld = 163, kCmdMemoFlag = 222;
constexpr int kFirstCineFilmItem = 60;

std::vector<GamePath> GamePathsOf(int op) {
    using enum From;
    std::vector<GamePath> paths;
    const auto add = [&](GamePath p) { paths.push_back(std::move(p)); };
    switch (op) {
    case 50: {
        add({.name = "the ring puzzle without its ring", .from = kPlay, .record = Cmd16(50, 0, 0), .phase = 49,
             .steps = {12, 71}, .way = Way::kMoves});
        const struct {
            const char* name;
            int type, item, phase;
        } puzzles[] = {{"the ring puzzle with its ring", 0, 47, 73}, {"the crest puzzle with its crest", 1, 46, 74},
                       {"the sliding puzzle with its piece", 2, 43, 72}, {"the stone puzzle", 3, 0, 75},
                       {"the candle puzzle", 4, 0, 76}};
        for (const auto& z : puzzles) {
            add({.name = z.name, .from = kPlay, .record = Cmd16(50, z.type, 0), .phase = 49, .steps = {12, z.phase},
                 .way = Way::kMoves});
            if (z.item > 0) paths.back().first = {Cmd(kCmdItemGet, {z.item, 1})};
        }
        break;
    }
    case 96:
        add({.name = "a movie", .from = kPlay, .record = Cmd(96, {SynthDisc::kMovieScene}), .phase = 39,
             .steps = {67, 90}});
        add({.name = "a real-time scene", .from = kPlay, .record = Cmd(96, {SynthDisc::kRealScene}), .phase = 39,
             .steps = {66, 89}});
        break;
    case 117:
        add({.name = "no ghost alive: the save point's menu and its card save", .from = kPlay, .record = Cmd(op),
             .phase = 41, .steps = {69}, .way = Way::kMoves});
        break;
    case 118:
        add({.name = "the ending, its results and the clear menu", .from = kPlay, .record = Cmd(op, {0}),
             .phase = 42, .steps = {67, 90, 43}, .way = Way::kDecide, .back = Back::kClearMenu, .bound = 3000});
        break;
    case 135:
        add({.name = "in the story: the game over", .from = kPlay, .record = Cmd(op), .phase = 10,
             .back = Back::kOutOfPlay});
        add({.name = "in a mission: its end, failed", .from = kMissionPlay, .record = Cmd(op), .phase = 50,
             .steps = {77}, .way = Way::kDecide, .back = Back::kOutOfPlay});
        break;
    case 143:
        add({.name = "by the first mission's own script, after its loading screen raised the player's control locks",
             .from = kMissionList, .record = {}, .phase = 31, .steps = {30}, .bound = 3000});
        break;
    case 144:
    case 145:
        add({.name = "in the first mission", .from = kMissionPlay, .record = Cmd(op), .phase = 50, .steps = {77},
             .way = Way::kDecide, .back = Back::kOutOfPlay});
        break;
    case 159:
        add({.name = "to the night side with its fade, outside the heroine's house",
             .from = kPlay,
             .record = Cmd16(op, 1, 1),
             .phase = -1,
             .refused = "the night change is asked for only in the heroine's house (areas from 47), which the "
                        "synthetic disc does not hold (its rooms are 1, 2 and the first mission's 5): the command is "
                        "refused there; the night change itself is played on each of its ways by "
                        "LockBalanceOutsideTheWalk",
             .refusal_holds = [] {
                 return MapAreaNoGet() < kHouseFirstArea && MapAreaSideGet() == 0 &&
                        TestSynthGame::PhasesRan().count(kNightPhase) == 0;
             }});
        break;
    case 162:
        add({.name = "the candle lit by GO_DREAM_WORLD", .from = kPlay, .record = Cmd16(op, 0, 1), .phase = 48,
             .first = {Cmd(kCmdGoDreamWorld)}});
        break;
    case 165:
        add({.name = "no film", .from = kPlay, .record = Cmd(op), .phase = 38, .way = Way::kMoves});
        add({.name = "a special film shot and handed over: developed", .from = kPlay, .record = Cmd(op),
             .phase = 38, .steps = {65}, .way = Way::kMoves,
             .first = {Cmd16(kCmdShootFilm, 0, 0), Cmd(kCmdGetFilm)}});
        break;
    case 171:
        add({.name = "view 0", .from = kPlay, .record = Cmd16(op, 0, 0), .phase = 45, .way = Way::kMoves});
        break;
    case 181:
        add({.name = "no film", .from = kPlay, .record = Cmd(op), .phase = 47, .way = Way::kMoves});
        add({.name = "a film held", .from = kPlay, .record = Cmd(op), .phase = 47, .way = Way::kMoves,
             .first = {Cmd(kCmdItemGet, {kFirstCineFilmItem, 1})}});
        break;
    case 186:
        add({.name = "the room she is in", .from = kPlay, .record = Cmd16(op, SynthDisc::kFirstRoom, 0),
             .phase = 36});
        break;
    case 187:
    case 192:
        add({.name = "a real-time scene stored", .from = kPlay, .record = Cmd(op), .phase = 39, .steps = {66, 89},
             .first = {Cmd16(op == 187 ? kCmdSetWakeupMovie : kCmdSetSleepMovie, 0, SynthDisc::kRealScene)}});
        break;
    case 228:
        add({.name = "the first memo handed over, the memo menu switched on", .from = kPlay,
             .record = Cmd16(op, 0, -1), .phase = 62, .steps = {37, 87}, .way = Way::kMoves,
             .first = {Cmd16(kCmdMemoFlag, 0, 1), Cmd16(kCmdMemoOpen, 0, 0)}});
        break;
    default: break;
    }
    return paths;
}

namespace Game {

using namespace TestSynthGame;

constexpr int kLoadingPhase = 30, kClearMenuPhase = 43, kMissionListPhase = 114, kStartMenuTop = 80,
              kTitleMenu = 17, kDifficulty = 51;
// The event whose script slot runs a path's commands: one the disc does
// not hold.
constexpr int kScriptEvent = 1700;
constexpr int kEnterFrames = 600, kRoadFrames = 3000;
constexpr SDL_Scancode kDecide = SDL_SCANCODE_SPACE;

bool InPlay() { return Running(kPlayPhase) && !GetGPhaseTree()->IsAncestor(kPlayPhase, GetGPhaseCtrl()->target); }
bool MissionRuns() { return InPlay() && GetFinderModeWrk()->stop == 0; }
bool AtStart(From from) {
    return from == From::kPlay ? InPlay() : from == From::kMissionPlay ? MissionRuns() : Running(kMissionListPhase);
}

// The table once no script runs (a script's own locks come and go with it).
Table Settled() {
    Until([] { return !AnyScriptRuns(); }, kEnterFrames);
    return Locks();
}

// `record` run in the script slot; false when it did not end.
bool RunToEnd(const Bytes& record) {
    return RunScript(record, kScriptEvent) && Until([] { return !ScriptRuns(kScriptEvent); }, kEnterFrames);
}

// Decide pressed: two frames down, four up.
void Decide() {
    Key(kDecide, true);
    Until([] { return false; }, 2);
    Key(kDecide, false);
    Until([] { return false; }, 4);
}

// The title menu's new game, decide on its difficulty: with the
// unlock-everything assist, the start menu's top page.
bool StartMenu(std::string* why) {
    const auto running = [](int phase) { return [phase] { return Running(phase) && TakesInput(); }; };
    if (!PressUntil(kDecide, running(kTitleMenu), kRoadFrames) ||
        !PressUntil(kDecide, running(kDifficulty), kRoadFrames) ||
        !PressUntil(kDecide, [] { return OnChain(kStartMenuTop); }, kRoadFrames) ||
        !Until(running(kStartMenuTop), kRoadFrames)) {
        *why = "the start menu did not come up: " + Chain();
        return false;
    }
    return true;
}

bool Reach(From from, std::string* why) {
    if (!BootToTitle(kRoadFrames, why)) return false;
    if (from == From::kPlay) return NewGameFromTitle(kRoadFrames, why);
    if (!StartMenu(why) || !TestMissionRoad::MissionList(why)) return false;
    return from == From::kMissionList || TestMissionRoad::StartMission(why);
}

// Whether the screen has led where it leads.
bool LedBack(const GamePath& p) {
    switch (p.back) {
    case Back::kPlay:
        return !OnChain(p.phase) && !ScriptRuns(kScriptEvent) && (p.from == From::kPlay ? InPlay() : MissionRuns());
    case Back::kClearMenu: return Running(kClearMenuPhase) && TakesInput();
    case Back::kOutOfPlay: return !OnChain(p.phase);
    }
    return false;
}

// Plays the screen as the path says; whether it led back within its bound.
bool Play(const GamePath& p) {
    const auto back = [&p] { return LedBack(p); };
    switch (p.way) {
    case Way::kItself: return Until(back, p.bound);
    case Way::kMoves: {
        int used = 0;
        return CycleUntil(back, p.bound, &used, TakesInput);
    }
    case Way::kDecide:
        for (int n = 0; n < p.bound && !back(); ++n) {
            if (TakesInput()) Decide();
            else Frame();
        }
        return back();
    }
    return false;
}

// One path walked; whether the game is back where the path started.
bool Walk(const GamePath& p, int op) {
    SCOPED_TRACE(std::string(ev_exe_wrk[op].name) + " (" + std::to_string(op) + "), " + p.name);
    ClearPhasesRan();
    Table start;
    if (p.from == From::kMissionList) {
        // Decide on the list's first mission: the table as its loading
        // screen finds it (play's start has cleared it).
        if (!PressUntil(kDecide, [] { return OnChain(kLoadingPhase); }, kEnterFrames)) {
            ADD_FAILURE() << "the mission's loading did not begin: " << Chain();
            return false;
        }
        start = Locks();
    } else {
        start = Settled();
        for (const Bytes& f : p.first) {
            if (!RunToEnd(f)) {
                ADD_FAILURE() << "a command run first (" << ev_exe_wrk[f[0]].name << ") never ended: " << Chain();
                return false;
            }
        }
    }
    if (!p.record.empty() && !RunScript(p.record, kScriptEvent)) {
        ADD_FAILURE() << "no script slot was free";
        return false;
    }
    if (p.phase < 0) {
        // Asks for nothing here: the script ends, play goes on.
        const bool ended = Until([] { return !ScriptRuns(kScriptEvent); }, kEnterFrames);
        EXPECT_TRUE(ended && InPlay()) << "the command did not end in play: " << Chain();
        EXPECT_TRUE(p.refusal_holds()) << "asked for nothing because " << p.refused << ", which is not so";
        const Table after = Settled();
        EXPECT_EQ(after, start) << "changed:" << Changes(start, after);
        std::printf("[ screen   ] %s (%d), %s: asks for nothing: %s\n", ev_exe_wrk[op].name, op, p.name.c_str(),
                    p.refused);
        return InPlay();
    }
    if (!Until([&p] { return OnChain(p.phase) || PhasesRan().count(p.phase) != 0; }, kEnterFrames)) {
        ADD_FAILURE() << "the phase asked for (" << p.phase << ") was never entered: " << Chain();
        return false;
    }
    const bool back = Play(p);
    EXPECT_TRUE(back) << "the screen did not lead back within " << p.bound << " frames: " << Chain();
    for (int step : p.steps) EXPECT_TRUE(PhasesRan().count(step)) << "phase " << step << " never ran";
    if (!back) return false;
    const Table after = p.back == Back::kPlay ? Settled() : Locks();
    EXPECT_EQ(after, start) << "changed:" << Changes(start, after);
    std::string ran;
    for (int phase : PhasesRan()) ran += " " + std::to_string(phase);
    std::printf("[ screen   ] %s (%d), %s: phase %d entered and left; ran%s\n", ev_exe_wrk[op].name, op,
                p.name.c_str(), p.phase, ran.c_str());
    return p.back == Back::kPlay && p.from != From::kMissionList && AtStart(p.from);
}

// The child: "op first disc", walks the op's paths from `first` over the
// disc while each leads back to where the next starts. Exit status: 0 all
// walked, 1 a check failed or the game did not reach the start, kStoppedAfter
// + 2 k (+ 1 when a check failed) the walk stopped after path k.
constexpr int kStoppedAfter = 4;
TEST_CHILD_ACTION("lock-balance-game", GameChild) {
    std::istringstream in(argument);
    int op = 0, first = 0;
    std::string disc;
    in >> op >> first >> disc;
    const std::vector<GamePath> paths = GamePathsOf(op);
    if (first < 0 || first >= int(paths.size())) return 3;
    const From from = paths[size_t(first)].from;
    if (from != From::kPlay) Vantor_AssistsSetUnlockAll(1);
    std::string why;
    if (!Start(disc, &why) || !Reach(from, &why)) {
        ADD_FAILURE() << "the game did not reach the path's start: " << why;
        return 1;
    }
    for (int k = first; k < int(paths.size()); ++k) {
        const bool back = Walk(paths[size_t(k)], op);
        const bool more = k + 1 < int(paths.size());
        if (more && (!back || paths[size_t(k) + 1].from != from))
            return kStoppedAfter + 2 * k + TestChild::ChecksStatus();
    }
    return TestChild::ChecksStatus();
}

namespace fs = std::filesystem;

// Runs the child in a user folder of its own; its exit status, or -1.
int RunChild(int op, int first, const fs::path& disc) {
    const fs::path user = fs::current_path() / "lock-balance" /
                          ("user-" + std::to_string(getpid()) + "-" + std::to_string(op) + "-" + std::to_string(first));
    const int status = TestChild::RunInUserFolder(
        "lock-balance-game", std::to_string(op) + " " + std::to_string(first) + " " + disc.string(), user);
    std::error_code ec;
    fs::remove_all(user, ec);
    return status;
}

}  // namespace Game

// The op's game paths, each child walking as many as lead back to where the
// next starts; a failure for each child that failed.
void WalkGamePaths(int op) {
    const size_t count = GamePathsOf(op).size();
    if (count == 0) return;
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer's run is for this program's own frame and its
    // loader and sound threads; the game on the synthetic disc runs there
    // some twenty times slower (a mission's path took forty seconds), and
    // like the phase walk it is played in the normal and sanitized runs.
    GTEST_SKIP() << "the game's paths are not played under ThreadSanitizer";
#endif
    const std::filesystem::path& disc = TestSynthDisc::ProcessDisc("lock-balance");
    ASSERT_FALSE(disc.empty()) << "the synthetic disc was not written";
    for (int first = 0; first < int(count);) {
        const int status = Game::RunChild(op, first, disc);
        if (status == 0) return;
        if (status < Game::kStoppedAfter) {
            ADD_FAILURE() << "the game's paths from " << first << " failed, crashed or did not start (above)";
            return;
        }
        if ((status - Game::kStoppedAfter) % 2 == 1) ADD_FAILURE() << "a game path failed (above)";
        first = (status - Game::kStoppedAfter) / 2 + 1;
    }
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
        GetGPhaseCtrl()->Init();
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
        if (!p.first.empty()) {
            ASSERT_TRUE(RunToEnd(p.first)) << "the command run first never ended";
        }
        const bool ended = RunToEnd(p.record, p.press);
        if (p.not_run != nullptr) {
            EXPECT_FALSE(ended) << "named as not run to its end (" << p.not_run << "), yet it ended";
            continue;
        }
        ASSERT_TRUE(ended) << "the script never ended";
        // No phase runs here: a command that asks for one is played in the
        // game (GamePathsOf), where its screen runs.
        EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "it asked for phase " << GetGPhaseCtrl()->request
                                                 << ", whose screen never runs here: play it in the game";
        if (p.taken) {
            EXPECT_TRUE(p.taken()) << "it did not take the path named";
        }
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
    WalkGamePaths(op);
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
