/*
 * Serves menus from three sides: a fixed-capacity list allocated on the system heap, queries and
 * switches on the items of a loaded layout, and hooks that draw text, numbers or sprites at an
 * item. The list calls accept a null list, and the queries answer 0 for a layout or item that is
 * not found. The printers share the message module's state: each sets the current colour and the
 * inverted mode first, draws, and then turns the inverted mode off, while the colour stays set.
 */
#include "game/2d/menu_util.h"

#include <algorithm>

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/message.h"
#include "game/2d/layout_hook.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/heap.h"

namespace {

constexpr int kTopPhase = 57;
constexpr int kRegTex1 = 0x14;
constexpr uint64_t kTex1Bilinear = 0x161;
constexpr uint32_t kHookInverted = 0x20;

bool InUse(const MENU_LIST* list, int index) { return list && index >= 0 && index < list->num; }

int LongestPlaying(int handle) {
    const B2D_PART* part = handle >= 0 ? B2dCtlGetLongestPart(handle) : nullptr;
    return part && B2dPartIsPlaying(part) ? 1 : 0;
}

void ArrowDisp(int handle, int arrow, int extra, int can) {
    B2dSprFreezeItem(handle, arrow, can ? 1 : 0);
    B2dSprFreezeItem(handle, extra, can ? 1 : 0);
    B2dSprSetAlpha(B2dCtlFindItem(handle, arrow), can ? 128 : 64);
    B2dSprSetDisp(B2dCtlFindItem(handle, extra), can ? 1 : 0);
}

// The printers pass MSG_COLOUR_CURRENT, so the colour set here is the one they draw in; it has to
// run before the print call, which reads both settings.
void HookColour(uint32_t colour, uint32_t hook_flags) {
    SetCurColorPacked(colour);
    MsgSetSubtractMode((hook_flags & kHookInverted) ? 1 : 0);
}

}  // namespace

int MenuGetTopPhase() { return kTopPhase; }

MENU_LIST* MenuListCreate(int capacity) {
    // num and capacity are 16 bits wide, hence the upper limit.
    if (capacity <= 0 || capacity > 0xFFFF) return nullptr;
    HEAP_WRK* heap = GetSystemHeapWrkP();
    auto* list = static_cast<MENU_LIST*>(heapCtrlMalloc(heap, sizeof(MENU_LIST)));
    if (!list) return nullptr;
    list->buf = static_cast<MENU_LIST_ENT*>(heapCtrlMalloc(heap, capacity * static_cast<int>(sizeof(MENU_LIST_ENT))));
    if (!list->buf) {
        heapCtrlFree(heap, list);
        return nullptr;
    }
    list->num = 0;
    list->capacity = static_cast<uint16_t>(capacity);
    std::fill(list->buf, list->buf + capacity, MENU_LIST_ENT{0, -1});
    return list;
}

void MenuListDelete(MENU_LIST* list) {
    if (!list) return;
    HEAP_WRK* heap = GetSystemHeapWrkP();
    // The entries go first, because their pointer is held in the header freed next.
    heapCtrlFree(heap, list->buf);
    heapCtrlFree(heap, list);
}

int MenuListAdd(MENU_LIST* list, int id, int phase) {
    if (!list || list->num >= list->capacity) return 0;
    // Both values are cut to 16 bits, so they must lie within -32768 to 32767 to read back
    // unchanged.
    list->buf[list->num++] = {static_cast<int16_t>(id), static_cast<int16_t>(phase)};
    return 1;
}

int MenuListGetNum(const MENU_LIST* list) { return list ? list->num : 0; }
int MenuListGetId(const MENU_LIST* list, int index) { return InUse(list, index) ? list->buf[index].id : -1; }
int MenuListGetPhase(const MENU_LIST* list, int index) {
    return InUse(list, index) ? list->buf[index].phase : -1;
}

int MenuLayoutIsPlaying(int layout_file) { return LongestPlaying(BpCtlGetHandleByFileNo(layout_file)); }

int MenuLayoutItemIsPlaying(int layout_file, const char* name) {
    const int handle = BpCtlGetHandleByFileNo(layout_file);
    if (handle < 0 || !name) return 0;
    const B2D_ITEM* item = B2dCtlFindItemByName(handle, name);
    return item && B2dItemIsPlaying(item) ? 1 : 0;
}

void MenuScrollArrowDisp(int handle, int up_id, int down_id, int up_extra_id, int down_extra_id, int can_up,
                         int can_down) {
    ArrowDisp(handle, up_id, up_extra_id, can_up);
    ArrowDisp(handle, down_id, down_extra_id, can_down);
}

int MenuItemGetAlpha(int handle, int id) {
    const B2D_ITEM* item = B2dCtlFindItem(handle, id);
    if (!item) return 0;
    int alpha = B2dSprGetPartData(item, B2D_PART_ALPHA);
    if (B2dSprGetPartData(item, B2D_PART_PARENT) != -1) {
        // Only the direct parent counts, with 128 as full strength: alpha 64 under a parent at 64
        // gives 32, and a parent at 128 changes nothing.
        const B2D_ITEM* parent = B2dSprGetParent(handle, item);
        alpha = parent ? alpha * B2dSprGetPartData(parent, B2D_PART_ALPHA) / 128 : alpha;
    }
    return std::clamp(alpha, 0, 255);
}

void B2dHookPrintMsgLine(int group, int number, int align, int x, int y, uint32_t colour, int alpha,
                         uint32_t hook_flags) {
    const uint8_t* text = GetMsgDataAddr(group, number);
    if (text) {
        HookColour(colour, hook_flags);
        PrintMsg_ArrangeOneLine(text, x, y, MSG_COLOUR_CURRENT, alpha, 0, 0, 0, align);
    }
    // Runs even when there was no text, so the next text drawn starts from the normal mode.
    MsgSetSubtractMode(0);
}

void B2dHookPrintMsg(int group, int number, int align, int x, int y, uint32_t colour, int alpha,
                     uint32_t hook_flags) {
    if (GetMsgDataAddr(group, number)) {
        HookColour(colour, hook_flags);
        MsgPrintPage(group, number, x, y, MSG_COLOUR_CURRENT, alpha, 0, 0, 0, align);
    }
    MsgSetSubtractMode(0);
}

void B2dHookPrintNumber(int value, int digits, int style, int x, int y, uint32_t colour, int alpha,
                        uint32_t hook_flags) {
    HookColour(colour, hook_flags);
    // The last 0 leaves leading zeros blank but keeps their places: 7 in three digits is drawn at
    // the third position, and 0 still shows one digit.
    PrintNumber_N(value, digits, x, y, MSG_COLOUR_CURRENT, alpha, 0, style, 0);
    MsgSetSubtractMode(0);
}

int B2dDrawSpriteDirectLinear(const B2D_HOOK_ARGS* args) {
    const uint64_t* cached = GetGsRegCached(kRegTex1);
    // The value is copied before the register is overwritten, so it can be put back after the
    // draw; with nothing cached, 0 is written back.
    const uint64_t previous = cached ? *cached : 0;
    SetGsRegCached(kTex1Bilinear, kRegTex1, 1);
    const int result = B2dDrawSpriteDirect(args);
    SetGsRegCached(previous, kRegTex1, 1);
    return result;
}
