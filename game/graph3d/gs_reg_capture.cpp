// Screen capture: the shown frame saved into a copy slot and drawn back over
// the screen as one sprite.
#include "game/2d/g2d_draw.h"
#include "game/effect/effect_sub.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_memory.h"

int capture_type = -1;

namespace {

constexpr int kWorkBase = 11200;           // GS work area the capture goes through
constexpr uint32_t kCopyBuffer = 0x10EF000;  // first screen-copy buffer

}  // namespace

int ScreenCaptureSave(int type, int filter) {
    capture_type = type;
    // The frame buffer shown now: the other one of the pair drawn into.
    const int source = (GetSysWrk()->frame_count & 1) ? 0 : 4480;
    switch (type) {
        case 0: LocalCopyLtoB(0, 0, source); break;
        case 1:
            LocalCopyLtoL(1, source, kWorkBase);
            LocalCopyLtoB(1, 0, kWorkBase);
            break;
        case 2:
            LocalCopyLtoB(0, 0, source);
            EffImageHalf32(reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(kCopyBuffer)), 640, 448, filter);
            break;
        default: break;
    }
    return 1;
}

int ScreenCaptureDisp(int r, int g, int b, int a) {
    if (capture_type < 0) return 1;
    const int slot = capture_type >= 1 && capture_type <= 3 ? capture_type : 0;
    LocalCopyBtoL(slot, 0, kWorkBase);

    SPRT_DAT2 data = {};
    data.u_max = 640.0f;
    data.v_max = 448.0f;
    if (capture_type == 2) data.u_max = 320.0f;
    if (capture_type == 1) data.u_max = 320.0f, data.v_max = 224.0f;
    data.sw = 640.0f;
    data.sh = 448.0f;
    data.alpha = 128;
    DISP_SPRT2 sprite;
    CopySprDToSpr2(&sprite, &data);

    if (capture_type == 0) sprite.tex0 = 0x200000026812ABC0;  // base 11200, width 640, 1024x512
    if (capture_type == 2) sprite.tex0 = 0x2000000264116BC0;  // base 11200, width 320, 512x512
    sprite.r = static_cast<uint8_t>(r);
    sprite.g = static_cast<uint8_t>(g);
    sprite.b = static_cast<uint8_t>(b);
    sprite.alpha_reg = 0x64 | static_cast<uint64_t>(static_cast<uint8_t>(a)) << 32;
    sprite.zbuf = 0x10A000118;
    sprite.test = 0x30003;
    sprite.z = 0xFFF00;
    DispSprD2(&sprite);
    return 1;
}
