// Shared by the load-game and save-game machines.
#pragma once

#include "game/system/mc_game.h"
#include "game/sound/snd_ctrl.h"

namespace McGame {

constexpr int kPort = 0;
constexpr int kSlot = 0;
constexpr int kKind = 0;
constexpr uint16_t kPadPrevious = 0x8000;
constexpr uint16_t kPadNext = 0x2000;

// Init, Main and End of both machines: `flag` is the word of title_start_flg
// that the machine sets on success, step runs one frame of its steps.
void Begin(MC_GAME_WRK& w);
int Main(MC_GAME_WRK& w, int32_t& flag, void (*step)(MC_GAME_WRK& w));
void End(MC_GAME_WRK& w);
void PlaySe(int id);
// Pad tests of port 0: the menu keys and the previous/next buttons.
bool Decide(int sound);
bool Cancel();
int Direction();  // -1 previous, 1 next, 0 neither

// The slot pictures: both freed (a load in flight is cancelled first), both
// requested (the first at first_priority, the second at priority 3), both
// ended.
void PictureFree(MC_GAME_WRK& w, int slot);
void PictureFreeAll(MC_GAME_WRK& w);
void PictureLoad(MC_GAME_WRK& w, int slot, int first_priority);
bool PictureReady(const MC_GAME_WRK& w, int slot);
bool AllUsedPicturesReady(const MC_GAME_WRK& w);

int UsedSlots(const MC_GAME_WRK& w);
int FirstUsedSlot(const MC_GAME_WRK& w);
// Slot flags from an unpacked play-data head.
void SetSlotFlags(MC_GAME_WRK& w);

// Starts reading file `row` of the game directory into a new buffer of its
// size; false when no buffer could be had.
bool ReadStart(MC_GAME_WRK& w, int row);
enum ReadResult { kReading, kReadFailed, kReadBroken, kReadBlank, kReadGood };
// One frame of that read. A file is broken unless it is the size it should
// be and its checksum holds; a failed read's card code goes to code. The
// buffer is kept for the caller to unpack (Unpack) and free.
ReadResult ReadStep(const MC_GAME_WRK& w, int row, int* code);
void Unpack(const MC_GAME_WRK& w, int row);
void BufferFree(MC_GAME_WRK& w);

// Runs the every-frame card watcher in a step that waits; a failure sets the
// message (unformatted for -2) and the step. True when it failed.
bool Watch(MC_GAME_WRK& w, uint32_t unformatted, uint8_t error_step);
// A yes/no step: 1 yes, -1 no or cancel, 0 undecided.
int YesNo(MC_GAME_WRK& w);
// The error entry: pictures dropped, selection 0, watcher restarted, the
// timer set for the message (none when quiet is true).
void ErrorEntry(MC_GAME_WRK& w, bool quiet, uint8_t next_step);
// The error wait: true once the player has dismissed it. A changed card
// (and, with restart_unformatted, an unformatted one) restarts at step 0.
bool ErrorWait(MC_GAME_WRK& w, bool restart_unformatted, bool window_open);

}  // namespace McGame
