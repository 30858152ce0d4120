// Small helpers of the option screens that other screens share: placing text
// at a layout item by the item's alignment, printing a message there,
// stepping a value with the pad's up and down buttons, and binding the common
// fade layer to a layout item. Game thread only.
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

// Prints message `number` of `group` at pos with an alignment (0 left, 1
// right, 2 centred): page by page with the page printer's states when it has
// page ends, else the whole text. Returns 1.
int PrintMsgPos(int group, int number, const int32_t pos[2], int colour, int alpha, int pri, int align);

// Steps value within low .. low + count - 1: +1 on a press or key repeat of
// the up buttons, -1 of the down buttons; past either end it wraps when
// `wrap` is set and stays otherwise. The sound (when 0 or more) plays only
// when the value changed. Returns the value.
int CsrMoveUpDownSe(int value, int low, int count, int up, int down, int wrap, int sound);

// The common fade layer driven by a layout item: ShowItem takes the item `id`
// of `layout` as the layer's alpha source and shows label n at once;
// SwitchItem fades over to label n in 30 frames; TermItem clears the label,
// the item and the fade. Nothing shows while the layer's layout is loading.
void CmnFadeLayerShowItem(int n, int layout, int id);
void CmnFadeLayerSwitchItem(int n);
void CmnFadeLayerTermItem();
