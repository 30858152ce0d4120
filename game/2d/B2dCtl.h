// The layout engine's runtime: for each of the 45 layout numbers an entry
// that owns a pool of items and a pool of keys inside the layout's work area;
// items with 18 animated values (parts), each driven by a list of keyframes;
// the per-frame stepping with linear, hold and eased interpolation; and the
// drawing, which draws nothing itself but hands every item, cut into
// rectangles, quads or tiles, to replaceable hooks through one argument
// record. Errors go to one error hook. Game thread only.
//
// Values are integers: positions in pixels of the 640x448 frame, scales and
// anchors with 1024 = 1.0, alpha 0-128 (128 opaque), colours as four bytes
// red, green, blue, alpha (red lowest) with 128 = 1.0, item rotation in whole
// degrees (a positive angle turns clockwise on the screen).
#pragma once

#include <cstdint>

constexpr int B2D_LAYOUT_NUM = 45;  // layout numbers 0-44
constexpr int B2D_PART_NUM = 18;

// Part numbers.
enum {
    B2D_PART_TEX = 0,    // texture id
    B2D_PART_U = 1,      // texture x; the colour of a rectangle
    B2D_PART_V = 2,      // texture y
    B2D_PART_W = 3,      // width
    B2D_PART_H = 4,      // height
    B2D_PART_PARENT = 5, // parent id, -1 none
    B2D_PART_X = 6,      // position relative to the parent
    B2D_PART_Y = 7,
    B2D_PART_SCALE_X = 8,
    B2D_PART_SCALE_Y = 9,
    B2D_PART_ALPHA = 10,
    B2D_PART_TEXT = 11,  // a number for the item's hook (message, picture, glyph)
    B2D_PART_REPEAT_X = 12,  // tile counts; the sign is ignored
    B2D_PART_REPEAT_Y = 13,
    B2D_PART_ANCHOR_X = 14,  // 1024 = the item's full width or height
    B2D_PART_ANCHOR_Y = 15,
    B2D_PART_ROT = 16,   // degrees
    B2D_PART_RGB = 17,   // four bytes, 128 = 1.0
};

// Item kinds (low 4 bits of the item flags) and the hidden flag.
enum : uint16_t {
    B2D_KIND_SPRITE = 0,
    B2D_KIND_RECT = 1,
    B2D_KIND_HOOK = 2,
    B2D_KIND_GROUP = 3,
    B2D_ITEM_KIND_MASK = 0x0F,
    B2D_ITEM_HIDDEN = 0x10,
};

// The kind word of a key.
enum : uint32_t {
    B2D_KEY_LINEAR = 1,
    B2D_KEY_HOLD = 2,  // also 0 and 5-15
    B2D_KEY_EASE_IN = 3,
    B2D_KEY_EASE_OUT = 4,
    B2D_KEY_INTERP_MASK = 0xF,
    B2D_KEY_BLEND_MASK = 0xF0,      // 0x10 additive, 0x20 subtractive; read from the first alpha key
    B2D_KEY_LOOP_BACK = 0x100,      // when this key ends the part continues at the loop start
    B2D_KEY_LOOP_START = 0x200,
    B2D_KEY_CONTINUE_DROP = 0x400,  // dropped when a label plays in continue mode
    B2D_KEY_KEEP = 0x800,           // the first key of an empty list does not set the part to its target
    B2D_KEY_MIRROR_MASK = 0xF000,   // 0x1000 mirror u, 0x2000 mirror v; read from the first x key
    B2D_KEY_MIRROR_U = 0x1000,
    B2D_KEY_MIRROR_V = 0x2000,
    B2D_KEY_TILE_MIRROR_MASK = 0xF0000,  // read from the first repeat-x key
    B2D_KEY_TILE_FLIP_COLUMN_U = 0x10000,  // odd columns mirror u
    B2D_KEY_TILE_FLIP_COLUMN_V = 0x20000,  // odd columns mirror v
    B2D_KEY_TILE_FLIP_ROW_U = 0x40000,     // odd rows mirror u
    B2D_KEY_TILE_FLIP_ROW_V = 0x80000,     // odd rows mirror v
};

// Part types and flags.
enum : uint16_t {
    B2D_PART_TYPE_INT = 0,
    B2D_PART_TYPE_RGBA = 3,  // four unsigned bytes, each interpolated by itself
    B2D_PART_FROZEN = 0x1,   // neither stepped nor rewound
};

struct B2D_KEY {
    int32_t target;
    uint32_t kind;
    int32_t frames;  // -1 marks a free key of the pool
    B2D_KEY* next;   // none at the end; the loop start after a loop-back key
};

struct B2D_PART {
    int32_t start;
    int32_t current;  // what drawing and every query read
    uint16_t type;
    uint16_t flags;
    int32_t counter;  // frames spent in the current key
    B2D_KEY* keys;    // the key list
    B2D_KEY* cur;     // the current key; none when not animating
};

// Hook argument record: 14 slots of 64 bits, integers widened with their
// sign, colours and flag words without it, pointers as addresses; unused
// slots are 0. The forms (slot: value):
//   sprite          0 texture id, 1 u, 2 v, 3 width, 4 height, 5 x, 6 y,
//                   7 scale x, 8 scale y, 9 alpha, 10 colour, 11 flags
//   repeat          the sprite form, then 11 repeat x, 12 repeat y, 13 flags
//   quad            0 texture id, 1 corners, 2 texture corners, 3 alpha,
//                   4 colour, 5 flags
//   rectangle       0 colour bytes, 1 width, 2 height, 3 x, 4 y, 5 scale x,
//                   6 scale y, 7 alpha, 8 flags
//   flat quad       0 colour bytes, 1 corners, 2 alpha, 3 flags
//   hook item       0 name, 1 width, 2 height, 3 repeat x, 4 repeat y,
//                   5 corners, 6 rotation, 7 colour, 8 scale x, 9 scale y,
//                   10 alpha, 11 flags
//   group           0 name, 1 corners, 2 rotation, 3 colour, 4 scale x,
//                   5 scale y, 6 alpha
//   texture select  0 layout, 1 texture id
//   texture load    0 layout, 1 texture id, 2 texture name
//   error           0 code, 1 source name, 2 line, 3 value
// Corners point to four (x, y) int pairs in screen pixels, in the order
// top-left, bottom-left, bottom-right, top-right of the unrotated item;
// texture corners to four (u, v) pairs in the same order. Colour bytes point
// to a rectangle's red, green, blue bytes. Flags: 0x1000/0x2000 mirror u/v,
// 0x10000-0x80000 the tile mirror bits (sprite, rectangle, repeat and hook
// item forms), 0x10/0x20 the blend bits. The pointed-to data lives for the
// call only.
struct B2D_HOOK_ARGS {
    int64_t slot[14];
};
typedef int (*B2D_HOOK_FUNC)(const B2D_HOOK_ARGS* args);

// A slot holding a pointer, typed.
template <typename T>
inline T* B2dArgPtr(const B2D_HOOK_ARGS* args, int slot) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(args->slot[slot]));
}

// An item's own hook, for B2dCtlSetItemHook / B2dCtlSetItemHook2.
struct B2D_ITEM_HOOK {
    B2D_HOOK_FUNC func;
};

struct B2D_ITEM {
    int16_t index;    // the slot's number in the item pool
    uint16_t flags;   // kind and hidden
    int32_t id;       // -1 marks a free slot
    const char* name; // a string of the layout file, or none
    B2D_HOOK_FUNC sprite_hook;  // own hooks; they survive the item's re-creation
    B2D_HOOK_FUNC quad_hook;
    B2D_ITEM* next;   // the draw list, in creation order
    B2D_PART parts[B2D_PART_NUM];
};

struct B2D_ENTRY {
    int32_t layout;  // -1 while not in use
    void* work;
    B2D_ITEM* items;
    B2D_KEY* keys;  // the work area after the item pool
    int32_t item_count;
    int32_t key_count;
    int32_t key_cursor;  // where the next search for a free key starts
    int32_t x, y;        // screen offset of the whole layout
    int32_t alpha;       // 128 = as drawn
    int32_t scale_x, scale_y;
    B2D_ITEM* list;      // first item of the draw list
};

struct B2D_RECT {
    int32_t x, y, w, h;
};

// Play modes (b2d_play_mode).
enum { B2D_PLAY_STILL = 1, B2D_PLAY_FIRST_FRAMES = 2, B2D_PLAY_STEP = 4 };

// ---- Entries ----------------------------------------------------------
// A valid layout is one numbered 0-44 whose entry is in use; operations on
// others report the error and return their failure value.

// Play mode still, every entry cleared and not in use, the sprite,
// texture-select and repeat hooks cleared.
int B2dCtlInit();
// The entry takes the work area (item pool first, then the key pool), then
// B2dCtlReset. -1 for a layout outside 0-44. Drawing and adding never
// allocate: everything lives in the work area, which must hold
// item_count * sizeof(B2D_ITEM) + key_count * sizeof(B2D_KEY) bytes with
// the alignment of a pointer.
int B2dCtlSetup(int layout, void* work, int item_count, int key_count);
// Every key and item free, the draw list empty, the current texture
// forgotten, offset (0, 0), alpha 128, scale (1024, 1024).
int B2dCtlReset(int layout);
int B2dCtlIsEntryUsed(int layout);  // no error report
B2D_ENTRY* B2dCtlGetEntry(int layout);

int B2dCtlSetPos(int layout, int x, int y);
int B2dCtlGetPos(int layout, int* x, int* y);
int B2dCtlSetScale(int layout, int x, int y);
int B2dCtlGetScale(int layout, int* x, int* y);
int B2dCtlSetAlpha(int layout, int alpha);
int B2dCtlGetAlpha(int layout);  // -1 for an invalid layout

// ---- Items ------------------------------------------------------------

// The first pool slot with the id, or none (reported).
B2D_ITEM* B2dCtlFindItem(int layout, int id);
// The first draw-list item with that name, or none (reported); items
// without a name are passed over.
B2D_ITEM* B2dCtlFindItemByName(int layout, const char* name);
B2D_ITEM* B2dCtlGetItemList(int layout);
int B2dCtlSetItemList(int layout, B2D_ITEM* item);

// Create an item (pool index, or -1). An existing item with the same id is
// re-created in place: it keeps its pool index, own hooks and place in the
// draw list, its parts restart with empty key lists (the keys they held stay
// taken until the layout is reset). New items are appended to the draw list.
int B2dCtlAddSpriteItem(int layout, int id, int tex, int u, int v, int w, int h, int text, const char* name);
int B2dCtlAddRectItem(int layout, int id, uint32_t colour, int w, int h, int text);
int B2dCtlAddHookItem(int layout, int id, int w, int h, int text, const char* name);
int B2dCtlAddGroupItem(int layout, int id, const char* name);
// 0, -1 no item with the id, -2 invalid layout. A deleted group's children
// become parentless and stay in the draw list.
int B2dCtlDeleteItem(int layout, int id);

// Further item operations.
B2D_ITEM* B2dCtlGetItems(int layout);  // the pool
int B2dCtlGetItemNum(int layout);      // the pool's size
int B2dCtlCountItemList(int layout);
// Runs of consecutive draw-list items with equal parent id; an item without
// a parent is a run by itself.
int B2dCtlCountItemGroups(int layout);
int B2dCtlGetItemIndex(int layout, const B2D_ITEM* item);  // place in the draw list, -1 absent
B2D_ITEM* B2dCtlGetItemByIndex(int layout, int index);
int B2dCtlIsPlaying(int layout);  // 1 when any part of any listed item has a current key
int B2dCtlGetPool(int layout, B2D_ITEM** items, int* item_count, B2D_KEY** keys, int* key_count);
int B2dCtlSetPool(int layout, B2D_ITEM* items, int item_count, B2D_KEY* keys, int key_count);
int B2dCtlAppendItem(int layout, B2D_ITEM* item);
int B2dCtlRemoveItem(int layout, B2D_ITEM* item);  // 0, -1 empty list, -2 not in the list
// The slot with the id, else the first free slot (own hooks cleared), else
// none (reported).
B2D_ITEM* B2dCtlFindOrAllocItem(int layout, int id);

// ---- Keys and stepping ------------------------------------------------

// Appends a key to a part: 0, -1 for a part above 17 or a list longer than
// the key pool, -2 for an exhausted pool or an invalid layout. The first key
// of an empty list starts the part and sets it to the target unless the kind
// word holds B2D_KEY_KEEP. A key appended after a loop-back key goes into
// the loop; a new loop-back key links back to the list's last loop start.
// Negative frame counts are taken as 0 (a key of 0 or 1 frames lands at once).
int B2dPartAddKey(int layout, B2D_ITEM* item, int part, uint32_t kind, const int32_t* target, int frames);
// start := current, counter 0, the part's keys back to the pool.
int B2dItemClearPartKeys(B2D_ITEM* item, int part);
int B2dCtlAddPartKey(int layout, int id, int part, uint32_t kind, const int32_t* target, int frames);

// Play mode step: every drawn layout is stepped every frame.
void B2dSetPlayModeStep();
// Every unfrozen part with keys goes back to its first key, whose target it
// shows; the next step starts the second key. Nothing happens while no
// sprite hook is installed.
int B2dCtlRewind(int layout);
int B2dItemStep(B2D_ITEM* item, int start_frame);  // the number of parts stepped
int B2dPartStep(B2D_PART* part);

// Further key operations.
B2D_KEY* B2dKeyAlloc(int layout);  // a free key taken from the pool, or none (reported)
B2D_KEY* B2dKeyNew(int layout, int32_t target, uint32_t kind, int frames);
void B2dKeyFree(B2D_KEY* key);
void B2dPartInit(B2D_PART* part);   // everything 0, no keys
void B2dPartReset(B2D_PART* part);  // start := current, counter 0, no keys (the keys are not freed)
void B2dPartFreeKeys(B2D_PART* part);  // the keys back to the pool, no keys
int B2dCtlFreePartKeys(int layout, int id, int part);
int B2dCtlClearPartKeys(int layout, int id, int part);
int B2dCtlClearItemKeys(int layout, int id);
// Unlinks a key, the following key taking over its frames: 0, -1 empty
// list, -2 not in the list, -3 only reachable past a loop-back key.
int B2dPartRemoveKey(B2D_PART* part, B2D_KEY* key);
int B2dPartGetKeyIndex(const B2D_PART* part, const B2D_KEY* key);  // -1 absent
B2D_KEY* B2dPartGetKeyByIndex(const B2D_PART* part, int index);
// Reduce a part to its first key (error -2 for a part without keys), one
// part of an item by id, or every part with keys of every item.
int B2dPartKeepFirstKey(B2D_PART* part);
int B2dCtlKeepFirstKey(int layout, int id, int part);
int B2dCtlKeepFirstKeys(int layout);

// ---- Drawing and hooks ------------------------------------------------

// Steps the layout by the play mode, then draws every shown item with alpha
// above 0 through the hooks, noting each for the menu mouse. Returns the
// number of parts stepped (0: the layout stopped animating), -1 for an
// invalid layout, -2 when no sprite hook is installed (nothing stepped).
int B2dCtlDraw(int layout, int start_frame);

// Layout-independent geometry of an item with an optional parent (one level).
int B2dItemGetRect(B2D_RECT* rect, const B2D_ITEM* item, const B2D_ITEM* parent);
// Four corners (x, y) top-left, bottom-left, bottom-right, top-right, turned
// about the anchor point by the item's and the parent's rotation.
int B2dItemGetQuad(int32_t corners[4][2], const B2D_ITEM* item, const B2D_ITEM* parent);
void B2dRotatePoints(int32_t (*points)[2], int count, int centre_x, int centre_y, int degrees);
// Per byte a * b / 128, 255 at most.
uint32_t B2dRgbaMul(uint32_t a, uint32_t b);

// Sine tables: 1024 entries a turn, scaled by 4096.
void B2dTrigInit();
void B2dMakeSinCosTbl(int32_t* sine, int32_t* cosine);
void B2dTrigEnd();
int B2dSin(int a);
int B2dCos(int a);

// Reports an error through the error hook: {code, source, line, value}.
void B2dErrPrint(int code, const char* source, int line, int value);

// Global hooks. Empty slots: no sprite hook - nothing is drawn or stepped;
// no rectangle, hook-item or group hook - those items are not drawn, even
// with own hooks; no quad or flat-quad hook - rotated sprites and rectangles
// are not drawn; no repeat hook - repeated sprites are tiled by the engine.
void B2dSetSpriteFunc(B2D_HOOK_FUNC f);
B2D_HOOK_FUNC B2dGetSpriteFunc();
void B2dSetRectFunc(B2D_HOOK_FUNC f);
B2D_HOOK_FUNC B2dGetRectFunc();
void B2dSetQuadFunc(B2D_HOOK_FUNC f);
B2D_HOOK_FUNC B2dGetQuadFunc();
void B2dSetQuadFlatFunc(B2D_HOOK_FUNC f);
B2D_HOOK_FUNC B2dGetQuadFlatFunc();
void B2dSetDrawFunc4(B2D_HOOK_FUNC f);  // repeat
B2D_HOOK_FUNC B2dGetDrawFunc4();
void B2dSetDrawFunc5(B2D_HOOK_FUNC f);  // hook items
B2D_HOOK_FUNC B2dGetDrawFunc5();
void B2dSetDrawFunc6(B2D_HOOK_FUNC f);  // groups
B2D_HOOK_FUNC B2dGetDrawFunc6();
// Called when a sprite's texture id differs from the current texture; its
// result becomes the current texture.
void B2dSetTexSetFunc(B2D_HOOK_FUNC f);
void B2dSetErrPrintFunc(B2D_HOOK_FUNC f);

// An item's own sprite hook (unrotated sprites and tiles, unrotated
// rectangles, hook items, groups) and own quad hook (rotated sprites, quad
// tiles, rotated rectangles). A null record clears it. Returns the item;
// none for a null item (reported).
B2D_ITEM* B2dCtlSetItemHook(B2D_ITEM* item, const B2D_ITEM_HOOK* hook);
B2D_ITEM* B2dCtlSetItemHook2(B2D_ITEM* item, const B2D_ITEM_HOOK* hook);

// The item being drawn: set only while B2dCtlDraw runs the hooks.
B2D_ITEM* B2dGetDrawItem();
// Forget the current texture, so that the next sprite selects its own.
void B2dResetCurTex();
