// Stand-in for the mesh bridge until it is built: the calls are recorded
// and the renderer's 3D view is left as it is.
#include <cstring>

#include "game/graph3d/gra3d.h"
#include "vantor/vantor_graph3d.h"

namespace {

uint64_t g_apply_count = 0;
GRA3DCAMERA g_last_camera;
float g_last_world_view[4][4];

}  // namespace

extern "C" void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]) {
    g_apply_count += 1;
    g_last_camera = *camera;
    std::memcpy(g_last_world_view, worldView, sizeof g_last_world_view);
}

namespace VantorGraph3dTest {

uint64_t ApplyCameraCount() { return g_apply_count; }

bool LastApplyCamera(GRA3DCAMERA* camera, float worldView[4][4]) {
    if (g_apply_count == 0) return false;
    if (camera) *camera = g_last_camera;
    if (worldView) std::memcpy(worldView, g_last_world_view, sizeof g_last_world_view);
    return true;
}

}  // namespace VantorGraph3dTest
