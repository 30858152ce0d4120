// The common fade layer: the caption control shared by every screen, which
// shows the button hints and which the layout frame pass draws last.
//
// Not in place yet: this stand-in keeps the names the layout frame pass
// calls; the layer holds no layout and draws nothing.
#pragma once

#include <cstdint>

struct capCtl {
    int32_t alpha = 0;    // 0-128, used when no item drives the layer
    int32_t handle = -1;  // its layout, -1 none
    // Draws the layer's current label with its alpha.
    static void Draw(capCtl* layer);
};

capCtl* GetCmnFadeLayer();
