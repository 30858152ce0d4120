/*
 * Turns the mouse over menu boxes into cursor moves and button presses. The cell and grid calls
 * test a box against the mouse and only note a wanted move in g_csr_move or g_grid_move;
 * MenuMouseCsrApply and MenuMouseGridApply later carry it out for the cursor or grid it was noted
 * for, unless it has gone stale. Presses go straight to Vantor_MenuMousePress, so a click both
 * notes a move and confirms. MenuMousePoll serves the button hints and the yes/no choice noted
 * through MenuMouseNoteChoice.
 */
#include "game/2d/menu_mouse.h"

#include <algorithm>
#include <cstdlib>

#include "game/2d/B2dGridSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/bp_obj.h"
#include "game/2d/menu_csr.h"
#include "game/common/cap_ctl.h"
#include "game/common/csr.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_renderer.h"

namespace {

constexpr int kConfirm = 5;
constexpr int kChoicePrev = 2, kChoiceNext = 3;
// In these two phases MenuMouseAskedPad leaves the mouse alone.
constexpr int kPhaseNormalPlay = 32, kPhaseFinder = 33;
// The hint layouts follow one another by language, so the language number is added to this file
// number.
constexpr int kHintLayoutFile = 4541;
// Applies to the hint layer and to each of its items: one that is mostly faded out takes no
// clicks.
constexpr int kHintAlphaMin = 63;
constexpr int kHintMax = 16;
// The range lies between icon ids 1010 and 1032, so an id is never both icon and label.
constexpr int kLabelFirst = 1011, kLabelLast = 1031;
constexpr float kChoiceWidth = 116.0f, kChoiceHeight = 26.0f;

// An icon with a second input stands for two buttons side by side: 1004 sends 8 from its left half
// and 10 from its right half.
struct HintIcon {
    int id;
    int input;
    int second;  // -1 none
};
const HintIcon mm_hint_icons[] = {
    {1000, 5, -1}, {1001, 4, -1}, {1002, 7, -1},  {1003, 6, -1},  {1004, 8, 10},  {1005, 9, 11},
    {1006, 2, -1}, {1007, 3, -1}, {1008, 13, -1}, {1009, 13, -1}, {1010, 8, -1},  {1032, 10, -1},
};

// MenuMouseClickMask takes the first entry that matches, so for mask 0x50 the 0x40 entry wins and
// input 5 is pressed.
struct MaskBit {
    int mask;
    int input;
};
// In priority order.
const MaskBit bits[] = {{0x40, 5}, {0x10, 4}, {0x20, 7}, {0x80, 6},  {0x800, 12},
                        {0x100, 13}, {0x04, 8}, {0x08, 10}, {0x01, 9}, {0x02, 11}};

// One move waits at a time, and a newer one replaces it. `read` is the mouse read count at the
// time of noting, from which Stale tells its age.
struct PendingCsr {
    CSR_ITEM* csr;
    int id;
    int read;
};
struct PendingGrid {
    CSR_GRID* grid;
    int axis;
    int position;
    int read;
};

PendingCsr g_csr_move{nullptr, 0, 0};
PendingGrid g_grid_move{nullptr, 0, 0, 0};
// Valid from MenuMouseNoteChoice to the next MenuMousePoll; -1 means no choice is on screen.
int g_choice = -1;
int g_choice_layout = -1;

bool In(const Vantor_MenuBox& b) { return Vantor_MenuMouseIn(b.x, b.y, b.width, b.height) != 0; }
bool Click(const Vantor_MenuBox& b) { return Vantor_MenuMouseClick(b.x, b.y, b.width, b.height) != 0; }
bool Hover(const Vantor_MenuBox& b) { return Vantor_MenuMouseHover(b.x, b.y, b.width, b.height) != 0; }
bool Button(int input, const Vantor_MenuBox& b) {
    return Vantor_MenuMouseButton(input, b.x, b.y, b.width, b.height) != 0;
}

// A move noted at read 10 may still be applied at read 11 but not at 12. Without this limit, a
// cursor that was not being updated would jump to an old target once it is updated again.
bool Stale(int read) { return Vantor_MenuMouseReadCount() - read > 1; }

// A handle outside the pool becomes null, which the public calls answer with 0.
MENU_CSR_WRK* Pooled(int handle) { return handle >= 0 && handle < MENU_CSR_MAX ? &menu_csr_wrk[handle] : nullptr; }

// The one-cell protocol.
int Cell(CSR_ITEM* item, int cell_id, const Vantor_MenuBox& box) {
    Vantor_MenuMouseBegin(0, nullptr);
    if (!In(box)) return 0;
    // The mouse is over the box, so the answer is 1, but an id that the grid does not hold must
    // not become a move.
    if (!item || !item->table || CsrItemFind(item, cell_id) == -1) return 1;
    if (Click(box)) {
        // The move is noted only when the cursor is elsewhere, while the confirm press is sent
        // either way.
        if (cell_id != item->id) g_csr_move = {item, cell_id, Vantor_MenuMouseReadCount()};
        Vantor_MenuMousePress(kConfirm);
        return 1;
    }
    // Hovering moves the cursor without confirming; on the current cell nothing is noted, so a
    // resting mouse does not report a move again and again.
    if (Hover(box) && cell_id != item->id) g_csr_move = {item, cell_id, Vantor_MenuMouseReadCount()};
    return 1;
}

int CellOfItem(CSR_ITEM* item, int cell_id, int layout, int item_id) {
    Vantor_MenuBox box;
    if (!Vantor_MenuMouseItemBox(layout, item_id, &box)) return 0;
    return Cell(item, cell_id, box);
}

int CellOfName(CSR_ITEM* item, int cell_id, int layout, const char* name) {
    Vantor_MenuBox box;
    if (!Vantor_MenuMouseNameBox(layout, name, &box)) return 0;
    return Cell(item, cell_id, box);
}

// One axis of the visible cells: the first index, how many, and the
// reference index the box belongs to.
struct Span {
    int first, count, reference;
};
// `from` says whose box the caller passes: the one at the cursor, or the one at the first visible
// cell. With 10 rows, top 3, 4 visible and the cursor at place 2, the span starts at 3, counts 4
// and refers to row 5, or to row 3 without `from`. With top 8 only 2 rows remain, so the count is
// 2.
Span Visible(const CSR_VIEW& view, int total, int current, bool from) {
    if (!view.in_use) return {0, total, from ? current : 0};
    const int first = std::clamp<int>(view.top, 0, std::max(total, 0));
    const int count = std::min<int>(view.visible, total - first);
    return {first, std::max(count, 0), from ? view.top + view.pos : view.top};
}

int VisibleCells(MENU_CSR_WRK* work, const Vantor_MenuBox* box, float column_step, float row_step, bool from) {
    if (!work || !box || !work->item.table) return 0;
    CSR_ITEM& item = work->item;
    const Span cols = Visible(work->view_x, item.columns, item.column, from);
    const Span rows = Visible(work->view_y, item.rows, item.row, from);
    int hit = 0;
    for (int r = rows.first; r < rows.first + rows.count; ++r) {
        for (int c = cols.first; c < cols.first + cols.count; ++c) {
            const int id = item.table[r * item.columns + c];
            // Empty cells hold 0xFFFF and are caught by this top bit.
            if (id & 0x8000) continue;
            Vantor_MenuBox cell = *box;
            // Only one box is known, so the others are placed by their distance from it: with the
            // reference at row 5 and a step of 20, row 3 lies 40 above.
            cell.x += static_cast<float>(c - cols.reference) * column_step;
            cell.y += static_cast<float>(r - rows.reference) * row_step;
            hit |= Cell(&item, id, cell);
        }
    }
    return hit;
}

int GridCells(MENU_CSR_WRK* work, const B2D_GRID_SPR* grid, int layout) {
    if (!grid || !grid->item) return 0;
    Vantor_MenuBox box;
    if (!Vantor_MenuMouseItemBox(layout, grid->item->id, &box)) return 0;
    // The grid's item is taken as the box at the cursor, so the other cells are measured from the
    // cursor's place.
    return VisibleCells(work, &box, grid->step_x, grid->step_y, true);
}

// A menu that moves both ways counts as vertical.
int Claim(bool vertical, bool horizontal) { return vertical ? 1 : horizontal ? 2 : 0; }

// Boxes that merely share an edge do not overlap.
bool Overlaps(const Vantor_MenuBox& a, const Vantor_MenuBox& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Drawn {
    int id;
    Vantor_MenuBox box;
};

const HintIcon* FindIcon(int id) {
    for (const HintIcon& icon : mm_hint_icons)
        if (icon.id == id) return &icon;
    return nullptr;
}

void HintButtons() {
    const capCtl* layer = GetCmnFadeLayer();
    // Nothing is clickable until the hint layer has faded in far enough.
    if (!layer || layer->alpha <= kHintAlphaMin) return;
    const int hint = BpCtlGetHandleByFileNo(kHintLayoutFile + GetSysWrk()->GetLanguage());
    if (hint < 0 || BpCtlIsDataReady(hint) != 1) return;
    float view[4] = {0.0f, 0.0f, 640.0f, 448.0f};
    Vantor_RendererGetViewBounds(&view[0], &view[1], &view[2], &view[3]);
    const Vantor_MenuBox frame{view[0], view[1], view[2] - view[0], view[3] - view[1]};

    Drawn icons[kHintMax], labels[kHintMax];
    int icon_count = 0, label_count = 0;
    int layout = 0, id = 0, alpha = 0;
    const char* name = nullptr;
    Vantor_MenuBox box;
    for (int n = 0; Vantor_MenuMouseDrawnItem(n, &layout, &id, &name, &box, &alpha); ++n) {
        // Keeps only what is really on show: items of the hint layout that are visible enough,
        // have a size and lie at least partly inside the view.
        if (layout != hint || alpha <= kHintAlphaMin || !(box.width > 0.0f && box.height > 0.0f)) continue;
        if (!Overlaps(box, frame)) continue;
        if (FindIcon(id)) {
            // Entries beyond the array size are dropped.
            if (icon_count < kHintMax) icons[icon_count++] = {id, box};
        } else if (id >= kLabelFirst && id <= kLabelLast) {
            if (label_count < kHintMax) labels[label_count++] = {id, box};
        }
    }
    if (icon_count == 0) return;
    Vantor_MenuMouseBegin(0, nullptr);
    for (int i = 0; i < icon_count; ++i) {
        // Cannot be null, because only ids known to FindIcon were collected.
        const HintIcon& icon = *FindIcon(icons[i].id);
        Vantor_MenuBox b = icons[i].box;
        if (icon.second >= 0) {
            // A box from 100 to 140 is split at 120; the right half takes the rest of the width,
            // so no gap is left.
            const float half = b.width / 2.0f;
            Button(icon.input, {b.x, b.y, half, b.height});
            Button(icon.second, {b.x + half, b.y, b.width - half, b.height});
            continue;
        }
        // A label next to its icon is made part of the button, except for the two choice inputs,
        // whose icons stay clickable on their own.
        if (icon.input != kChoicePrev && icon.input != kChoiceNext) {
            const float right = b.x + b.width;
            for (int k = 0; k < label_count; ++k) {
                const Vantor_MenuBox& l = labels[k].box;
                // For an icon ending at x 120 the label must start between 116 and 128 and share
                // some height with it; the first such label is taken.
                const bool beside = l.x >= right - 4.0f && l.x <= right + 8.0f;
                const bool level = l.y < b.y + b.height && b.y < l.y + l.height;
                if (beside && level) {
                    b = MenuMouseBoxUnion(b, l);
                    break;
                }
            }
        }
        Button(icon.input, b);
    }
}

// Puts a box of fixed size around the item's centre: an item at x 200 with width 40 has its centre
// at 220, so the box runs from 162 to 278.
bool ChoiceBox(int layout, const char* name, Vantor_MenuBox* out) {
    Vantor_MenuBox item;
    if (!Vantor_MenuMouseNameBox(layout, name, &item)) return false;
    *out = {item.x + item.width / 2.0f - kChoiceWidth / 2.0f, item.y - 1.0f, kChoiceWidth, kChoiceHeight};
    return true;
}

void YesNoChoice(int choice, int layout) {
    // -1, meaning that no choice was noted, stops here as well.
    if (choice != 0 && choice != 1) return;
    Vantor_MenuBox yes, no;
    // Both answers must be found, otherwise neither gets a box.
    if (!ChoiceBox(layout, "yes_on", &yes) || !ChoiceBox(layout, "no_on", &no)) return;
    Vantor_MenuMouseBegin(0, nullptr);
    Vantor_MenuMouseSeekBox(choice, 0, &yes, kChoicePrev, kChoiceNext, kConfirm);
    Vantor_MenuMouseSeekBox(choice, 1, &no, kChoicePrev, kChoiceNext, kConfirm);
}

}  // namespace

// ---- Cells ----------------------------------------------------------------------

int MenuMouseCsr(int handle, int cell_id, const Vantor_MenuBox* box) {
    MENU_CSR_WRK* work = Pooled(handle);
    return work && box ? Cell(&work->item, cell_id, *box) : 0;
}

int MenuMouseCsrWork(MENU_CSR_WRK* work, int cell_id, const Vantor_MenuBox* box) {
    return work && box ? Cell(&work->item, cell_id, *box) : 0;
}

int MenuMouseCsrName(int handle, int cell_id, int layout, const char* item_name) {
    MENU_CSR_WRK* work = Pooled(handle);
    return work ? CellOfName(&work->item, cell_id, layout, item_name) : 0;
}

int MenuMouseCsrId(int handle, int cell_id, int layout, int item_id) {
    MENU_CSR_WRK* work = Pooled(handle);
    return work ? CellOfItem(&work->item, cell_id, layout, item_id) : 0;
}

int MenuMouseCsrWorkName(MENU_CSR_WRK* work, int cell_id, int layout, const char* item_name) {
    return work ? CellOfName(&work->item, cell_id, layout, item_name) : 0;
}

int MenuMouseCsrWorkId(MENU_CSR_WRK* work, int cell_id, int layout, int item_id) {
    return work ? CellOfItem(&work->item, cell_id, layout, item_id) : 0;
}

int MenuMouseCsrFrom(MENU_CSR_WRK* work, const Vantor_MenuBox* box, float column_step, float row_step) {
    // The box is that of the cursor's current cell, so it has to follow the cursor.
    return VisibleCells(work, box, column_step, row_step, true);
}

int MenuMouseCsrOrigin(MENU_CSR_WRK* work, const Vantor_MenuBox* box, float column_step, float row_step) {
    // The box is that of the first visible cell and stays put while the cursor moves.
    return VisibleCells(work, box, column_step, row_step, false);
}

// The item is the bar drawn at the cursor; its own box serves as the reference for the other
// cells.
int MenuMouseCsrBar(MENU_CSR_WRK* work, int layout, int item_id, float column_step, float row_step) {
    Vantor_MenuBox box;
    if (!Vantor_MenuMouseItemBox(layout, item_id, &box)) return 0;
    return VisibleCells(work, &box, column_step, row_step, true);
}

int MenuMouseCsrGrid(MENU_CSR_WRK* work, const B2D_GRID_SPR* grid, int layout) {
    return GridCells(work, grid, layout);
}

int MenuMouseCsrGridId(int handle, const B2D_GRID_SPR* grid, int layout) {
    return GridCells(Pooled(handle), grid, layout);
}

int MenuMouseCsrObj(MENU_CSR_WRK* work, const BP_OBJ* obj, int csr_id) {
    return obj ? GridCells(work, obj->GetCsr(csr_id), obj->GetHandle()) : 0;
}

int MenuMouseCsrObjId(int handle, const BP_OBJ* obj, int csr_id) {
    return obj ? GridCells(Pooled(handle), obj->GetCsr(csr_id), obj->GetHandle()) : 0;
}

int MenuMouseCsrRows(int handle, int first_id, const Vantor_MenuBox* box, int count, float width, float x_step,
                     float y_step) {
    MENU_CSR_WRK* work = Pooled(handle);
    if (!work || !box) return 0;
    int hit = 0;
    // The cells take ids in sequence: first_id 4, count 3 and a y_step of 24 give ids 4, 5 and 6
    // at offsets 0, 24 and 48. The cursor's scroll views play no part here. A width of 0 or less
    // keeps that of the box.
    for (int i = 0; i < count; ++i) {
        Vantor_MenuBox cell = *box;
        cell.x += static_cast<float>(i) * x_step;
        cell.y += static_cast<float>(i) * y_step;
        if (width > 0.0f) cell.width = width;
        hit |= Cell(&work->item, first_id + i, cell);
    }
    return hit;
}

// ---- Lists, tabs, buttons and grids ---------------------------------------------

int MenuMouseStepList(int current, const Vantor_MenuBox* box, float step_x, float step_y, int count,
                      int (*may_pick)(int)) {
    if (!box) return current;
    Vantor_MenuMouseBegin(0, nullptr);
    for (int row = 0; row < count; ++row) {
        // A row that may not be picked is passed over, so it takes neither hover nor click.
        if (may_pick && !may_pick(row)) continue;
        Vantor_MenuBox cell = *box;
        // The box belongs to the current row, so the others are offset from it: with current 2 and
        // a step_y of 20, row 0 lies 40 above.
        cell.x += static_cast<float>(row - current) * step_x;
        cell.y += static_cast<float>(row - current) * step_y;
        if (!In(cell)) continue;
        if (Click(cell)) {
            // Confirms even on the current row; the caller takes the returned index as its new
            // one.
            Vantor_MenuMousePress(kConfirm);
            return row;
        }
        if (Hover(cell)) return row;
    }
    return current;
}

void MenuMouseTab(int current, int target, const Vantor_MenuBox* box, int previous, int next) {
    if (!box || target == current) return;
    Vantor_MenuMouseBegin(0, nullptr);
    if (!Click(*box)) return;
    // Tabs have no cursor to set, so a click is turned into as many presses as there are steps
    // between: from tab 1 to tab 4 it sends `next` three times.
    const int input = target > current ? next : previous;
    for (int i = std::abs(target - current); i > 0; --i) Vantor_MenuMousePress(input);
}

void MenuMouseGuide(int layout, const char* item_name, const int* inputs, int count) {
    Vantor_MenuBox box;
    // The count test also guards the division below.
    if (!inputs || count <= 0 || !Vantor_MenuMouseNameBox(layout, item_name, &box)) return;
    Vantor_MenuMouseBegin(0, nullptr);
    const float band = box.height / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // A negative input leaves a dead band but keeps its room: with height 60 and 3 inputs each
        // band is 20 high, and the third still starts at 40.
        if (inputs[i] < 0) continue;
        Button(inputs[i], {box.x, box.y + static_cast<float>(i) * band, box.width, band});
    }
}

int MenuMouseGrid(CSR_GRID* grid, int axis, int position, const Vantor_MenuBox* box) {
    // Only the axis is checked, since it is used as an index; the position has to be one the grid
    // allows.
    if (!grid || !box || axis < 0 || axis > 1) return 0;
    Vantor_MenuMouseBegin(0, nullptr);
    if (!In(*box)) return 0;
    const bool other = position != grid->axis[axis].pos;
    if (Click(*box)) {
        if (other) g_grid_move = {grid, axis, position, Vantor_MenuMouseReadCount()};
        Vantor_MenuMousePress(kConfirm);
    } else if (Hover(*box) && other) {
        g_grid_move = {grid, axis, position, Vantor_MenuMouseReadCount()};
    }
    return 1;
}

Vantor_MenuBox MenuMouseBoxGrow(Vantor_MenuBox box, float dx, float dy) {
    // Grows on both sides, so the centre stays: with dx 4 a width of 100 becomes 108 and x moves 4
    // to the left.
    return {box.x - dx, box.y - dy, box.width + 2.0f * dx, box.height + 2.0f * dy};
}

Vantor_MenuBox MenuMouseBoxUnion(Vantor_MenuBox a, Vantor_MenuBox b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The layout being drawn is stored along with the choice, so this belongs inside that layout's
// drawing.
void MenuMouseNoteChoice(int choice) {
    g_choice = choice;
    g_choice_layout = BpGetDrawHandle();
}

void MenuMouseClickMask(int pad_mask) {
    for (const MaskBit& b : bits) {
        if (!(pad_mask & b.mask)) continue;
        Vantor_MenuMouseBegin(0, nullptr);
        if (Vantor_MenuMouseClicked()) Vantor_MenuMousePress(b.input);
        // Leaves after the first matching entry, clicked or not, so one click never presses two
        // buttons.
        return;
    }
}

// ---- Hooks ----------------------------------------------------------------------

void MenuMouseAskedPad(int mask) {
    if (!(static_cast<uint32_t>(mask) & (pad_key[0] | pad_key[1]))) return;
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    // -1 stands for no known phase and counts as a menu.
    const int leaf = ctrl && ctrl->leaf ? ctrl->leaf->phase : -1;
    if (leaf == kPhaseNormalPlay || leaf == kPhaseFinder) return;
    Vantor_MenuMouseBegin(0, nullptr);
}

void MenuMouseCsrClaim(CSR_ITEM* item) {
    if (!item) return;
    Vantor_MenuMouseBegin(Claim(item->rows > 1, item->columns > 1), nullptr);
}

void MenuMouseGridClaim(CSR_GRID* grid) {
    if (!grid) return;
    // Axis 1 is the vertical one, and an axis counts only if it has more than one position.
    Vantor_MenuMouseBegin(Claim(grid->axis[1].max > grid->axis[1].min, grid->axis[0].max > grid->axis[0].min),
                          nullptr);
}

void MenuMouseCsrApply(CSR_ITEM* item, CSR_VIEW* view_x, CSR_VIEW* view_y) {
    // A move meant for another cursor stays pending for its owner.
    if (!item || g_csr_move.csr != item) return;
    const PendingCsr move = g_csr_move;
    // The move is used up before it is checked, so a stale or refused one cannot come back.
    g_csr_move = {nullptr, 0, 0};
    if (Stale(move.read)) return;
    if (CsrItemSetId(item, move.id) < 0) return;
    // This follows CsrItemSetId because it needs the new column. The place is reckoned from the
    // current top, so column 5 with top 3 gives 2.
    if (view_x && view_x->in_use) CsrViewSetPosX(item, view_x, item->column - view_x->top);
    if (view_y && view_y->in_use) CsrViewSetPosY(item, view_y, item->row - view_y->top);
    item->flags |= CSR_MOVED;
}

int MenuMouseGridApply(CSR_GRID* grid, int* axis_out) {
    if (!grid || g_grid_move.grid != grid) return 0;
    const PendingGrid move = g_grid_move;
    g_grid_move = {nullptr, 0, 0, 0};
    if (Stale(move.read)) return 0;
    const int old = grid->axis[move.axis].pos;
    grid->axis[move.axis].pos = move.position;
    if (axis_out) *axis_out = move.axis;
    // The sign tells the direction: going from position 2 to 4 gives 1, back again gives -1, and 0
    // is kept for no move.
    return move.position > old ? 1 : -1;
}

void MenuMousePoll() {
    const int choice = g_choice, layout = g_choice_layout;
    // Cleared at once, so a menu has to note its choice again before each poll; a closed one
    // leaves no active boxes behind.
    g_choice = g_choice_layout = -1;
    HintButtons();
    YesNoChoice(choice, layout);
}
