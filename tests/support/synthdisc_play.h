// A new game played in-process on a synthetic disc that the generator has
// written: the game's file and sound side start over the disc folder, the
// story's start and loading phases run through the game's own phase tree
// on a renderer without a device (or on the renderer's own window), until
// play runs (the in-game phase, 32). The root phase's frame work (pad read,
// sound list, vblank wait) stays out, so a frame is play's update and draw
// alone, and on a window their present. Once per process: the sound side
// and the renderer start only once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct GPHASE_CTRL;

namespace TestSynthDisc {

// Starts the game's sound side over the disc in `folder` (the file side
// reads from it) as the game starts it, its voices mixed and its clock
// ticked by the caller. Once per process.
bool StartSoundSide(const std::filesystem::path& folder);

// Where play's frames go: a renderer without a device, or the renderer's own
// window and GPU device, made by the first frame as the program makes them.
enum class Screen { kNone, kWindow };

// Starts the game's side over the disc in `folder` and runs a new game
// until play runs. False, with the reason in `why`, when the disc did not
// start or play did not start within the time-out.
bool StartPlay(const std::filesystem::path& folder, std::string* why, Screen screen = Screen::kNone);

// One frame of play: the phase tree stepped between an opened and a closed
// renderer frame.
void PlayFrame();
// Gives the file thread a frame's time: returns once every load has ended,
// or after two seconds.
void WaitForLoads();
// Frames of play, each after the file thread has had a frame's time, until
// `done` holds (true) or `frames` have run (false).
bool PlayUntil(const std::function<bool()>& done, int frames);

// Registers the ghost data record of the disc's first ghost (the tables are
// static data of the game, not files of the disc) and requests its start:
// its model and motions load from the disc. The ghost's slot, or -1.
int StartFirstGhost();

}  // namespace TestSynthDisc
