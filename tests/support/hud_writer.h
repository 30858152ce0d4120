// A synthetic HUD layout for tests: every item the HUD knows, each at a
// place of its own.
#pragma once

#include "tools/gamedata/phf_writer.h"

namespace TestHud {

// A package with the layout "hud.b2d" and an 8x8 texture "tex.tm2". Faces
// 16x16 at (20, 20), (40, 20), (60, 20); "R HP" 100x8 at (100, 30);
// "R HP_kaku" 80x4 at (100, 45); the film icons 20-24 wide (by type) at
// (300, 20); "NUM_film" 40x20 at (400, 20), "NUM_flash" at (400, 60);
// "renz1".."renz3" 30x30 at (200, 100), (240, 100), (280, 100); the digits
// "R 0".."R 9" 6x10 at (600, 400); the lens sprites 10-19 wide (by id) x 12
// at (0, 400); candles "cdl4".."cdl1" (ids 40-43) 8x8 at (500, 200 + 20 i)
// and flames "R fire_4".."R fire_1" (ids 44-47) 8x16 at (520, 200 + 20 i).
// Item ids: faces 1-3, bar 4, gauge 5, icons 6-10, counts 11-12, lens slots
// 13-15, digits 20-29, lens sprites 30-39. "in" holds the face's x over 4
// frames; "out_next" and "cancel" move it to 555 and 999 over 2.
TestPhf::Bytes HudLayout();

}  // namespace TestHud
