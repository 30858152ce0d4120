// The camera HUD's sprite table: 247 records; every HUD picture is an index
// into it. Records the HUD never draws are empty.
#pragma once

#include <array>

#include "game/2d/g2d_draw.h"

constexpr int HUD_SPRT_NUM = 247;
extern const std::array<SPRT_DAT, HUD_SPRT_NUM> hud_sprt;

// Sprites with a meaning of their own.
enum : int {
    HUD_SPR_PANEL_OUT = 12,      // 12-17: the flash panel outside the finder
    HUD_SPR_FLASH = 18,          // the flash icon
    HUD_SPR_TIMES = 19,          // the sign before a count
    HUD_SPR_DIGIT = 20,          // 20-29: digits 0-9
    HUD_SPR_FRAME_TOP = 39,      // 39-41, 48-58, 60: the finder frame
    HUD_SPR_FILM = 62,           // 62-66: the film icons by type
    HUD_SPR_PANEL_FILM = 67,     // 67-69: the film panel in the finder
    HUD_SPR_PANEL_FLASH = 70,    // 70-72: the flash panel in the finder
    HUD_SPR_CENTER = 83,         // 83-85: the finder centre mark
    HUD_SPR_REAL_FRAME = 120,    // 120-139: the real-camera frame
    HUD_SPR_REAL_CENTER = 142,   // the real-camera centre mark
    HUD_SPR_PANEL_ICON = 170,    // 170-181: the score panel's bonus icons
    HUD_SPR_FILM_LABEL = 241,    // the film label
    HUD_SPR_FILM_NAME = 242,     // 242-246: film names by type
};
