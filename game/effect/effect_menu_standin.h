// Stand-ins for what the menu background and the candle puzzle ask of the
// effect module, which is not built yet: the menu snow and the candle
// flame scales. Each keeps the name and signature of the
// real call; the unit that owns them replaces this file (both together fail
// the link).
#pragma once

// Start, end and draw (alpha 0.0-1.0) the snow of the menu background.
// Stand-in: no snow.
void EffMenuBgStart(int mode);
void EffMenuBgEnd(int mode);
void EffMenuBgDraw(float alpha);

// Width and height scale of a candle flame at frame 0..149 of table 0.
// Stand-in: 1.0 at every frame.
float CandleFlameScaleWGet(int table, int frame);
float CandleFlameScaleHGet(int table, int frame);
