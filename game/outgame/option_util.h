// Small helpers of the option screens that other screens share: placing text
// at a layout item by the item's alignment and stepping a value with the
// pad's up and down buttons. Game thread only.
#pragma once

#include <cstdint>

// The alignment a layout item's name gives: "_R" at its end right (1), "_M"
// middle (2), anything else left (0). With corners (top-left, bottom-left,
// bottom-right, top-right), pos takes the top-left corner's y and its x, or
// for middle alignment the mean of the top-left and top-right x. For right
// alignment the item's drawn width (width x horizontal repeat x horizontal
// scale / 1024) of the layout holding `file` is then added to pos x.
// Returns the alignment.
int LayoutItemAddPos(int32_t pos[2], const char* name, int file, const int32_t (*corners)[2]);

// Steps value within low .. low + count - 1: +1 on a press or key repeat of
// the up buttons, -1 of the down buttons; past either end it wraps when
// `wrap` is set and stays otherwise. The sound (when 0 or more) plays only
// when the value changed. Returns the value.
int CsrMoveUpDownSe(int value, int low, int count, int up, int down, int wrap, int sound);
