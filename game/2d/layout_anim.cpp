#include "game/2d/layout_anim.h"

#include "game/2d/BpCtl.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_wdw.h"
#include "game/2d/msg_view.h"
#include "game/2d/pause_menu.h"
#include "game/2d/tim2.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

LAYOUT_ANIM layout_anim[LAYOUT_ANIM_SLOTS];

namespace {

uint32_t layout_anim_steps = 0;

// Per slot: the window in it waits for the player and opened without its
// layout, so it counts as answered with its cancel answer. The mark is that
// window's own, not its record's (several types share one record, and so
// may windows open at once): a window of the same record elsewhere never
// reads it. It outlives the window's closing, so that its caller can read
// the answer once it has closed, and goes when the slot is given to another
// window.
bool layout_anim_unseen[LAYOUT_ANIM_SLOTS];

constexpr LAYOUT_ANIM_ITEM kMsgViewBItems[] = {{1006, 82, 0}, {-1, 0, 0}};
constexpr LAYOUT_ANIM_ITEM kPauseItems[] = {{1009, 102, 0}, {1008, 102, 1}, {1051, 102, 2}, {-1, 0, 0}};

constexpr int kTypeLast = 11;  // loads into the last free layout slot
constexpr int kLangTexFile = 2761;
constexpr uint32_t kLangTexAddr = 0x12f7000;
constexpr uint32_t kLangTexEnd = 0x137c100;  // the system heap starts here

bool ValidSlot(int slot) { return slot >= 0 && slot < LAYOUT_ANIM_SLOTS; }

// The layout slot alpha of a window: the driving alpha times the scale.
int EffectiveAlpha(const LAYOUT_ANIM& a) {
    const int alpha = a.alpha_item ? a.alpha_item->parts[B2D_PART_ALPHA].current : a.alpha;
    return alpha * a.alpha_scale / 128;
}

int EffectiveProduct(const LAYOUT_ANIM& a) {
    const int alpha = a.alpha_item ? a.alpha_item->parts[B2D_PART_ALPHA].current : a.alpha;
    return alpha * a.alpha_scale;
}

void ClearSlot(LAYOUT_ANIM& a) {
    a = LAYOUT_ANIM{};
    a.handle = -1;
    a.alpha = 128;
    a.alpha_scale = 128;
}

void ReleaseSlot(LAYOUT_ANIM& a) {
    if (a.handle >= 0) BpCtlRelease(a.handle);
    ClearSlot(a);
}

int FileOf(const LAYOUT_ANIM_TBL& row) {
    const bool per_language = row.file_no == 4829 || row.file_no == 4835;
    return per_language ? row.file_no + GetSysWrk()->GetLanguage() : row.file_no;
}

const char* OpenLabel(uint32_t flags) {
    if (flags & LAYOUT_ANIM_OPEN_NEW) return "NewLabel_0";
    if (flags & LAYOUT_ANIM_OPEN_LAYOUT) return "layout";
    return "in";
}

// Windows that end at the player's word (messages, message views, the pause
// menu, the menu window); the others only show what their caller drives and
// close when it asks.
bool Answers(int type) {
    switch (type) {
    case 0: case 1: case 3: case 4: case 5: case 8: case 9: case 12: return true;
    default: return false;
    }
}

// A layout message or menu window that its caller keeps open and closes
// itself; its answer is read from its record meanwhile.
bool KeptOpen(int type) {
    switch (type) {
    case 3: case 5: case 9: case 12: return layout_msg.keep_open != 0;
    case 8: return menu_wdw.keep_open != 0;
    default: return false;
    }
}

void Open(LAYOUT_ANIM& a, const LAYOUT_ANIM_TBL* row, int alpha) {
    B2dCtlSetAlpha(a.handle, alpha);
    LayoutAnimSetItemHooks(a.handle, row);
    a.state = 2;
    B2dCtlSetPos(a.handle, 0, a.offset_y);
    BpPlayLabel(a.handle, OpenLabel(a.flags));
    if (row && row->open) row->open(a.handle);
    Vantor_LogPrintf("layout window: type %d open\n", a.type);
}

// The close step, the stick-as-d-pad setting restored and the layout
// released: the slot reports closed (4) and is free after the next step.
void Finish(LAYOUT_ANIM& a, const LAYOUT_ANIM_TBL* row) {
    if (!row || !row->close || row->close(a.handle)) {
        PadStickDpadPop();
        ReleaseSlot(a);
    }
    a.state = 4;
}

// Nobody can answer a window that shows nothing: one that waits for the
// player counts as answered with its cancel answer (read from its record)
// and starts closing at once, unless its caller keeps it open and closes it
// itself. The windows its caller drives go on unseen, as the caller asks.
void StepUnseen(LAYOUT_ANIM& a, const LAYOUT_ANIM_TBL* row) {
    if (!Answers(a.type)) {
        if (!(a.flags & LAYOUT_ANIM_PAUSE) && row && row->update && row->update(a.handle)) a.state = 3;
        return;
    }
    if (!KeptOpen(a.type)) a.state = 3;
}

void Step(LAYOUT_ANIM& a) {
    const LAYOUT_ANIM_TBL* row = LayoutAnimGetTypeTbl(a.type);
    const int alpha = EffectiveAlpha(a);
    a.prev_state = a.state;
    if (a.handle == -1 && (a.state == 0 || a.state == 4)) {
        if (a.state == 4) a.state = 0;
        return;
    }
    switch (a.state) {
    case 0:
        break;
    case 1:
        if (BpCtlIsLoading(a.handle)) break;
        // Without a layout (its request refused, or its file no layout) the
        // window goes on all the same, showing nothing.
        if (a.handle != -1 && BpCtlIsDataReady(a.handle) != 1) {
            BpCtlRelease(a.handle);
            a.handle = -1;
        }
        if (a.flags & LAYOUT_ANIM_HOLD) break;
        Open(a, row, alpha);
        if (a.handle == -1 && Answers(a.type)) layout_anim_unseen[&a - layout_anim] = true;
        break;
    case 2:
        B2dCtlSetAlpha(a.handle, alpha);
        if (a.handle == -1) StepUnseen(a, row);
        else if (!(a.flags & LAYOUT_ANIM_PAUSE) && row && row->update && row->update(a.handle)) a.state = 3;
        break;
    case 3:
        B2dCtlSetAlpha(a.handle, alpha);
        if (LayoutAnimIsPlayEnd(a.handle)) Finish(a, row);
        break;
    case 4:
        a.state = 0;
        break;
    default:
        a.state = 4;
        break;
    }
}

}  // namespace

const LAYOUT_ANIM_TBL layout_anim_tbl[LAYOUT_ANIM_TYPES] = {
    {0, 4849, nullptr, MsgViewOnOpen, MsgViewOnUpdate, MsgViewOnClose, nullptr},
    {1, 4826, nullptr, MsgViewOnOpenB, MsgViewOnUpdate, MsgViewOnClose, kMsgViewBItems},
    {2, 4827, ItemGetOnLoadReq, ItemGetOnOpen, ItemGetOnUpdate, ItemGetOnClose, nullptr},
    {3, 4828, LayoutMsgOnLoadReq, LayoutMsgOnOpen, LayoutMsgOnUpdate, LayoutMsgOnClose, nullptr},
    {4, 4829, nullptr, PauseMenuOnOpen, PauseMenuOnUpdate, PauseMenuOnClose, kPauseItems},
    {5, 4834, LayoutMsgOnLoadReq, LayoutMsgOnOpenB, LayoutMsgOnUpdateB, LayoutMsgOnCloseB, nullptr},
    {6, 4834, nullptr, YesNoOnOpen, YesNoOnUpdate, YesNoOnClose, nullptr},
    {7, 4835, nullptr, SlotSelOnOpen, SlotSelOnUpdate, SlotSelOnClose, nullptr},
    {8, 4840, nullptr, MenuWdwOnOpen, MenuWdwOnUpdate, MenuWdwOnClose, nullptr},
    {9, 4841, LayoutMsgOnLoadReq, LayoutMsgOnOpenB, LayoutMsgOnUpdateB, LayoutMsgOnCloseB, nullptr},
    {10, 4843, nullptr, YesNoOnOpen, YesNoOnUpdate, YesNoOnClose, nullptr},
    {11, 4842, nullptr, YesNoOnOpen, YesNoOnUpdate, YesNoOnClose, nullptr},
    {12, 4843, LayoutMsgOnLoadReq, LayoutMsgOnOpen, LayoutMsgOnUpdate, LayoutMsgOnClose, nullptr},
};

int LayoutAnimStart(int type, int offset_y) {
    const LAYOUT_ANIM_TBL* row = LayoutAnimGetTypeTbl(type);
    if (!row) return -1;
    if (LAYOUT_ANIM* old = LayoutAnimFindType(type)) LayoutAnimCloseNow(int(old - layout_anim));
    // The slot is found before the push, so that a refused window leaves
    // the stick-as-d-pad stack as it was.
    int slot = 0;
    while (slot < LAYOUT_ANIM_SLOTS && LayoutAnimIsActive(&layout_anim[slot])) ++slot;
    if (slot == LAYOUT_ANIM_SLOTS) {
        Vantor_LogPrintf("LayoutAnimStart: no free window slot for type %d\n", type);
        return -1;
    }
    layout_anim_unseen[slot] = false;
    PadStickDpadPush(1);
    const int file = FileOf(*row);
    const int handle = type == kTypeLast ? BpCtlLoadReqLast(file, nullptr) : BpCtlLoadReq(file, nullptr);
    LAYOUT_ANIM& a = layout_anim[slot];
    ClearSlot(a);
    a.slot = slot;
    a.type = type;
    a.offset_y = offset_y;
    a.prev_state = 0;
    a.state = 1;
    a.handle = handle;
    if (row->load) row->load(handle);
    return slot;
}

void LayoutAnimCloseNow(int slot) {
    if (!ValidSlot(slot) || !LayoutAnimIsActive(&layout_anim[slot])) return;
    LAYOUT_ANIM& a = layout_anim[slot];
    if (const LAYOUT_ANIM_TBL* row = LayoutAnimGetTypeTbl(a.type); row && row->close) row->close(a.handle);
    PadStickDpadPop();
    ReleaseSlot(a);
}

void LayoutAnimMain() {
    ++layout_anim_steps;
    for (LAYOUT_ANIM& a : layout_anim) Step(a);
}

uint32_t LayoutAnimGetStepCount() { return layout_anim_steps; }

int LayoutAnimIsUnseen(int slot) { return !ValidSlot(slot) || layout_anim_unseen[slot] ? 1 : 0; }

// A window asked for and not got (slot -1) reads as just closed.
int LayoutAnimGetState(int slot) { return ValidSlot(slot) ? layout_anim[slot].state : 4; }

int LayoutAnimIsStateChanged(int slot) {
    return !ValidSlot(slot) || layout_anim[slot].state != layout_anim[slot].prev_state ? 1 : 0;
}

int LayoutAnimIsDataReady(int slot) { return ValidSlot(slot) ? BpCtlIsDataReady(layout_anim[slot].handle) : -1; }

int LayoutAnimIsLoading(int slot) {
    return ValidSlot(slot) && layout_anim[slot].state == 1 && BpCtlIsLoading(layout_anim[slot].handle) ? 1 : 0;
}

void LayoutAnimSetFlag(int slot, int bits) {
    if (ValidSlot(slot)) layout_anim[slot].flags |= static_cast<uint32_t>(bits);
}

void LayoutAnimClearFlag(int slot, int bits) {
    if (ValidSlot(slot)) layout_anim[slot].flags &= ~static_cast<uint32_t>(bits);
}

void LayoutAnimSetAlpha(int slot, int alpha) {
    if (ValidSlot(slot)) layout_anim[slot].alpha = alpha;
}

int LayoutAnimGetAlpha(int slot) { return ValidSlot(slot) ? layout_anim[slot].alpha : 0; }

void LayoutAnimSetAlphaScale(int slot, int scale) {
    if (ValidSlot(slot)) layout_anim[slot].alpha_scale = scale;
}

void LayoutAnimSetAlphaItem(int slot, B2D_ITEM* item) {
    if (ValidSlot(slot)) layout_anim[slot].alpha_item = item;
}

void LayoutAnimSetAlphaItemById(int slot, int handle, int id) {
    LayoutAnimSetAlphaItem(slot, B2dCtlFindItem(handle, id));
}

void LayoutAnimSetAlphaItemByName(int slot, int handle, const char* name) {
    LayoutAnimSetAlphaItem(slot, B2dCtlFindItemByName(handle, name));
}

LAYOUT_ANIM* LayoutAnimGetSlot(int slot) { return ValidSlot(slot) ? &layout_anim[slot] : nullptr; }

// A window without a layout has handle -1 from loading to closing.
int LayoutAnimIsActive(const LAYOUT_ANIM* anim) {
    return anim && anim->state != 0 && (anim->handle != -1 || anim->state != 4) ? 1 : 0;
}

LAYOUT_ANIM* LayoutAnimFindType(int type) {
    for (LAYOUT_ANIM& a : layout_anim)
        if (LayoutAnimIsActive(&a) && a.type == type) return &a;
    return nullptr;
}

int LayoutAnimIsAnyActive() {
    for (const LAYOUT_ANIM& a : layout_anim)
        if (LayoutAnimIsActive(&a)) return 1;
    return 0;
}

int LayoutAnimNeedsStep() {
    for (const LAYOUT_ANIM& a : layout_anim)
        if (a.state != 0) return 1;
    return 0;
}

int LayoutAnimIsAnyVisible() {
    for (const LAYOUT_ANIM& a : layout_anim)
        if (LayoutAnimIsActive(&a) && a.handle != -1 && EffectiveProduct(a) >= 128) return 1;
    return 0;
}

const LAYOUT_ANIM_TBL* LayoutAnimGetTypeTbl(int type) {
    return type >= 0 && type < LAYOUT_ANIM_TYPES ? &layout_anim_tbl[type] : nullptr;
}

const LAYOUT_ANIM_TBL* LayoutAnimGetTypeTblByHandle(int handle) {
    if (handle < 0) return nullptr;
    for (const LAYOUT_ANIM& a : layout_anim)
        if (a.handle == handle) return LayoutAnimGetTypeTbl(a.type);
    return nullptr;
}

const LAYOUT_ANIM_ITEM* LayoutAnimFindItemAttr(int handle, int id) {
    const LAYOUT_ANIM_TBL* row = LayoutAnimGetTypeTblByHandle(handle);
    if (!row || !row->items) return nullptr;
    for (const LAYOUT_ANIM_ITEM* e = row->items; e->id >= 0; ++e)
        if (e->id == id) return e;
    return nullptr;
}

void LayoutAnimSetItemHooks(int handle, const LAYOUT_ANIM_TBL* row) {
    if (!row || !row->items) return;
    const B2D_ITEM_HOOK hook{LayoutAnimItemHook};
    for (const LAYOUT_ANIM_ITEM* e = row->items; e->id >= 0; ++e)
        B2dCtlSetItemHook(B2dCtlFindItem(handle, e->id), &hook);
}

int LayoutAnimItemHook(const B2D_HOOK_ARGS* args) {
    const B2D_ITEM* item = B2dGetDrawItem();
    const LAYOUT_ANIM_ITEM* e = item ? LayoutAnimFindItemAttr(BpGetDrawHandle(), item->id) : nullptr;
    const auto quad = HookArgQuad(args);
    if (!e || !quad) return 0;
    SetCurColorPacked(HookArgColour(args));
    const int align = GetLabelSuffixType(HookArgName(args));
    MsgPrintAt(e->group, e->number, LabelAlignGetX(align, quad), quad[0][1], HookArgAlpha(args),
               item->parts[B2D_PART_TEXT].current, 0, 0, align);
    SetDefaultGsDrawState();
    return 0;
}

int LayoutAnimIsPlayEnd(int handle) { return B2dPartIsPlaying(B2dCtlGetLongestPart(handle)) ? 0 : 1; }

void LayoutAnimReset(int slot) {
    PadStickDpadPop();
    if (slot == -1) {
        for (LAYOUT_ANIM& a : layout_anim) ReleaseSlot(a);
    } else {
        LayoutAnimResetOne(slot);
    }
}

void LayoutAnimResetOne(int slot) {
    if (ValidSlot(slot)) ReleaseSlot(layout_anim[slot]);
}

void LayoutAnimResetAll() { LayoutAnimReset(-1); }

void LayoutAnimClear(int slot) {
    if (ValidSlot(slot)) ClearSlot(layout_anim[slot]);
}

void LayoutAnimClearAll() {
    for (LAYOUT_ANIM& a : layout_anim) ClearSlot(a);
    for (bool& unseen : layout_anim_unseen) unseen = false;
}

void Anim2dInit() {
    PadStickDpadStackReset();
    LayoutAnimClearAll();
}

int LangTexLoadReq() {
    const int file = kLangTexFile + GetSysWrk()->GetLanguage();
    const int size = GetFileSize(file);
    if (size > static_cast<int>(kLangTexEnd - kLangTexAddr)) {
        Vantor_LogPrintf("LangTexLoadReq: file %d (%d bytes) does not fit its buffer\n", file, size);
        return -1;
    }
    return LoadReq(file, Vantor_GetHostPointer(kLangTexAddr));
}

void LangTexSend(int index) { Tim2PackSend(Vantor_GetHostPointer(kLangTexAddr), index, 0, -1, -1); }

uint64_t LangTexGetTex0(int index) { return GetTex0RegPK(Vantor_GetHostPointer(kLangTexAddr), index, 0); }
