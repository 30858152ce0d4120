// Layout input bindings.
#include "game/2d/B2dInp.h"

#include "game/2d/B2dFile.h"

namespace {

// Static storage starts zeroed, so state is 0 and each record counts as usable from the start.
B2D_INP b2d_inp[B2D_LAYOUT_NUM];
B2D_HOOK_FUNC b2d_inp_dir_func;
B2D_HOOK_FUNC b2d_inp_btn_func;   // no setter: stays empty
B2D_HOOK_FUNC b2d_inp_play_func;  // no setter: stays empty

// An event matches only when all bits of its mask are set, so a diagonal needs both of its
// directions. Event -1 ends the table.
struct EventMask {
    int event;
    uint32_t mask;
};
// Diagonals first, so that a diagonal press plays the diagonal's label.
constexpr EventMask b2d_inp_event[] = {
    {1, 3},      {3, 6},      {5, 12},     {7, 9},       {0, 1},       {2, 2},       {4, 4},
    {6, 8},      {8, 0x10},   {9, 0x20},   {10, 0x40},   {11, 0x80},   {12, 0x100},  {13, 0x200},
    {14, 0x400}, {15, 0x800}, {16, 0x1000}, {17, 0x2000}, {-1, 0},
};

void InpError(int code, int line) { B2dErrPrint(code, "B2dInp", line, 0); }

// The record of a layout 0-44 that is usable, else none (reported).
B2D_INP* Record(int layout) {
    if (layout < 0 || layout >= B2D_LAYOUT_NUM) {
        InpError(layout, 58);
        return nullptr;
    }
    B2D_INP* r = &b2d_inp[layout];
    if (r->state < 0) {
        InpError(r->state, 62);
        return nullptr;
    }
    return r;
}

}  // namespace

int B2dInpInit() {
    // The state field is left as it is; only the argument, wait and labels are cleared.
    for (B2D_INP& r : b2d_inp) {
        r.btn_arg = 0;
        r.wait = 0;
        for (const char*& l : r.labels) l = nullptr;
    }
    b2d_inp_dir_func = nullptr;
    b2d_inp_btn_func = nullptr;
    b2d_inp_play_func = nullptr;
    return 0;
}

void B2dInpEnd() {}

int B2dInpSetLabel(int layout, int event, const char* name) {
    B2D_INP* r = Record(layout);
    if (!r) return -2;
    if (event < 0 || event >= B2D_INP_EVENT_NUM) {
        InpError(-1, 103);
        return -1;
    }
    // Only the pointer is kept, so the name must stay in memory until it is unbound or replaced.
    r->labels[event] = name;
    return 0;
}

// Checks the range itself instead of using Record, so labels can be cleared even on a record whose
// state is negative.
int B2dInpClearLabels(int layout) {
    if (layout < 0 || layout >= B2D_LAYOUT_NUM) {
        InpError(-1, 119);
        return -1;
    }
    for (const char*& l : b2d_inp[layout].labels) l = nullptr;
    return 0;
}

int B2dInpSetWait(int layout, int frames) {
    B2D_INP* r = Record(layout);
    if (!r) return -1;
    r->wait = frames;
    return 0;
}

// A result of 0 can mean an expired wait as well as a refused layout.
int B2dInpGetWait(int layout) {
    B2D_INP* r = Record(layout);
    return r ? r->wait : 0;
}

int B2dInpSetBtnArg(int layout, int value) {
    B2D_INP* r = Record(layout);
    if (!r) return -1;
    r->btn_arg = value;
    return 0;
}

B2D_INP* B2dInpGetEntry(int layout) { return Record(layout); }

const char* const* B2dInpGetLabels(int layout) {
    B2D_INP* r = Record(layout);
    return r ? r->labels : nullptr;
}

void B2dInpSetDirFunc(B2D_HOOK_FUNC hook) { b2d_inp_dir_func = hook; }

int B2dInpUpdate(int layout) {
    B2D_INP* r = Record(layout);
    if (!r) return -1;
    if (!b2d_inp_dir_func) return 0;
    B2D_HOOK_ARGS a{};
    // The hook sees the wait before it is counted down: with wait 3 it gets 3 and the record then
    // holds 2. The wait blocks nothing here; holding input back is up to the hook's mask.
    a.slot[0] = r->wait;
    const uint32_t mask = static_cast<uint32_t>(b2d_inp_dir_func(&a));
    if (r->wait > 0) --r->wait;
    // Bits 4 to 15 count as buttons, though the event table ends at 0x2000, so 0x4000 and 0x8000
    // can reach this hook but play no label.
    if ((mask & 0xFFF0) && b2d_inp_btn_func) {
        B2D_HOOK_ARGS b{};
        b.slot[0] = mask;
        b.slot[1] = r->btn_arg;
        b2d_inp_btn_func(&b);
    }
    for (const EventMask* row = b2d_inp_event; row->event >= 0; ++row) {
        const char* label = r->labels[row->event];
        // An unbound event is passed over, not final: mask 3 with no label for event 1 goes on to
        // event 0, then event 2.
        if ((mask & row->mask) != row->mask || !label) continue;
        if (b2d_inp_play_func) {
            const B2D_HOOK_ARGS empty{};
            b2d_inp_play_func(&empty);
        }
        // Running a label rebinds this record's labels, so the loop must stop here; going on could
        // match the same press against the new bindings.
        B2dFilePlayLabelEx(layout, label);
        break;
    }
    return 0;
}
