// The mesh bridge's camera hand-over: the applied game camera becomes the
// renderer's 3D view and projection.
#include <cmath>
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "port/port_graph3d_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

bool AllFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

}  // namespace

void PortGraph3d::ApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]) {
    if (!camera || !worldView) return;
    float view[16], projection[16];
    std::memcpy(view, worldView, sizeof view);
    std::memcpy(projection, camera->viewClip, sizeof projection);
    if (!AllFinite(view, 16) || !AllFinite(projection, 16)) return;
    // The renderer's depth runs from 1 at the near plane to 0 at the far one.
    const float n = camera->nearClip, f = camera->farClip;
    if (camera->type == 0 && std::isfinite(n) && std::isfinite(f) && n < f) {
        projection[4 * 2 + 2] = -n / (f - n);
        projection[4 * 3 + 2] = n * f / (f - n);
    } else {
        // The console's clip depth -w..w mapped to w..0.
        for (int row = 0; row < 4; ++row) {
            projection[4 * row + 2] = 0.5f * projection[4 * row + 3] - 0.5f * projection[4 * row + 2];
        }
    }
    if (!AllFinite(projection, 16)) return;
    Vantor_RendererSet3DViewProjection(view, projection);
}
