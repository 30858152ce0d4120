/*
 * Fades a background layout in and out over the blurred game picture. MenuBgStart queues the
 * loads, MenuBgIsReady is polled until it returns 1 and has started the layout, and MenuBgDraw
 * steps the levels. After MenuBgStop or MenuBgCancel, MenuBgRelease is polled until it returns 1.
 * The hooks of the two tinted items share one colour table per frame, mixed by the fade level into
 * a private copy of picture A. When not enabled, only the blur and the levels run.
 */
#include "game/2d/menu_bg.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpTex.h"
#include "game/2d/layout_hook.h"
#include "game/2d/tim2.h"
#include "game/common/cap_ctl.h"
#include "game/effect/effect_map_part.h"
#include "game/effect/effect_scr.h"
#include "game/file/fileload.h"
#include "game/file/pack.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

MENU_BG menu_bg = {1, 0, 0, -1, nullptr, nullptr, {nullptr, nullptr}, 0, -1, -1, 0, 0, 0, 0};

namespace {

constexpr int kClutBytes = 1024;  // 256 colours of 32 bits
constexpr uint64_t kTex1Bilinear = 0x161;
constexpr int kRegTex1 = 0x14;

int SnowHook(const B2D_HOOK_ARGS* args);

const B2D_HOOK_REC menu_bg_hooks[] = {
    {MenuBgDrawBlend, 0, 1003, nullptr},
    {MenuBgDrawBlend, 0, 1004, nullptr},
    {nullptr, 0, 0, nullptr},
};

// Where the first picture's pixels end, which is where its 256-colour table
// starts; -1 when the file of `size` bytes does not hold both.
int64_t ClutOffset(const uint8_t* tim2, uint32_t size) {
    // For a picture at 16 with a 48-byte header and 65536 bytes of pixels, the table starts at
    // 65600 and the file must hold 66624 bytes. The sums are 64-bit so that sizes read from the
    // file cannot wrap, and the test on at + 24 comes before the picture's fields are read.
    if (!tim2 || size < 16) return -1;
    const uint8_t* pic = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (!pic) return -1;
    const int64_t at = pic - tim2;
    if (at < 0 || at + 24 > int64_t{size}) return -1;
    const int64_t end = at + Get2Byte(pic + 12) + int64_t{Get4Byte(pic + 8)};
    if (Get4Byte(pic + 4) < kClutBytes || end + kClutBytes > int64_t{size}) return -1;
    return end;
}

bool Enabled() { return menu_bg.enabled != 0; }
bool RealWorld() { return ingame_wrk.world == 1; }

// Each pointer is nulled as its buffer goes, so a second call finds nothing to free.
void FreeBuffers() {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    for (uint8_t** p : {&menu_bg.pic_a, &menu_bg.pic_b, &menu_bg.copy[0], &menu_bg.copy[1]}) {
        if (*p) heapCtrlFree(heap, *p);
        *p = nullptr;
    }
}

void* Alloc(uint32_t size) {
    return size ? heapCtrlMalloc(GetSystemHeapWrkP(), static_cast<int>(size)) : nullptr;
}

// A load that was never queued counts as ended.
bool LoadEnded(int id) { return id < 0 || IsLoadEnd(id); }

// The alpha of the drawn item's hook record, by its kind.
int HookAlpha(const B2D_HOOK_ARGS* args) {
    switch (B2dSprGetKind(B2dGetDrawItem())) {
        case B2D_KIND_RECT: return static_cast<int>(args->slot[7]);
        case B2D_KIND_HOOK: return static_cast<int>(args->slot[10]);
        case B2D_KIND_GROUP: return static_cast<int>(args->slot[6]);
        default: return static_cast<int>(args->slot[9]);
    }
}

int SnowHook(const B2D_HOOK_ARGS* args) {
    EffMenuBgDraw(static_cast<float>(HookAlpha(args)) / 128.0f);
    SetDefaultGsDrawState();
    return 0;
}

const B2D_ITEM_HOOK snow_hook{SnowHook};

void Blend() {
    // Switches copies first, so the table handed over after the last blend is not the one
    // rewritten now.
    menu_bg.current ^= 1;
    const int64_t clut_a = ClutOffset(menu_bg.pic_a, menu_bg.size_a);
    const int64_t clut_b = ClutOffset(menu_bg.pic_b, menu_bg.size_b);
    uint8_t* out = menu_bg.copy[menu_bg.current];
    if (clut_a < 0 || clut_b < 0 || !out) return;
    const float t = std::clamp(static_cast<float>(menu_bg.fade) / 128.0f, 0.0f, 1.0f);
    const uint8_t* a = menu_bg.pic_a + clut_a;
    const uint8_t* b = menu_bg.pic_b + clut_b;
    for (int i = 0; i < kClutBytes; ++i) {
        const float av = a[i], bv = b[i];
        // Only the table is written; the pixels before it were copied in MenuBgIsReady. At fade 64
        // t is 0.5, so 100 in A and 200 in B give 150.
        out[clut_a + i] = static_cast<uint8_t>(static_cast<int>((bv - av) * t + av));
    }
}

void PlayOut(const char* label) {
    if (Enabled()) BpPlayLabel(menu_bg.handle, label);
    // Turned even without a layout, since MenuBgDraw steps darken and fade by it either way.
    menu_bg.dir = -1;
}

}  // namespace

void MenuBgStart(int layout_file, int enabled) {
    menu_bg.dir = 1;
    menu_bg.fade = 0;
    menu_bg.darken = 0;
    menu_bg.handle = -1;
    menu_bg.blended = 0;
    menu_bg.enabled = enabled;
    menu_bg.load_a = menu_bg.load_b = -1;
    if (!enabled) return;
    FreeBuffers();
    const int size_a = GetFileSize(MENU_BG_PIC_A);
    const int size_b = GetFileSize(MENU_BG_PIC_B);
    // Picture B gets a buffer of its own size, so a larger B cannot run past
    // a buffer sized for A.
    menu_bg.size_a = size_a > 0 ? static_cast<uint32_t>(size_a) : 0;
    menu_bg.size_b = size_b > 0 ? static_cast<uint32_t>(size_b) : 0;
    menu_bg.pic_a = static_cast<uint8_t*>(Alloc(menu_bg.size_a));
    menu_bg.pic_b = static_cast<uint8_t*>(Alloc(menu_bg.size_b));
    menu_bg.copy[0] = static_cast<uint8_t*>(Alloc(menu_bg.size_a));
    menu_bg.copy[1] = static_cast<uint8_t*>(Alloc(menu_bg.size_a));
    if (!menu_bg.pic_a || !menu_bg.pic_b || !menu_bg.copy[0] || !menu_bg.copy[1]) {
        Vantor_LogPrintf("[menu bg] no room for the background pictures (%d, %d bytes)\n", size_a, size_b);
    }
    // A buffer that could not be had leaves its load id at -1, which LoadEnded takes as ended, so
    // readiness does not wait for it.
    if (menu_bg.pic_a) menu_bg.load_a = LoadReq(MENU_BG_PIC_A, menu_bg.pic_a);
    if (menu_bg.pic_b) menu_bg.load_b = LoadReq(MENU_BG_PIC_B, menu_bg.pic_b);
    menu_bg.current = 0;
    menu_bg.handle = BpCtlLoadReq(layout_file, nullptr);
}

// While a load is still running this returns 0 before changing anything. The call that returns 1
// also copies the pixels and starts the layout, so polling should end there.
int MenuBgIsReady(int hide) {
    if (!Enabled()) return 1;
    if (!BpCtlIsDataReadyAll() || !LoadEnded(menu_bg.load_a) || !LoadEnded(menu_bg.load_b) ||
        !CmnFadeLayerIsReady())
        return 0;
    const int64_t clut = ClutOffset(menu_bg.pic_a, menu_bg.size_a);
    if (clut >= 0) {
        for (uint8_t* copy : menu_bg.copy) {
            if (copy) std::memcpy(copy, menu_bg.pic_a, static_cast<size_t>(clut));
        }
    } else {
        Vantor_LogPrintf("[menu bg] picture %d has no 256-colour table; the background keeps its colours\n",
                         MENU_BG_PIC_A);
    }
    const int h = menu_bg.handle;
    B2dSetHookList(h, menu_bg_hooks);
    if (!RealWorld()) {
        if (B2D_ITEM* snow = B2dCtlFindItemByName(h, "EF_yuki")) B2dCtlSetItemHook(snow, &snow_hook);
        // MenuBgRelease ends the effect under the same world test, so the world has to be the same
        // at both.
        EffMenuBgStart(1);
    }
    BpPlayLabel(h, "in");
    if (hide != -1) B2dSprSetDisp(B2dCtlFindItem(h, hide), 0);
    return 1;
}

int MenuBgDraw() {
    // Drawn with the level from the previous call, before this one steps it. From 0, darken moves
    // 7 at a time and reaches 110 on the 16th call, while fade moves 1 and needs 128.
    SubFocus(0.1f, 0.1f, 639.9f, 447.9f, 640.0f, 448.0f, 0.5f, 0.5f, menu_bg.darken);
    // Cleared here so that the first tinted item drawn afterwards blends and the second reuses the
    // result.
    menu_bg.blended = 0;
    menu_bg.darken = std::clamp(menu_bg.darken + 7 * menu_bg.dir, 0, 110);
    menu_bg.fade = std::clamp(menu_bg.fade + menu_bg.dir, 0, 128);
    return menu_bg.fade;
}

int MenuBgIsInEnd() {
    if (!Enabled()) return 1;
    const B2D_PART* part = B2dCtlGetLongestPart(menu_bg.handle);
    // A layout without such a part counts as ended, so a release does not wait on it.
    return !part || !B2dPartIsPlaying(part);
}

void MenuBgCancel() {
    if (Enabled() && menu_bg.fade < 15) {
        for (int id : {1020, 1021, 1003, 1004}) {
            B2dSprFreezePart(menu_bg.handle, id, B2D_PART_X, 0);
            B2dSprFreezePart(menu_bg.handle, id, B2D_PART_Y, 0);
        }
        PlayOut("cancel");
        return;
    }
    PlayOut("out");
}

void MenuBgStop() { PlayOut("out"); }

int MenuBgRelease() {
    if (!Enabled()) {
        GetCmnFadeLayer()->Term();
        return 1;
    }
    // The pictures are freed only once nothing loads into them any more.
    if (!MenuBgIsInEnd() || !LoadEnded(menu_bg.load_a) || !LoadEnded(menu_bg.load_b)) return 0;
    if (!RealWorld()) EffMenuBgEnd(1);
    // The layout goes before the buffers, because its colour table was set from one of them.
    BpCtlRelease(menu_bg.handle);
    menu_bg.handle = -1;
    GetCmnFadeLayer()->Term();
    FreeBuffers();
    // From here on MenuBgIsReady, MenuBgIsInEnd and MenuBgRelease answer 1 at once.
    menu_bg.enabled = 0;
    return 1;
}

void MenuBgSetHandle(int handle) { menu_bg.handle = handle; }
int MenuBgGetHandle() { return menu_bg.handle; }
void MenuBgSetDir(int dir) { menu_bg.dir = dir; }
int MenuBgGetDir() { return menu_bg.dir; }
void MenuBgSetFade(int fade) { menu_bg.fade = fade; }
int MenuBgGetFade() { return menu_bg.fade; }
void MenuBgSetDarken(int darken) { menu_bg.darken = darken; }

int MenuBgDrawBlend(const B2D_HOOK_ARGS* args) {
    SetGsRegCached(kTex1Bilinear, kRegTex1, 1);
    if (!menu_bg.blended) {
        Blend();
        menu_bg.blended = 1;
    }
    // Unless both pictures hold a table, the layout's own colours are left in place and the item
    // is drawn with them.
    uint8_t* copy = menu_bg.copy[menu_bg.current];
    if (copy && ClutOffset(menu_bg.pic_a, menu_bg.size_a) >= 0 && ClutOffset(menu_bg.pic_b, menu_bg.size_b) >= 0)
        BpTexSetClut(menu_bg.handle, static_cast<int>(args->slot[0]), copy);
    B2dDrawItemDefault(args);
    SetDefaultGsDrawState();
    return 0;
}
