// Stand-ins for what the memo pages ask of the effect module, which is not
// built yet: the flipping panel. Each keeps the name and signature of the
// real call; the unit that owns them replaces this file (both together fail
// the link).
#pragma once

#include <cstdint>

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
