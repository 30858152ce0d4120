/*
 * Links custom hooks to the layout engine, binding them to items and forwarding their records to
 * the installed sprite function; strong definitions replace these at link time.
 */
#include "game/2d/objmouse_needs_standin.h"

#include "game/2d/message.h"
#include "game/graph3d/gs_reg.h"

#define WEAK __attribute__((weak))

WEAK void B2dSetHookList(int handle, const B2D_HOOK_REC* list) {
    // A null list binds nothing.
    for (const B2D_HOOK_REC* row = list; row && row->func; ++row) {
        B2D_ITEM* item = row->name ? B2dCtlFindItemByName(handle, row->name) : B2dCtlFindItem(handle, row->id);
        const B2D_ITEM_HOOK hook{row->func};
        if (row->slot == 0) B2dCtlSetItemHook(item, &hook);
        else B2dCtlSetItemHook2(item, &hook);
    }
}

WEAK void SetDefaultGsDrawState() {
    B2dResetCurTex();
    SetGsRegCached(0x30003, 0x47, 1);
    SetGsRegCached(0x10a000118, 0x4E, 1);
}

WEAK int B2dDrawItemDefault(const B2D_HOOK_ARGS* args) {
    const B2D_HOOK_FUNC f = B2dGetSpriteFunc();
    return f ? f(args) : 0;
}

WEAK void SetCurColorPacked(uint32_t colour) {
    // Red is the low byte: 0x804020 gives r 0x20, g 0x40, b 0x80.
    SetCurColorRGB(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
