// The item page of the story menu (phase 59): what the current character
// holds on two tabs, A the items that can be used (films, healing items and
// other consumables) and B the key items, with the name, count and picture
// of the item under the cursor, and using an item after a yes/no question.
// Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct MENU_PIC;

// The held items whose table fields share a bit with every filter that is
// not -1 (type with the kind, world with the world bits, use with the menu
// use flags), in item order, on the system heap.
struct ITEM_MENU_LIST {
    ITEM_MENU_LIST(int type, int world, int use);
    ~ITEM_MENU_LIST();
    ITEM_MENU_LIST(const ITEM_MENU_LIST&) = delete;
    ITEM_MENU_LIST& operator=(const ITEM_MENU_LIST&) = delete;

    int Build() { return Fill(1); }
    // Counts the matching items; with `write` stores them. The count.
    int Fill(int write);
    void Free();
    // The item of a row, -1 outside the list.
    int Get(int row) const { return row >= 0 && row < count ? items[row] : -1; }

    int16_t type, world, use;
    int16_t* items = nullptr;
    int16_t count = 0;
};

constexpr int ITEM_MENU_ROWS = 7;
constexpr int ITEM_MENU_ROW_STEP = 30;

// Why the item in that row of a tab cannot be used now: 0 it can, 1 never
// from the menu, 2 not now (a film with the camera not ready, a healing item
// at full health), 3 the film already loaded.
int ItemMenuUseCheck(int tab, int row);
void ItemMenuUpdate();

// The page's state, for tests and the hooks.
int ItemMenuGetTab();
int ItemMenuGetStep();
int ItemMenuGetCsrIndex(int tab);
int ItemMenuGetCsrViewRow(int tab);
const ITEM_MENU_LIST* ItemMenuGetList(int tab);
// The page's picture players (0 the first of the item's pair, 1 the
// second); null while the page is not up.
const MENU_PIC* ItemMenuGetPic(int i);

int init_StoryMenu_Item();
int one_StoryMenu_Item();
int end_StoryMenu_Item();

int ItemMenuWasiHook(const B2D_HOOK_ARGS* args);
int ItemMenuNameHook(const B2D_HOOK_ARGS* args);
int ItemMenuCntHook(const B2D_HOOK_ARGS* args);
int ItemMenuPicHook(const B2D_HOOK_ARGS* args);
