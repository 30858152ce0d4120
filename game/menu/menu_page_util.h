// Small pieces the story menu's list pages share: where a layout hook draws,
// its alpha and text flags, whether a layout has stopped playing, button
// presses with a sound and plain sounds. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/layout_hook.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/pad_wrk.h"

#include <cstdint>

// The quad's first corner of a text item, else the sprite's position; false
// when the item draws neither.
inline bool MenuHookXY(const B2D_HOOK_ARGS* args, int* x, int* y) {
    const int32_t(*quad)[2] = HookArgQuad(args);
    if (quad != nullptr) {
        *x = quad[0][0];
        *y = quad[0][1];
        return true;
    }
    if (HookIsSprite()) {
        *x = int(args->slot[5]);
        *y = int(args->slot[6]);
        return true;
    }
    return false;
}
inline int MenuHookAlpha(const B2D_HOOK_ARGS* args) {
    return HookIsSprite() ? int(args->slot[9]) : HookArgAlpha(args);
}
inline uint32_t MenuHookFlags(const B2D_HOOK_ARGS* args) { return HookIsText() ? uint32_t(args->slot[11]) : 0; }

// The layout's longest animation has ended (or it has none).
inline bool MenuLayoutStopped(int handle) {
    if (handle < 0) return true;
    const B2D_PART* longest = B2dCtlGetLongestPart(handle);
    return longest == nullptr || !B2dPartIsPlaying(longest);
}

// A new press of a bit of the mask; the sound plays with it unless -1.
inline bool MenuTrg(uint32_t mask, int sound) { return CheckPadTrgPlaySe(int(mask & 0xFFFF), sound, 0) != 0; }
inline void MenuSe(uint32_t id) { SndSePlay(id, 100, 4096, 0, nullptr, 0); }

// Row colours of the list pages, packed 0xBBGGRR: the cursor row and the
// others.
constexpr uint32_t MENU_ROW_COLOUR_CSR = 0x9BD6F1;
constexpr uint32_t MENU_ROW_COLOUR = 0x1F1B19;

// A question or notice of a page in a layout message window.
struct MENU_PAGE_MSG {
    // Opens window type `window` with the message; kind 1 asks yes or no
    // (starting on no), 2 only tells.
    void Open(int window, int group, int number, int kind) {
        slot = LayoutAnimStart(window, 0);
        LayoutMsgSet(group, number);
        LayoutMsgSetType(kind);
        LayoutMsgSetArg(1);
        ask = kind == 1;
        if (slot >= 0) LayoutAnimClearFlag(slot, 1);
    }
    // True once the window has closed (or never opened); it is reset then,
    // its answer kept (a window that could not open answers cancel).
    bool Closed() {
        if (slot >= 0 && LayoutAnimGetState(slot) != 4) return false;
        csr = LayoutMsgGetCsr(slot);
        if (slot >= 0) LayoutAnimReset(slot);
        slot = -1;
        return true;
    }
    // The closed question was answered yes.
    bool Yes() const { return ask && csr == 0; }

    int slot = -1;
    bool ask = false;
    int csr = LAYOUT_MSG_CSR_CANCEL;
};
