// Menu cursors: CSR_ITEM walks a table of 16-bit item ids laid out in
// columns and rows, driven by the pad with key repeat, skipping empty cells
// (0xFFFF) and wrapping or stopping at the edges; CSR_VIEW is the scroll
// window that follows it along one axis; CSR_GRID is a lighter two-axis
// cursor over integer ranges with skipped positions. Both let the menu mouse
// move them too. Game thread only.
#pragma once

#include <cstdint>

constexpr uint16_t CSR_EMPTY = 0xFFFF;

// Options (low 4 flag bits).
enum : uint16_t {
    CSR_OPT_STOP_ROWS = 0x1,     // rows stop at the first and last row
    CSR_OPT_STOP_COLUMNS = 0x2,  // columns stop at the edges
    CSR_OPT_L1R1 = 0x4,
    CSR_OPT_L2R2 = 0x8,
};
// Step results (upper flag bits, rebuilt by every pad step).
enum : uint16_t {
    CSR_RIGHT = 0x0010, CSR_LEFT = 0x0020, CSR_UP = 0x0040, CSR_DOWN = 0x0080,
    CSR_L1 = 0x0100, CSR_L2 = 0x0200, CSR_R1 = 0x0400, CSR_R2 = 0x0800,
    CSR_MOVED = 0x1000, CSR_ROW_EDGE = 0x2000, CSR_COLUMN_EDGE = 0x4000, CSR_NEW_PRESS = 0x8000,
};

struct CSR_ITEM {
    uint16_t* table;  // columns x rows ids, row-major
    int16_t columns;
    int16_t rows;
    uint16_t id;  // the id under the cursor
    int16_t column;
    int16_t row;
    int16_t repeat_timer;
    uint16_t prev_buttons[2];  // relevant buttons held at the last step, per port
    int32_t provided;          // 0: the table is filled with 0, 1, 2, ... at init
    uint16_t flags;
};

struct CSR_VIEW {
    int16_t visible;
    int16_t margin;
    int16_t limit;  // in-view position from which moving on scrolls
    int16_t pos;    // the cursor's position within the view
    int16_t top;    // first visible index
    int32_t in_use;
};

struct CSR_GRID {
    struct Axis {
        int32_t min;
        int32_t max;
        int32_t pos;
        uint32_t skip;  // bit n: position n is skipped
    };
    Axis axis[2];  // 0 horizontal, 1 vertical
    int32_t wrap;  // bit 0 horizontal, bit 1 vertical
    int32_t edge;  // of the last move: 1 left, 2 top, 4 right, 8 bottom
    int32_t options;  // 1 L2/R2 move horizontally, 2 L1/R1 vertically, 0x10/0x20 sounds
    int32_t spare;

    CSR_GRID();
    void SetRange(int a, int min, int max);
    void SetPos(int a, int position);
    void AddSkip(int a, uint32_t mask);
    void SetSkip(int a, int position, int on);
    void ClearSkip(int a);
    // One step from port 0's repeat mask and the menu mouse; -1, 0 or 1 per
    // axis, ORed.
    int Move();
};

uint16_t CsrItemInit(CSR_ITEM* item, uint16_t* table, int columns, int rows, int provided, int options);
uint16_t CsrInit(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, uint16_t* table, int columns, int rows,
                 int provided, int options);
void CsrItemRelease(CSR_ITEM* item);
void CsrRelease(CSR_ITEM* item);
int CsrItemSetId(CSR_ITEM* item, int id);
int CsrSetId(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int id);
int CsrItemSetXY(CSR_ITEM* item, int column, int row);
int CsrSetXY(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int column, int row);
uint16_t CsrItemSkipOff(CSR_ITEM* item);
// Column in the high 16 bits, row in the low 16, or -1.
int CsrItemFind(const CSR_ITEM* item, int id);
// One pad step; returns the flags.
int CsrItemPadCtrl(CSR_ITEM* item, int port);
int CsrPadCtrl(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int port);

void CsrViewReset(CSR_VIEW* view);
void CsrViewInit(CSR_VIEW* view, int visible, int margin, int total);
void CsrViewInitX(const CSR_ITEM* item, CSR_VIEW* view, int visible, int margin);
void CsrViewInitY(const CSR_ITEM* item, CSR_VIEW* view, int visible, int margin);
void CsrViewJumpFirst(CSR_VIEW* view, int position);
void CsrViewJumpLast(CSR_VIEW* view, int position, int total);
void CsrViewDec(CSR_VIEW* view);
void CsrViewInc(CSR_VIEW* view, int total);
void CsrViewUpdate(const CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y);
int CsrViewSetTopX(const CSR_ITEM* item, CSR_VIEW* view, int top);
int CsrViewSetTopY(const CSR_ITEM* item, CSR_VIEW* view, int top);
int CsrViewSetPosX(const CSR_ITEM* item, CSR_VIEW* view, int position);
int CsrViewSetPosY(const CSR_ITEM* item, CSR_VIEW* view, int position);
int CsrViewGetTop(const CSR_VIEW* view);
int CsrViewGetPos(const CSR_VIEW* view);
// Page by the view's visible count; 1 when the new index is the first (Prev)
// or the last (Next).
int CsrPagePrevX(CSR_ITEM* item, CSR_VIEW* view);
int CsrPageNextX(CSR_ITEM* item, CSR_VIEW* view);
int CsrPagePrevY(CSR_ITEM* item, CSR_VIEW* view);
int CsrPageNextY(CSR_ITEM* item, CSR_VIEW* view);
