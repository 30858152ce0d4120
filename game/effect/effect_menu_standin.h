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

// The flipping panel of the memo page view: a textured panel that turns in
// from its edge. Init keeps the camera, Start arms the turn, Step advances it,
// Draw draws it with a texture over a rectangle, CamRestore puts the camera
// back. Stand-in: the calls are logged and nothing turns or draws.
struct EFF_FLIP_PANEL {
    float place[4];  // placement values set by the caller
    int32_t started;
};
void EffFlipPanelInit(EFF_FLIP_PANEL* panel);
void EffFlipPanelStart(EFF_FLIP_PANEL* panel, int a, int b, int c, int d);
void EffFlipPanelStep(EFF_FLIP_PANEL* panel);
void EffFlipPanelDraw(EFF_FLIP_PANEL* panel, uint64_t tex0, int x, int y, int w, int h, uint32_t colour, int alpha);
void EffFlipPanelCamRestore(EFF_FLIP_PANEL* panel);
