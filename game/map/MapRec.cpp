/*
 * Finds the screen area of a 2D layout by drawing it with hooks that collect coordinates. Measure
 * swaps the hooks in and draws the handle; the hooks then pass each accepted item to the global
 * map_rec, which widens its box through Grow. The box keeps growing over several Measure calls
 * until Reset.
 */
#include "game/map/MapRec.h"

#include <algorithm>

#include "game/2d/BpCtl.h"
#include "game/menu/map_screen.h"

CMapRec map_rec;

CMapRec* MapRecGet() { return &map_rec; }

void CMapRec::Grow(int left, int top, int right, int bottom) {
    // The first rectangle replaces the box; merging it with the initial zeros would stretch the
    // box to the screen origin.
    if (empty) {
        box[0] = left;
        box[1] = top;
        box[2] = right;
        box[3] = bottom;
        empty = 0;
        return;
    }
    box[0] = std::min(box[0], left);
    box[1] = std::min(box[1], top);
    box[2] = std::max(box[2], right);
    box[3] = std::max(box[3], bottom);
}

// A scale of 1024 is full size: x 100, w 64 and sx 512 give a right edge of 132. The product is
// taken in 64 bits to avoid overflow.
void CMapRec::AddSprite(int x, int y, int w, int h, int sx, int sy) {
    const int64_t right = int64_t{x} + int64_t{w} * sx / 1024;
    const int64_t bottom = int64_t{y} + int64_t{h} * sy / 1024;
    Grow(x, y, static_cast<int>(right), static_cast<int>(bottom));
}

void CMapRec::AddQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    Grow(std::min({x0, x1, x2, x3}), std::min({y0, y1, y2, y3}), std::max({x0, x1, x2, x3}),
         std::max({y0, y1, y2, y3}));
}

void CMapRec::Measure(int handle) {
    if (handle < 0) return;
    B2dSetSpriteFunc(MapRecSpriteHook);
    B2dSetQuadFunc(MapRecQuadHook);
    B2dSetTexSetFunc(MapRecTexSetHook);
    BpCtlDrawOne(handle);
    // Without this, later layouts would be measured instead of drawn.
    BpCtlSetHooks();
}

namespace {

// Door items and the labels the map screen excludes are not measured.
bool MapRecSkipsItem(B2D_ITEM* item) {
    if (item == nullptr) return false;
    return MapScreenItemGetDoor(item) >= 0 || MapSnapNameIsRsaRex(item->name);
}

}  // namespace

int MapRecSpriteHook(const B2D_HOOK_ARGS* args) {
    B2D_ITEM* item = B2dGetDrawItem();
    // Items with a state above 2 are left out here, but not in the quad hook.
    if (MapRecSkipsItem(item) || (item != nullptr && MapSnapItemGetState(BpGetDrawHandle(), item) > 2)) return 0;
    const int64_t* s = args->slot;
    map_rec.AddSprite(static_cast<int>(s[5]), static_cast<int>(s[6]), static_cast<int>(s[3]), static_cast<int>(s[4]),
                      static_cast<int>(s[7]), static_cast<int>(s[8]));
    return 0;
}

int MapRecQuadHook(const B2D_HOOK_ARGS* args) {
    if (MapRecSkipsItem(B2dGetDrawItem())) return 0;
    const int32_t(*c)[2] = B2dArgPtr<const int32_t[2]>(args, 1);
    if (c == nullptr) return 0;
    map_rec.AddQuad(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1]);
    return 0;
}

int MapRecTexSetHook(const B2D_HOOK_ARGS*) { return 0; }
