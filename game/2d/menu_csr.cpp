/*
 * Wraps the Csr functions in cursor works, each joining one grid of ids with a view for either
 * axis. The MenuCsrWork functions act on an object the caller owns; the pool functions turn a
 * handle into an entry of menu_csr_wrk and forward to them. With a null work or a handle out of
 * range, actions do nothing and reads give -1 or 0. A work is set up, given its views, updated
 * from the pad and finally released, which returns an allocated grid to the system heap.
 */
#include "game/2d/menu_csr.h"

#include "game/sound/snd_ctrl.h"
#include "game/system/heap.h"

MENU_CSR_WRK menu_csr_wrk[MENU_CSR_MAX];

namespace {

constexpr int kTblColumns = 2;
constexpr int kTblRows = 4;
// The value 2 stands in two cells of the first row, so its eight cells hold seven different
// values.
constexpr uint16_t menu_csr_tbl[MENU_CSR_TBL_ROWS][kTblColumns * kTblRows] = {{0, 4, 1, 5, 2, 6, 2, 7}};

// Null for a handle outside the pool, which the MenuCsrWork functions all accept.
MENU_CSR_WRK* Pooled(int handle) { return handle >= 0 && handle < MENU_CSR_MAX ? &menu_csr_wrk[handle] : nullptr; }

// A work with a grid to walk.
bool Live(const MENU_CSR_WRK* work) { return work && work->item.table; }

}  // namespace

const uint16_t* MenuCsrGetTbl(int row) { return row >= 0 && row < MENU_CSR_TBL_ROWS ? menu_csr_tbl[row] : nullptr; }

// ---- Caller's work ------------------------------------------------------------------

void MenuCsrWorkInitNoFilter(MENU_CSR_WRK* work, int columns, int rows, int options) {
    MenuCsrWorkInit(work, nullptr, columns, rows, options);
}

// Clearing the work drops the grid pointer it held, so a work in use must be released first. If
// the heap has no room the work stays without a grid, and the Live test then turns later moves
// into no-ops.
void MenuCsrWorkInit(MENU_CSR_WRK* work, MenuCsrFilter filter, int columns, int rows, int options) {
    if (!work) return;
    *work = MENU_CSR_WRK{};
    // The cursor counts at least one column and one row.
    const int cells = (columns > 0 ? columns : 1) * (rows > 0 ? rows : 1);
    // Two bytes a cell: 0 columns by 5 rows counts as 5 cells and takes 10 bytes.
    auto* grid = static_cast<uint16_t*>(heapCtrlMalloc(GetSystemHeapWrkP(), cells * 2));
    if (!grid) return;
    CsrInit(&work->item, &work->view_x, &work->view_y, grid, columns, rows, 0, options);
    if (filter) {
        // The filter gets the sizes held in the cursor after CsrInit, not the raw arguments, and
        // edits the grid in place.
        filter(grid, work->item.columns, work->item.rows);
        CsrItemSkipOff(&work->item);  // the cursor's id from the filtered grid
    }
}

void MenuCsrWorkInitTbl(MENU_CSR_WRK* work, int row, int options) {
    const uint16_t* table = MenuCsrGetTbl(row);
    if (!work || !table) return;
    // Marked as provided: the cursor never writes into it and Release never
    // frees it.
    CsrInit(&work->item, &work->view_x, &work->view_y, const_cast<uint16_t*>(table), kTblColumns, kTblRows, 1,
            options);
}

void MenuCsrWorkSetViewX(MENU_CSR_WRK* work, int visible, int margin) {
    if (work) CsrViewInitX(&work->item, &work->view_x, visible, margin);
}

void MenuCsrWorkSetViewY(MENU_CSR_WRK* work, int visible, int margin) {
    if (work) CsrViewInitY(&work->item, &work->view_y, visible, margin);
}

void MenuCsrWorkUpdate(MENU_CSR_WRK* work, int pad_mode) {
    if (Live(work)) CsrPadCtrl(&work->item, &work->view_x, &work->view_y, pad_mode);
}

void MenuCsrWorkRelease(MENU_CSR_WRK* work) {
    // Only a grid taken from the heap is given back. The clear at the end makes a second release
    // free nothing.
    if (!work) return;
    CsrRelease(&work->item);
    if (work->item.table && !work->item.provided) heapCtrlFree(GetSystemHeapWrkP(), work->item.table);
    *work = MENU_CSR_WRK{};
}

int MenuCsrWorkIsMovedSe(MENU_CSR_WRK* work, int sound) {
    // The flag is read but not cleared, so a second call while it is still set plays the sound
    // again. A negative sound asks without playing.
    if (!work || !(work->item.flags & CSR_MOVED)) return 0;
    if (sound >= 0) SndSePlay(static_cast<uint32_t>(sound), 100, 4096, 0, nullptr, 0);
    return 1;
}

void MenuCsrWorkSetPos(MENU_CSR_WRK* work, int id) {
    if (Live(work)) CsrSetId(&work->item, &work->view_x, &work->view_y, id);
}

int MenuCsrWorkGetPos(const MENU_CSR_WRK* work) { return Live(work) ? work->item.id : -1; }
// The four view reads need only a work, not a grid.
int MenuCsrWorkGetTopX(const MENU_CSR_WRK* work) { return work ? CsrViewGetTop(&work->view_x) : -1; }
int MenuCsrWorkGetTopY(const MENU_CSR_WRK* work) { return work ? CsrViewGetTop(&work->view_y) : -1; }
int MenuCsrWorkGetPosX(const MENU_CSR_WRK* work) { return work ? CsrViewGetPos(&work->view_x) : -1; }
int MenuCsrWorkGetPosY(const MENU_CSR_WRK* work) { return work ? CsrViewGetPos(&work->view_y) : -1; }
// Paging needs a grid; without one the answer is 0.
int MenuCsrWorkPagePrevX(MENU_CSR_WRK* work) { return Live(work) ? CsrPagePrevX(&work->item, &work->view_x) : 0; }
int MenuCsrWorkPageNextX(MENU_CSR_WRK* work) { return Live(work) ? CsrPageNextX(&work->item, &work->view_x) : 0; }
int MenuCsrWorkPagePrevY(MENU_CSR_WRK* work) { return Live(work) ? CsrPagePrevY(&work->item, &work->view_y) : 0; }
int MenuCsrWorkPageNextY(MENU_CSR_WRK* work) { return Live(work) ? CsrPageNextY(&work->item, &work->view_y) : 0; }

void MenuCsrWorkSetFirst(MENU_CSR_WRK* work) { MenuCsrWorkSetPos(work, 0); }

// The id set is the number of the last row, and the view is then placed so that the cursor sits on
// its last visible line: 10 rows with 4 visible give id 9 at view position 3. A row view not in
// use is left alone.
void MenuCsrWorkSetLast(MENU_CSR_WRK* work) {
    if (!Live(work)) return;
    CsrSetId(&work->item, &work->view_x, &work->view_y, work->item.rows - 1);
    if (work->view_y.in_use) CsrViewSetPosY(&work->item, &work->view_y, work->view_y.visible - 1);
}

int MenuCsrWorkIsWrapY(const MENU_CSR_WRK* work) { return work && (work->item.flags & CSR_ROW_EDGE) ? 1 : 0; }

// ---- Pool ------------------------------------------------------------------------

void MenuCsrInit(int handle, int columns, int rows, int options) {
    MenuCsrWorkInit(Pooled(handle), nullptr, columns, rows, options);
}
void MenuCsrInitWithFilter(int handle, MenuCsrFilter filter, int columns, int rows, int options) {
    MenuCsrWorkInit(Pooled(handle), filter, columns, rows, options);
}
void MenuCsrInitTbl(int handle, int row, int options) { MenuCsrWorkInitTbl(Pooled(handle), row, options); }
void MenuCsrSetViewX(int handle, int visible, int margin) { MenuCsrWorkSetViewX(Pooled(handle), visible, margin); }
void MenuCsrSetViewY(int handle, int visible, int margin) { MenuCsrWorkSetViewY(Pooled(handle), visible, margin); }
void MenuCsrUpdate(int handle, int pad_mode) { MenuCsrWorkUpdate(Pooled(handle), pad_mode); }
void MenuCsrRelease(int handle) { MenuCsrWorkRelease(Pooled(handle)); }
int MenuCsrIsMovedSe(int handle, int sound) { return MenuCsrWorkIsMovedSe(Pooled(handle), sound); }
void MenuCsrSetPos(int handle, int id) { MenuCsrWorkSetPos(Pooled(handle), id); }
int MenuCsrGetPos(int handle) { return MenuCsrWorkGetPos(Pooled(handle)); }
int MenuCsrGetTopX(int handle) { return MenuCsrWorkGetTopX(Pooled(handle)); }
int MenuCsrGetTopY(int handle) { return MenuCsrWorkGetTopY(Pooled(handle)); }
int MenuCsrGetPosX(int handle) { return MenuCsrWorkGetPosX(Pooled(handle)); }
int MenuCsrGetPosY(int handle) { return MenuCsrWorkGetPosY(Pooled(handle)); }
int MenuCsrPagePrevX(int handle) { return MenuCsrWorkPagePrevX(Pooled(handle)); }
int MenuCsrPageNextX(int handle) { return MenuCsrWorkPageNextX(Pooled(handle)); }
int MenuCsrPagePrevY(int handle) { return MenuCsrWorkPagePrevY(Pooled(handle)); }
int MenuCsrPageNextY(int handle) { return MenuCsrWorkPageNextY(Pooled(handle)); }
void MenuCsrSetFirst(int handle) { MenuCsrWorkSetFirst(Pooled(handle)); }
void MenuCsrSetLast(int handle) { MenuCsrWorkSetLast(Pooled(handle)); }
int MenuCsrIsWrapY(int handle) { return MenuCsrWorkIsWrapY(Pooled(handle)); }

// Hands out the entry's own cursor, so changes made through the pointer act on the pooled one;
// null for a handle outside the pool.
CSR_ITEM* MenuCsrGetWork(int handle) {
    MENU_CSR_WRK* work = Pooled(handle);
    return work ? &work->item : nullptr;
}
