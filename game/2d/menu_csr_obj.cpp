// The story menus' form of the menu cursor work.
#include "game/2d/menu_csr.h"

// Gives each cell its own index as id, row by row: with 3 columns and 2 rows, column 2 of row 1
// gets 1 * 3 + 2 = 5. No filter runs, so the numbering covers the whole grid.
void MenuCsrObjInit(MENU_CSR_WRK* work, int columns, int rows, int options) {
    MenuCsrWorkInit(work, nullptr, columns, rows, options);
    // Without a grid there is nothing to number.
    if (!work || !work->item.table) return;
    const int cells = work->item.columns * work->item.rows;
    for (int i = 0; i < cells; ++i) work->item.table[i] = static_cast<uint16_t>(i);
}

void MenuCsrObjInitTbl(MENU_CSR_WRK* work, int row, int options) { MenuCsrWorkInitTbl(work, row, options); }
void MenuCsrObjSetViewX(MENU_CSR_WRK* work, int visible, int margin) { MenuCsrWorkSetViewX(work, visible, margin); }
void MenuCsrObjSetViewY(MENU_CSR_WRK* work, int visible, int margin) { MenuCsrWorkSetViewY(work, visible, margin); }
void MenuCsrObjUpdate(MENU_CSR_WRK* work, int pad_mode) { MenuCsrWorkUpdate(work, pad_mode); }
void MenuCsrObjRelease(MENU_CSR_WRK* work) { MenuCsrWorkRelease(work); }
int MenuCsrObjIsMovedSe(MENU_CSR_WRK* work, int sound) { return MenuCsrWorkIsMovedSe(work, sound); }

void MenuCsrObjSetPos(MENU_CSR_WRK* work, int id, int x_in_view, int y_in_view, int first_column, int first_row) {
    // The move comes first because the view fields written below must have the last word.
    MenuCsrWorkSetPos(work, id);
    if (!work) return;
    if (x_in_view >= 0) {
        // A first column below 0 keeps the scroll position that the move left. Nothing here checks
        // the numbers against each other, so the caller must pick a matching pair: a cursor in
        // column 5 with its view starting at column 3 needs x_in_view 2.
        if (first_column >= 0) work->view_x.top = static_cast<int16_t>(first_column);
        work->view_x.pos = static_cast<int16_t>(x_in_view);
    }
    if (y_in_view >= 0) {
        if (first_row >= 0) work->view_y.top = static_cast<int16_t>(first_row);
        work->view_y.pos = static_cast<int16_t>(y_in_view);
    }
}

int MenuCsrObjGetPos(const MENU_CSR_WRK* work) { return MenuCsrWorkGetPos(work); }
int MenuCsrObjGetTopX(const MENU_CSR_WRK* work) { return MenuCsrWorkGetTopX(work); }
int MenuCsrObjGetTopY(const MENU_CSR_WRK* work) { return MenuCsrWorkGetTopY(work); }
int MenuCsrObjGetViewPosX(const MENU_CSR_WRK* work) { return MenuCsrWorkGetPosX(work); }
int MenuCsrObjGetViewPosY(const MENU_CSR_WRK* work) { return MenuCsrWorkGetPosY(work); }
int MenuCsrObjPagePrevX(MENU_CSR_WRK* work) { return MenuCsrWorkPagePrevX(work); }
int MenuCsrObjPageNextX(MENU_CSR_WRK* work) { return MenuCsrWorkPageNextX(work); }
int MenuCsrObjPagePrevY(MENU_CSR_WRK* work) { return MenuCsrWorkPagePrevY(work); }
int MenuCsrObjPageNextY(MENU_CSR_WRK* work) { return MenuCsrWorkPageNextY(work); }
