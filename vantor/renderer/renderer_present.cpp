// Presents of one game frame: the first present, then up to three extra
// presents that fill the display fields the game frame lasts, each after a
// wait for the next field. The last present of a game frame always shows the
// frame exactly as recorded.
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

int g_extra_presents = 0;
bool g_interpolate_presents = true;
bool g_interpolate_geometry = true;
float g_camera_motion = -1.0f;
float g_geometry_coverage = -1.0f;

}  // namespace

bool PresentLogicalFrame() {
    const int extra = std::min(g_extra_presents, Vantor_PacingLastVBlankWait() - 1);
    g_geometry_coverage = -1.0f;
    if (extra < 1) return PresentFrame(false, -1.0f, true);

    // No 3D camera has been installed, so the presents are plain: the same
    // picture once per field.
    g_camera_motion = -1.0f;
    const int presents = extra + 1;
    bool first = false;
    for (int k = 0; k < presents; ++k) {
        if (k == 0) {
            first = PresentFrame(false, -1.0f, false);
            if (!first) return false;
        } else {
            if (!EnsureRenderer() || !g_frame_upload[0]) break;
            Vantor_ProfilerBeginRenderer();
            if (!PresentFrame(true, -1.0f, k == extra)) break;
            g_fps_present_frames += 1;
        }
        if (k + 1 < presents) {
            const uint64_t t0 = Vantor_ProfilerNow();
            Vantor_PacingWaitField();
            Vantor_ProfilerRecordPresentWait(Vantor_ProfilerNow() - t0);
        }
    }
    return first;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererSetExtraPresents(int n) { g_extra_presents = std::min(std::max(n, 0), 3); }
int Vantor_RendererGetExtraPresents(void) { return g_extra_presents; }
int Vantor_RendererGetMaxExtraPresents(void) { return std::min(std::max(Vantor_PacingLastVBlankWait() - 1, 0), 3); }
void Vantor_RendererSetPresentInterpolation(int on) { g_interpolate_presents = on != 0; }
int Vantor_RendererGetPresentInterpolation(void) { return g_interpolate_presents ? 1 : 0; }

void Vantor_RendererSetGeometryInterpolation(int on) {
    g_interpolate_geometry = on != 0;
    if (!g_interpolate_geometry) g_geometry_coverage = -1.0f;
}

int Vantor_RendererGetGeometryInterpolation(void) { return g_interpolate_geometry ? 1 : 0; }
float Vantor_RendererGetCameraMotion(void) { return g_camera_motion; }
float Vantor_RendererGetGeometryCoverage(void) { return g_geometry_coverage; }

}  // extern "C"
