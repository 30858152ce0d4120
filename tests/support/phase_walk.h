// A walk over the game's screens on the synthetic disc, played in-process
// from the game's own boot (support/synthdisc_game.h). A row is one screen:
// entered the way the game enters it (the key, the menu row or the event
// command that asks for it, with the state its caller sets up), its phase
// must run (or have run, for one that hands over within its first frame)
// before any key; the keys are typed once it takes input (its opening over,
// or a ready signal of its own), and the game must come back to where the
// row's group starts (play, the title, or the start menu or the mission
// list for a group that starts there) within a bound of frames named for
// the screen, by the player's keys (decide, cancel, the four directions
// with decide, start, select, in a cycle), by keys of the row's own (and,
// without its files, when those find nothing to answer, by the player's)
// or by itself. Every phase that ran meanwhile is
// recorded: each phase the row names as a step must have run after its
// way in began (entered since, or its own frame run: one that only stood
// above the screen since before does not count), and a phase that ran
// without being named is reported. Each row is walked with the
// disc's files and, where the disc holds files of its screen, once more with
// those files marked absent in the file table: the game must then cope as
// with a damaged disc, with a line naming one of them written after the way
// in, never a crash or a hang. A screen entered from play leaves the lock
// table as it found it back in play (once the story's scripts are idle),
// and clear at the title (whose room backdrop starts play's modules anew,
// as a new game's start does, which clears it).
//
// A group of rows is one case; its rows are walked one after another in a
// process of their own (a row that leaves the game elsewhere than where the
// group starts ends that process, and the rest of the group goes on in a new
// one), and each row's walk with its files absent in a process of its own.
// Groups are registered by the test files that define them.
#pragma once

#include <SDL3/SDL_scancode.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PhaseWalk {

// Where a group's walks start: play of a new game, the title's top screen,
// the start menu's top page (with the unlock-everything assist, a new game
// from the title, which then has a clear behind it; without it, the group's
// own road from play, which makes and loads a save with a clear), or the
// mission list (the start menu's mission row, from its top page).
enum class From { kPlay, kTitle, kStartMenu, kMissionList };
// How a screen is left: by the player's keys, by itself, or (a door) by
// walking on through it.
enum class Leave { kKeys, kItself, kWalkOn };

// A row whose screen runs inside an event command rather than as a phase.
constexpr int kNoPhase = -1;

struct Row {
    const char* name;
    int phase;  // the screen's phase, or kNoPhase
    const char* entered_by;
    std::function<bool()> enter;  // the way in and its ask; true once the screen is on the chain
    int bound;                    // frames from its entry back to where the group comes back to
    Leave leave;
    std::vector<int> steps;              // the other phases the row goes through, each of which must run
    std::vector<uint32_t> files;         // the screen's own files on the disc, read through the load queue
    std::vector<uint32_t> streams = {};  // and those it streams (a movie, music)
    // True once the screen takes the player's input; by default its opening
    // is over (TestSynthGame::TakesInput).
    std::function<bool()> ready = nullptr;
    // The keys that leave it, typed in place of the player's moves; true
    // once they were typed.
    std::function<bool()> keys = nullptr;
    // For a screen that is not over when its phase stops being the deepest
    // (one run inside an event command, a port menu over a phase): true
    // once it is over.
    std::function<bool()> ended = nullptr;
    // What the screen leaves behind (a record written, points given),
    // checked once the game is back, in the walk with the disc's files.
    std::function<void()> check = nullptr;
    // The files the screen shows that play reads as it starts and keeps
    // (the candle's pictures): read in this game, and without them a line
    // naming one written since the game started.
    std::vector<uint32_t> resident = {};
};

struct Group {
    const char* name;
    From start;
    std::vector<Row> rows;
    bool unlock_all = false;    // the unlock-everything assist on (a clear's extras and the start menu)
    const char* settings = "";  // the settings file the walks start with
    bool menu_host = false;     // the port's menu host runs, on the renderer's device
    // The way to where the group starts, when the game's own way there is
    // longer than a new game: from play of a new game (the start menu
    // without the assist), or with the assist from the start menu's top
    // page; true once there.
    std::function<bool()> road = nullptr;
};

// The settings of the walks with the port's menu host: a window of the
// game's own size.
constexpr const char* kSmallWindow = "[window]\nwidth = 640\nheight = 448\n";

// Registers a test file's groups (for static initialisers); true.
bool Register(const std::vector<Group>& (*groups)());
// Every registered group.
std::vector<const Group*> AllGroups();

// The group's rows walked (a failure for each row that fails), and each
// row that lists files walked once more with them absent.
void WalkGroup(const char* name);
void WalkGroupWithout(const char* name);

// The game booted in a process of its own to the title's top screen with
// the player's keys: the phases seen running must be those of `chain`, each
// first seen in its order (a failure for each one that did not run).
void WalkBoot(const std::vector<int>& chain);

// For the ways in: the game is in play, or at the title's top screen or
// menu.
bool InPlay();
bool AtTitle();
// Marks where the row asks for its screen: the absent half reads only the
// log written from here on. The helpers below mark it as they ask; a way in
// that asks otherwise marks it itself.
void Ask();
// A new game with a clear behind it (the unlock-everything assist, or a
// loaded save with a clear): the title menu's new game, then decide on its
// difficulty (an ask: the start menu's entry reads its layouts), leads to
// the start menu's top page. From the title's top screen.
bool StartMenuFromTitle();
// Presses `key` until `phase` is on the chain (an ask).
bool PressInto(SDL_Scancode key, int phase);
// Frames with `key` held, or until `done`.
bool Hold(SDL_Scancode key, int frames, const std::function<bool()>& done = [] { return false; });
// Presses `key` (down two frames, up four) once.
void Tap(SDL_Scancode key);
// Frames until `phase` runs and its screen takes input.
bool Ready(int phase);
// Presses `key`, each time once the screen takes input, until the pooled
// menu cursor `csr` is on `pos`.
bool CursorTo(int csr, int pos, SDL_Scancode key);
// Select in play, until the pause runs and takes the player's input: the
// port's pause menu once it says so, or the game's own pause window once
// it is open.
bool PauseFromPlay();
// The pause's quit typed: up to its last item, decide, yes to its question
// (right on the port's menu, left on the game's own window) and decide.
bool PauseQuit();
// Yes to the question the game's message window asks: left, when its
// cursor is not on the first answer, and decide once it takes input.
bool AnswerYes();
// Whether the log has a line with `text` written since the row asked for
// its screen.
bool LoggedSinceAsk(const std::string& text);
// Frames until the log has such a line, within the frames a way in takes.
bool UntilLogged(const std::string& text);
// The log's length now, and frames until a line with `text` is written
// after that mark.
size_t LogMark();
bool UntilLoggedSince(size_t mark, const std::string& text);

// Frames a row's way in may take before its screen runs, and a screen's
// opening before it takes input.
constexpr int kEnterFrames = 600;

}  // namespace PhaseWalk
