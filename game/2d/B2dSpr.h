// Layout item accessors: read and set one part of an item, freeze parts so
// that a value the game sets is not overwritten by the animation, show and
// hide items, and draw a number with a layout's digit sprites.
//
// Setters write the part's current value only: an animating part replaces
// it at its next step, so callers freeze the parts they set (or set parts
// without keys). A null item is reported and changes nothing. Game thread
// only.
#pragma once

#include "game/2d/B2dCtl.h"

// 0 hides the item, 1 shows it, other modes do nothing. 0, or -1 for a null
// item.
int B2dSprSetDisp(B2D_ITEM* item, int mode);
int B2dSprSetPos(B2D_ITEM* item, int x, int y);
int B2dSprSetScale(B2D_ITEM* item, int x, int y);
int B2dSprSetAlpha(B2D_ITEM* item, int alpha);
int B2dSprSetText(B2D_ITEM* item, int value);
int B2dSprSetRepeat(B2D_ITEM* item, int x, int y);
int B2dSprSetAnchor(B2D_ITEM* item, int x, int y);
int B2dSprSetRot(B2D_ITEM* item, int degrees);
// Red, green, blue and 128 alpha.
int B2dSprSetRgb(B2D_ITEM* item, int red, int green, int blue);
// The part's current value; -1 for a null item, -2 for a part outside 0-17.
int B2dSprGetPartData(const B2D_ITEM* item, int part);
int B2dSprGetKind(const B2D_ITEM* item);  // 0 for a null item
// The parent item by its id in the layout, or none.
B2D_ITEM* B2dSprGetParent(int layout, const B2D_ITEM* item);

// Freezing: mode 0 freezes, 1 unfreezes, others do nothing. A frozen part is
// neither stepped nor rewound. 0, or -1 when the layout is invalid or its
// draw list empty. The part of every listed item with the id or name (an
// item without a name compares as ""); parts 6-17 of the matching items
// (texture, texture rectangle and parent keep animating); parts 6-17 of
// every item.
int B2dSprFreezePart(int layout, int id, int part, int mode);
int B2dSprFreezePartByName(int layout, const char* name, int part, int mode);
int B2dSprFreezeItem(int layout, int id, int mode);
int B2dSprFreezeItemByName(int layout, const char* name, int mode);
int B2dSprFreezeAll(int layout, int mode);

// Draws the value at (x, y) with the layout's digit sprites named like
// digit_name with its last character replaced by 0-9, then restores the
// layout GS state and forgets the current texture.
int B2dNumDrawFont(int value, int layout, const char* digit_name, int x, int y, int alpha, int min_length);
