/*
 * Steps one shared fade state: a request sets colour, alpha and step, and each FadeMain call moves
 * the alpha and draws the quad. The alpha stays when a fade ends, so a covered screen is still
 * drawn while idle.
 */
#include "game/2d/fade.h"

#include "game/2d/g2d_draw.h"

FADE_CTRL fade_ctrl;

namespace {

constexpr uint8_t kCovered = 128;

void Start(uint8_t mode, uint8_t r, uint8_t g, uint8_t b) {
    fade_ctrl.mode = mode;
    fade_ctrl.r = r;
    fade_ctrl.g = g;
    fade_ctrl.b = b;
}

}  // namespace

void FadeCtrlInit() { fade_ctrl = FADE_CTRL{0, kCovered, 0, 0, 0, 0, 0}; }

void FadeInReq(uint8_t r, uint8_t g, uint8_t b, uint32_t frames) {
    Start(1, r, g, b);
    fade_ctrl.alpha = kCovered;
    if (frames == 0) {
        fade_ctrl.mode = 0;
        fade_ctrl.alpha = 0;
        fade_ctrl.step = 0;
        return;
    }
    // Whole steps only, at least 1: 16 frames give 8, and anything above 128 frames gives 1.
    fade_ctrl.step = static_cast<uint8_t>(frames <= 128 ? 128 / frames : 1);
}

void FadeOutReq(uint8_t r, uint8_t g, uint8_t b, uint32_t frames) {
    Start(3, r, g, b);
    if (frames == 0) {
        fade_ctrl.mode = 0;
        fade_ctrl.alpha = kCovered;
        fade_ctrl.step = 0;
    } else if (frames <= 128) {
        fade_ctrl.step = static_cast<uint8_t>(128 / frames);
        // Starting at the remainder makes the last step land on 128: 50 frames give step 2 and
        // start 28, and 28 + 50 * 2 = 128.
        fade_ctrl.alpha = static_cast<uint8_t>(128 % frames);
    } else {
        fade_ctrl.step = 1;
        fade_ctrl.alpha = 0;
    }
}

void FadeMain() {
    // Takes the alpha before this frame's step, so the drawn value trails the stored one.
    const SQAR_DAT data = {640, 448, 0, 0, 0, fade_ctrl.r, fade_ctrl.g, fade_ctrl.b, fade_ctrl.alpha};
    DISP_SQAR quad;
    CopySqrDToSqr(&quad, &data);

    bool draw = false;
    if (fade_ctrl.mode == 1) {
        const auto next = static_cast<uint8_t>(fade_ctrl.alpha - fade_ctrl.step);
        // Ends once a further step would reach 0: with step 8 that is when next is 8.
        if (next - fade_ctrl.step <= 0) {
            fade_ctrl.mode = 0;
            fade_ctrl.alpha = 0;
        } else {
            fade_ctrl.alpha = next;
            draw = true;
        }
    } else if (fade_ctrl.mode == 3) {
        // Held in an int so that the sum cannot wrap before the comparison.
        const int next = fade_ctrl.alpha + fade_ctrl.step;
        if (next >= kCovered) {
            fade_ctrl.mode = 0;
            fade_ctrl.alpha = kCovered;
            draw = true;
        } else {
            fade_ctrl.alpha = static_cast<uint8_t>(next);
            draw = next != 0;
        }
    } else {
        draw = fade_ctrl.alpha != 0;
    }
    if (draw) DispSqrD(&quad);
}

int GetFadeState() { return fade_ctrl.mode == 0 ? 1 : 0; }

uint8_t GetFadeAlpha(int complement) {
    return complement ? static_cast<uint8_t>(kCovered - fade_ctrl.alpha) : fade_ctrl.alpha;
}
