/*
 * Moves menu cursors over tables of ids and over plain integer ranges, and keeps scroll windows in
 * step with them. For a table cursor, a pad step rebuilds the result flags, the search picks the
 * next cell, and the view update reads those same flags to scroll or jump, so the view update has
 * to follow the pad step. The menu mouse gets its turn after that. Setting a cursor directly
 * bypasses the flags and places the views at the cursor instead. The grid cursor shares none of
 * this state and handles pad, mouse and sound in a single Move call.
 */
#include "game/common/csr.h"

#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/2d/menu_mouse.h"
#include "game/system/pad_wrk.h"

namespace {

// Counted in pad steps: a button held from step 0 acts at steps 0, 10, 15, 20 and so on.
constexpr int kRepeatFirst = 10;
constexpr int kRepeatNext = 5;

// There is no bounds check, so callers pass a column and row inside the table. With 4 columns,
// column 1 of row 2 is entry 9.
uint16_t Cell(const CSR_ITEM* item, int column, int row) { return item->table[row * item->columns + column]; }

// Changes of cell go through here so that id always matches the table entry under the cursor.
void SetCell(CSR_ITEM* item, int column, int row) {
    item->column = static_cast<int16_t>(column);
    item->row = static_cast<int16_t>(row);
    item->id = Cell(item, column, row);
}

// From the current cell back, row by row, to the first filled cell; ends on
// (0, 0) when none precedes.
void SkipOff(CSR_ITEM* item) {
    int column = item->column, row = item->row;
    while (Cell(item, column, row) == CSR_EMPTY) {
        if (--column < 0) {
            column = item->columns - 1;
            if (--row < 0) {
                column = row = 0;
                break;
            }
        }
    }
    SetCell(item, column, row);
}

// Puts the cursor at the first place of each view in use. top is not held back near the end, so a
// cursor on the last row leaves that row as the only one in view.
void ViewsToCursor(const CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y) {
    if (view_x && view_x->in_use) {
        view_x->pos = 0;
        view_x->top = item->column;
    }
    if (view_y && view_y->in_use) {
        view_y->pos = 0;
        view_y->top = item->row;
    }
}

// Moves by (dc, dr) until a cell with another id; false when the search comes
// back to where it started.
bool Search(CSR_ITEM* item, int dc, int dr) {
    const int c0 = item->column, r0 = item->row;
    const uint16_t id0 = item->id;
    int c = c0, r = r0;
    // A walk along one axis is back at its start well before this many steps; the limit only
    // bounds the loop.
    const int limit = 4 * item->columns * item->rows + 8;
    for (int n = 0; n < limit; ++n) {
        c += dc;
        r += dr;
        if (c < 0 || c >= item->columns) {
            // Set as soon as the walk crosses the edge, even if no move follows, so it has to be
            // read together with CSR_MOVED.
            item->flags |= CSR_COLUMN_EDGE;
            if (item->flags & CSR_OPT_STOP_COLUMNS) {
                c = c < 0 ? 0 : item->columns - 1;
                // Turning round leads back over cells already rejected to the start, where the
                // search gives up. A stopping axis thus stays put, even when the cells between the
                // cursor and the edge are empty.
                dc = -dc;
            } else {
                c = c < 0 ? item->columns - 1 : 0;
            }
        }
        if (r < 0 || r >= item->rows) {
            item->flags |= CSR_ROW_EDGE;
            if (item->flags & CSR_OPT_STOP_ROWS) {
                r = r < 0 ? 0 : item->rows - 1;
                dr = -dr;
            } else {
                r = r < 0 ? item->rows - 1 : 0;
            }
        }
        if (c == c0 && r == r0) return false;
        const uint16_t id = Cell(item, c, r);
        // Neighbouring cells with the same id act as one wide item: one press leaves it whole
        // instead of stepping through its cells.
        if (id == id0 || id == CSR_EMPTY) continue;
        SetCell(item, c, r);
        item->flags |= CSR_MOVED;
        return true;
    }
    return false;
}

int ViewIndex(const CSR_ITEM* item, bool x) { return x ? item->column : item->row; }
int ViewCount(const CSR_ITEM* item, bool x) { return x ? item->columns : item->rows; }

// Scrolls without moving the cursor. pos is derived from the cursor, so it can fall outside 0 to
// visible - 1 when the cursor is not in the chosen window.
int SetTop(const CSR_ITEM* item, CSR_VIEW* view, int top, bool x) {
    const int count = ViewCount(item, x);
    if (top > count - 1) top = count - 1;
    if (top < 0) top = 0;
    view->top = static_cast<int16_t>(top);
    view->pos = static_cast<int16_t>(ViewIndex(item, x) - top);
    return top;
}

// Keeps the cursor and derives top: index 7 at position 2 gives top 5. A position greater than the
// index makes top negative.
int SetPos(const CSR_ITEM* item, CSR_VIEW* view, int position, bool x) {
    if (position > view->visible - 1) position = view->visible - 1;
    if (position < 0) position = 0;
    view->pos = static_cast<int16_t>(position);
    view->top = static_cast<int16_t>(ViewIndex(item, x) - position);
    return position;
}

// One axis of CsrViewUpdate: dec_bit and inc_bit are the moves toward index 0
// and away from it, stop the option that stops this axis at its edges.
void UpdateAxis(const CSR_ITEM* item, CSR_VIEW* view, bool x, uint16_t dec_bit, uint16_t inc_bit, uint16_t edge_bit,
                uint16_t stop) {
    if (!view || !view->in_use) return;
    const bool back = item->flags & dec_bit;
    if (!back && !(item->flags & inc_bit)) return;
    const int index = ViewIndex(item, x), count = ViewCount(item, x);
    if (!(item->flags & edge_bit)) {
        if (back) CsrViewDec(view);
        else CsrViewInc(view, count);
        return;
    }
    // Across the edge: going back, a wrapping axis lands on the last page and a
    // stopping one on the first; going on, the other way round.
    const bool stops = item->flags & stop;
    if (back != stops) {
        CsrViewJumpLast(view, index, count);
    } else {
        view->pos = static_cast<int16_t>(index);
        view->top = 0;
    }
}

// Moves by one view length and keeps the position in the view where it can. With 10 rows, 4
// visible and the cursor at 3 (position 3), Next goes to 7, then 9, then wraps to 0. Prev from 9
// goes to 5, 1, 0, then wraps to 9. Returns 0 without moving when the view is unused or already
// shows everything.
int Page(CSR_ITEM* item, CSR_VIEW* view, bool x, bool next) {
    const int count = ViewCount(item, x);
    if (!view || !view->in_use || view->visible >= count) return 0;
    const int index = ViewIndex(item, x), visible = view->visible;
    int target, position = view->pos;
    if (!next) {
        if (index == 0) {
            target = count - 1;
            position = visible - 1;
        } else if (visible < index) {
            target = index - visible;
            // A larger position would put top below 0: going from 5 to 1 at position 3 gives
            // position 1 and top 0.
            if (position > target) position = target;
        } else {
            target = position = 0;
        }
    } else {
        if (index == count - 1) {
            target = position = 0;
        } else if (index + visible < count - 1) {
            target = index + visible;
        } else {
            target = count - 1;
            position = visible - 1;
        }
    }
    if (x) CsrItemSetXY(item, target, item->row);
    else CsrItemSetXY(item, item->column, target);
    if (position > visible - 1) position = visible - 1;
    if (position < 0) position = 0;
    // Read back because an empty target cell sends the cursor to an earlier one; top and the
    // result have to follow where it really landed.
    const int now = ViewIndex(item, x);
    view->pos = static_cast<int16_t>(position);
    view->top = static_cast<int16_t>(now - position);
    return next ? now == count - 1 : now == 0;
}

// The mask has 32 bits, so positions outside 0 to 31 can't be skipped.
bool Skipped(const CSR_GRID::Axis& a, int position) {
    return position >= 0 && position <= 31 && (a.skip & (1u << position));
}

// One step of a grid axis; the edge flags are below (toward min) and above.
void StepAxis(CSR_GRID::Axis& a, int delta, bool wrap, int32_t* edge, int below, int above) {
    int p = a.pos;
    const int start = p;
    const int limit = a.max - a.min + 2;
    for (int n = 0; n < limit + 32; ++n) {
        p += delta;
        if (p < a.min || p > a.max) {
            *edge |= p < a.min ? below : above;
            if (!wrap) return;
            p = p < a.min ? a.max : a.min;
        }
        // Reaching the start again ends the loop when every other position is skipped.
        if (p == start || !Skipped(a, p)) break;
    }
    a.pos = p;
}

}  // namespace

// Keeps the caller's table pointer, so the table has to outlive the cursor and hold columns * rows
// entries. The start is (0, 0) with nothing before it, so a provided table whose first cell is
// empty returns CSR_EMPTY.
uint16_t CsrItemInit(CSR_ITEM* item, uint16_t* table, int columns, int rows, int provided, int options) {
    if (columns <= 0) columns = rows = 1;
    if (rows <= 0) rows = 1;
    item->table = table;
    item->columns = static_cast<int16_t>(columns);
    item->rows = static_cast<int16_t>(rows);
    item->column = item->row = 0;
    item->repeat_timer = 1;
    // With no buttons remembered, one already held at init counts as a new press on the first pad
    // step.
    item->prev_buttons[0] = item->prev_buttons[1] = 0;
    item->provided = provided;
    // Only the option bits are taken, so a caller can't preset step results.
    item->flags = static_cast<uint16_t>(options & 0xF);
    if (!provided) {
        for (int i = 0; i < columns * rows; ++i) table[i] = static_cast<uint16_t>(i);
    }
    SkipOff(item);
    return item->id;
}

uint16_t CsrInit(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, uint16_t* table, int columns, int rows,
                 int provided, int options) {
    const uint16_t id = CsrItemInit(item, table, columns, rows, provided, options);
    // The reset marks the views as unused, so CsrViewInit has to come after this call, not before.
    if (view_x) CsrViewReset(view_x);
    if (view_y) CsrViewReset(view_y);
    return id;
}

// Nothing to free: the cursor owns no memory and the table belongs to the caller.
void CsrItemRelease(CSR_ITEM*) {}
void CsrRelease(CSR_ITEM*) {}

// An unknown id returns -1 and leaves the cursor where it was.
int CsrItemSetId(CSR_ITEM* item, int id) {
    const int found = CsrItemFind(item, id);
    if (found < 0) return -1;
    SetCell(item, found >> 16, found & 0xFFFF);
    return item->id;
}

int CsrSetId(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int id) {
    const int result = CsrItemSetId(item, id);
    if (result >= 0) ViewsToCursor(item, view_x, view_y);
    return result;
}

// Out of range returns -1 and changes nothing. An empty cell is accepted but moves the cursor back
// to an earlier filled one, so the returned id may belong to another cell.
int CsrItemSetXY(CSR_ITEM* item, int column, int row) {
    if (column < 0 || column >= item->columns || row < 0 || row >= item->rows) return -1;
    item->column = static_cast<int16_t>(column);
    item->row = static_cast<int16_t>(row);
    SkipOff(item);
    return item->id;
}

int CsrSetXY(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int column, int row) {
    const int result = CsrItemSetXY(item, column, row);
    if (result >= 0) ViewsToCursor(item, view_x, view_y);
    return result;
}

uint16_t CsrItemSkipOff(CSR_ITEM* item) {
    SkipOff(item);
    return item->id;
}

// Rows are searched from the top and each from the left, so an id filling several cells is found
// at its first one. The ids are compared as int, so -1 matches no cell, not even an empty one.
int CsrItemFind(const CSR_ITEM* item, int id) {
    for (int r = 0; r < item->rows; ++r) {
        for (int c = 0; c < item->columns; ++c) {
            if (Cell(item, c, r) == id) return (c << 16) | r;
        }
    }
    return -1;
}

// The direction bit tells what was pressed and CSR_MOVED whether the cursor went anywhere. The
// repeat timer is shared by both ports, while the remembered buttons are kept per port.
int CsrItemPadCtrl(CSR_ITEM* item, int port) {
    item->flags &= 0xF;
    if (port < 0 || port > 1) return item->flags;
    uint16_t relevant = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;
    if (item->flags & CSR_OPT_L1R1) relevant |= PAD_L1 | PAD_R1;
    if (item->flags & CSR_OPT_L2R2) relevant |= PAD_L2 | PAD_R2;
    const uint16_t held = pad_wrk[port].held & relevant;
    const uint16_t prev = item->prev_buttons[port];
    item->prev_buttons[port] = held;

    bool act;
    // One button held over from the last step is enough to continue the repeat, so adding a second
    // direction is not a new press.
    if (held & prev) {
        act = item->repeat_timer <= 1;
        if (act) item->repeat_timer = kRepeatNext;
        else --item->repeat_timer;
    } else if (held) {
        item->flags |= CSR_NEW_PRESS;
        item->repeat_timer = kRepeatFirst;
        act = true;
    } else {
        act = item->repeat_timer <= 0;
        if (act) item->repeat_timer = kRepeatNext;
    }
    if (!act || !held) return item->flags;

    const struct {
        uint16_t button;
        uint16_t bit;
    } shoulders[] = {{PAD_L1, CSR_L1}, {PAD_R1, CSR_R1}, {PAD_L2, CSR_L2}, {PAD_R2, CSR_R2}};
    // An enabled shoulder button is only reported: it ends the step, and a direction held with it
    // does not move the cursor.
    for (const auto& s : shoulders) {
        if (held & s.button) {
            item->flags |= s.bit;
            return item->flags;
        }
    }
    // One direction per step, vertical first, so a diagonal moves only up or down.
    if (held & PAD_UP) {
        item->flags |= CSR_UP;
        Search(item, 0, -1);
    } else if (held & PAD_DOWN) {
        item->flags |= CSR_DOWN;
        Search(item, 0, 1);
    } else if (held & PAD_RIGHT) {
        item->flags |= CSR_RIGHT;
        Search(item, 1, 0);
    } else if (held & PAD_LEFT) {
        item->flags |= CSR_LEFT;
        Search(item, -1, 0);
    }
    return item->flags;
}

int CsrPadCtrl(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y, int port) {
    CsrItemPadCtrl(item, port);
    CsrViewUpdate(item, view_x, view_y);
    MenuMouseCsrClaim(item);
    MenuMouseCsrApply(item, view_x, view_y);
    return item->flags;
}

void CsrViewReset(CSR_VIEW* view) { *view = {-1, -1, -1, -1, -1, 0}; }

// A visible count outside 1 to total - 1 becomes total, which leaves nothing to scroll. The view
// starts at 0 whatever the cursor's place, so a cursor elsewhere needs one of the set calls
// afterwards.
void CsrViewInit(CSR_VIEW* view, int visible, int margin, int total) {
    view->in_use = 1;
    if (total <= 0) visible = 1;
    else if (!(visible > 0 && visible < total)) visible = total;
    if (margin < 0) margin = 0;
    view->visible = static_cast<int16_t>(visible);
    view->margin = static_cast<int16_t>(margin);
    view->limit = static_cast<int16_t>(margin > 0 ? visible - margin - 1 : visible - 1);
    view->pos = view->top = 0;
}

void CsrViewInitX(const CSR_ITEM* item, CSR_VIEW* view, int visible, int margin) {
    CsrViewInit(view, visible, margin, item->columns);
}

void CsrViewInitY(const CSR_ITEM* item, CSR_VIEW* view, int visible, int margin) {
    CsrViewInit(view, visible, margin, item->rows);
}

void CsrViewJumpFirst(CSR_VIEW* view, int position) {
    view->pos = static_cast<int16_t>(position);
    view->top = 0;
}

// With 10 entries, 4 visible and position 9, top becomes 6 and pos 3.
void CsrViewJumpLast(CSR_VIEW* view, int position, int total) {
    view->top = static_cast<int16_t>(total - view->visible);
    view->pos = static_cast<int16_t>(position + view->visible - total);
}

// Scrolls once the cursor is within the margin; at the very top it walks through the margin to
// position 0 instead.
void CsrViewDec(CSR_VIEW* view) {
    if (view->top > 0 && view->pos <= view->margin) --view->top;
    else if (view->pos > 0) --view->pos;
}

// With 10 entries, 5 visible and margin 1, limit is 3: pos climbs to 3, top then scrolls from 0 to
// 5, and pos takes the last step to 4.
void CsrViewInc(CSR_VIEW* view, int total) {
    if (view->top < total - view->visible && view->pos >= view->limit) ++view->top;
    else if (view->pos < view->visible - 1) ++view->pos;
}

void CsrViewUpdate(const CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y) {
    // A press blocked at an edge still sets the edge bit, and without this test it would make the
    // view jump.
    if (!(item->flags & CSR_MOVED)) return;
    UpdateAxis(item, view_y, false, CSR_UP, CSR_DOWN, CSR_ROW_EDGE, CSR_OPT_STOP_ROWS);
    UpdateAxis(item, view_x, true, CSR_LEFT, CSR_RIGHT, CSR_COLUMN_EDGE, CSR_OPT_STOP_COLUMNS);
}

int CsrViewSetTopX(const CSR_ITEM* item, CSR_VIEW* view, int top) { return SetTop(item, view, top, true); }
int CsrViewSetTopY(const CSR_ITEM* item, CSR_VIEW* view, int top) { return SetTop(item, view, top, false); }
int CsrViewSetPosX(const CSR_ITEM* item, CSR_VIEW* view, int position) { return SetPos(item, view, position, true); }
int CsrViewSetPosY(const CSR_ITEM* item, CSR_VIEW* view, int position) {
    return SetPos(item, view, position, false);
}
int CsrViewGetTop(const CSR_VIEW* view) { return view->in_use ? view->top : -1; }
int CsrViewGetPos(const CSR_VIEW* view) { return view->in_use ? view->pos : -1; }

int CsrPagePrevX(CSR_ITEM* item, CSR_VIEW* view) { return Page(item, view, true, false); }
int CsrPageNextX(CSR_ITEM* item, CSR_VIEW* view) { return Page(item, view, true, true); }
int CsrPagePrevY(CSR_ITEM* item, CSR_VIEW* view) { return Page(item, view, false, false); }
int CsrPageNextY(CSR_ITEM* item, CSR_VIEW* view) { return Page(item, view, false, true); }

CSR_GRID::CSR_GRID() : axis{}, wrap(0), edge(0), options(0), spare(-1) {}

// Puts the cursor at min, so SetPos belongs after it. The skip mask is kept from before.
void CSR_GRID::SetRange(int a, int min, int max) {
    if (a < 0 || a > 1) return;
    axis[a].min = min;
    axis[a].max = max;
    axis[a].pos = min;
}

// Clamps to the range but does not look at the skip mask, so the cursor can be placed on a skipped
// position.
void CSR_GRID::SetPos(int a, int position) {
    if (a < 0 || a > 1) return;
    if (position < axis[a].min) position = axis[a].min;
    if (position > axis[a].max) position = axis[a].max;
    axis[a].pos = position;
}

void CSR_GRID::AddSkip(int a, uint32_t mask) {
    if (a >= 0 && a <= 1) axis[a].skip |= mask;
}

void CSR_GRID::SetSkip(int a, int position, int on) {
    if (a < 0 || a > 1 || position < 0 || position > 31) return;
    if (on) axis[a].skip |= 1u << position;
    else axis[a].skip &= ~(1u << position);
}

void CSR_GRID::ClearSkip(int a) {
    if (a >= 0 && a <= 1) axis[a].skip = 0;
}

// The pad moves at most one axis per call, tried in the order left, right, up, down. The result is
// the direction asked for, so it is not 0 even when a non-wrapping edge held the cursor; edge
// tells that case.
int CSR_GRID::Move() {
    edge = 0;
    int delta[2] = {0, 0};
    const int left = PAD_LEFT | ((options & 1) ? PAD_L2 : 0);
    const int right = PAD_RIGHT | ((options & 1) ? PAD_R2 : 0);
    const int up = PAD_UP | ((options & 2) ? PAD_L1 : 0);
    const int down = PAD_DOWN | ((options & 2) ? PAD_R1 : 0);
    if (CheckPadRptPlaySe(left, -1, 0)) delta[0] = -1;
    else if (CheckPadRptPlaySe(right, -1, 0)) delta[0] = 1;
    else if (CheckPadRptPlaySe(up, -1, 0)) delta[1] = -1;
    else if (CheckPadRptPlaySe(down, -1, 0)) delta[1] = 1;
    if (delta[0]) StepAxis(axis[0], delta[0], wrap & 1, &edge, 1, 4);
    if (delta[1]) StepAxis(axis[1], delta[1], wrap & 2, &edge, 2, 8);
    int clicked_axis = -1;
    const int clicked = MenuMouseGridApply(this, &clicked_axis);
    // A mouse result replaces the pad's direction on its axis, so the sound choice and the return
    // value below cover it too.
    if (clicked != 0 && (clicked_axis == 0 || clicked_axis == 1)) delta[clicked_axis] = clicked;
    MenuMouseGridClaim(this);
    if ((delta[0] && (options & 0x10)) || (delta[1] && (options & 0x20))) SndSePlay(1, 100, 4096, 0, nullptr, 0);
    return delta[0] | delta[1];
}
