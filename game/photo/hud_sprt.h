// The camera HUD's layout: 247 sprite records, every HUD picture an index
// into it. A record places its element on the 640 x 448 screen as it stands
// with the finder centred at (320, 224) (position, size, base alpha); the
// drawing adds the finder offset, or centres the element where the drawing
// code puts it (markers, glows, charge marks, lenses). Beside each record
// stands its flat look: no picture of the HUD's texture pages is known, so
// every record has texture word 0 and is drawn with the flat 2D drawing in
// the HUD's colours (bars, frames, rings, pips, glows, digits). Records the
// HUD never draws are empty.
#pragma once

#include <array>
#include <cstdint>

#include "game/2d/g2d_draw.h"

constexpr int HUD_SPRT_NUM = 247;
extern const std::array<SPRT_DAT, HUD_SPRT_NUM> hud_sprt;

// How a record without a picture is drawn inside its rectangle (after the
// sprite's flips, scaling and rotation).
enum HUD_SHAPE : uint8_t {
    HUD_SHAPE_NONE,
    HUD_SHAPE_BOX,           // filled
    HUD_SHAPE_FRAME,         // outline `param` pixels thick
    HUD_SHAPE_RING,          // circle outline `param` pixels thick
    HUD_SHAPE_ARCS,          // the ring broken into four arcs
    HUD_SHAPE_DISC,          // filled circle
    HUD_SHAPE_GLOW,          // circle fading from its colour at the centre to nothing at the rim
    HUD_SHAPE_GLOW_QUARTER,  // a quarter of the glow, its centre the bottom-right corner
    HUD_SHAPE_DIAMOND,       // the rectangle's edge midpoints joined
    HUD_SHAPE_CROSS,         // a plus sign `param` pixels thick
    HUD_SHAPE_MARKER,        // a ring with four ticks pointing in
    HUD_SHAPE_DIGIT,         // seven-segment digit `param`
    HUD_SHAPE_TIMES,         // a multiplication sign
    HUD_SHAPE_BOLT,          // a lightning flash
    HUD_SHAPE_FILM,          // a strip of film with sprocket holes
};

// A record's flat look: its shape and colour. The colour is scaled by the
// sprite's colour (128 keeps it), so a look of (128, 128, 128) shows the
// colour the drawing code gives.
struct HUD_LOOK {
    uint8_t shape;
    uint8_t param;
    uint8_t r, g, b;
};
extern const std::array<HUD_LOOK, HUD_SPRT_NUM> hud_look;

// Sprites with a meaning of their own.
enum : int {
    HUD_SPR_PANEL_OUT = 12,      // 12-17: the flash panel outside the finder
    HUD_SPR_FLASH = 18,          // the flash icon
    HUD_SPR_TIMES = 19,          // the sign before a count
    HUD_SPR_DIGIT = 20,          // 20-29: digits 0-9
    HUD_SPR_FRAME_CIRCLE = 39,   // 39-41, 48-57: the finder frame
    HUD_SPR_FRAME = 48,
    HUD_SPR_FRAME_FUNC4 = 58,    // with camera function 4 (the ghost gauge)
    HUD_SPR_FRAME_FUNC1 = 60,    // with camera function 1 (the shutter chance)
    HUD_SPR_FILM = 62,           // 62-66: the film icons by type
    HUD_SPR_PANEL_FILM = 67,     // 67-69: the film panel in the finder
    HUD_SPR_PANEL_FLASH = 70,    // 70-72: the flash panel in the finder
    HUD_SPR_CENTER = 83,         // 83-85: the finder centre mark
    HUD_SPR_MARK = 86,           // a ghost marker
    HUD_SPR_MARK_CENTER = 87,    // the marker at the centre when none is drawn
    HUD_SPR_GLOW = 88,           // the centre glow, a quarter mirrored four ways
    HUD_SPR_RING = 89,           // the centre rings
    HUD_SPR_CHANCE = 90,         // the strong-shutter-chance pulse
    HUD_SPR_HP_BAR = 91,
    HUD_SPR_HP_LAG = 92,
    HUD_SPR_GAGE4BC = 93,        // the ghost health gauge of camera function 4
    HUD_SPR_FILAMENT = 94,
    HUD_SPR_FILAMENT2 = 95,      // character 2's second glow
    HUD_SPR_CHARGE_INNER = 96,   // 96-99: the charge gauge's marks
    HUD_SPR_CHARGE_STEP = 97,
    HUD_SPR_CHARGE_GLOW = 98,
    HUD_SPR_CHARGE_FILL = 99,
    HUD_SPR_LENS_SLOT = 100,
    HUD_SPR_LENS = 101,
    HUD_SPR_LENS_GLOW = 102,
    HUD_SPR_LENS_MARK = 103,     // the lens label
    HUD_SPR_STONE_SOCKET = 104,
    HUD_SPR_STONE = 105,
    HUD_SPR_HP_FRAME = 106,
    HUD_SPR_GAGE_FRAME = 107,    // the filament gauge's frame outside the finder
    HUD_SPR_SLOW_FRAME = 108,
    HUD_SPR_SLOW_BAR = 109,
    HUD_SPR_CHARGE_PIP = 110,
    HUD_SPR_CHARGE_FULL = 111,
    HUD_SPR_CHARGE2_MARK = 112,
    HUD_SPR_CHARGE2_FILL = 113,
    HUD_SPR_PANEL_LEVEL = 114,   // the score panel's reaction level
    HUD_SPR_PANEL_MARK1 = 115,   // its strong and weak shutter-chance marks
    HUD_SPR_PANEL_MARK2 = 116,
    HUD_SPR_REAL_FRAME = 120,    // 120-139: the real-camera frame
    HUD_SPR_REAL_CENTER = 142,   // the real-camera centre mark
    HUD_SPR_MARK_REAL = 143,     // a ghost marker in the real-camera view
    HUD_SPR_PANEL_ICON = 170,    // 170-181: the score panel's bonus icons
    HUD_SPR_FILM_LABEL = 241,    // the film label
    HUD_SPR_FILM_NAME = 242,     // 242-246: film names by type
};
