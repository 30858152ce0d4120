// What flat drawing in 3D scenes is attached to, so that extra presents move
// it with the scene: the quad anchor, the scissor anchor and the sky layer.
#pragma once

#include <cstdint>

namespace VantorRenderer {

// The sky camera of the game frame: sky directions (row vectors) to the 2D
// layer's clip (x, y, w), its inverse, and the view's rotation at frame end.
struct SkyFollow {
    bool valid;
    double map[9];
    double inverse[9];
    float recorded_rotation[9];
};

// Owned by renderer_anchors.cpp, whose calls arm the anchors and the sky
// layer; the draws queued while one is armed copy it. The frame begin and
// the frame end disarm all three, so an anchor holds only within the game
// frame that armed it. The sky camera is cleared at every frame begin and
// set by the game's sky camera call; the frame end keeps the view's
// rotation with it (or clears it without a 3D camera) for the presents of
// that frame.
struct AnchorState {
    float quad_anchor[4] = {0, 0, 0, 0};
    float quad_anchor_gain = 0.0f;
    int32_t quad_anchor_camera = -1;
    float quad_anchor_view_projection[16] = {};
    bool quad_anchor_armed = false;
    float scissor_anchor[4] = {0, 0, 0, 0};
    int32_t scissor_anchor_camera = -1;
    bool scissor_anchor_armed = false;
    bool sky_layer_armed = false;
    SkyFollow sky_follow = {};
};

}  // namespace VantorRenderer
