// The whole game played in-process on a synthetic disc, from its boot, with
// keys: the game's own system start and frame (the root phase's frame work
// included: pad read through the input layer, sound list, play time, frame
// close) run over the disc folder on a renderer without a device, and keys
// reach the game as a keyboard the input layer reads. The root's wait for the
// vertical blank is answered at once by a counter that runs a field ahead
// each time it is read, so frames run as fast as the machine allows; the file
// thread is given a frame's time before each frame, and the movies' clock
// runs a frame period a frame while a movie phase plays. Once per process:
// the sound side and the renderer start only once. With the port's menu
// host, the renderer starts as the program's does, on a window and a GPU
// device of the test display, and starts the host with it; keys then also
// reach the host as the window's key events.
#pragma once

#include <SDL3/SDL_scancode.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace TestSynthGame {

// Starts the game over the disc in `folder` (the system start as the game
// entry makes it, but the vertical blank's own thread) and takes the boot's
// first frame. False, with the reason in `why`, when it could not.
// With `menu_host`, the renderer and the port's menu host start on the
// test display's window and device.
bool Start(const std::filesystem::path& folder, std::string* why, bool menu_host = false);

// One game frame.
void Frame();

// The deepest phase of the chain and its state (-1 without one).
int Phase();
int PhaseState();
// Whether `phase` is on the chain of active phases.
bool OnChain(int phase);
// The chain from the root down, as "0 > 9 > 32".
std::string Chain();
// Whether `phase` is the deepest phase and runs.
bool Running(int phase);

// The phases that ran since the record was last cleared: every phase built
// since and seen running after a frame, the deepest phase seen running with
// nothing to build below it (its own frame ran), and every phase the
// controller took a change from (its handler asked for it while it ran,
// even in the frame it began and ended). A phase already on the chain when
// the record was cleared does not count while it only stands above the
// deepest one.
const std::set<int>& PhasesRan();
void ClearPhasesRan();
// The same phases, in the order they were first seen to run.
const std::vector<int>& PhasesRanInOrder();

// Whether the screen shown takes the player's input: its opening is over.
// The deepest phase runs with nothing built below it, no layout package
// loads or moves on through a label that ends (a looping one plays on while
// the screen waits), no layout window opens or closes, and neither the
// screen fade nor the common fade layer moves on through a fade (one that
// the last frame did not step holds nothing back).
bool TakesInput();
// What keeps the screen from taking input (empty when it takes it).
std::string OpeningBusy();

// A key of the default bindings held down or let go.
void Key(SDL_Scancode key, bool down);
// All keys let go.
void ReleaseKeys();

// Frames until `done` holds (true) or `frames` have run (false).
bool Until(const std::function<bool()>& done, int frames);
// Presses `key` (down two frames, up two) again and again until `done`
// holds or `frames` have run.
bool PressUntil(SDL_Scancode key, const std::function<bool()>& done, int frames);

// What a player tries on a screen, in the order tried: decide, cancel, each
// of the four directions followed by decide (a cursor moved and its row or
// answer taken), start and select; each move with how often it is made in a
// row while the screen stays (cancel again closes what the first closed back
// to).
struct PlayerMove {
    std::vector<SDL_Scancode> keys;
    int presses;
};
const std::vector<PlayerMove>& PlayerMoves();
// Makes the player's moves until `done` holds or `frames` have run, as a
// player finds the way out of a screen: one move after another, each key
// pressed for two frames and let go for a few; each screen (chain of phases)
// the game shows goes on with its own next move when the game comes back to
// it, and a move whose press took the game back up to the screen the last
// one was opened from makes its remaining presses there. The number of
// frames run is stored in `used`.
// Each key waits until `ready` holds (when given): a screen opened by the
// last move takes keys once its opening is over.
bool CycleUntil(const std::function<bool()>& done, int frames, int* used,
                const std::function<bool()>& ready = nullptr);

// The event command records `script` (its end byte added) given a free
// script slot as `event`'s, an event the disc does not hold: the interpreter
// runs them frame by frame as it runs the story's scripts. False when no
// slot is free.
bool RunScript(const std::vector<uint8_t>& script, int event);
// Whether `event` has a script running; whether any event has one.
bool ScriptRuns(int event);
bool AnyScriptRuns();

// The boot's two questions answered as a player answers them: the first
// language, then, with no system data on the card, "go on without
// loading"; a key ends the logos. True once the title's top screen runs.
bool BootToTitle(int frames, std::string* why);
// From the title's top screen through the title menu's new game and its
// difficulty into play. True once ordinary play (phase 32) runs.
bool NewGameFromTitle(int frames, std::string* why);

}  // namespace TestSynthGame
