// Anchors and the sky layer: what flat drawing in 3D scenes is attached to,
// so that extra presents, which show the frame through another camera, move
// it with the scene. A quad anchor shifts the 2D draws queued while it is
// armed by the screen motion of a 3D point; the scissor anchor moves the
// scissor rectangle the same way; the sky layer re-maps its draws by the
// turn between the recorded and the present camera.
#include <cmath>
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// One-entry memo of the sky correction, so that the sky draws of one present share a single
// computation instead of repeating two matrix products for each draw.
struct SkyFollowCacheEntry {
    float key_rotation[9];
    double key_map[9];
    double result[9];
    bool valid;
};

SkyFollowCacheEntry g_sky_follow_cache{};

// Whether the current projection is a plain perspective: the clip w is the
// view depth and the clip z a function of it.
bool PlainPerspective() {
    const float* p = g_renderer.cameras.projection;
    // Vectors are rows here, so these zeros and the 1 in p[11] make clip w equal view z, and clip
    // z equal p[10] * w + p[14]. The anchors rebuild their clip z from w with that formula, so
    // they are refused under any other projection.
    return p[2] == 0.0f && p[6] == 0.0f && p[3] == 0.0f && p[7] == 0.0f && p[15] == 0.0f && p[11] == 1.0f;
}

// Takes x and y already multiplied by w, and derives clip z from the projection: with
// projection[10] = 1, projection[14] = -2 and w = 10 it is 8. Callers must have checked
// PlainPerspective first, or that z would not belong to the point.
void ArmQuadAnchor(float x, float y, float w, float gain) {
    g_renderer.anchors.quad_anchor[0] = x;
    g_renderer.anchors.quad_anchor[1] = y;
    g_renderer.anchors.quad_anchor[2] = g_renderer.cameras.projection[10] * w + g_renderer.cameras.projection[14];
    g_renderer.anchors.quad_anchor[3] = w;
    g_renderer.anchors.quad_anchor_gain = gain;
    // This row is -1 when the frame's camera table is full; CameraRelative refuses a negative row,
    // so AnchorStep then gives no motion.
    g_renderer.anchors.quad_anchor_camera = g_renderer.cameras.frame_camera;
    std::memcpy(g_renderer.anchors.quad_anchor_view_projection, g_renderer.cameras.view_projection,
                sizeof g_renderer.anchors.quad_anchor_view_projection);
    g_renderer.anchors.quad_anchor_armed = true;
}

// Packs the upper 3x3 of the current view, stored in rows of four, into rows of three. The
// translation is left out, so the sky reacts to turning only, not to the camera's position.
void PresentRotation(float out[9]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[3 * i + j] = g_renderer.cameras.view[4 * i + j];
    }
}

// H, the sky correction for the present rotation, from the cache when its
// keys match bit for bit.
void SkyCorrection(const float present[9], double h[9]) {
    SkyFollowCacheEntry& cache = g_sky_follow_cache;
    const SkyFollow& sky = g_renderer.anchors.sky_follow;
    if (cache.valid && std::memcmp(cache.key_rotation, present, sizeof cache.key_rotation) == 0 &&
        std::memcmp(cache.key_map, sky.map, sizeof cache.key_map) == 0) {
        std::memcpy(h, cache.result, sizeof cache.result);
        return;
    }
    double d[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // This is present times the transpose of recorded, the transpose standing in for the
            // inverse of a pure rotation. With equal rotations it is the identity, and H then
            // reduces to inverse * map, also the identity.
            d[3 * i + j] = static_cast<double>(present[3 * i]) * sky.recorded_rotation[3 * j] +
                           static_cast<double>(present[3 * i + 1]) * sky.recorded_rotation[3 * j + 1] +
                           static_cast<double>(present[3 * i + 2]) * sky.recorded_rotation[3 * j + 2];
        }
    }
    double step[9];
    // Read left to right for row vectors: recorded layer clip back to a sky direction, that
    // direction turned by the camera's motion, then forward through the map to clip again.
    MulMatrix3(step, sky.inverse, d);
    MulMatrix3(h, step, sky.map);
    std::memcpy(cache.key_rotation, present, sizeof cache.key_rotation);
    std::memcpy(cache.key_map, sky.map, sizeof cache.key_map);
    std::memcpy(cache.result, h, sizeof cache.result);
    cache.valid = true;
}

// The test follows the narrowing because a double such as 1e39 is finite while its float is not.
// On failure, out may already be partly written.
bool AllFiniteFloat(const double* values, int count, float* out) {
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(values[i]);
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool SkyFollowMatrix(const DrawCommand& c, float out[16]) {
    if (!g_renderer.cameras.valid || !g_renderer.anchors.sky_follow.valid) return false;
    float present[9];
    PresentRotation(present);
    // An unturned camera needs no correction, so this reports no matrix, the same answer as for a
    // missing sky camera.
    if (std::memcmp(present, g_renderer.anchors.sky_follow.recorded_rotation, sizeof present) == 0) return false;
    if (c.vertex_count < 1 || c.first_vertex >= g_vertices.size()) return false;
    double h[9];
    SkyCorrection(present, h);
    // The correction acts on x, y and w only, so z is written as z0 times the new w, which leaves
    // z / w at z0 after the divide. With z0 = 0.25 and a new w of 2, z becomes 0.5. The whole draw
    // takes the depth of its first vertex, since the zero row drops each vertex's own z.
    const double z0 = g_vertices[c.first_vertex].z;
    const double m[16] = {h[0], h[1], z0 * h[2], h[2], h[3], h[4], z0 * h[5], h[5],
                          0.0,  0.0,  0.0,       0.0,  h[6], h[7], z0 * h[8], h[8]};
    return AllFiniteFloat(m, 16, out);
}

}  // namespace

void DisarmAnchors() {
    g_renderer.anchors.quad_anchor_armed = false;
    g_renderer.anchors.scissor_anchor_armed = false;
    g_renderer.anchors.sky_layer_armed = false;
}

// Fills in the rotation that SkyFollowMatrix later compares with the present's. It does so only
// for a sky camera already set in this frame, so Vantor_RendererSetSkyCamera has to come first.
void RecordSkyRotation() {
    if (!g_renderer.cameras.valid) {
        g_renderer.anchors.sky_follow.valid = false;
    } else if (g_renderer.anchors.sky_follow.valid) {
        PresentRotation(g_renderer.anchors.sky_follow.recorded_rotation);
    }
}

bool AnchorStep(const float* anchor, int camera, double* dx, double* dy) {
    double r[16];
    if (!CameraRelative(camera, r)) return false;
    if (!(anchor[3] > 0.0f)) return false;
    double moved[4];
    for (int j = 0; j < 4; ++j) {
        moved[j] = anchor[0] * r[j] + anchor[1] * r[4 + j] + anchor[2] * r[8 + j] + anchor[3] * r[12 + j];
    }
    // A w of zero or less puts the point at or behind the present camera, where the divide would
    // mirror it or blow up. The negated form rejects NaN too.
    if (!(moved[3] > 0.0)) return false;
    *dx = moved[0] / moved[3] - static_cast<double>(anchor[0]) / anchor[3];
    *dy = moved[1] / moved[3] - static_cast<double>(anchor[1]) / anchor[3];
    return std::isfinite(*dx) && std::isfinite(*dy);
}

bool CommandFollowMatrix(const DrawCommand& c, float out[16]) {
    if (c.follow == kFollowSky) return SkyFollowMatrix(c, out);
    if (c.follow != kFollowCamera && c.follow != kFollowQuadAnchor) return false;
    // The relative matrix is built from the recorded view-projection of this row, so it holds only
    // for draws that used exactly that matrix; one with another world matrix is refused.
    if (c.frame_camera < 0 || c.frame_camera >= g_renderer.cameras.frame_camera_count ||
        std::memcmp(c.world_matrix, g_renderer.cameras.frame_cameras[c.frame_camera].view_projection,
                    sizeof c.world_matrix) != 0) {
        return false;
    }
    if (c.follow == kFollowCamera) {
        double relative[16];
        return CameraRelative(c.frame_camera, relative) && AllFiniteFloat(relative, 16, out);
    }
    double dx = 0.0, dy = 0.0;
    if (!AnchorStep(c.anchor, c.frame_camera, &dx, &dy)) return false;
    // The gain scales the screen step, so a dx of 0.25 with a gain of 0.5 shifts the draw by
    // 0.125.
    const float x = static_cast<float>(dx * c.anchor_gain), y = static_cast<float>(dy * c.anchor_gain);
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // With row vectors the last row is the translation. It is multiplied by the vertex's w, so the
    // shift after the divide is x and y at any depth.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    std::memcpy(out, m, sizeof m);
    return true;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererBeginAnchor(const float* clip, float gain) {
    // Disarming comes before the checks, so a refused call cannot leave an earlier anchor attached
    // to the draws that follow.
    g_renderer.anchors.quad_anchor_armed = false;
    if (!clip || !(clip[3] > 0.0f) || !g_frame_active) return;
    const float x = clip[0] / clip[3], y = clip[1] / clip[3], w = clip[3];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(gain) ||
        !g_renderer.cameras.valid) {
        return;
    }
    if (!PlainPerspective()) return;
    // The caller's clip[2] is not read; ArmQuadAnchor works out z from w.
    ArmQuadAnchor(x * w, y * w, w, gain);
}

void Vantor_RendererBeginScreenAnchor(float x, float y, float depth) {
    g_renderer.anchors.quad_anchor_armed = false;
    if (!g_frame_active || !(depth > 0.0f)) return;
    // Maps a 640 by 448 position with y pointing down to clip units with y pointing up, then
    // divides by the view extension. x = 480 gives 0.5, or 0.4 with an extension of 1.25. An
    // extension of zero gives an infinity or NaN, which the finite check below turns away.
    const float sx = (x / 640.0f * 2.0f - 1.0f) / g_view_extend_x;
    const float sy = (1.0f - y / 448.0f * 2.0f) / g_view_extend_y;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(depth) || !g_renderer.cameras.valid) return;
    if (!PlainPerspective()) return;
    // Under a plain perspective the depth is the clip w itself, so multiplying by it undoes the
    // later divide.
    ArmQuadAnchor(sx * depth, sy * depth, depth, 1.0f);
}

void Vantor_RendererEndAnchor(void) { g_renderer.anchors.quad_anchor_armed = false; }

// Follows the same rules as the quad anchor, but has no gain and keeps only the camera's row, not
// a copy of its view-projection.
void Vantor_RendererBeginScissorAnchor(const float* clip) {
    g_renderer.anchors.scissor_anchor_armed = false;
    if (!clip || !g_frame_active || !(clip[3] > 0.0f) || !std::isfinite(clip[0]) || !std::isfinite(clip[1]) ||
        !std::isfinite(clip[3]) || !g_renderer.cameras.valid || !PlainPerspective()) {
        return;
    }
    g_renderer.anchors.scissor_anchor[0] = clip[0];
    g_renderer.anchors.scissor_anchor[1] = clip[1];
    g_renderer.anchors.scissor_anchor[2] =
        g_renderer.cameras.projection[10] * clip[3] + g_renderer.cameras.projection[14];
    g_renderer.anchors.scissor_anchor[3] = clip[3];
    g_renderer.anchors.scissor_anchor_camera = g_renderer.cameras.frame_camera;
    g_renderer.anchors.scissor_anchor_armed = true;
}

void Vantor_RendererEndScissorAnchor(void) { g_renderer.anchors.scissor_anchor_armed = false; }

void Vantor_RendererSetSkyCamera(const float* rotation, const float* view_screen, float origin_x, float origin_y) {
    // The old sky camera is dropped first, so each early return below leaves the layer without one
    // rather than with stale matrices.
    g_renderer.anchors.sky_follow.valid = false;
    if (!rotation || !view_screen || !g_frame_active) return;
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(rotation[i]) || !std::isfinite(view_screen[i])) return;
    }
    if (!std::isfinite(origin_x) || !std::isfinite(origin_y)) return;
    // Without translation in the x, y and w columns the projection is linear in the direction,
    // which is what lets a 3x3 matrix replace the 4x4 one.
    if (view_screen[12] != 0.0f || view_screen[13] != 0.0f || view_screen[15] != 0.0f) return;
    const double ex = g_view_extend_x, ey = g_view_extend_y;
    double a[9], b[9];
    // Keeps the x, y and w columns and skips column 2, the depth, which a sky direction does not
    // need.
    static const int kColumns[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            a[3 * i + j] = rotation[4 * i + j];
            b[3 * i + j] = view_screen[4 * i + kColumns[j]];
        }
    }
    // Turns screen x, y, w into clip x, y, w, with the origin as the top left corner of a 640 by
    // 448 screen. With origin 0 and extension 1, x = 320 gives 0 and x = 640 gives 1, while y = 0
    // gives 1 and y = 224 gives 0.
    const double k[9] = {2.0 / (640.0 * ex),
                         0.0,
                         0.0,
                         0.0,
                         -2.0 / (448.0 * ey),
                         0.0,
                         (-1.0 - 2.0 * origin_x / 640.0) / ex,
                         (1.0 + 2.0 * origin_y / 448.0) / ey,
                         1.0};
    double f[9];
    MulMatrix3(f, a, b);
    MulMatrix3(f, f, k);
    const double c0 = f[4] * f[8] - f[5] * f[7];
    const double c1 = f[5] * f[6] - f[3] * f[8];
    const double c2 = f[3] * f[7] - f[4] * f[6];
    const double det = f[0] * c0 + f[1] * c1 + f[2] * c2;
    // Refuses a zero, NaN or infinite determinant, since the inverse is the adjugate divided by
    // it.
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return;
    const double adjugate[9] = {c0, f[2] * f[7] - f[1] * f[8], f[1] * f[5] - f[2] * f[4],
                                c1, f[0] * f[8] - f[2] * f[6], f[2] * f[3] - f[0] * f[5],
                                c2, f[1] * f[6] - f[0] * f[7], f[0] * f[4] - f[1] * f[3]};
    std::memcpy(g_renderer.anchors.sky_follow.map, f, sizeof f);
    for (int i = 0; i < 9; ++i) g_renderer.anchors.sky_follow.inverse[i] = adjugate[i] / det;
    g_renderer.anchors.sky_follow.valid = true;
}

// Arms only with a valid sky camera, so that camera must be set before the layer begins.
void Vantor_RendererBeginSkyLayer(void) { g_renderer.anchors.sky_layer_armed = g_renderer.anchors.sky_follow.valid; }

void Vantor_RendererEndSkyLayer(void) { g_renderer.anchors.sky_layer_armed = false; }

}  // extern "C"
