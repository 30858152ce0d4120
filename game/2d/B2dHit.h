// Questions about the items of a loaded layout in screen terms: an item's
// rectangle (B2dItemGetRect without a parent) scaled by the layout's scale
// and moved by its offset. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct B2D_BOUNDS {
    int32_t min_x, min_y, max_x, max_y;
};

struct B2D_POINT {
    int32_t x, y;
};

typedef int (*B2D_ITEM_PRED)(B2D_ITEM* item, intptr_t a, intptr_t b);

// The first item from `start` (none: the layout's first) along the draw list
// for which pred(item, a, b) is not 0, or none.
B2D_ITEM* B2dCtlFindItemIf(int layout, B2D_ITEM* start, B2D_ITEM_PRED pred, intptr_t a, intptr_t b);
// The first item from `start` whose screen rectangle holds (x, y), edges
// included, and whose name contains "Rs" or "rre"; records the hit handle.
B2D_ITEM* B2dCtlFindItemAt(int layout, B2D_ITEM* start, int x, int y);
// Widens the bounds by every item but groups (reset: start from empty
// bounds, minimum above maximum). Records the hit handle. 0.
int B2dCtlGetBounds(int layout, B2D_BOUNDS* bounds, int reset);
// 0, -1 no item, -2 no rect; layout -1 uses the hit handle.
int B2dItemGetScreenRect(B2D_RECT* rect, const B2D_ITEM* item, int layout);
void B2dRectToScreen(int layout, B2D_RECT* out, const B2D_RECT* in);
// (b.x - a.x)(c.y - b.y) - (b.y - a.y)(c.x - b.x): on which side of a->b c lies.
int B2dEdgeFunc(const B2D_POINT* a, const B2D_POINT* b, const B2D_POINT* c);
int B2dCtlHasItemName(int layout, const char* name);
void B2dCtlSetItemDispByName(int layout, const char* name, int show);
