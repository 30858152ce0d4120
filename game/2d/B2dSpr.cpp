// Layout item accessors and freezing.
#include "game/2d/B2dSpr.h"

#include "game/2d/B2dCtl_internal.h"
#include "game/2d/B2dNum.h"
#include "game/2d/BpDraw.h"

#include <cstring>

using namespace B2dInternal;

namespace {

// The item, or none after reporting {-1, "B2dSpr", line}.
template <typename Item>
Item* Need(Item* item, int line) {
    // The number passed in differs for each accessor, so a report tells which one was given the
    // null item.
    if (!item) B2dErrPrint(-1, "B2dSpr", line, 0);
    return item;
}

// The part is not range-checked, so callers pass fixed part constants.
int SetParts(B2D_ITEM* item, int line, int part, int32_t a) {
    if (!Need(item, line)) return -1;
    item->parts[part].current = a;
    return 0;
}

int SetParts(B2D_ITEM* item, int line, int part, int32_t a, int32_t b) {
    if (!Need(item, line)) return -1;
    item->parts[part].current = a;
    // Relies on paired parts being neighbours in the part numbering, the second value right after
    // the first. Reordering the part constants would send y values to the wrong part.
    item->parts[part + 1].current = b;
    return 0;
}

// Freezes parts first..last of every listed item that matches.
template <typename F>
int Freeze(int layout, int first, int last, int mode, F&& match) {
    if (!B2dCtlGetItemList(layout)) return -1;
    // Tested before the part range, so an unknown mode returns 0 even with a bad part. A valid
    // call that matches no item also returns 0.
    if (mode != 0 && mode != 1) return 0;
    if (first < 0 || last >= B2D_PART_NUM) return -1;
    ForEachListed(B2dCtlGetEntry(layout), [&](B2D_ITEM* item) {
        if (match(item)) FreezeParts(item, first, last, mode == 0);
    });
    return 0;
}

bool NameIs(const B2D_ITEM* item, const char* name) {
    // A null name counts as an empty one on both sides, so searching with null matches the items
    // without a name.
    return std::strcmp(item->name ? item->name : "", name ? name : "") == 0;
}

}  // namespace

int B2dSprSetDisp(B2D_ITEM* item, int mode) {
    if (!Need(item, 129)) return -1;
    if (mode == 0) item->flags |= B2D_ITEM_HIDDEN;
    // The cast keeps the mask in the 16 bits of the flags; the other flag bits are untouched.
    if (mode == 1) item->flags &= static_cast<uint16_t>(~B2D_ITEM_HIDDEN);
    return 0;
}

int B2dSprSetPos(B2D_ITEM* item, int x, int y) { return SetParts(item, 167, B2D_PART_X, x, y); }
int B2dSprSetScale(B2D_ITEM* item, int x, int y) { return SetParts(item, 176, B2D_PART_SCALE_X, x, y); }
int B2dSprSetAlpha(B2D_ITEM* item, int alpha) { return SetParts(item, 184, B2D_PART_ALPHA, alpha); }
int B2dSprSetText(B2D_ITEM* item, int value) { return SetParts(item, 192, B2D_PART_TEXT, value); }
int B2dSprSetRepeat(B2D_ITEM* item, int x, int y) { return SetParts(item, 201, B2D_PART_REPEAT_X, x, y); }
int B2dSprSetAnchor(B2D_ITEM* item, int x, int y) { return SetParts(item, 210, B2D_PART_ANCHOR_X, x, y); }
int B2dSprSetRot(B2D_ITEM* item, int degrees) { return SetParts(item, 218, B2D_PART_ROT, degrees); }

int B2dSprSetRgb(B2D_ITEM* item, int red, int green, int blue) {
    // Red goes in the lowest byte: 255, 128, 0 gives 0x800080FF. Each component is cut to its low
    // 8 bits, so 256 becomes 0 and cannot spill into its neighbour.
    const uint32_t rgba = (uint32_t(red) & 0xFF) | (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF) << 16 |
                          uint32_t{128} << 24;
    return SetParts(item, 244, B2D_PART_RGB, static_cast<int32_t>(rgba));
}

int B2dSprGetPartData(const B2D_ITEM* item, int part) {
    if (!Need(item, 256)) return -1;
    if (part < 0 || part >= B2D_PART_NUM) {
        B2dErrPrint(-2, "B2dSpr", 260, 0);
        return -2;
    }
    // A part may itself hold -1 or -2, as the parent part does for an item without a parent, so
    // those results alone do not prove an error.
    return item->parts[part].current;
}

int B2dSprGetKind(const B2D_ITEM* item) { return Need(item, 273) ? item->flags & B2D_ITEM_KIND_MASK : 0; }

B2D_ITEM* B2dSprGetParent(int layout, const B2D_ITEM* item) {
    if (!Need(item, 286)) return nullptr;
    const int32_t parent = item->parts[B2D_PART_PARENT].current;
    // The part stores the parent's id, not a pointer, so the lookup runs on each call and needs
    // the layout the item belongs to.
    return parent == -1 ? nullptr : B2dCtlFindItem(layout, parent);
}

int B2dSprFreezePart(int layout, int id, int part, int mode) {
    // Giving the same part as first and last limits the freeze to that one part.
    return Freeze(layout, part, part, mode, [&](const B2D_ITEM* item) { return item->id == id; });
}

int B2dSprFreezePartByName(int layout, const char* name, int part, int mode) {
    return Freeze(layout, part, part, mode, [&](const B2D_ITEM* item) { return NameIs(item, name); });
}

int B2dSprFreezeItem(int layout, int id, int mode) {
    return Freeze(layout, B2D_PART_X, B2D_PART_RGB, mode, [&](const B2D_ITEM* item) { return item->id == id; });
}

int B2dSprFreezeItemByName(int layout, const char* name, int mode) {
    return Freeze(layout, B2D_PART_X, B2D_PART_RGB, mode, [&](const B2D_ITEM* item) { return NameIs(item, name); });
}

int B2dSprFreezeAll(int layout, int mode) {
    return Freeze(layout, B2D_PART_X, B2D_PART_RGB, mode, [](const B2D_ITEM*) { return true; });
}

int B2dNumDrawFont(int value, int layout, const char* digit_name, int x, int y, int alpha, int min_length) {
    // Replaces the shared number font, with no separator, and leaves it set for later calls. It
    // has to come first because B2dNumSetTex reads the layout handle and texture from it.
    B2dNumSetFont(layout, digit_name, nullptr);
    B2dNumSetTex();
    B2dNumDraw(value, x, y, alpha, min_length);
    BpSetDrawGsRegs();
    // The number selected its own texture, so the remembered one no longer holds for the next
    // layout item.
    B2dResetCurTex();
    return 0;
}
