// Feeds arbitrary bytes to the layout engine as one ".b2d" layout file of
// exactly that size: sizes the work area from it, sets it up, plays the
// set-up label and every other label (plain and in continue mode), steps and
// draws frames under changing layout transforms, sends input events, and
// reduces and rewinds the keys. Tiled sprites are drawn tile by tile (or,
// for half of the inputs, through the repeat hook) until the input's draws
// have made 4,096 sprite and quad calls, then through the repeat hook.
// Nothing may be read outside the file or the work area; every name handed
// out must end inside the file.
//
// The target compiles only the layout engine (game/2d/B2dCtl.cpp,
// B2dDraw.cpp, B2dFile.cpp, B2dInp.cpp, B2dKey.cpp; the include paths are the
// checkout and SDL3's headers): the game log and the menu mouse's item list
// are replaced here by checks. Seeds: fuzz/corpus/b2d_fuzz/, written by
// fuzz/corpus/make_b2d_seeds.py. Run with -max_len=8192.
#include "game/2d/B2dCtl.h"
#include "game/2d/B2dFile.h"
#include "game/2d/B2dInp.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const uint8_t* g_begin;
const uint8_t* g_end;
uint32_t g_input;  // input masks, taken from the file's bytes
size_t g_input_at;

// A string handed out must end inside the file.
void InsideFile(const char* s) {
    if (!s) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(s);
    if (p < g_begin || p >= g_end || !std::memchr(p, 0, static_cast<size_t>(g_end - p))) std::abort();
}

// Touches the four corner pairs a hook is given.
int Corners(const B2D_HOOK_ARGS* a, int slot) {
    const int32_t* c = B2dArgPtr<const int32_t>(a, slot);
    if (!c) std::abort();
    int sum = 0;
    for (int i = 0; i < 8; ++i) sum += c[i] & 1;
    return sum;
}

int Colour(const B2D_HOOK_ARGS* a) {
    const uint8_t* p = B2dArgPtr<const uint8_t>(a, 0);
    if (!p) std::abort();
    return p[0] + p[1] + p[2];
}

// Sprite and quad calls so far for this input.
long g_draw_calls;
// Once the draws of an input have made this many sprite and quad calls, the
// later draws hand tiled sprites to the repeat hook in one call each. A
// tiled item makes up to 65,536 calls a draw, and drawing the same tiles
// again frame after frame checks nothing new while it took nearly all of the
// time of such inputs.
constexpr long kTiledCalls = 4096;

int OnSprite(const B2D_HOOK_ARGS* a) {
    ++g_draw_calls;
    return static_cast<int>(a->slot[0] & 1);
}
int OnQuad(const B2D_HOOK_ARGS* a) {
    ++g_draw_calls;
    return Corners(a, 1) + Corners(a, 2);
}
int OnRect(const B2D_HOOK_ARGS* a) { return Colour(a); }
int OnFlatQuad(const B2D_HOOK_ARGS* a) { return Colour(a) + Corners(a, 1); }
int OnHookItem(const B2D_HOOK_ARGS* a) {
    InsideFile(B2dArgPtr<const char>(a, 0));
    if (B2dGetDrawItem() == nullptr) std::abort();
    return Corners(a, 5);
}
int OnGroup(const B2D_HOOK_ARGS* a) {
    InsideFile(B2dArgPtr<const char>(a, 0));
    return Corners(a, 1);
}
int OnTexSelect(const B2D_HOOK_ARGS* a) { return static_cast<int>(a->slot[1]); }
int OnTexLoad(const B2D_HOOK_ARGS* a) {
    const char* name = B2dArgPtr<const char>(a, 2);
    if (!name) std::abort();
    InsideFile(name);
    return 0;
}
int OnError(const B2D_HOOK_ARGS* a) { return B2dArgPtr<const char>(a, 1) ? 0 : 1; }
int OnRepeat(const B2D_HOOK_ARGS* a) { return static_cast<int>(a->slot[11] & 1); }
int OnDirection(const B2D_HOOK_ARGS*) {
    if (g_begin == g_end) return 0;
    g_input = g_input * 31 + g_begin[g_input_at++ % static_cast<size_t>(g_end - g_begin)];
    return static_cast<int>(g_input & 0x3FFF);
}

void InstallHooks(bool repeat) {
    B2dSetSpriteFunc(OnSprite);
    B2dSetRectFunc(OnRect);
    B2dSetQuadFunc(OnQuad);
    B2dSetQuadFlatFunc(OnFlatQuad);
    B2dSetDrawFunc4(repeat ? OnRepeat : nullptr);
    B2dSetDrawFunc5(OnHookItem);
    B2dSetDrawFunc6(OnGroup);
    B2dSetTexSetFunc(OnTexSelect);
    B2dFileSetTexLoadFunc(OnTexLoad);
    B2dSetErrPrintFunc(OnError);
    B2dInpSetDirFunc(OnDirection);
}

// Draws a frame; past the tiles' share of calls, tiled sprites go to the
// repeat hook from then on.
void Draw(int layout, int frame) {
    B2dCtlDraw(layout, frame);
    if (g_draw_calls > kTiledCalls) B2dSetDrawFunc4(OnRepeat);
}

// Layout transforms the frames are drawn under.
struct Transform {
    int x, y, alpha, scale_x, scale_y;
};
constexpr Transform kTransforms[] = {
    {0, 0, 128, 1024, 1024}, {-7, 13, 64, 512, 2048}, {320, 224, 255, -1024, 3}, {0, 0, 1, 1 << 20, -(1 << 20)}};

}  // namespace

// The engine's outside calls, as checks.
extern "C" int Vantor_LogPrintf(const char* fmt, ...) { return fmt ? 0 : -1; }
extern "C" void Vantor_MenuMouseNoteItem(int, int, int, const char* name, int, float, float, float, float) {
    InsideFile(name);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libFuzzer hands over a heap copy of exactly this size: a read one byte
    // past the end is caught.
    if (size > 0xFFFFFFFFu) return 0;
    g_begin = data;
    g_end = data + size;
    g_input = 0;
    g_input_at = 0;
    g_draw_calls = 0;
    const uint32_t n = static_cast<uint32_t>(size);
    constexpr int kLayout = 7;

    B2dCtlInit();
    B2dFileInit();
    B2dInpInit();
    B2dTrigInit();
    InstallHooks(size > 0 && (data[size - 1] & 1));

    int items = 0, keys = 0, labels = 0;
    const int bytes = B2dFileGetWorkSize(data, n, &items, &keys, &labels);
    if (bytes < 0) {
        // The scan refuses the file; a caller may still run it with a pool.
        items = 16;
        keys = 64;
    } else if (bytes > (16 << 20)) {
        return 0;
    }
    // The packages hand over heap memory that is not cleared: so is this.
    std::vector<uint64_t> work((static_cast<size_t>(items) * sizeof(B2D_ITEM) +
                                static_cast<size_t>(keys) * sizeof(B2D_KEY)) / 8 + 1,
                               0xA5A5A5A5A5A5A5A5u);
    B2dCtlSetup(kLayout, work.data(), items, keys);
    B2dFileListLabels(data, n, nullptr, 0);
    if (B2dFileSetup(kLayout, data, n) != 0) return 0;

    B2dFilePlayLabel(kLayout, "_RegistSprite_");
    Draw(kLayout, 0);
    B2dSetPlayModeStep();
    for (int i = 0; i < B2D_LABEL_MAX; ++i) {
        const char* name = B2dFileGetLabelName(kLayout, i);
        if (!name) break;
        InsideFile(name);
        if (i & 1) B2dFilePlayLabelEx(kLayout, name);
        else B2dFilePlayLabel(kLayout, name);
        B2dCtlRewind(kLayout);
        const Transform& t = kTransforms[i % 4];
        B2dCtlSetPos(kLayout, t.x, t.y);
        B2dCtlSetAlpha(kLayout, t.alpha);
        B2dCtlSetScale(kLayout, t.scale_x, t.scale_y);
        for (int frame = 0; frame < 3; ++frame) Draw(kLayout, frame == 0 ? i : 0);
        B2dInpUpdate(kLayout);
        for (int e = 0; e < B2D_INP_EVENT_NUM; ++e) InsideFile(B2dInpGetLabels(kLayout)[e]);
    }
    B2dCtlKeepFirstKeys(kLayout);
    B2dCtlRewind(kLayout);
    Draw(kLayout, 0);
    for (B2D_ITEM* item = B2dCtlGetItemList(kLayout); item; item = B2dCtlGetItemList(kLayout)) {
        if (B2dCtlDeleteItem(kLayout, item->id) != 0) break;
    }
    Draw(kLayout, 0);
    return 0;
}
