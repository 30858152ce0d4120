// Layout drawing: hook slots, item geometry, the sine tables, the colour
// product, the draw pass and error reports.
#include "game/2d/B2dCtl.h"

#include "game/2d/B2dCtl_internal.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

#include <algorithm>
#include <cmath>

using namespace B2dInternal;

namespace {

// Draws a layout in one pass: B2dCtlDraw steps its keys, then walks the draw list and turns each
// visible item into a hook call with numbered argument slots. An item's values are combined with
// those of one parent, and then the layout's own position, scale and alpha go on top. Scales are
// in 1024ths, alpha and colour bytes in 128ths, and angles in degrees. The hook slots, current
// texture, current item and tile allowance are shared by all layouts, so one draw must end before
// another begins.
B2D_HOOK_FUNC b2d_sprite_func;
B2D_HOOK_FUNC b2d_rect_func;
B2D_HOOK_FUNC b2d_quad_func;
B2D_HOOK_FUNC b2d_quad_flat_func;
B2D_HOOK_FUNC b2d_draw_func4;  // repeat
B2D_HOOK_FUNC b2d_draw_func5;  // hook items
B2D_HOOK_FUNC b2d_draw_func6;  // groups
B2D_HOOK_FUNC b2d_tex_set_func;
B2D_HOOK_FUNC b2d_err_print_func;

// Set for each list item before its visibility test and null again after the walk, so a hook can
// ask B2dGetDrawItem which item it is called for.
B2D_ITEM* b2d_draw_item;
// The texture hook's last answer; -1 after every draw.
int32_t b2d_cur_tex = -1;

// One full turn is 1024 entries and 1.0 is stored as 4096.
int32_t b2d_sin_tbl[1024];
int32_t b2d_cos_tbl[1024];
// The tables are ready before anything steps an eased key or turns an item.
struct TrigStart {
    TrigStart() { B2dMakeSinCosTbl(b2d_sin_tbl, b2d_cos_tbl); }
} trig_start;

// Tiles per row and per column at most: tile counts come from layout files,
// and a screen of 640x448 pixels needs far fewer.
constexpr int64_t kMaxTiles = 256;
// Tiles of all items of one layout draw at most: a layout of many items at
// full tile counts would otherwise make millions of sprites a frame.
constexpr int64_t kMaxTilesPerDraw = kMaxTiles * kMaxTiles;
// Shared by all items of a draw and refilled by B2dCtlDraw: 256 * 256 = 65536 tiles. Once it is
// used up, later tiled items draw nothing.
int64_t g_tiles_left = kMaxTilesPerDraw;

// Takes one tile from the draw's allowance; false when none is left.
bool TakeTile() {
    if (g_tiles_left <= 0) return false;
    --g_tiles_left;
    return true;
}

using Corners = int32_t[4][2];

// The layout transform.
struct Layout {
    int number;
    int32_t x, y, alpha, scale_x, scale_y;

    // Scales first and moves second, so the layout position is itself never scaled: v 100 at scale
    // 512 with x 20 gives 50 + 20 = 70.
    int32_t X(int32_t v) const { return Wrap(int64_t{Scale(v, scale_x)} + x); }
    int32_t Y(int32_t v) const { return Wrap(int64_t{Scale(v, scale_y)} + y); }
    // Multiplies two scales: an item at 2048 in a layout at 512 comes out at 1024, its plain size.
    int32_t ScaleX(int32_t s) const { return Scale(scale_x, s); }
    int32_t ScaleY(int32_t s) const { return Scale(scale_y, s); }
    // A layout alpha of 128 leaves the value as it is; 64 halves it.
    int32_t Alpha(int32_t a) const { return Wrap(int64_t{a} * alpha / 128); }
    // Corners of sprite and rectangle quads: no rounding term.
    void QuadCorners(Corners c) const {
        // Works in place and cuts the fraction off: 101 at scale 512 becomes 50 here, where X
        // gives 51.
        for (int i = 0; i < 4; ++i) {
            c[i][0] = Wrap(int64_t{c[i][0]} * scale_x / 1024 + x);
            c[i][1] = Wrap(int64_t{c[i][1]} * scale_y / 1024 + y);
        }
    }
    // Corners of hook items and groups: rounded.
    void RoundCorners(Corners c) const {
        for (int i = 0; i < 4; ++i) {
            c[i][0] = X(c[i][0]);
            c[i][1] = Y(c[i][1]);
        }
    }
};

int32_t Cur(const B2D_ITEM* item, int part) { return item->parts[part].current; }

// An item's values combined with its parent's (one level).
struct Combined {
    int32_t rot, scale_x, scale_y, alpha;
    uint32_t colour;
};

// Position is left out on purpose: B2dItemGetRect adds the parent's. The layout is not applied
// here either, so callers do that themselves.
Combined Combine(const B2D_ITEM* item, const B2D_ITEM* parent) {
    Combined c{Cur(item, B2D_PART_ROT), Cur(item, B2D_PART_SCALE_X), Cur(item, B2D_PART_SCALE_Y),
               Cur(item, B2D_PART_ALPHA), static_cast<uint32_t>(Cur(item, B2D_PART_RGB))};
    if (parent) {
        // Angles add up while scales and alpha multiply: alpha 64 under a parent of 64 gives 32,
        // and scale 512 under 2048 gives 1024.
        c.rot = Wrap(int64_t{c.rot} + Cur(parent, B2D_PART_ROT));
        c.scale_x = Scale(c.scale_x, Cur(parent, B2D_PART_SCALE_X));
        c.scale_y = Scale(c.scale_y, Cur(parent, B2D_PART_SCALE_Y));
        c.alpha = Wrap(int64_t{c.alpha} * Cur(parent, B2D_PART_ALPHA) / 128);
        c.colour = B2dRgbaMul(c.colour, static_cast<uint32_t>(Cur(parent, B2D_PART_RGB)));
    }
    return c;
}

// Mirror, tile mirror and blend bits of the first keys of parts 6, 12, 10.
uint32_t ItemFlags(const B2D_ITEM* item, bool tile_mirror) {
    // The bits come from the first key of each part's list, whichever key is playing; a part
    // without keys adds none.
    uint32_t flags = FirstKeyBits(item, B2D_PART_X, B2D_KEY_MIRROR_MASK) |
                     FirstKeyBits(item, B2D_PART_ALPHA, B2D_KEY_BLEND_MASK);
    if (tile_mirror) flags |= FirstKeyBits(item, B2D_PART_REPEAT_X, B2D_KEY_TILE_MIRROR_MASK);
    return flags;
}

// Widens an address to a 64-bit argument slot. Many of these point at arrays on the caller's
// stack, so a hook must copy what it wants to keep after returning.
int64_t Ptr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

// The item's own hook replaces the global one instead of running before it. With neither set the
// call does nothing and gives 0.
int Call(B2D_HOOK_FUNC own, B2D_HOOK_FUNC global, const B2D_HOOK_ARGS& args) {
    B2D_HOOK_FUNC f = own ? own : global;
    return f ? f(&args) : 0;
}

// Corners run top left, bottom left, bottom right, top right, the order B2dItemGetQuad uses, so
// texture corner i belongs to screen corner i. With u 16 and width 32 the right edge is 48.
void TextureCorners(const B2D_ITEM* item, Corners t) {
    const int32_t u = Cur(item, B2D_PART_U), v = Cur(item, B2D_PART_V);
    const int32_t u1 = Wrap(int64_t{u} + Cur(item, B2D_PART_W)), v1 = Wrap(int64_t{v} + Cur(item, B2D_PART_H));
    const int32_t pairs[4][2] = {{u, v}, {u, v1}, {u1, v1}, {u1, v}};
    std::copy(&pairs[0][0], &pairs[0][0] + 8, &t[0][0]);
}

void CallQuad(const B2D_ITEM* item, int32_t tex, const Corners corners, const Corners tex_corners, int32_t alpha,
              uint32_t colour, uint32_t flags) {
    B2D_HOOK_ARGS a{};
    a.slot[0] = tex;
    a.slot[1] = Ptr(corners);
    a.slot[2] = Ptr(tex_corners);
    a.slot[3] = alpha;
    a.slot[4] = colour;
    a.slot[5] = flags;
    Call(item->quad_hook, b2d_quad_func, a);
}

// Sprite form: slots 0-10; the flags go to slot 11.
B2D_HOOK_ARGS SpriteArgs(const B2D_ITEM* item, int32_t x, int32_t y, int32_t scale_x, int32_t scale_y,
                         int32_t alpha, uint32_t colour) {
    // Zeroes all slots first, so those a form does not fill reach the hook as 0.
    B2D_HOOK_ARGS a{};
    a.slot[0] = Cur(item, B2D_PART_TEX);
    a.slot[1] = Cur(item, B2D_PART_U);
    a.slot[2] = Cur(item, B2D_PART_V);
    a.slot[3] = Cur(item, B2D_PART_W);
    a.slot[4] = Cur(item, B2D_PART_H);
    a.slot[5] = x;
    a.slot[6] = y;
    a.slot[7] = scale_x;
    a.slot[8] = scale_y;
    a.slot[9] = alpha;
    a.slot[10] = colour;
    return a;
}

void DrawTiles(const Layout& l, const B2D_ITEM* item, const B2D_ITEM* parent, const Combined& c, int32_t alpha) {
    // The sign of a count is ignored, so -3 draws three columns. Abs works in 64 bits because the
    // lowest 32-bit value has no positive twin in 32 bits.
    const int64_t columns = std::min(Abs(Cur(item, B2D_PART_REPEAT_X)), kMaxTiles);
    const int64_t rows = std::min(Abs(Cur(item, B2D_PART_REPEAT_Y)), kMaxTiles);
    if (columns == 0 || rows == 0) return;
    const uint32_t mirror = FirstKeyBits(item, B2D_PART_X, B2D_KEY_MIRROR_MASK);
    const uint32_t tile = FirstKeyBits(item, B2D_PART_REPEAT_X, B2D_KEY_TILE_MIRROR_MASK);
    const uint32_t blend = FirstKeyBits(item, B2D_PART_ALPHA, B2D_KEY_BLEND_MASK);
    // Translates tile flip bits into the mirror bits hooks understand.
    auto flip = [&](uint32_t u_bit, uint32_t v_bit) {
        return (tile & u_bit ? uint32_t{B2D_KEY_MIRROR_U} : 0u) | (tile & v_bit ? uint32_t{B2D_KEY_MIRROR_V} : 0u);
    };
    const uint32_t column_flip = flip(B2D_KEY_TILE_FLIP_COLUMN_U, B2D_KEY_TILE_FLIP_COLUMN_V);
    const uint32_t row_flip = flip(B2D_KEY_TILE_FLIP_ROW_U, B2D_KEY_TILE_FLIP_ROW_V);
    auto tile_flags = [&](int64_t r, int64_t k) {
        // Flips are combined by exclusive or, so they cancel in pairs: with column and row both
        // flipping U, the tile at row 1, column 1 is unmirrored again. Blend bits are added last
        // because they must not toggle.
        return (mirror ^ (k & 1 ? column_flip : 0) ^ (r & 1 ? row_flip : 0)) | blend;
    };

    // A turned area is rotated as one piece and then cut into quads; turning each tile about its
    // own centre would break up the grid.
    if (c.rot != 0) {
        Corners area, tex;
        B2dItemGetQuad(area, item, parent);
        l.QuadCorners(area);
        TextureCorners(item, tex);
        // The point a fraction n / d of the way from p to q, per coordinate.
        auto along = [](const int32_t* p, const int32_t* q, int64_t n, int64_t d, int32_t* out) {
            // Multiplies before dividing to keep precision: a third of the way from 10 to 20 is 10
            // + 10 / 3 = 13. At n equal to d the result is exactly q, so the last tile ends on the
            // area's edge.
            for (int i = 0; i < 2; ++i) out[i] = Wrap(p[i] + (int64_t{q[i]} - p[i]) * n / d);
        };
        for (int64_t r = 0; r < rows; ++r) {
            int32_t a0[2], b0[2], a1[2], b1[2];  // row r's and row r + 1's left and right points
            along(area[0], area[1], r, rows, a0);
            along(area[3], area[2], r, rows, b0);
            along(area[0], area[1], r + 1, rows, a1);
            along(area[3], area[2], r + 1, rows, b1);
            for (int64_t k = 0; k < columns; ++k) {
                // Leaves the tiles already sent in place and gives up the rest of this item.
                if (!TakeTile()) return;
                Corners q;
                // Neighbouring tiles work out their shared edge from the same inputs, so corners 2
                // and 3 of one tile equal corners 1 and 0 of the next and rounding opens no gap.
                along(a0, b0, k, columns, q[0]);
                along(a1, b1, k, columns, q[1]);
                along(a1, b1, k + 1, columns, q[2]);
                along(a0, b0, k + 1, columns, q[3]);
                CallQuad(item, Cur(item, B2D_PART_TEX), q, tex, alpha, c.colour, tile_flags(r, k));
            }
        }
        return;
    }

    B2D_RECT area;
    B2dItemGetRect(&area, item, parent);
    // The size of a single tile on screen, without the repeat count. Width 32 at item scale 2048
    // is 64, and a layout scale of 512 brings it to 32.
    int32_t tile_w = Scale(Scale(Cur(item, B2D_PART_W), Cur(item, B2D_PART_SCALE_X)), l.scale_x);
    int32_t tile_h = Scale(Scale(Cur(item, B2D_PART_H), Cur(item, B2D_PART_SCALE_Y)), l.scale_y);
    if (parent) {
        tile_w = Scale(tile_w, Cur(parent, B2D_PART_SCALE_X));
        tile_h = Scale(tile_h, Cur(parent, B2D_PART_SCALE_Y));
    }
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t k = 0; k < columns; ++k) {
            if (!TakeTile()) return;
            B2D_HOOK_ARGS a = SpriteArgs(item, Wrap(int64_t{area.x} + l.x + k * tile_w),
                                         Wrap(int64_t{area.y} + l.y + r * tile_h), c.scale_x, c.scale_y, alpha,
                                         c.colour);
            a.slot[11] = tile_flags(r, k);
            Call(item->sprite_hook, b2d_sprite_func, a);
        }
    }
}

void DrawSprite(const Layout& l, const B2D_ITEM* item, const B2D_ITEM* parent) {
    const int32_t tex = Cur(item, B2D_PART_TEX);
    // Asks for a texture only on a change, so consecutive sprites sharing one cost a single hook
    // call.
    if (tex != b2d_cur_tex && b2d_tex_set_func) {
        B2D_HOOK_ARGS a{};
        a.slot[0] = l.number;
        a.slot[1] = tex;
        // Keeps the hook's answer, not the number asked for: if they differ, the next sprite with
        // the same texture calls the hook again.
        b2d_cur_tex = b2d_tex_set_func(&a);
    }
    const Combined c = Combine(item, parent);
    const int32_t alpha = l.Alpha(c.alpha);
    const int32_t repeat_x = Cur(item, B2D_PART_REPEAT_X), repeat_y = Cur(item, B2D_PART_REPEAT_Y);

    // Only exactly 1 by 1 counts as a plain sprite; counts of 0 or -1 take the repeat path below.
    if (repeat_x == 1 && repeat_y == 1) {
        // Tests the combined angle, so an item at 30 under a parent at -30 is drawn in the
        // unturned form.
        if (c.rot == 0) {
            B2D_RECT r;
            B2dItemGetRect(&r, item, parent);
            // Width and height stay unscaled in slots 3 and 4; the hook has to apply the scales
            // from slots 7 and 8.
            B2D_HOOK_ARGS a =
                SpriteArgs(item, l.X(r.x), l.Y(r.y), l.ScaleX(c.scale_x), l.ScaleY(c.scale_y), alpha, c.colour);
            a.slot[11] = ItemFlags(item, true);
            Call(item->sprite_hook, b2d_sprite_func, a);
        } else {
            // The quad form carries finished corners, with scale and rotation already worked in,
            // and so passes neither of them.
            Corners q, tex_corners;
            B2dItemGetQuad(q, item, parent);
            l.QuadCorners(q);
            TextureCorners(item, tex_corners);
            CallQuad(item, tex, q, tex_corners, alpha, c.colour, ItemFlags(item, false));
        }
        return;
    }
    // With a repeat hook set the tiling is left to that hook, and DrawTiles is not used.
    if (b2d_draw_func4) {
        int32_t x = Cur(item, B2D_PART_X), y = Cur(item, B2D_PART_Y);
        if (parent) {
            x = Wrap(int64_t{x} + Cur(parent, B2D_PART_X));
            y = Wrap(int64_t{y} + Cur(parent, B2D_PART_Y));
        }
        // Passes the item's own point, with no anchor offset taken off, unlike the top left corner
        // a plain sprite gets.
        B2D_HOOK_ARGS a = SpriteArgs(item, l.X(x), l.Y(y), l.ScaleX(c.scale_x), l.ScaleY(c.scale_y), alpha, c.colour);
        // The counts take slots 11 and 12 here, which moves the flags to slot 13.
        a.slot[11] = repeat_x;
        a.slot[12] = repeat_y;
        a.slot[13] = ItemFlags(item, true);
        b2d_draw_func4(&a);
        return;
    }
    DrawTiles(l, item, parent, c, alpha);
}

void DrawRect(const Layout& l, const B2D_ITEM* item, const B2D_ITEM* parent) {
    // The global hook also acts as a switch: without it no rectangle is drawn, even one that has
    // its own hook.
    if (!b2d_rect_func) return;
    const Combined c = Combine(item, parent);
    const int32_t alpha = l.Alpha(c.alpha);
    // A rectangle keeps its colour in the U part. The hook gets the address of that value and
    // reads the colour through it; the combined colour is not passed.
    const int64_t colour_bytes = Ptr(&item->parts[B2D_PART_U].current);
    B2D_HOOK_ARGS a{};
    a.slot[0] = colour_bytes;
    if (c.rot == 0) {
        B2D_RECT r;
        B2dItemGetRect(&r, item, parent);
        a.slot[1] = Cur(item, B2D_PART_W);
        a.slot[2] = Cur(item, B2D_PART_H);
        a.slot[3] = l.X(r.x);
        a.slot[4] = l.Y(r.y);
        a.slot[5] = l.ScaleX(c.scale_x);
        a.slot[6] = l.ScaleY(c.scale_y);
        a.slot[7] = alpha;
        a.slot[8] = ItemFlags(item, true);
        Call(item->sprite_hook, b2d_rect_func, a);
        return;
    }
    Corners q;
    B2dItemGetQuad(q, item, parent);
    l.QuadCorners(q);
    // From slot 1 on, the turned form has another layout than the flat one: corner address, alpha,
    // flags.
    a.slot[1] = Ptr(q);
    a.slot[2] = alpha;
    a.slot[3] = ItemFlags(item, false);
    Call(item->quad_hook, b2d_quad_flat_func, a);
}

void DrawHookItem(const Layout& l, const B2D_ITEM* item, const B2D_ITEM* parent) {
    // As with rectangles, an item's own hook runs only while the global one is set.
    if (!b2d_draw_func5) return;
    const Combined c = Combine(item, parent);
    Corners q;
    // The corners are built for unturned items too, so the hook can rely on them at any angle.
    B2dItemGetQuad(q, item, parent);
    l.RoundCorners(q);
    B2D_HOOK_ARGS a{};
    a.slot[0] = Ptr(item->name);
    a.slot[1] = Cur(item, B2D_PART_W);
    a.slot[2] = Cur(item, B2D_PART_H);
    a.slot[3] = Cur(item, B2D_PART_REPEAT_X);
    a.slot[4] = Cur(item, B2D_PART_REPEAT_Y);
    a.slot[5] = Ptr(q);
    a.slot[6] = c.rot;
    // The corners already contain this rotation and the layout scale. Rotation and scales are sent
    // as well for hooks that draw from them, and these scales leave the layout's out.
    a.slot[7] = c.colour;
    a.slot[8] = c.scale_x;
    a.slot[9] = c.scale_y;
    a.slot[10] = l.Alpha(c.alpha);
    a.slot[11] = ItemFlags(item, true);
    Call(item->sprite_hook, b2d_draw_func5, a);
}

// Groups draw as themselves: their parent is not applied.
void DrawGroup(const Layout& l, const B2D_ITEM* item) {
    if (!b2d_draw_func6) return;
    // With no parent given, the values are the group's own; the layout still applies through the
    // corners and alpha.
    const Combined c = Combine(item, nullptr);
    Corners q;
    B2dItemGetQuad(q, item, nullptr);
    l.RoundCorners(q);
    B2D_HOOK_ARGS a{};
    a.slot[0] = Ptr(item->name);
    a.slot[1] = Ptr(q);
    a.slot[2] = c.rot;
    a.slot[3] = c.colour;
    a.slot[4] = c.scale_x;
    a.slot[5] = c.scale_y;
    a.slot[6] = l.Alpha(c.alpha);
    Call(item->sprite_hook, b2d_draw_func6, a);
}

// Tells the menu mouse where the item is about to be drawn.
void NoteForMouse(const Layout& l, const B2D_ITEM* item, const B2D_ITEM* parent) {
    // 128 is the neutral alpha, so an item without a parent keeps its own.
    const int32_t parent_alpha = parent ? Cur(parent, B2D_PART_ALPHA) : 128;
    const int32_t alpha = l.Alpha(Wrap(int64_t{Cur(item, B2D_PART_ALPHA)} * parent_alpha / 128));
    B2D_RECT box;
    B2dItemGetRect(&box, item, parent);
    const int64_t rot = int64_t{Cur(item, B2D_PART_ROT)} + (parent ? Cur(parent, B2D_PART_ROT) : 0);
    // The mouse needs an upright box, so a turned item reports the smallest one around its four
    // corners.
    if (Wrap(rot) != 0) {
        Corners q;
        B2dItemGetQuad(q, item, parent);
        int32_t x0 = q[0][0], y0 = q[0][1], x1 = x0, y1 = y0;
        for (const auto& p : q) {
            x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
            y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
        }
        box = {x0, y0, Wrap(int64_t{x1} - x0), Wrap(int64_t{y1} - y0)};
    }
    // The box is in layout units up to here. Position gets scale and offset, size only the scale:
    // x 100 and width 40 at scale 512 with layout x 20 become 70 and 20.
    Vantor_MenuMouseNoteItem(l.number, item->id, Cur(item, B2D_PART_PARENT), item->name, alpha,
                             static_cast<float>(l.X(box.x)), static_cast<float>(l.Y(box.y)),
                             static_cast<float>(Scale(box.w, l.scale_x)), static_cast<float>(Scale(box.h, l.scale_y)));
}

}  // namespace

// Setting null here stops B2dCtlDraw entirely, including the stepping of keys. In the other draw
// slots null only drops that form or leaves it to item hooks.
void B2dSetSpriteFunc(B2D_HOOK_FUNC f) { b2d_sprite_func = f; }
B2D_HOOK_FUNC B2dGetSpriteFunc() { return b2d_sprite_func; }
void B2dSetRectFunc(B2D_HOOK_FUNC f) { b2d_rect_func = f; }
B2D_HOOK_FUNC B2dGetRectFunc() { return b2d_rect_func; }
void B2dSetQuadFunc(B2D_HOOK_FUNC f) { b2d_quad_func = f; }
B2D_HOOK_FUNC B2dGetQuadFunc() { return b2d_quad_func; }
void B2dSetQuadFlatFunc(B2D_HOOK_FUNC f) { b2d_quad_flat_func = f; }
B2D_HOOK_FUNC B2dGetQuadFlatFunc() { return b2d_quad_flat_func; }
// Setting null brings back the built-in tiling.
void B2dSetDrawFunc4(B2D_HOOK_FUNC f) { b2d_draw_func4 = f; }
B2D_HOOK_FUNC B2dGetDrawFunc4() { return b2d_draw_func4; }
void B2dSetDrawFunc5(B2D_HOOK_FUNC f) { b2d_draw_func5 = f; }
B2D_HOOK_FUNC B2dGetDrawFunc5() { return b2d_draw_func5; }
void B2dSetDrawFunc6(B2D_HOOK_FUNC f) { b2d_draw_func6 = f; }
B2D_HOOK_FUNC B2dGetDrawFunc6() { return b2d_draw_func6; }
void B2dSetTexSetFunc(B2D_HOOK_FUNC f) { b2d_tex_set_func = f; }
void B2dSetErrPrintFunc(B2D_HOOK_FUNC f) { b2d_err_print_func = f; }

B2D_ITEM* B2dCtlSetItemHook(B2D_ITEM* item, const B2D_ITEM_HOOK* hook) {
    if (!item) {
        CtlError(-1, 184);
        return nullptr;
    }
    // Copies just the function, so the hook block may go away afterwards. Null returns the item to
    // the global hook. This slot serves unturned sprites and rectangles, and hook items and groups
    // at any angle.
    item->sprite_hook = hook ? hook->func : nullptr;
    return item;
}

B2D_ITEM* B2dCtlSetItemHook2(B2D_ITEM* item, const B2D_ITEM_HOOK* hook) {
    if (!item) {
        CtlError(-1, 193);
        return nullptr;
    }
    // The counterpart for turned sprites and rectangles and for the tiles of a turned sprite.
    item->quad_hook = hook ? hook->func : nullptr;
    return item;
}

B2D_ITEM* B2dGetDrawItem() { return b2d_draw_item; }
// Makes the next sprite ask for its texture again, for use after something else has changed it.
void B2dResetCurTex() { b2d_cur_tex = -1; }

void B2dErrPrint(int code, const char* source, int line, int value) {
    // Without an error hook, reports vanish without even a log line.
    if (!b2d_err_print_func) return;
    // The format takes 32 bits, so a 64-bit address is logged by its lower half.
    Vantor_LogPrintf(" s_B2dErrPrintCallback = %x\n",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(b2d_err_print_func)));
    B2D_HOOK_ARGS a{};
    a.slot[0] = code;
    a.slot[1] = Ptr(source);
    a.slot[2] = line;
    a.slot[3] = value;
    b2d_err_print_func(&a);
}

// Both arrays must hold 1024 values. Entry i belongs to i / 1024 of a turn, with the fraction cut
// off: entry 128, an eighth of a turn, has sine 2896.
void B2dMakeSinCosTbl(int32_t* sine, int32_t* cosine) {
    for (int i = 0; i < 1024; ++i) {
        const double angle = i * 6.283185307 / 1024;
        sine[i] = static_cast<int32_t>(4096 * std::sin(angle));
        cosine[i] = static_cast<int32_t>(4096 * std::cos(angle));
    }
}

void B2dTrigInit() { B2dMakeSinCosTbl(b2d_sin_tbl, b2d_cos_tbl); }
void B2dTrigEnd() {}
// Takes 1024ths of a turn, not degrees. The mask wraps any angle into the table: -1 reads entry
// 1023 and 1024 reads entry 0.
int B2dSin(int a) { return b2d_sin_tbl[a & 1023]; }
int B2dCos(int a) { return b2d_cos_tbl[a & 1023]; }

// Multiplies byte by byte with 128 as one, so colours can brighten as well as darken: 200 by 128
// stays 200, 100 by 64 gives 50, and 255 by 255 would be 508 and stops at 255.
uint32_t B2dRgbaMul(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float p = static_cast<float>((a >> shift) & 0xFF) * static_cast<float>((b >> shift) & 0xFF) / 128.0f;
        const uint32_t v = p >= 255.0f ? 255u : static_cast<uint32_t>(std::max(p, 0.0f));
        out |= v << shift;
    }
    return out;
}

void B2dRotatePoints(int32_t (*points)[2], int count, int centre_x, int centre_y, int degrees) {
    if (degrees == 0) return;
    // Turns degrees into a table index, masking negatives into range: 90 gives 256, and -90 gives
    // -256, which wraps to 768.
    const int index = static_cast<int>(Wrap(int64_t{degrees} * 1024 / 360) & 1023);
    const int64_t sn = b2d_sin_tbl[index], cs = b2d_cos_tbl[index];
    for (int i = 0; i < count; ++i) {
        // Both distances are taken before either coordinate is written, since the new y still
        // needs the old x.
        const int64_t dx = Wrap(int64_t{points[i][0]} - centre_x), dy = Wrap(int64_t{points[i][1]} - centre_y);
        // Dividing by 4096 undoes the table scale. At 90 degrees the point (10, 0) about the
        // origin goes to (0, 10), so positive angles turn from x towards y.
        points[i][0] = Wrap(centre_x + int64_t{Wrap(dx * cs - dy * sn) / 4096});
        points[i][1] = Wrap(centre_y + int64_t{Wrap(dx * sn + dy * cs) / 4096});
    }
}

// Gives the unturned rectangle before the layout is applied. The parent moves the item and scales
// its size, but does not scale the item's offset.
int B2dItemGetRect(B2D_RECT* rect, const B2D_ITEM* item, const B2D_ITEM* parent) {
    const int32_t px = parent ? Cur(parent, B2D_PART_X) : 0, py = parent ? Cur(parent, B2D_PART_Y) : 0;
    const int32_t psx = parent ? Cur(parent, B2D_PART_SCALE_X) : 1024;
    const int32_t psy = parent ? Cur(parent, B2D_PART_SCALE_Y) : 1024;
    // Covers all tiles together: width 32 at scale 2048 is 64, a parent at 512 makes it 32, and
    // three columns make 96.
    const int32_t w = Wrap(int64_t{Scale(Scale(Cur(item, B2D_PART_SCALE_X), Cur(item, B2D_PART_W)), psx)} *
                           Abs(Cur(item, B2D_PART_REPEAT_X)));
    const int32_t h = Wrap(int64_t{Scale(Scale(Cur(item, B2D_PART_SCALE_Y), Cur(item, B2D_PART_H)), psy)} *
                           Abs(Cur(item, B2D_PART_REPEAT_Y)));
    // The anchor is a share of the whole tiled size. With width 96 and anchor 512, 48 is taken
    // off, so an item at 100 under a parent at 10 starts at 62.
    rect->x = Wrap(int64_t{px} + Cur(item, B2D_PART_X) - Scale(w, Cur(item, B2D_PART_ANCHOR_X)));
    rect->y = Wrap(int64_t{py} + Cur(item, B2D_PART_Y) - Scale(h, Cur(item, B2D_PART_ANCHOR_Y)));
    rect->w = w;
    rect->h = h;
    return 0;
}

int B2dItemGetQuad(int32_t corners[4][2], const B2D_ITEM* item, const B2D_ITEM* parent) {
    B2D_RECT r;
    B2dItemGetRect(&r, item, parent);
    const int32_t x1 = Wrap(int64_t{r.x} + r.w), y1 = Wrap(int64_t{r.y} + r.h);
    const int32_t pairs[4][2] = {{r.x, r.y}, {r.x, y1}, {x1, y1}, {x1, r.y}};
    std::copy(&pairs[0][0], &pairs[0][0] + 8, &corners[0][0]);
    const int32_t rot = Wrap(int64_t{Cur(item, B2D_PART_ROT)} + (parent ? Cur(parent, B2D_PART_ROT) : 0));
    if (rot != 0) {
        // Adding back the anchor offset that B2dItemGetRect took off gives the item's own point,
        // so it turns about its anchor, also when the angle comes from the parent.
        B2dRotatePoints(corners, 4, Wrap(int64_t{r.x} + Scale(r.w, Cur(item, B2D_PART_ANCHOR_X))),
                        Wrap(int64_t{r.y} + Scale(r.h, Cur(item, B2D_PART_ANCHOR_Y))), rot);
    }
    return 0;
}

int B2dCtlDraw(int layout, int start_frame) {
    // Checked before stepping, so without a sprite hook the animation stands still.
    if (!b2d_sprite_func) return -2;
    B2D_ENTRY* e = ValidEntry(layout);
    if (!e) return -1;
    // Stepping comes first so that the values read below belong to this frame.
    const int stepped = StepLayout(e, start_frame);
    // A copy taken after the step: a hook that moves the layout during the walk affects the next
    // draw, not the rest of this one.
    const Layout l{layout, e->x, e->y, e->alpha, e->scale_x, e->scale_y};
    g_tiles_left = kMaxTilesPerDraw;
    ForEachListed(e, [&](B2D_ITEM* item) {
        b2d_draw_item = item;
        const B2D_ITEM* parent = nullptr;
        const int32_t parent_id = Cur(item, B2D_PART_PARENT);
        // When the lookup finds nothing, the item is drawn as if it had no parent.
        if (parent_id != -1) parent = B2dCtlFindItem(layout, parent_id);
        // A hidden parent hides its children, but a parent with alpha 0 does not skip them: their
        // hooks still run, with alpha 0. Skipped items are not noted for the mouse.
        if ((parent && (parent->flags & B2D_ITEM_HIDDEN)) || (item->flags & B2D_ITEM_HIDDEN) ||
            Cur(item, B2D_PART_ALPHA) == 0)
            return;
        NoteForMouse(l, item, parent);
        switch (item->flags & B2D_ITEM_KIND_MASK) {
        case B2D_KIND_SPRITE: DrawSprite(l, item, parent); break;
        case B2D_KIND_RECT: DrawRect(l, item, parent); break;
        case B2D_KIND_HOOK: DrawHookItem(l, item, parent); break;
        case B2D_KIND_GROUP: DrawGroup(l, item); break;
        default: break;
        }
    });
    b2d_draw_item = nullptr;
    // Forces the next layout to ask for its first texture, whatever was set in between.
    b2d_cur_tex = -1;
    return stepped;
}
