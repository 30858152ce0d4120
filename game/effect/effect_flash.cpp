// The screen flash, the monochrome switch and the brightness filter.
#include "game/effect/effect_flash.h"

#include <algorithm>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "game/system/sys_wrk.h"

// Zero-initialised, which is mode 0 at alpha 0: nothing is drawn until the first request.
SCREEN_FLASH screen_flash;

namespace {

// The filter level at the darkest, the middle and the brightest setting,
// per world.
constexpr uint8_t brightness_tbl[2][3] = {{20, 85, 140}, {20, 85, 120}};

void Flash(int mode, int frames, uint8_t c) { ScreenFlashReq(128, frames, c, c, c, mode); }

}  // namespace

void ScreenFlashReq(uint8_t alpha, int frames, uint8_t r, uint8_t g, uint8_t b, int mode) {
    screen_flash.mode = mode;
    // 20 frames become 16 in PAL mode, and a single frame becomes 0, which ScreenFlashDraw has to
    // handle as a length of its own.
    screen_flash.length = GetPALMode() ? static_cast<int32_t>(frames / 1.2) : frames;
    screen_flash.count = 0;
    screen_flash.r = r, screen_flash.g = g, screen_flash.b = b;
    screen_flash.alpha = alpha;
}

void ScreenFlashWhite(int frames) { Flash(1, frames, 255); }
void ScreenFlashBlack(int frames) { Flash(1, frames, 0); }
void ScreenFadeToWhite(int frames) { Flash(2, frames, 255); }
void ScreenFadeToBlack(int frames) { Flash(2, frames, 0); }
void ScreenFlashWhiteShort() { ScreenFlashWhite(18); }

// Each call advances the count, so it belongs once in a frame.
int ScreenFlashDraw() {
    SCREEN_FLASH& f = screen_flash;
    const int a = f.alpha, len = f.length, n = f.count;
    int drawn = 0;
    switch (f.mode) {
        case 1:
            // Avoids the division by zero below: a fade-out of no length ends at once without
            // drawing.
            if (len == 0) {
                if (n >= 0) f.alpha = 0, f.mode = 0;
                f.count += 1;
                return f.mode;
            }
            // With alpha 128 and length 18 this gives 128, then 64 at count 9 and 0 at count 18,
            // where the alpha is cleared too so that mode 0 has nothing left to hold.
            drawn = (len - n) * a / len;
            if (n >= len) f.mode = 0, f.alpha = 0;
            f.count += 1;
            break;
        case 2:
            drawn = len ? n * a / len : a;
            f.count += 1;
            // The alpha is kept here, unlike in the fade-out: mode 0 goes on drawing the full
            // colour on later calls, so a fade to black stays black until another request replaces
            // it.
            if (n >= len) f.mode = 0;
            break;
        case 0: drawn = a; break;
        default: return f.mode;
    }
    if (drawn > 0)
        DispSqrRect(0.0f, 0.0f, 640.0f, 448.0f, 16, f.r, f.g, f.b, static_cast<uint8_t>(std::min(drawn, 255)));
    return f.mode;
}

void EffectMonochromeSet(int on, int relight) {
    // Read before the switch below changes it; otherwise no change would ever be seen and the
    // lighting never baked again.
    const bool was = gra3dIsMonotoneDrawEnable() != 0;
    eff_wrk.monochrome = on ? 1 : 0;
    gra3dMonotoneDrawEnable(on);
    if (relight && (on != 0) != was) gra3dPrelight(0);
}

void BrightnessAdjustmentFilterDraw(float strength, int x, int y, int width, int height) {
    const int e = GetOptionWrk()->brightness;
    const uint8_t* t = brightness_tbl[ingame_wrk.world != 0 ? 1 : 0];
    // Two straight stretches that meet at level 6. In world 0, level 3 gives 52 and level 11 gives
    // 140; in the other world the top is 120, so the brightening branch is never reached there for
    // levels 0 to 11.
    const uint8_t h = static_cast<uint8_t>(e <= 6 ? t[0] + (t[1] - t[0]) * e / 6 : t[1] + (t[2] - t[1]) * (e - 6) / 5);
    if (strength <= 0.0f) return;
    strength = std::min(strength, 1.0f);
    SQAR_DAT d{};
    d.x = x, d.y = y, d.w = width, d.h = height;
    d.pri = 0;
    DISP_SQAR q;
    if (h <= 128) {
        // The further below 128, the stronger the darkening: level 52 at full strength gives alpha
        // 76. Above 128 the other branch starts at 1 for 129 and reaches 23 for 140.
        d.alpha = static_cast<uint8_t>(static_cast<int>((128 - h) * strength));
        CopySqrDToSqr(&q, &d);
        // Set after the copy, which fills q from d and could overwrite an earlier value.
        q.alpha_reg = 0x44;
    } else {
        d.alpha = static_cast<uint8_t>(static_cast<int>((2 * h - 257) * strength));
        CopySqrDToSqr(&q, &d);
        q.alpha_reg = 0x49;
    }
    q.test = 0x30003;
    DispSqrD(&q);
}
