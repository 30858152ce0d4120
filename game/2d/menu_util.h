// Small utilities of the story menus: a list of (id, phase) pairs, queries
// on layout animation, the scroll arrows, an item's effective alpha, layout
// hooks that print game text and numbers at an item, and the bilinear form
// of the default sprite hook. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// The phase number of the story-menu top.
int MenuGetTopPhase();

struct MENU_LIST_ENT {
    int16_t id;
    int16_t phase;
};
struct MENU_LIST {
    MENU_LIST_ENT* buf;
    uint16_t num;
    uint16_t capacity;
};

// A list on the system heap with every entry (0, -1); none when the heap is
// short or the capacity is not 1-65535.
MENU_LIST* MenuListCreate(int capacity);
void MenuListDelete(MENU_LIST* list);  // none is ignored
// 1 added, 0 for none or a full list.
int MenuListAdd(MENU_LIST* list, int id, int phase);
int MenuListGetNum(const MENU_LIST* list);  // 0 for none
// -1 for none or an index outside the entries in use.
int MenuListGetId(const MENU_LIST* list, int index);
int MenuListGetPhase(const MENU_LIST* list, int index);

// Whether the longest animation of the layout loaded from the file, or the
// named item of it, still plays.
int MenuLayoutIsPlaying(int layout_file);
int MenuLayoutItemIsPlaying(int layout_file, const char* name);

// Per direction: when it can scroll, the arrow and the extra item are
// unfrozen, the arrow at alpha 128 and the extra item shown; otherwise both
// frozen, the arrow at alpha 64 and the extra item hidden.
void MenuScrollArrowDisp(int handle, int up_id, int down_id, int up_extra_id, int down_extra_id, int can_up,
                         int can_down);

// The item's alpha times its parent's alpha / 128, 0-255; 0 for no item.
int MenuItemGetAlpha(int handle, int id);

// Layout hook printers: the first line of a message, the shown page of a
// message, and a number of `digits` positions, at (x, y) in a packed
// 0xBBGGRR colour, inverted while hook flag 0x20 is set.
void B2dHookPrintMsgLine(int group, int number, int align, int x, int y, uint32_t colour, int alpha,
                         uint32_t hook_flags);
void B2dHookPrintMsg(int group, int number, int align, int x, int y, uint32_t colour, int alpha,
                     uint32_t hook_flags);
void B2dHookPrintNumber(int value, int digits, int style, int x, int y, uint32_t colour, int alpha,
                        uint32_t hook_flags);

// The default sprite hook drawing with bilinear filtering.
int B2dDrawSpriteDirectLinear(const B2D_HOOK_ARGS* args);
