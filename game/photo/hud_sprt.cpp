#include "game/photo/hud_sprt.h"

#include <array>

namespace {

// The HUD's colours.
struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kParchment{167, 148, 105};  // the centre mark's colour: frames, caps, rules
constexpr Rgb kInk{230, 222, 196};        // digits and signs
constexpr Rgb kShade{10, 12, 18};         // panel bodies, drawn translucent
constexpr Rgb kGiven{128, 128, 128};      // the colour the drawing code gives
constexpr Rgb kSpirit{69, 136, 167};      // the finder point's blue
constexpr Rgb kSpiritFill{170, 225, 255};
constexpr Rgb kGhost{255, 90, 70};        // ghost markers
constexpr Rgb kChance{255, 50, 82};       // the strong shutter chance
constexpr Rgb kRealFrame{220, 220, 210};

// Film colours by type: the film box colours, brightened.
constexpr Rgb kFilmCol[5] = {{150, 125, 125}, {80, 80, 255}, {60, 170, 60}, {190, 50, 50}, {180, 180, 60}};
// The score panel's bonus icons: shape and colour of bonus 1-12.
constexpr HUD_SHAPE kIconShape[4] = {HUD_SHAPE_DISC, HUD_SHAPE_DIAMOND, HUD_SHAPE_BOX, HUD_SHAPE_RING};
constexpr Rgb kIconCol[12] = {{242, 178, 101}, {90, 140, 255}, {242, 60, 80},  {74, 188, 130},
                              {253, 129, 51},  {158, 210, 78}, {242, 60, 170}, {0, 170, 220},
                              {150, 110, 255}, {230, 220, 90}, {255, 255, 255}, {200, 120, 60}};

struct Table {
    std::array<SPRT_DAT, HUD_SPRT_NUM> sprt{};
    std::array<HUD_LOOK, HUD_SPRT_NUM> look{};

    // Record n: its rectangle on the screen, base alpha and look.
    constexpr void Put(int n, int x, int y, int w, int h, int alpha, HUD_SHAPE shape, Rgb c, int param = 0) {
        SPRT_DAT d{};
        d.w = static_cast<uint16_t>(w);
        d.h = static_cast<uint16_t>(h);
        d.x = x;
        d.y = y;
        d.pri = 0x100;
        d.alpha = static_cast<uint8_t>(alpha);
        sprt[n] = d;
        look[n] = {shape, static_cast<uint8_t>(param), c.r, c.g, c.b};
    }
    // A record drawn where the drawing code centres it: only its size.
    constexpr void Size(int n, int w, int h, int alpha, HUD_SHAPE shape, Rgb c, int param = 0) {
        Put(n, 0, 0, w, h, alpha, shape, c, param);
    }
};

constexpr Table Build() {
    Table t;
    // Counters: the digits, the sign before a count, the flash icon, the
    // film icons, label and names (placed by the counters' offsets).
    for (int d = 0; d < 10; ++d) t.Size(HUD_SPR_DIGIT + d, 10, 14, 128, HUD_SHAPE_DIGIT, kInk, d);
    t.Size(HUD_SPR_TIMES, 8, 8, 128, HUD_SHAPE_TIMES, kInk);
    t.Size(HUD_SPR_FLASH, 14, 16, 128, HUD_SHAPE_BOLT, {255, 236, 150});
    for (int f = 0; f < 5; ++f) {
        t.Size(HUD_SPR_FILM + f, 28, 16, 128, HUD_SHAPE_FILM, kFilmCol[f]);
        t.Size(HUD_SPR_FILM_NAME + f, 14, 10, 128, HUD_SHAPE_BOX, kFilmCol[f]);
    }
    t.Size(HUD_SPR_FILM_LABEL, 26, 12, 128, HUD_SHAPE_FRAME, kParchment, 1);
    // The film panel in the finder, bottom right under the film group
    // (x 471-582): body, right cap, left cap.
    t.Put(67, 470, 396, 112, 24, 80, HUD_SHAPE_BOX, kShade);
    t.Put(68, 582, 396, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(69, 466, 396, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    // The flash panel in the finder, under the film and flash groups
    // (x 441-603).
    t.Put(70, 440, 396, 164, 24, 80, HUD_SHAPE_BOX, kShade);
    t.Put(71, 604, 396, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(72, 436, 396, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    // The flash panel outside the finder, under the flash count (x 511-558):
    // body, caps, rules above and below, a rule under the count.
    t.Put(12, 506, 400, 56, 24, 80, HUD_SHAPE_BOX, kShade);
    t.Put(13, 502, 400, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(14, 562, 400, 4, 24, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(15, 502, 398, 64, 1, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(16, 502, 425, 64, 1, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(17, 536, 421, 24, 1, 64, HUD_SHAPE_BOX, kParchment);

    // The spirit camera's frame: the finder circle (radius 150) with a tick
    // at each quarter, and corner brackets at the screen's corners.
    t.Put(39, 170, 74, 300, 300, 72, HUD_SHAPE_RING, kParchment, 2);
    t.Put(40, 156, 223, 16, 2, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(41, 468, 223, 16, 2, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(56, 319, 60, 2, 16, 128, HUD_SHAPE_BOX, kParchment);
    t.Put(57, 319, 372, 2, 16, 128, HUD_SHAPE_BOX, kParchment);
    const int arm_x[4] = {24, 580, 24, 580}, arm_y[4] = {20, 20, 425, 425};
    const int leg_x[4] = {24, 613, 24, 613}, leg_y[4] = {23, 23, 392, 392};
    for (int c = 0; c < 4; ++c) {
        t.Put(48 + c, arm_x[c], arm_y[c], 36, 3, 128, HUD_SHAPE_BOX, kParchment);
        t.Put(52 + c, leg_x[c], leg_y[c], 3, 33, 128, HUD_SHAPE_BOX, kParchment);
    }
    // Camera function 4 frames the ghost health gauge at the top; function
    // 1 shows its diamond at the circle's upper right.
    t.Put(HUD_SPR_FRAME_FUNC4, 256, 30, 128, 14, 128, HUD_SHAPE_FRAME, kParchment, 1);
    t.Put(HUD_SPR_FRAME_FUNC1, 444, 84, 14, 14, 128, HUD_SHAPE_DIAMOND, kChance);

    // The finder centre: a cross, a small ring and a dot in the colour the
    // drawing gives; the real camera's plain cross.
    t.Put(83, 306, 210, 28, 28, 128, HUD_SHAPE_CROSS, kGiven, 2);
    t.Put(84, 312, 216, 16, 16, 128, HUD_SHAPE_RING, kGiven, 1);
    t.Put(85, 318, 222, 4, 4, 128, HUD_SHAPE_DISC, kGiven);
    t.Put(HUD_SPR_REAL_CENTER, 308, 212, 24, 24, 128, HUD_SHAPE_CROSS, kGiven, 1);

    // Ghost markers (centred on the ghost), the dimmer one at the centre,
    // the real camera's square.
    t.Size(HUD_SPR_MARK, 36, 36, 128, HUD_SHAPE_MARKER, kGhost, 2);
    t.Size(HUD_SPR_MARK_CENTER, 28, 28, 80, HUD_SHAPE_MARKER, kGhost, 1);
    t.Size(HUD_SPR_MARK_REAL, 32, 32, 128, HUD_SHAPE_FRAME, kRealFrame, 2);

    // The centre glow (a quarter, mirrored), its rings and the chance pulse.
    t.Size(HUD_SPR_GLOW, 44, 44, 128, HUD_SHAPE_GLOW_QUARTER, kGiven);
    t.Size(HUD_SPR_RING, 40, 40, 128, HUD_SHAPE_RING, kGiven, 2);
    t.Size(HUD_SPR_CHANCE, 80, 80, 128, HUD_SHAPE_ARCS, kChance, 3);

    // Health, bottom left: frame, lag bar (tinted red by the drawing), bar;
    // the slow-time gauge just above it.
    t.Put(HUD_SPR_HP_FRAME, 36, 402, 168, 14, 128, HUD_SHAPE_FRAME, kParchment, 1);
    t.Put(HUD_SPR_HP_LAG, 40, 405, 160, 8, 128, HUD_SHAPE_BOX, {255, 255, 255});
    t.Put(HUD_SPR_HP_BAR, 40, 405, 160, 8, 128, HUD_SHAPE_BOX, {200, 226, 190});
    t.Put(HUD_SPR_SLOW_FRAME, 36, 388, 168, 11, 128, HUD_SHAPE_FRAME, kParchment, 1);
    t.Put(HUD_SPR_SLOW_BAR, 40, 391, 160, 5, 128, HUD_SHAPE_BOX, {120, 180, 230});
    // The ghost health gauge, top centre (framed by function 4's mark).
    t.Put(HUD_SPR_GAGE4BC, 260, 34, 120, 6, 128, HUD_SHAPE_BOX, {255, 120, 140});
    // The filament glows (centred at (560, 60) by the drawing) and the
    // gauge's ring around them outside the finder.
    t.Size(HUD_SPR_FILAMENT, 36, 36, 128, HUD_SHAPE_GLOW, {210, 210, 210});
    t.Size(HUD_SPR_FILAMENT2, 36, 36, 128, HUD_SHAPE_GLOW, {190, 150, 255});
    t.Put(HUD_SPR_GAGE_FRAME, 534, 34, 52, 52, 128, HUD_SHAPE_RING, kParchment, 2);

    // The charge gauge's marks around the finder circle (turned with it),
    // the step pips inside it, the full-charge flash, the hold charge.
    t.Size(HUD_SPR_CHARGE_INNER, 3, 9, 128, HUD_SHAPE_BOX, kSpirit);
    t.Size(HUD_SPR_CHARGE_STEP, 6, 6, 128, HUD_SHAPE_BOX, {110, 160, 200});
    t.Size(HUD_SPR_CHARGE_GLOW, 24, 24, 128, HUD_SHAPE_GLOW, {255, 240, 200});
    t.Size(HUD_SPR_CHARGE_FILL, 6, 13, 128, HUD_SHAPE_BOX, kSpiritFill);
    t.Size(HUD_SPR_CHARGE_PIP, 8, 8, 128, HUD_SHAPE_DISC, kSpiritFill);
    t.Size(HUD_SPR_CHARGE_FULL, 160, 160, 128, HUD_SHAPE_GLOW, {150, 190, 255});
    t.Size(HUD_SPR_CHARGE2_MARK, 3, 9, 128, HUD_SHAPE_BOX, {140, 100, 200});
    t.Size(HUD_SPR_CHARGE2_FILL, 5, 12, 128, HUD_SHAPE_BOX, {225, 175, 255});

    // Lenses (in the lens colours the drawing gives) and spirit stones.
    t.Size(HUD_SPR_LENS_SLOT, 30, 30, 128, HUD_SHAPE_RING, kParchment, 2);
    t.Size(HUD_SPR_LENS, 22, 22, 128, HUD_SHAPE_DISC, kGiven);
    t.Size(HUD_SPR_LENS_GLOW, 48, 48, 128, HUD_SHAPE_GLOW, kGiven);
    t.Size(HUD_SPR_LENS_MARK, 36, 5, 128, HUD_SHAPE_BOX, kGiven);
    t.Size(HUD_SPR_STONE_SOCKET, 12, 12, 128, HUD_SHAPE_FRAME, kParchment, 1);
    t.Size(HUD_SPR_STONE, 12, 12, 128, HUD_SHAPE_DIAMOND, {140, 230, 210});

    // The score panel: the reaction level's tag, the shutter-chance marks,
    // the bonus icons.
    t.Size(HUD_SPR_PANEL_LEVEL, 36, 14, 128, HUD_SHAPE_BOX, {220, 160, 60});
    t.Size(HUD_SPR_PANEL_MARK1, 18, 18, 128, HUD_SHAPE_DIAMOND, kChance);
    t.Size(HUD_SPR_PANEL_MARK2, 18, 18, 128, HUD_SHAPE_DIAMOND, {110, 180, 220});
    for (int i = 0; i < 12; ++i) t.Size(HUD_SPR_PANEL_ICON + i, 20, 20, 128, kIconShape[i % 4], kIconCol[i], 3);

    // The real camera's frame: corner brackets of the picture (72, 60) to
    // (568, 388), a tick at each edge's middle, the focus rectangle and the
    // thirds.
    const int rx[4] = {72, 528, 72, 528}, ry[4] = {60, 60, 386, 386};
    const int vx[4] = {72, 566, 72, 566}, vy[4] = {62, 62, 350, 350};
    for (int c = 0; c < 4; ++c) {
        t.Put(120 + c, rx[c], ry[c], 40, 2, 128, HUD_SHAPE_BOX, kRealFrame);
        t.Put(124 + c, vx[c], vy[c], 2, 36, 128, HUD_SHAPE_BOX, kRealFrame);
    }
    t.Put(128, 319, 60, 2, 10, 128, HUD_SHAPE_BOX, kRealFrame);
    t.Put(129, 319, 378, 2, 10, 128, HUD_SHAPE_BOX, kRealFrame);
    t.Put(130, 72, 223, 10, 2, 128, HUD_SHAPE_BOX, kRealFrame);
    t.Put(131, 558, 223, 10, 2, 128, HUD_SHAPE_BOX, kRealFrame);
    t.Put(132, 280, 196, 80, 1, 80, HUD_SHAPE_BOX, kRealFrame);
    t.Put(133, 280, 251, 80, 1, 80, HUD_SHAPE_BOX, kRealFrame);
    t.Put(134, 280, 197, 1, 54, 80, HUD_SHAPE_BOX, kRealFrame);
    t.Put(135, 359, 197, 1, 54, 80, HUD_SHAPE_BOX, kRealFrame);
    const int tx[4] = {235, 403, 235, 403}, ty[4] = {163, 163, 283, 283};
    for (int c = 0; c < 4; ++c) t.Put(136 + c, tx[c], ty[c], 4, 4, 80, HUD_SHAPE_DISC, kRealFrame);
    return t;
}

constexpr Table kTable = Build();

}  // namespace

const std::array<SPRT_DAT, HUD_SPRT_NUM> hud_sprt = kTable.sprt;
const std::array<HUD_LOOK, HUD_SPRT_NUM> hud_look = kTable.look;
