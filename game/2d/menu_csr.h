// Menu cursor works: one cursor (CSR_ITEM) over a grid of 16-bit cell ids
// with its horizontal and vertical scroll views, and the grid it owns. The
// same operations come three times: on a pool of 128 works by handle
// (MenuCsr...), on a work of the caller's (MenuCsrWork...), and once more on
// a caller's work with a richer positioning call (MenuCsrObj...). Each menu
// uses fixed handles of its own; a handle outside 0..127 is refused (the
// operation does nothing and answers -1, 0 or null). Grids come from the
// system heap and are freed by Release; the preset table is never freed.
// Game thread only.
#pragma once

#include <cstdint>

#include "game/common/csr.h"

struct MENU_CSR_WRK {
    CSR_ITEM item;
    CSR_VIEW view_x;
    CSR_VIEW view_y;
};

inline constexpr int MENU_CSR_MAX = 128;
extern MENU_CSR_WRK menu_csr_wrk[MENU_CSR_MAX];

// Marks empty cells (0xFFFF) or changes ids of a freshly made grid.
using MenuCsrFilter = void (*)(uint16_t* grid, int columns, int rows);

// The preset table: row 0 is 2 columns x 4 rows of 0, 4 / 1, 5 / 2, 6 / 2, 7
// (the start menu's costume grid, whose left column has three entries).
inline constexpr int MENU_CSR_TBL_ROWS = 1;
// A row of the preset table, or null for another row.
const uint16_t* MenuCsrGetTbl(int row);

// ---- Pool ------------------------------------------------------------------------
void MenuCsrInit(int handle, int columns, int rows, int options);
void MenuCsrInitWithFilter(int handle, MenuCsrFilter filter, int columns, int rows, int options);
void MenuCsrInitTbl(int handle, int row, int options);
void MenuCsrSetViewX(int handle, int visible, int margin);
void MenuCsrSetViewY(int handle, int visible, int margin);
void MenuCsrUpdate(int handle, int pad_mode);
void MenuCsrRelease(int handle);
int MenuCsrIsMovedSe(int handle, int sound);
void MenuCsrSetPos(int handle, int id);
int MenuCsrGetPos(int handle);
int MenuCsrGetTopX(int handle);
int MenuCsrGetTopY(int handle);
int MenuCsrGetPosX(int handle);
int MenuCsrGetPosY(int handle);
int MenuCsrPagePrevX(int handle);
int MenuCsrPageNextX(int handle);
int MenuCsrPagePrevY(int handle);
int MenuCsrPageNextY(int handle);
void MenuCsrSetFirst(int handle);
void MenuCsrSetLast(int handle);
int MenuCsrIsWrapY(int handle);
CSR_ITEM* MenuCsrGetWork(int handle);

// ---- Caller's work ------------------------------------------------------------------
void MenuCsrWorkInitNoFilter(MENU_CSR_WRK* work, int columns, int rows, int options);
void MenuCsrWorkInit(MENU_CSR_WRK* work, MenuCsrFilter filter, int columns, int rows, int options);
void MenuCsrWorkInitTbl(MENU_CSR_WRK* work, int row, int options);
void MenuCsrWorkSetViewX(MENU_CSR_WRK* work, int visible, int margin);
void MenuCsrWorkSetViewY(MENU_CSR_WRK* work, int visible, int margin);
// One frame of pad control.
void MenuCsrWorkUpdate(MENU_CSR_WRK* work, int pad_mode);
void MenuCsrWorkRelease(MENU_CSR_WRK* work);
// 1 when the cursor moved this frame; then plays `sound` unless it is below 0.
int MenuCsrWorkIsMovedSe(MENU_CSR_WRK* work, int sound);
void MenuCsrWorkSetPos(MENU_CSR_WRK* work, int id);
int MenuCsrWorkGetPos(const MENU_CSR_WRK* work);
// First visible column or row; -1 when that view is not in use.
int MenuCsrWorkGetTopX(const MENU_CSR_WRK* work);
int MenuCsrWorkGetTopY(const MENU_CSR_WRK* work);
// The cursor's place in a view; -1 when that view is not in use.
int MenuCsrWorkGetPosX(const MENU_CSR_WRK* work);
int MenuCsrWorkGetPosY(const MENU_CSR_WRK* work);
int MenuCsrWorkPagePrevX(MENU_CSR_WRK* work);
int MenuCsrWorkPageNextX(MENU_CSR_WRK* work);
int MenuCsrWorkPagePrevY(MENU_CSR_WRK* work);
int MenuCsrWorkPageNextY(MENU_CSR_WRK* work);
// On id 0 / on id rows - 1, placed on the last visible row of the view.
void MenuCsrWorkSetFirst(MENU_CSR_WRK* work);
void MenuCsrWorkSetLast(MENU_CSR_WRK* work);
// 1 when the cursor wrapped vertically this frame.
int MenuCsrWorkIsWrapY(const MENU_CSR_WRK* work);

// ---- Caller's work, story menus ---------------------------------------------------------
void MenuCsrObjInit(MENU_CSR_WRK* work, int columns, int rows, int options);
void MenuCsrObjInitTbl(MENU_CSR_WRK* work, int row, int options);
void MenuCsrObjSetViewX(MENU_CSR_WRK* work, int visible, int margin);
void MenuCsrObjSetViewY(MENU_CSR_WRK* work, int visible, int margin);
void MenuCsrObjUpdate(MENU_CSR_WRK* work, int pad_mode);
void MenuCsrObjRelease(MENU_CSR_WRK* work);
int MenuCsrObjIsMovedSe(MENU_CSR_WRK* work, int sound);
// On id; then, for x_in_view >= 0, the horizontal view's first column
// becomes first_column (when >= 0) and the cursor's place x_in_view;
// likewise vertically.
void MenuCsrObjSetPos(MENU_CSR_WRK* work, int id, int x_in_view, int y_in_view, int first_column, int first_row);
int MenuCsrObjGetPos(const MENU_CSR_WRK* work);
int MenuCsrObjGetTopX(const MENU_CSR_WRK* work);
int MenuCsrObjGetTopY(const MENU_CSR_WRK* work);
int MenuCsrObjGetViewPosX(const MENU_CSR_WRK* work);
int MenuCsrObjGetViewPosY(const MENU_CSR_WRK* work);
int MenuCsrObjPagePrevX(MENU_CSR_WRK* work);
int MenuCsrObjPageNextX(MENU_CSR_WRK* work);
int MenuCsrObjPagePrevY(MENU_CSR_WRK* work);
int MenuCsrObjPageNextY(MENU_CSR_WRK* work);
