/*
 * Takes one layout through loading, opening and closing with a state that callers advance by
 * polling, and places scroll bar knobs and grid cursors on the layout's items. Items are found
 * through a handle looked up from the file number. The bars keep the item pointers they find
 * without owning them, so a bar has to be built once its layout is set up. Row counts are stored
 * first, then turned into fractions of the bar length, and drawing turns those into item positions
 * and scales.
 */
#include "game/2d/bp_obj.h"

#include <algorithm>
#include <new>

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/menu_util.h"
#include "game/system/heap.h"

namespace {

constexpr int kKnobParts[] = {B2D_PART_X, B2D_PART_Y, B2D_PART_SCALE_X, B2D_PART_SCALE_Y, B2D_PART_RGB};
// Item scales are fixed point, with 1024 meaning 1.0.
constexpr int kScaleOne = 1024;

// A missing item counts as height 0, so the knob code can add up the pieces without testing each
// one.
int Height(const B2D_ITEM* item) { return item ? B2dSprGetPartData(item, B2D_PART_H) : 0; }

// Adding 0.5 rounds to the nearest step for ratios of 0 or more: 2.5 gives 2560.
int Scaled(float ratio) { return static_cast<int>(ratio * kScaleOne + 0.5f); }

void Colour(B2D_ITEM* item, int lit) {
    if (!item) return;
    const int c = lit ? 128 : 80;
    B2dSprSetRgb(item, c, c, c);
}

void FreezeKnob(int handle, int id) {
    for (int part : kKnobParts) B2dSprFreezePart(handle, id, part, 0);
}
void FreezeKnob(int handle, const char* name) {
    for (int part : kKnobParts) B2dSprFreezePartByName(handle, name, part, 0);
}

B2D_ITEM* Find(int handle, int id) { return handle >= 0 ? B2dCtlFindItem(handle, id) : nullptr; }
B2D_ITEM* Find(int handle, const char* name) {
    return handle >= 0 && name ? B2dCtlFindItemByName(handle, name) : nullptr;
}

// The length and origin from the frame item.
void FromFrame(const B2D_ITEM* frame, ScrollBar* bar, int32_t* x, int32_t* y) {
    // Without a frame the length becomes 0, which makes the knob length 0 and the draw calls
    // return early.
    bar->SetLength(Height(frame));
    *x = frame ? B2dSprGetPartData(frame, B2D_PART_X) : 0;
    *y = frame ? B2dSprGetPartData(frame, B2D_PART_Y) : 0;
}

void SubtractOrigin(int layout_file, int item_id, int32_t* x, int32_t* y) {
    const B2D_ITEM* item = Find(BpCtlGetHandleByFileNo(layout_file), item_id);
    if (!item) return;
    *x -= B2dSprGetPartData(item, B2D_PART_X);
    *y -= B2dSprGetPartData(item, B2D_PART_Y);
}

// Only the lower end is limited, so the value has to fit in 16 bits.
int16_t NonNegative(int v) { return static_cast<int16_t>(std::max(v, 0)); }

}  // namespace

// ---- ScrollBar ------------------------------------------------------------------

float ScrollBar::GetPosRate() {
    // Guards the division; an empty list puts the knob at the top.
    if (rows == 0) return 0.0f;
    return std::clamp(static_cast<float>(first_row) / static_cast<float>(rows), 0.0f, 1.0f);
}

float ScrollBar::GetPageRate() {
    if (rows == 0) return 1.0f;
    // The clamp covers lists shorter than a page: 4 rows with 6 per page give 1.0, a knob as long
    // as the bar.
    return std::clamp(static_cast<float>(page_rows) / static_cast<float>(rows), 0.0f, 1.0f);
}

void ScrollBar::SetRange(int r, int page) {
    rows = NonNegative(r);
    page_rows = NonNegative(page);
}

void ScrollBar::SetPos(int cursor, int first) {
    cursor_row = NonNegative(cursor);
    first_row = NonNegative(first);
}

void ScrollBar::SetLength(int pixels) { length = pixels; }
int ScrollBar::CanScrollUp() { return first_row > 0; }
// With 20 rows and 8 per page this turns false at first row 12. When the rows fit on one page the
// right side is 0 or less, so it is false from the start.
int ScrollBar::CanScrollDown() { return first_row < rows - page_rows; }
int ScrollBar::IsScrollable() { return CanScrollUp() || CanScrollDown(); }
// Both products drop the fraction. For length 200, 20 rows, 8 per page and first row 12, the knob
// starts at 120 and is 80 long, so it ends exactly at the bar's end.
int ScrollBar::GetKnobPos() { return static_cast<int>(static_cast<float>(length) * GetPosRate()); }
int ScrollBar::GetKnobLen() { return static_cast<int>(static_cast<float>(length) * GetPageRate()); }

// ---- Knobs ----------------------------------------------------------------------

void B2dScrollBarDrawKnob3(int x, int y, int length, B2D_ITEM* const items[3], int lit) {
    if (length <= 0) return;
    B2D_ITEM* top = items[0];
    B2D_ITEM* middle = items[1];
    B2D_ITEM* bottom = items[2];
    const int t = Height(top), b = Height(bottom), h = Height(middle);
    if (middle && h > 0) {
        for (B2D_ITEM* item : {top, middle, bottom})
            if (item) B2dSprSetDisp(item, 1);
        if (top) B2dSprSetPos(top, x, y);
        B2dSprSetPos(middle, x, y + t);
        if (bottom) B2dSprSetPos(bottom, x, y + length - b);
        // The ends keep their size and the middle fills the gap: length 100 with ends of 10 and a
        // middle of 16 gives 80 / 16 = 5.0, a scale of 5120.
        B2dSprSetScale(middle, kScaleOne, Scaled(static_cast<float>(length - t - b) / static_cast<float>(h)));
    } else if (t + b > 0) {
        if (top) B2dSprSetDisp(top, 1);
        if (bottom) B2dSprSetDisp(bottom, 1);
        if (middle) B2dSprSetDisp(middle, 0);
        // Both ends share one ratio so that together they cover the length. Ends of 10 and 10 for
        // length 50 give 2.5, and the bottom piece then starts 25 pixels down, where the stretched
        // top ends.
        const float r = static_cast<float>(length) / static_cast<float>(t + b);
        if (top) {
            B2dSprSetPos(top, x, y);
            B2dSprSetScale(top, kScaleOne, Scaled(r));
        }
        if (bottom) {
            B2dSprSetPos(bottom, x, y + static_cast<int>(static_cast<float>(t) * r + 0.5f));
            B2dSprSetScale(bottom, kScaleOne, Scaled(r));
        }
    } else {
        // Nothing has a height to stretch: no knob.
        for (B2D_ITEM* item : {top, middle, bottom})
            if (item) B2dSprSetDisp(item, 0);
    }
    for (B2D_ITEM* item : {top, middle, bottom}) Colour(item, lit);
}

B2d_ScrollBar3::B2d_ScrollBar3(int layout_file, int frame_id, int top_id, int middle_id, int bottom_id) {
    const int handle = BpCtlGetHandleByFileNo(layout_file);
    FromFrame(Find(handle, frame_id), this, &origin_x, &origin_y);
    const int ids[3] = {top_id, middle_id, bottom_id};
    for (int i = 0; i < 3; ++i) {
        knob[i] = Find(handle, ids[i]);
        // Freezing goes by handle and id rather than by the found pointer, so it needs a valid
        // handle.
        if (handle >= 0) FreezeKnob(handle, ids[i]);
    }
}

B2d_ScrollBar3::B2d_ScrollBar3(int layout_file, const char* frame, const char* top, const char* middle,
                               const char* bottom) {
    const int handle = BpCtlGetHandleByFileNo(layout_file);
    FromFrame(Find(handle, frame), this, &origin_x, &origin_y);
    const char* names[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        knob[i] = Find(handle, names[i]);
        if (handle >= 0 && names[i]) FreezeKnob(handle, names[i]);
    }
}

void B2d_ScrollBar3::SetOrigin(int layout_file, int item_id) {
    // Subtracts from the current origin, so a second call would shift the bar again.
    SubtractOrigin(layout_file, item_id, &origin_x, &origin_y);
}

void B2d_ScrollBar3::Draw(int cursor, int first) {
    // The position must be stored before the knob is measured, as GetKnobPos and IsScrollable read
    // first_row. SetRange has to come earlier too: with rows still 0 the knob fills the whole bar.
    SetPos(cursor, first);
    B2dScrollBarDrawKnob3(origin_x, origin_y + GetKnobPos(), GetKnobLen(), knob, IsScrollable());
}

B2d_ScrollBar1::B2d_ScrollBar1(int layout_file, int frame_id, int knob_id) {
    const int handle = BpCtlGetHandleByFileNo(layout_file);
    FromFrame(Find(handle, frame_id), this, &origin_x, &origin_y);
    knob = Find(handle, knob_id);
    if (handle >= 0) FreezeKnob(handle, knob_id);
}

B2d_ScrollBar1::B2d_ScrollBar1(int layout_file, const char* frame, const char* knob_name) {
    const int handle = BpCtlGetHandleByFileNo(layout_file);
    FromFrame(Find(handle, frame), this, &origin_x, &origin_y);
    knob = Find(handle, knob_name);
    if (handle >= 0 && knob_name) FreezeKnob(handle, knob_name);
}

void B2d_ScrollBar1::SetOrigin(int layout_file, int item_id) {
    SubtractOrigin(layout_file, item_id, &origin_x, &origin_y);
}

void B2d_ScrollBar1::Draw(int cursor, int first) {
    SetPos(cursor, first);
    const int len = GetKnobLen();
    // Leaves the knob item as it was, including its display flag.
    if (len <= 0 || !knob) return;
    B2dSprSetPos(knob, origin_x, origin_y + GetKnobPos());
    const int h = Height(knob);
    // The single item is stretched from its own height: a knob length of 80 over a height of 32
    // gives 2.5, a scale of 2560.
    if (h > 0) B2dSprSetScale(knob, kScaleOne, Scaled(static_cast<float>(len) / static_cast<float>(h)));
    B2dSprSetDisp(knob, 1);
    Colour(knob, IsScrollable());
}

// ---- BP_OBJ ---------------------------------------------------------------------

BP_OBJ::BP_OBJ(int f) : file(f) {}

BP_OBJ::~BP_OBJ() {
    // Frees only the bar object; its knob items belong to the layout.
    delete scroll;
    // The layout may be gone already: the cursor items are not touched.
    for (BP_OBJ_CSR* node = csr; node;) {
        // Read before the node is freed, since the link lives inside it.
        BP_OBJ_CSR* next = node->next;
        delete node->grid;
        heapCtrlFree(GetSystemHeapWrkP(), node);
        node = next;
    }
}

// Looked up on every call, so the object holds no slot number that could go out of date.
int BP_OBJ::GetHandle() const { return BpCtlGetHandleByFileNo(file); }

int BP_OBJ::LongestStopped() const {
    const B2D_PART* part = B2dCtlGetLongestPart(GetHandle());
    // A layout without a longest part counts as stopped, so opening and closing cannot wait
    // forever on an animation that does not exist.
    return !part || !B2dPartIsPlaying(part);
}

// Meant to be called repeatedly: the first call sends the request and later calls poll it. It
// returns 0 again while the object is opening, open or closing.
int BP_OBJ::Load() {
    switch (state) {
        case BP_OBJ_NONE:
            BpCtlLoadReq(file, nullptr);
            state = BP_OBJ_LOADING;
            return 0;
        case BP_OBJ_LOADING:
            // A refused layout ends the wait as well: the object goes on
            // without one.
            if (BpCtlIsLoading(GetHandle())) return 0;
            state = BP_OBJ_READY;
            return 1;
        case BP_OBJ_READY: return 1;
        default: return 0;
    }
}

int BP_OBJ::In(const char* label) {
    // Opening starts only from the ready state, so repeated calls do not restart the label.
    if (state != BP_OBJ_READY) return 0;
    BpPlayLabel(GetHandle(), label);
    state = BP_OBJ_OPENING;
    return 1;
}

int BP_OBJ::IsInEnd() {
    // This poll is what moves the object from opening to open. Out does nothing until that has
    // happened, so IsInEnd has to be called in between.
    if (state == BP_OBJ_OPENING && LongestStopped()) state = BP_OBJ_OPEN;
    return state == BP_OBJ_OPEN;
}

// Call until it returns 1: the first call plays the label, the next ones wait for it to stop and
// ignore their label argument.
int BP_OBJ::Out(const char* label) {
    switch (state) {
        case BP_OBJ_OPEN:
            BpPlayLabel(GetHandle(), label);
            state = BP_OBJ_CLOSING;
            return 0;
        case BP_OBJ_CLOSING:
            if (!LongestStopped()) return 0;
            state = BP_OBJ_READY;
            return 1;
        case BP_OBJ_READY: return 1;
        default: return 0;
    }
}

// Because the state is kept, a later Load on the same object sends no new request.
int BP_OBJ::Release() { return BpCtlRelease(GetHandle()); }

int BP_OBJ::PlayOnce(const char* label) {
    // The flag stays set after the label ends, so further calls only poll until PlayOnceReset.
    if (!play_once) {
        BpPlayLabel(GetHandle(), label);
        play_once = 1;
    }
    return LongestStopped();
}

void BP_OBJ::PlayOnceReset() { play_once = 0; }

B2D_ITEM* BP_OBJ::AddScrollBar(const BP_OBJ_SCROLL_DEF* def) {
    if (!def) return nullptr;
    // Drops any earlier bar first, so that replacing one does not leak it.
    DelScrollBar();
    scroll = new B2d_ScrollBar3(file, def->frame_id, def->top_id, def->middle_id, def->bottom_id);
    scroll->SetOrigin(file, def->origin_id);
    return Find(GetHandle(), def->origin_id);
}

void BP_OBJ::DelScrollBar() {
    delete scroll;
    // Cleared so that DrawScrollBar skips the bar and the destructor does not delete it twice.
    scroll = nullptr;
}

void BP_OBJ::DrawScrollBar(const BP_OBJ_SCROLL_POS* pos, const BP_OBJ_SCROLL_ARROWS* arrows) {
    if (!scroll || !pos) return;
    scroll->SetRange(pos->rows, pos->page_rows);
    scroll->Draw(pos->cursor_row, pos->first_row);
    // The arrows come after Draw because CanScrollUp and CanScrollDown read the first row that
    // Draw has just stored.
    if (arrows)
        MenuScrollArrowDisp(GetHandle(), arrows->up_id, arrows->down_id, arrows->up_extra_id, arrows->down_extra_id,
                            scroll->CanScrollUp(), scroll->CanScrollDown());
}

B2D_GRID_SPR* BP_OBJ::GetCsr(int id) const {
    for (const BP_OBJ_CSR* node = csr; node; node = node->next)
        if (node->id == id) return node->grid;
    return nullptr;
}

void BP_OBJ::AddCsr(int id, int column_step, int row_step, int y_offset) {
    // An id that already has a cursor keeps it, with its old steps and offset.
    if (GetCsr(id)) return;
    void* block = heapCtrlMalloc(GetSystemHeapWrkP(), sizeof(BP_OBJ_CSR));
    // When the heap is full the cursor is simply absent, and the setters for that id do nothing.
    if (!block) return;
    auto* node = static_cast<BP_OBJ_CSR*>(block);
    // The block is raw heap memory and no constructor runs on it, so each field is filled by hand.
    node->next = nullptr;
    node->id = id;
    node->grid = new B2D_GRID_SPR(file, id, column_step, row_step);
    node->grid->base_y = static_cast<int16_t>(node->grid->base_y + y_offset);
    // Walking the address of each link appends at the end and treats an empty list like any other.
    BP_OBJ_CSR** tail = &csr;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

void BP_OBJ::SetCsrPos(int id, int column, int row) {
    if (B2D_GRID_SPR* grid = GetCsr(id)) grid->SetPos(column, row);
}

void BP_OBJ::SetCsrDisp(int id, int show) {
    if (B2D_GRID_SPR* grid = GetCsr(id)) grid->SetDisp(show);
}

void BP_OBJ::FreeCsr() {
    for (BP_OBJ_CSR* node = csr; node;) {
        BP_OBJ_CSR* next = node->next;
        // Puts the cursor back on its first cell before the grid goes. This works on the layout's
        // items, so call it while the layout is still there, unlike the destructor.
        node->grid->SetPos(0, 0);
        delete node->grid;
        // The node came from the system heap and its grid from new, so each goes back its own way.
        heapCtrlFree(GetSystemHeapWrkP(), node);
        node = next;
    }
    // Leaves an empty list, so new cursors can be added and the destructor frees nothing twice.
    csr = nullptr;
}
