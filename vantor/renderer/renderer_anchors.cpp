// Anchors and the sky layer: what flat drawing in 3D scenes is attached to,
// so that extra presents can move it with the camera.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Nothing arms an anchor or the sky layer yet.
float g_quad_anchor[4] = {0, 0, 0, 0};
float g_quad_anchor_gain = 0.0f;
int32_t g_quad_anchor_camera = -1;
float g_quad_anchor_view_projection[16] = {};
bool g_quad_anchor_armed = false;
float g_scissor_anchor[4] = {0, 0, 0, 0};
int32_t g_scissor_anchor_camera = -1;
bool g_scissor_anchor_armed = false;
bool g_sky_layer_armed = false;

void DisarmAnchors() {
    g_quad_anchor_armed = false;
    g_scissor_anchor_armed = false;
    g_sky_layer_armed = false;
}

// Every present shows the camera the frame was recorded under, so nothing
// drawn moves.
bool AnchorStep(const float* anchor, int camera, double* dx, double* dy) {
    (void)anchor;
    (void)camera;
    (void)dx;
    (void)dy;
    return false;
}

bool CommandFollowMatrix(const DrawCommand& command, float out[16]) {
    (void)command;
    (void)out;
    return false;
}

}  // namespace VantorRenderer
