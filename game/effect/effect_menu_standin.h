// Stand-ins for what the menu background and the candle puzzle ask of the
// effect module, which is not built yet: the menu snow. Each keeps the name and signature of the
// real call; the unit that owns them replaces this file (both together fail
// the link).
#pragma once

#include <cstdint>

// Start, end and draw (alpha 0.0-1.0) the snow of the menu background.
// Stand-in: no snow.
void EffMenuBgStart(int mode);
void EffMenuBgEnd(int mode);
void EffMenuBgDraw(float alpha);
