/*
 * Answers hit, bounds and name queries by walking a layout's draw list and converting item
 * rectangles to screen terms. Rectangles go through B2dRectToScreen, which applies the layout's
 * scale and then its offset. The point and bounds queries also leave their layout in a shared
 * handle, which B2dItemGetScreenRect falls back on when given layout -1.
 */
#include "game/2d/B2dHit.h"

#include "game/2d/B2dSpr.h"

#include <climits>
#include <cstring>

namespace {

// Stays -1 until the first point or bounds query, so a fallback before then has no layout to use.
int g_hit_handle = -1;

// A guard against a draw list that loops back on itself.
constexpr int kListMax = 0x10000;

// An empty start means the list head: resuming from the `next` of the last item in the list starts
// over rather than ending the search.
B2D_ITEM* First(int layout, B2D_ITEM* start) { return start ? start : B2dCtlGetItemList(layout); }

// A scale of 1024 is 1.0, so 100 at 512 gives 50. The cast drops the fraction towards zero: -3 at
// 512 gives -1.
int32_t Scaled(int32_t v, int32_t scale) {
    return static_cast<int32_t>(static_cast<float>(v) * static_cast<float>(scale) / 1024.0f);
}

bool HitName(const char* name) { return name && (std::strstr(name, "Rs") || std::strstr(name, "rre")); }

B2D_ITEM* FindNamed(int layout, const char* name) {
    if (!name) return nullptr;
    int n = 0;
    for (B2D_ITEM* i = B2dCtlGetItemList(layout); i && n < kListMax; i = i->next, ++n)
        if (i->name && std::strcmp(i->name, name) == 0) return i;
    return nullptr;
}

}  // namespace

void B2dRectToScreen(int layout, B2D_RECT* out, const B2D_RECT* in) {
    int sx = 1024, sy = 1024, ox = 0, oy = 0;
    B2dCtlGetScale(layout, &sx, &sy);
    B2dCtlGetPos(layout, &ox, &oy);
    // Copied first because callers in this file pass the same rectangle as input and output.
    const B2D_RECT r = *in;
    out->x = Scaled(r.x, sx) + ox;
    out->y = Scaled(r.y, sy) + oy;
    out->w = Scaled(r.w, sx);
    out->h = Scaled(r.h, sy);
}

B2D_ITEM* B2dCtlFindItemIf(int layout, B2D_ITEM* start, B2D_ITEM_PRED pred, intptr_t a, intptr_t b) {
    if (!pred) return nullptr;
    int n = 0;
    for (B2D_ITEM* i = First(layout, start); i && n < kListMax; i = i->next, ++n)
        if (pred(i, a, b)) return i;
    return nullptr;
}

B2D_ITEM* B2dCtlFindItemAt(int layout, B2D_ITEM* start, int x, int y) {
    g_hit_handle = layout;
    int n = 0;
    for (B2D_ITEM* i = First(layout, start); i && n < kListMax; i = i->next, ++n) {
        if (!HitName(i->name)) continue;
        B2D_RECT r;
        B2dItemGetRect(&r, i, nullptr);
        B2dRectToScreen(layout, &r, &r);
        // Both edges count, so x 10 with w 20 holds 10 to 30, and neighbours that touch share an
        // edge; the earlier one in the list wins.
        if (r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h) return i;
    }
    return nullptr;
}

int B2dCtlGetBounds(int layout, B2D_BOUNDS* bounds, int reset) {
    g_hit_handle = layout;
    if (!bounds) return 0;
    // Without reset the bounds passed in are widened further, which lets several layouts be
    // joined. If no item counts after a reset, the minimum stays above the maximum.
    if (reset) *bounds = B2D_BOUNDS{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int n = 0;
    for (B2D_ITEM* i = B2dCtlGetItemList(layout); i && n < kListMax; i = i->next, ++n) {
        if ((i->flags & B2D_ITEM_KIND_MASK) == B2D_KIND_GROUP) continue;
        B2D_RECT r;
        B2dItemGetRect(&r, i, nullptr);
        B2dRectToScreen(layout, &r, &r);
        if (r.x < bounds->min_x) bounds->min_x = r.x;
        if (r.y < bounds->min_y) bounds->min_y = r.y;
        if (r.x + r.w > bounds->max_x) bounds->max_x = r.x + r.w;
        if (r.y + r.h > bounds->max_y) bounds->max_y = r.y + r.h;
    }
    return 0;
}

int B2dItemGetScreenRect(B2D_RECT* rect, const B2D_ITEM* item, int layout) {
    if (!item) return -1;
    if (!rect) return -2;
    B2dItemGetRect(rect, item, nullptr);
    B2dRectToScreen(layout == -1 ? g_hit_handle : layout, rect, rect);
    return 0;
}

// For a (0,0) and b (10,0), c (5,5) gives 50 and c (5,-5) gives -50; a point on the line gives 0.
// The products are plain ints, so coordinate differences must be small enough not to overflow.
int B2dEdgeFunc(const B2D_POINT* a, const B2D_POINT* b, const B2D_POINT* c) {
    return (b->x - a->x) * (c->y - b->y) - (b->y - a->y) * (c->x - b->x);
}

int B2dCtlHasItemName(int layout, const char* name) { return FindNamed(layout, name) ? 1 : 0; }

void B2dCtlSetItemDispByName(int layout, const char* name, int show) {
    if (B2D_ITEM* item = FindNamed(layout, name)) B2dSprSetDisp(item, show);
}
