// Presents of one game frame: the first present, then up to three extra
// presents that fill the display fields the game frame lasts, each after a
// wait for the next field. Extra presents show the frame through a camera
// blended from the previous game frame's toward this one's, with the 3D
// draws' clip matrices rebuilt for it. The last present of a game frame
// always shows the frame exactly as recorded.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_pacing.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// PresentLogicalFrame works out how many extra presents fit and whether the two cameras are close
// enough to blend, then hands over to PresentSequence. For each present, BlendCameraBetween
// computes a camera between the previous and the current one, and ReprojectDrawsAt writes new clip
// matrices into the queued draws before PresentFrame runs. The draws are changed in place, so the
// steps must run with t rising to 1, where the recorded camera and world matrices are used again.
// The C functions at the end set the switches and give the host the same blend and reprojection.
bool g_interpolate_geometry = true;
float g_geometry_coverage = -1.0f;

namespace {

// Extra presents asked for, kept within 0 to 3 by the setter; the fields the game frame lasts can
// lower the number used.
int g_extra_presents = 0;
bool g_interpolate_presents = true;
// Distance between the previous and the current eye in world units, or -1 when extra presents ran
// without a camera blend.
float g_camera_motion = -1.0f;

bool AllFinite(const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

double SquaredDistance(const double a[3], const double b[3]) {
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// The rotation of a view is orthonormal and right-handed, within 1 %.
bool PlainRotation(const float* v) {
    // Each row must have a squared length near 1 and a dot product near 0 with the rows after it.
    // These tests alone would let a mirrored view through.
    for (int i = 0; i < 3; ++i) {
        const float* r = v + 4 * i;
        if (std::fabs(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] - 1.0f) > 0.01f) return false;
        for (int j = i + 1; j < 3; ++j) {
            const float* s = v + 4 * j;
            if (std::fabs(r[0] * s[0] + r[1] * s[1] + r[2] * s[2]) > 0.01f) return false;
        }
    }
    const float det = v[0] * (v[5] * v[10] - v[6] * v[9]) - v[1] * (v[4] * v[10] - v[6] * v[8]) +
                      v[2] * (v[4] * v[9] - v[5] * v[8]);
    // A mirrored view has a determinant near -1 and fails here. A quaternion cannot hold a
    // mirroring, so the blend would lose it.
    return det >= 0.99f;
}

// The projection's scale changed by at most 15 %.
bool SimilarScale(float a, float b) {
    // The signs are dropped, so a flipped axis still counts as similar, while a zero scale never
    // does. The limit is taken from the larger value: 1.0 and 1.17 pass (0.17 against 0.1755), 1.0
    // and 1.2 do not (0.2 against 0.18).
    if (a == 0.0f || b == 0.0f) return false;
    const float fa = std::fabs(a), fb = std::fabs(b);
    return std::fabs(fa - fb) <= 0.15f * std::max(fa, fb);
}

// Presents the frame n times: `camera` says whether each present blends the
// camera toward t = (k + 1) / n, `geometry` whether moving geometry is
// blended as well. Returns the first present's result.
bool PresentSequence(int extra, bool camera, bool geometry) {
    const int presents = extra + 1;
    float view[16], projection[16];
    // Copies of the recorded camera keep the end point of every blend fixed while ReprojectDrawsAt
    // installs blended cameras between the presents.
    std::memcpy(view, g_renderer.cameras.view, sizeof view);
    std::memcpy(projection, g_renderer.cameras.projection, sizeof projection);
    bool first = false;
    for (int k = 0; k < presents; ++k) {
        // With three extra presents t runs through 0.25, 0.5, 0.75 and 1; with one it is 0.5 and
        // then 1.
        const float t = static_cast<float>(k + 1) / static_cast<float>(presents);
        float blend = -1.0f;
        if (camera) {
            float present_view[16], present_projection[16];
            if (BlendCameraBetween(view, projection, present_view, present_projection, t)) {
                // A t of -1 makes ReprojectDrawsAt move the camera only and leave each object at
                // its recorded place.
                ReprojectDrawsAt(present_view, present_projection, geometry ? t : -1.0f);
            }
            if (geometry) blend = t;
        }
        if (k == 0) {
            first = PresentFrame(false, blend, false);
            // When the first present fails the extras are skipped. A later failure only ends the
            // loop, and the result stays that of the first present.
            if (!first) return false;
        } else {
            if (!EnsureRenderer() || !g_frame_upload[0]) break;
            Vantor_ProfilerBeginRenderer();
            if (!PresentFrame(true, blend, k == extra)) break;
            g_renderer.stats.present_frames += 1;
        }
        // The wait stands between presents and not after the last one, so the sequence adds
        // exactly `extra` field waits.
        if (k + 1 < presents) {
            const uint64_t t0 = Vantor_ProfilerNow();
            Vantor_PacingWaitField();
            Vantor_ProfilerRecordPresentWait(Vantor_ProfilerNow() - t0);
        }
    }
    return first;
}

}  // namespace

// Views are stored for row vectors, with the translation in elements 12 to 14, so the eye is minus
// the translation times the transposed rotation. With no rotation and a translation of (0, 0, -10)
// the eye is at (0, 0, 10). This holds only for an orthonormal rotation, which
// CameraCanInterpolate checks before the blend.
void ViewEyePosition(const float* view, double eye[3]) {
    for (int i = 0; i < 3; ++i) {
        eye[i] = -(static_cast<double>(view[4 * i]) * view[12] + static_cast<double>(view[4 * i + 1]) * view[13] +
                   static_cast<double>(view[4 * i + 2]) * view[14]);
    }
}

// Tells a camera that moved from one that cut to another place, where in-between views would show
// positions the game never had. Matrices that are not finite are refused first, so the later tests
// work on real numbers.
bool CameraCanInterpolate() {
    if (!AllFinite(g_renderer.cameras.prev_view, 16) || !AllFinite(g_renderer.cameras.view, 16) ||
        !AllFinite(g_renderer.cameras.prev_projection, 16) || !AllFinite(g_renderer.cameras.projection, 16)) {
        return false;
    }
    if (!PlainRotation(g_renderer.cameras.prev_view) || !PlainRotation(g_renderer.cameras.view)) return false;
    double previous_eye[3], current_eye[3];
    ViewEyePosition(g_renderer.cameras.prev_view, previous_eye);
    ViewEyePosition(g_renderer.cameras.view, current_eye);
    // The limit is 300 units between the eyes, squared. Writing the test as a negated comparison
    // makes a NaN count as too far.
    if (!(SquaredDistance(previous_eye, current_eye) <= 90000.0)) return false;
    double trace = 0.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            trace += static_cast<double>(g_renderer.cameras.prev_view[4 * i + j]) * g_renderer.cameras.view[4 * i + j];
        }
    }
    // The summed products are the trace of the rotation between the two views, which is 1 + 2
    // cos(angle). The constant is cos 30 degrees, so a turn of more than 30 degrees in one game
    // frame is not blended.
    if (!((trace - 1.0) / 2.0 >= 0.86602540378)) return false;
    return SimilarScale(g_renderer.cameras.prev_projection[0], g_renderer.cameras.projection[0]) &&
           SimilarScale(g_renderer.cameras.prev_projection[5], g_renderer.cameras.projection[5]);
}

// Blends from the stored previous camera to the one given. The outputs are written even when the
// result is false, so they are usable only after true.
bool BlendCameraBetween(const float* view, const float* projection, float* out_view, float* out_projection, float t) {
    if (t > 1.0f) t = 1.0f;
    // A NaN passes the clamp above unchanged and is caught here, giving the previous camera.
    if (t < 0.0f || t <= 0.0f || std::isnan(t)) {
        std::memmove(out_view, g_renderer.cameras.prev_view, 16 * sizeof(float));
        std::memmove(out_projection, g_renderer.cameras.prev_projection, 16 * sizeof(float));
    } else if (t >= 1.0f) {
        // At t = 1 the matrices are copied and not sent through the quaternions, whose rounding
        // would make the last present differ from the recorded frame.
        std::memmove(out_view, view, 16 * sizeof(float));
        std::memmove(out_projection, projection, 16 * sizeof(float));
    } else {
        float qa[4], qb[4], q[4], rows[16] = {};
        RotationRowsToQuat(g_renderer.cameras.prev_view, qa);
        RotationRowsToQuat(view, qb);
        SlerpQuat(qa, qb, t, q);
        QuatToRotationRows(q, rows);
        double ea[3], eb[3], e[3];
        ViewEyePosition(g_renderer.cameras.prev_view, ea);
        ViewEyePosition(view, eb);
        // The eye itself is blended, so it travels in a straight line while the view turns.
        // Blending the translations would bend its path, because they depend on the rotation too.
        for (int i = 0; i < 3; ++i) e[i] = ea[i] + (eb[i] - ea[i]) * t;
        float result[16];
        for (int i = 0; i < 3; ++i) {
            result[4 * i] = rows[4 * i];
            result[4 * i + 1] = rows[4 * i + 1];
            result[4 * i + 2] = rows[4 * i + 2];
            result[4 * i + 3] = 0.0f;
        }
        for (int j = 0; j < 3; ++j) {
            // Turns the eye back into a translation for the blended rotation, the reverse of
            // ViewEyePosition. An eye at (5, 0, 0) with no rotation gives -5 in element 12.
            result[12 + j] = static_cast<float>(-(e[0] * rows[j] + e[1] * rows[4 + j] + e[2] * rows[8 + j]));
        }
        result[15] = 1.0f;
        float blended_projection[16];
        for (int i = 0; i < 16; ++i) {
            blended_projection[i] =
                g_renderer.cameras.prev_projection[i] + (projection[i] - g_renderer.cameras.prev_projection[i]) * t;
        }
        std::memcpy(out_view, result, sizeof result);
        std::memcpy(out_projection, blended_projection, sizeof blended_projection);
    }
    return AllFinite(out_view, 16) && AllFinite(out_projection, 16);
}

// Returns the number of draws given a new clip matrix. The matrices stay changed afterwards, so a
// caller that wants the recorded view back has to reproject with it.
int ReprojectDrawsAt(const float* view, const float* projection, float t) {
    if (!view || !projection || !g_frame_active || !AllFinite(view, 16) || !AllFinite(projection, 16)) return 0;
    Install3DCamera(view, projection);
    // Objects are blended only for t from 0 to below 1. At 1, or with a negative t, each draw uses
    // its own recorded world matrix.
    const bool objects = t >= 0.0f && t < 1.0f && g_geo_paired != 0;
    int count = 0;
    for (size_t i = 0; i < g_draws.size(); ++i) {
        DrawCommand& c = g_draws[i];
        if (!c.mesh_transform || c.shadow_caster) continue;
        const float* present = PresentCameraMatrix(c.frame_camera);
        const float* world = c.world_matrix;
        float blended[16];
        if (objects) {
            if (const float* partner = GeometryPartnerMatrix(i)) {
                const float dx = partner[12] - world[12], dy = partner[13] - world[13], dz = partner[14] - world[14];
                // A partner more than 200 units away is taken as a jump: a move of 150 gives 22500
                // and is blended, one of 250 gives 62500 and is not. The draw then stays at its
                // recorded place, as it does when BlendObjectMatrix fails.
                if (dx * dx + dy * dy + dz * dz <= 40000.0f) {
                    if (t <= 0.0f) {
                        world = partner;
                    } else if (BlendObjectMatrix(partner, c.world_matrix, t, blended)) {
                        world = blended;
                    }
                }
            }
        }
        MulMatrix4(c.clip_matrix, world, present);
        count += 1;
    }
    return count;
}

bool PresentLogicalFrame() {
    // A game frame that lasted three fields leaves room for two extra presents, even when three
    // are asked for. One that lasted a single field gives 0 and is presented once.
    const int extra = std::min(g_extra_presents, Vantor_PacingLastVBlankWait() - 1);
    ResetGeometryFrame(false);
    if (extra < 1) return PresentFrame(false, -1.0f, true);

    if (g_interpolate_presents) {
        // Taken before g_geo_paired is read below, and also when the camera check then refuses the
        // blend.
        if (g_interpolate_geometry && !g_draws.empty()) SnapshotGeometry();
        if (g_renderer.cameras.prev_valid && g_renderer.cameras.valid && CameraCanInterpolate()) {
            double previous_eye[3], current_eye[3];
            ViewEyePosition(g_renderer.cameras.prev_view, previous_eye);
            ViewEyePosition(g_renderer.cameras.view, current_eye);
            g_camera_motion = static_cast<float>(std::sqrt(SquaredDistance(previous_eye, current_eye)));
            return PresentSequence(extra, true, g_interpolate_geometry && g_geo_paired != 0);
        }
    }
    g_camera_motion = -1.0f;
    return PresentSequence(extra, false, false);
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
    if (!g_interpolate_geometry) ResetGeometryFrame(true);
}

int Vantor_RendererGetGeometryInterpolation(void) { return g_interpolate_geometry ? 1 : 0; }
float Vantor_RendererGetCameraMotion(void) { return g_camera_motion; }
float Vantor_RendererGetGeometryCoverage(void) { return g_geometry_coverage; }

int Vantor_RendererBlendCameraFromPrevious(float* out_view, float* out_projection, float t) {
    // When a camera is not valid or the two are too far apart, 0 is returned and the outputs are
    // left untouched.
    if (!out_view || !out_projection || !g_renderer.cameras.prev_valid || !g_renderer.cameras.valid ||
        !CameraCanInterpolate()) {
        return 0;
    }
    return BlendCameraBetween(g_renderer.cameras.view, g_renderer.cameras.projection, out_view, out_projection, t) ? 1
                                                                                                                   : 0;
}

int Vantor_RendererReprojectDraws(const float* view, const float* projection) {
    return ReprojectDrawsAt(view, projection, -1.0f);
}

}  // extern "C"
