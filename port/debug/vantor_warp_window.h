// The developers' control surface over the warp engine and play snapshots:
// the overlay window "Start point / snapshots", the start-up variables
// VANTOR_WARP and VANTOR_SNAPSHOT, and the per-frame entry that runs the
// window's queued commands, the follow-ups of a finished warp, the engine's
// job and the teleport. Game thread only.
#pragma once

#include <functional>

// Draws the window while *open; its close button clears *open.
void Vantor_WarpDrawWindow(bool* open);
// Once a game frame, before the phase controller.
void Vantor_WarpFrame();

namespace VantorWarp {

// Reads VANTOR_WARP and VANTOR_SNAPSHOT (the first frame does, once).
void ReadEnvironment();
// Queues a command for the start of the next game frame.
void QueueCommand(std::function<void()> command);
// Forgets the queue, the environment's once-mark and the window's edits
// (tests).
void ResetFrame();

}  // namespace VantorWarp
