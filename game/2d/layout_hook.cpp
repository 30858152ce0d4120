/*
 * Lets screens bind their own draw hooks to layout items and gives those hooks the means to print
 * text or redraw a sprite. The text hooks read corners and name from the record only when the item
 * being drawn is a hook item, print in the current colour, then put the layout's GS state back.
 * Sprite hooks change a copy of the record and pass it to the installed sprite hook. The
 * stick-as-d-pad stack is the one state kept here, so each push needs its own pop, in reverse
 * order.
 */
#include "game/2d/layout_hook.h"

#include "game/2d/B2dSpr.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/message.h"
#include "game/graph3d/gs_reg.h"
#include "game/menu/doc_flag.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

#include <cstring>

namespace {

constexpr int kStackSize = 16;

struct StickStack {
    // Entries are narrowed to 8 bits, so a saved setting must lie within -128 to 127.
    int8_t saved[kStackSize];
    int depth;
    int overflow;  // pushes past the stack's size, not saved
};
StickStack stick_stack;

}  // namespace

void B2dSetHookList(int handle, const B2D_HOOK_REC* list) {
    if (!list) return;
    for (const B2D_HOOK_REC* r = list; r->func; ++r) {
        B2D_ITEM* item = r->name ? B2dCtlFindItemByName(handle, r->name) : B2dCtlFindItem(handle, r->id);
        const B2D_ITEM_HOOK hook{r->func};
        if (r->slot == 0) B2dCtlSetItemHook(item, &hook);
        else B2dCtlSetItemHook2(item, &hook);
    }
}

bool HookIsText() {
    const B2D_ITEM* item = B2dGetDrawItem();
    return item && (item->flags & B2D_ITEM_KIND_MASK) == B2D_KIND_HOOK;
}

bool HookIsSprite() {
    const B2D_ITEM* item = B2dGetDrawItem();
    return item && (item->flags & B2D_ITEM_KIND_MASK) == B2D_KIND_SPRITE;
}

const char* HookArgName(const B2D_HOOK_ARGS* a) { return HookIsText() ? B2dArgPtr<const char>(a, 0) : nullptr; }

// Element i is corner i, with x at [i][0] and y at [i][1].
const int32_t (*HookArgQuad(const B2D_HOOK_ARGS* a))[2] {
    return HookIsText() ? B2dArgPtr<const int32_t[2]>(a, 5) : nullptr;
}

// A text hook that skipped this would leave its own texture and test settings in force for the
// layout items drawn after it.
void SetDefaultGsDrawState() {
    B2dResetCurTex();
    SetGsRegCached(0x30003, GS_REG_TEST_1, 1);
    SetGsRegCached(0x10a000118ull, GS_REG_ZBUF_1, 1);
}

// Only a sprite item's arguments are a sprite record: a hook bound by the
// layout to another kind of item draws nothing by default.
int B2dDrawItemDefault(const B2D_HOOK_ARGS* args) {
    if (!HookIsSprite()) return 0;
    const B2D_HOOK_FUNC f = B2dGetSpriteFunc();
    return f ? f(args) : 0;
}

// Unlike B2dDrawItemDefault this does not check the item's kind, so the caller must pass a record
// the quad hook understands.
int B2dDrawQuadDefault(const B2D_HOOK_ARGS* args) {
    const B2D_HOOK_FUNC f = B2dGetQuadFunc();
    return f ? f(args) : 0;
}

int GetLabelSuffixType(const char* name) {
    if (!name) return 0;
    const size_t n = std::strlen(name);
    // The length test comes first because name[n - 2] would otherwise reach before the string.
    // "ABC_M" has n = 5, '_' at 3 and 'M' at 4, giving 2; a bare "_M" gives 0.
    if (n <= 2 || name[n - 2] != '_') return 0;
    if (name[n - 1] == 'M') return 2;
    if (name[n - 1] == 'R') return 1;
    return 0;
}

int LabelAlignGetX(int align, const int32_t (*quad)[2]) {
    if (align == 0 || align == 1) return quad[0][0];
    // With top corners at x 100 and 300 the anchor is 200.
    if (align == 2) return (quad[0][0] + quad[3][0]) / 2;
    return -1;
}

void SetCurColorPacked(uint32_t colour) {
    // Red is the lowest byte: 0xABF4D6 gives 214, 244, 171.
    SetCurColorRGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void MsgPrintAt(int group, int number, int x, int y, int alpha, int pri, int x_gap, int y_gap, int align) {
    const uint8_t* text = GetMsgDataAddr(group, number);
    if (text) MsgPrintData(text, x, y, MSG_COLOUR_CURRENT, alpha, pri, x_gap, y_gap, align);
}

int MsgGetPicKey(int group, int number) {
    // The first matching row wins if two documents share a title message.
    for (int row = 0; row < DOC_NUM; ++row)
        if (DocGetMsgType(row, 0) == group && msg_pic_key_dat[row].msg == number) return row;
    return -1;
}

// Also zeroes the saved entries, so a pop straight after this sets the pad to 0. The pad's current
// setting is not touched.
void PadStickDpadStackReset() { stick_stack = StickStack{}; }

void PadStickDpadPush(int value) {
    if (stick_stack.depth < kStackSize) {
        stick_stack.saved[stick_stack.depth++] = static_cast<int8_t>(pad_wrk[0].stick_as_dpad);
    } else {
        // Logged only when the count leaves 0, so a run of extra pushes gives one line.
        if (stick_stack.overflow++ == 0) Vantor_LogPrintf("PadStickDpadPush: more than %d windows\n", kStackSize);
    }
    pad_wrk[0].stick_as_dpad = value;
}

int PadStickDpadPop() {
    // Unsaved pushes are the newest, so they are undone first. After 17 pushes the first pop only
    // lowers overflow to 0 and the second restores saved[15].
    if (stick_stack.overflow > 0) {
        --stick_stack.overflow;
        return pad_wrk[0].stick_as_dpad;
    }
    if (stick_stack.depth > 0) --stick_stack.depth;
    pad_wrk[0].stick_as_dpad = stick_stack.saved[stick_stack.depth];
    return pad_wrk[0].stick_as_dpad;
}

int PadStickDpadDepth() { return stick_stack.depth + stick_stack.overflow; }

int PadTrgGetMenuInput() {
    static constexpr int kDirs[4] = {PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN};
    // Confirm is tested before cancel and cancel before the directions, so one code is returned
    // even when several keys are pressed together.
    if (CheckPadTrgPlaySe(static_cast<int>(pad_key[0]), -1, 0)) return 1;
    if (CheckPadTrgPlaySe(static_cast<int>(pad_key[1]), -1, 0)) return 2;
    for (int i = 0; i < 4; ++i)
        if (CheckPadTrgPlaySe(kDirs[i], -1, 0)) return 3 + i;
    return 0;
}

void MenuPicDrawAt(MENU_PIC* pic, int x, int y, float alpha) {
    if (!pic) return;
    pic->x = x;
    pic->y = y;
    pic->z = 0;
    pic->pri = 160;
    pic->scale = alpha;
    pic->Draw();
    pic->DrawNext();
}

int B2dDrawItemMovedTo(const B2D_HOOK_ARGS* args, int x, int y) {
    if (!HookIsSprite()) return 0;
    B2D_ITEM* item = B2dGetDrawItem();
    B2D_HOOK_ARGS a = *args;
    if (item) {
        // The record is shifted by the distance from the item's old position, so this must come
        // before the item is moved. An item at x 100 sent to 130 adds 30 to slot 5, whatever
        // offset that slot already holds.
        a.slot[5] += x - item->parts[B2D_PART_X].current;
        a.slot[6] += y - item->parts[B2D_PART_Y].current;
        B2dSprSetPos(item, x, y);
    }
    return B2dDrawItemDefault(&a);
}

void HookPrintCentred(const B2D_HOOK_ARGS* args, uint32_t colour, int group, int number) {
    const auto q = HookArgQuad(args);
    if (!q) return;
    SetCurColorPacked(colour);
    // Corners 0 and 2 are diagonal, so the mean of their x values is the quad's middle; y stays at
    // the top corner.
    MsgPrintAt(group, number, (q[0][0] + q[2][0]) / 2, q[0][1], HookArgAlpha(args), 0, 0, 0, 2);
    SetDefaultGsDrawState();
}

void HookPrintAligned(const B2D_HOOK_ARGS* args, uint32_t colour, int group, int number, int pri) {
    const auto q = HookArgQuad(args);
    if (!q) return;
    const int align = GetLabelSuffixType(HookArgName(args));
    SetCurColorPacked(colour);
    MsgPrintAt(group, number, LabelAlignGetX(align, q), q[0][1], HookArgAlpha(args), pri, 0, 0, align);
    SetDefaultGsDrawState();
}

void HookPrintPage(const B2D_HOOK_ARGS* args, int group, int number) {
    const auto q = HookArgQuad(args);
    if (!q) return;
    SetCurColorPacked(HookArgColour(args));
    MsgPrintPage(group, number, q[0][0], q[0][1], MSG_COLOUR_CURRENT, HookArgAlpha(args), 0, 0, 0, 0);
    SetDefaultGsDrawState();
}

int HookTextPriority() {
    const B2D_ITEM* item = B2dGetDrawItem();
    return item ? item->parts[B2D_PART_TEXT].current : 0;
}

void HookDrawSwappedCursor(const B2D_HOOK_ARGS* args, bool own, int u_own, int v_own, int u_other, int v_other) {
    if (!HookIsSprite()) return;
    B2D_HOOK_ARGS a = *args;
    a.slot[1] = own ? u_own : u_other;
    a.slot[2] = own ? v_own : v_other;
    B2dDrawItemDefault(&a);
}
