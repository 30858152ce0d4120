// Layout input events: a layout file can bind labels to eight pad directions
// and ten buttons. Each run of a label unbinds them, its Label command sets
// an input wait and its input commands bind labels again, so a layout's
// bindings are those of the last label run. B2dInpUpdate would play the
// bound label when the pad shows the event; nothing calls it in this game.
// Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

constexpr int B2D_INP_EVENT_NUM = 18;  // 0-7 up, up-right, ... up-left clockwise; 8-17 buttons

struct B2D_INP {
    int32_t state;    // usable while 0 or more
    int32_t btn_arg;  // passed to the button hook
    int32_t wait;     // counted down by the update; the direction hook gets it
    const char* labels[B2D_INP_EVENT_NUM];  // label names in the layout file; none when unbound
};

// Clears every record and the hooks. B2dInpEnd does nothing.
int B2dInpInit();
void B2dInpEnd();
// 0; -1 for an event above 17; -2 for a layout outside 0-44 or an unusable
// record.
int B2dInpSetLabel(int layout, int event, const char* name);
int B2dInpClearLabels(int layout);
int B2dInpSetWait(int layout, int frames);
int B2dInpGetWait(int layout);  // 0 for an invalid layout
int B2dInpSetBtnArg(int layout, int value);
B2D_INP* B2dInpGetEntry(int layout);
const char* const* B2dInpGetLabels(int layout);
// The direction hook gets the wait in slot 0 and returns the event mask:
// bits 1 up, 2 right, 4 down, 8 left, 0x10-0x2000 the buttons.
void B2dInpSetDirFunc(B2D_HOOK_FUNC hook);
// Asks the direction hook for the mask, counts the wait down, hands button
// bits to the button hook and plays the label of the first event of the
// mask that is bound (diagonals first) in continue mode. 0; -1 for an
// invalid layout.
int B2dInpUpdate(int layout);
