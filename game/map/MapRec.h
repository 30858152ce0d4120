// The 2D map's measuring record: the screen box that a floor's mark layouts
// cover, grown over every sprite and quad a layout would draw by drawing it
// once with measuring hooks in place of the drawing hooks; and the map view
// rectangle the map screen sets, which the door marks cull against. One
// record for the whole run. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

class CMapRec {
public:
    CMapRec() = default;
    virtual ~CMapRec() {}

    void Reset() { empty = 1; }
    // Draws the layout package once through the measuring hooks, then puts
    // the package drawing hooks back. Nothing for a negative handle.
    void Measure(int handle);
    // A sprite from (x, y) to (x + w * sx / 1024, y + h * sy / 1024).
    void AddSprite(int x, int y, int w, int h, int sx, int sy);
    void AddQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);

    int32_t empty = 1;                // nothing measured since the last reset
    int32_t box[4] = {0, 0, 0, 0};    // left, top, right, bottom in screen pixels
    int32_t view[4] = {0, 0, 0, 0};   // the map view: left, top, right, bottom

private:
    void Grow(int left, int top, int right, int bottom);
};

extern CMapRec map_rec;
CMapRec* MapRecGet();

// The measuring hooks; each returns 0. The texture hook changes nothing.
int MapRecSpriteHook(const B2D_HOOK_ARGS* args);
int MapRecQuadHook(const B2D_HOOK_ARGS* args);
int MapRecTexSetHook(const B2D_HOOK_ARGS* args);
