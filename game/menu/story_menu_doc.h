// The documents page of the story menu (phase 61): the documents obtained,
// on four tabs (papers, old books, letters, maps), the picture of the one
// under the cursor, and its two child phases that open it: the message view
// (84) for papers, books and letters, the map view (85) for maps. Game
// thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// The documents of one kind in row order (obtained ones only unless `all`),
// on the system heap.
struct DOC_LIST {
    explicit DOC_LIST(int kind, int all = 0);
    ~DOC_LIST();
    DOC_LIST(const DOC_LIST&) = delete;
    DOC_LIST& operator=(const DOC_LIST&) = delete;

    int Build() { return Fill(1); }
    int Fill(int write);  // the count; stores the rows when `write`
    void Free();
    int Get(int index) const { return index >= 0 && index < count ? rows[index] : -1; }

    int16_t kind;
    int32_t all;
    int16_t* rows = nullptr;
    int16_t count = 0;
};

constexpr int DOC_MENU_TABS = 4;
constexpr int DOC_MENU_ROWS = 7;
constexpr int DOC_MENU_ROW_STEP = 30;

int DocMenuGetTab();
int DocMenuGetStep();
int DocMenuGetNum(int tab);
// The cursor's list index of a tab: view row plus top row.
int DocCsrGetIndex(int tab);
// Puts the cursor on an entry (below 0 the last, at or past the count the
// first) with the view scrolled to it and kept full; the new index.
int DocCsrSetIndex(int tab, int index);
int DocMenuGetCurDoc();  // the document row under the cursor, -1 none
int DocListGetPic(int tab, int index);     // its first attached picture file, 0 none
int DocListGetPicNum(int tab, int index);  // the number of them
int DocMenuGetWdwAnim();
// The help line of the document under the cursor.
void DocMenuWdwUpdate();
void DocMenuUpdate();

int init_StoryMenu_Photo();
int one_StoryMenu_Photo();
int end_StoryMenu_Photo();
int init_StoryMenu_PhotoDetail();
int one_StoryMenu_PhotoDetail();
int end_StoryMenu_PhotoDetail();
int init_StoryMenu_PhotoMap();
int one_StoryMenu_PhotoMap();
int end_StoryMenu_PhotoMap();

int DocNameHook(const B2D_HOOK_ARGS* args);
int DocNewHook(const B2D_HOOK_ARGS* args);
int DocTitleHook(const B2D_HOOK_ARGS* args);
int DocPicHook(const B2D_HOOK_ARGS* args);
int PhotoMapPicHook(const B2D_HOOK_ARGS* args);
int PhotoMapNameHook(const B2D_HOOK_ARGS* args);
