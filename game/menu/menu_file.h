// The file menu: phase 62 below the story menu, where the player reads the
// memos. A column of category tabs, the memos of the chosen tab as title
// pictures paged by 9, the page view of one memo (phase 86) with its text
// page by page, its picture and stepping to the neighbouring memos, and a
// one-time explanation on the first visit (phase 87). It can also be opened
// from outside the story menu and then returns to the phase that opened it.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/menu_csr.h"

struct B2D_HOOK_ARGS;
struct MEMO_LIST;

constexpr int MENU_FILE_TABS = 4;
constexpr int MENU_FILE_TAB_ROWS = 5;   // tabs shown at once
constexpr int MENU_FILE_ROWS = 9;       // memos shown at once
constexpr int MENU_FILE_ROW_STEP = 27;  // pixels between rows and between tabs
constexpr int MENU_FILE_PAGE_CSR = 86;  // the pooled cursor of the page view

struct MENU_FILE_WRK {
    int16_t came_from;  // -1 none, 57 from the top page
    int32_t focus;      // 0 tabs, 1 memo rows
    int32_t focus_prev;
    int32_t started;
    int32_t tab_num;
    int16_t tab_cat[MENU_FILE_TABS];
    MEMO_LIST* list[MENU_FILE_TABS];
    MENU_CSR_WRK tab_csr;
    MENU_CSR_WRK row_csr[MENU_FILE_TABS];
    int32_t layout;         // layout handle, -1 none
    int16_t detail_from;    // the phase the page view came from
};
extern MENU_FILE_WRK menu_file;

int MenuFileGetTab();
int MenuFileGetRow();
void MenuFileSetRow(int row);
int MenuFileGetMemo();
int MenuFileListGetMemo(int tab, int row);
int MenuFileGetPageNum();
int MenuFileGetMemoPage();
int MenuFileStepMemo(int direction);

// Builds the tabs and their lists (found memos only before any clear, all
// memos of every category after one), the cursors, and places them on the
// requested memo.
void MenuFileListBuild();
void MenuFileListFree();
// The per-frame upkeep of phases 62, 86 and 87.
void MenuFileListMain(int windows);

int MenuFileTabHook(const B2D_HOOK_ARGS* args);
int MenuFileListHook(const B2D_HOOK_ARGS* args);
int MenuFileCsrTitleHook(const B2D_HOOK_ARGS* args);
int MenuFileNewHook(const B2D_HOOK_ARGS* args);
int MenuFileCategoryHook(const B2D_HOOK_ARGS* args);
int MenuFileTextHook(const B2D_HOOK_ARGS* args);
int MenuFilePicHook(const B2D_HOOK_ARGS* args);
int MenuFilePanelHook(const B2D_HOOK_ARGS* args);
int MenuFilePageNumHook(const B2D_HOOK_ARGS* args);

int init_StoryMenu_File();
int one_StoryMenu_File();
int end_StoryMenu_File();
int init_StoryMenu_FileDetail();
int one_StoryMenu_FileDetail();
int end_StoryMenu_FileDetail();
int init_StoryMenu_FileFirst();
int one_StoryMenu_FileFirst();
int end_StoryMenu_FileFirst();
