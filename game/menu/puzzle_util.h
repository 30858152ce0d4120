// What every puzzle's phases share: messages and questions through phase
// 12, the puzzle's sounds, its layout's labels, the common buttons and the
// retry fade. Game thread only.
#pragma once

#include <cstdint>

class CWindowMsg;

// The puzzle sounds.
enum : uint32_t {
    PZL_SE_START = 0x1BCB0000,  // start chime (rings), solved chime (crests)
    PZL_SE_MOVE = 0x1BCB0001,   // a move, turn or slide
    PZL_SE_CLEAR = 0x1BCB0002,
};

// Phase 12 linked under the current phase with the fade layer on.
void PuzzleMsg(int group, int number, int kind, int next, int no, int cancel, void (*callback)(int) = nullptr,
               CWindowMsg* window = nullptr);
// A plain notice that returns to the phase the puzzle was entered from.
void PuzzleMsgEnd(int group, int number);
// The quit question: yes leaves the puzzle, no and cancel go to `back`.
void PuzzleMsgQuit(int group, int number, int back, void (*callback)(int) = nullptr, CWindowMsg* window = nullptr);
void PuzzleSe(uint32_t id);
int PuzzleRequest(int phase);  // requests the phase; 1

// The current puzzle's layout handle (-1 when it is not loaded).
int PuzzleLayout();
void PuzzlePlayLabel(const char* label);
bool PuzzleLabelEnded();
// Whether the leaf phase is the message phase 12.
bool PuzzleInMessage();

// Buttons of this frame (no sound for a negative one).
bool PuzzleDecide(int sound = -1);
bool PuzzleCancel(int sound = -1);
bool PuzzleTrg(uint32_t mask, int sound = -1);
bool PuzzleRpt(uint32_t mask, int sound = -1);

// Retry: the frozen capture of the shown frame at alpha 128.
void PuzzleRetryCapture();
// The retry phase's frame: lowers the capture alpha by 16 and asks for
// `select` once the label has ended and the alpha is 0; 1 then.
int PuzzleRetryStep(int select);

// One frame of a piece's slide: t rises by 0.05 x the frame time scale (20
// frames at scale 1) and (x, y) follows from `from` to `to`.
void PuzzleSlideStep(float& t, float& x, float& y, float from_x, float from_y, float to_x, float to_y);
