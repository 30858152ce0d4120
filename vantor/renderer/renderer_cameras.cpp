// The game's 3D camera as the renderer records draws with it, the table of
// cameras used during a frame, and how a present made through another camera
// redraws each of them.
#include <cstring>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Remembers, for one row of the frame's camera table, the matrix computed for a present camera. ok
// = false records a failed computation, so the same keys are not tried again and the recorded
// matrix is used.
struct PresentCameraCacheEntry {
    float key_view[16];
    float key_projection[16];
    float result[16];
    bool valid;
    bool ok;
};

// The matching memo for CameraRelative, keyed by the two view-projections it relates. The result
// stays in doubles because callers go on computing with it.
struct CameraFollowCacheEntry {
    float key_recorded[16];
    float key_present[16];
    double result[16];
    bool valid;
    bool ok;
};

// Both caches are indexed by camera row. Rows are handed out anew each frame, so BeginFrameCameras
// invalidates all entries.
PresentCameraCacheEntry g_present_camera_cache[kMaxFrameCameras];
CameraFollowCacheEntry g_camera_follow_cache[kMaxFrameCameras];

// A bitwise comparison: 0 and -0 count as different, while identical NaNs count as equal.
bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 16 * sizeof(float)) == 0; }

void ToDouble(const float* in, double* out) {
    for (int i = 0; i < 16; ++i) out[i] = in[i];
}

bool AllFinite(const double* m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

}  // namespace

namespace {

template <typename T>
void MulMatrix4Of(T* out, const T* a, const T* b) {
    // Built in a local array so that out may also be a or b, which PresentCameraMatrix relies on
    // for moved_view.
    T r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
        }
    }
    std::memcpy(out, r, sizeof r);
}

}  // namespace

void MulMatrix4(float* out, const float* a, const float* b) { MulMatrix4Of(out, a, b); }
void MulMatrix4d(double* out, const double* a, const double* b) { MulMatrix4Of(out, a, b); }

// Makes this the current camera and uploads its matrices, but leaves the frame's camera table
// alone; a caller that wants a row must ask FindOrAddFrameCamera. memmove allows the arguments to
// be the stored matrices themselves.
void Install3DCamera(const float* view, const float* projection) {
    std::memmove(g_renderer.cameras.view, view, sizeof g_renderer.cameras.view);
    std::memmove(g_renderer.cameras.projection, projection, sizeof g_renderer.cameras.projection);
    MulMatrix4(g_renderer.cameras.view_projection, g_renderer.cameras.view, g_renderer.cameras.projection);
    g_renderer.cameras.valid = true;
    PutUniformFloats(64, g_renderer.cameras.view, 16);
    PutUniformFloats(128, g_renderer.cameras.projection, 16);
    PutUniformFloats(320, g_renderer.cameras.view_projection, 16);
}

// Returns the row of a bit-identical camera, so setting the same camera twice in a frame uses one
// row. When the table is full it returns -1, which PresentCameraMatrix answers with the current
// view-projection and CameraRelative with false.
int32_t FindOrAddFrameCamera(const float* view, const float* projection) {
    for (int32_t row = 0; row < g_renderer.cameras.frame_camera_count; ++row) {
        if (SameBits(g_renderer.cameras.frame_cameras[row].view, view) &&
            SameBits(g_renderer.cameras.frame_cameras[row].projection, projection)) {
            return row;
        }
    }
    if (g_renderer.cameras.frame_camera_count >= kMaxFrameCameras) return -1;
    FrameCamera& added = g_renderer.cameras.frame_cameras[g_renderer.cameras.frame_camera_count];
    std::memcpy(added.view, view, sizeof added.view);
    std::memcpy(added.projection, projection, sizeof added.projection);
    MulMatrix4(added.view_projection, added.view, added.projection);
    return g_renderer.cameras.frame_camera_count++;
}

void BeginFrameCameras() {
    g_renderer.cameras.frame_camera_count = 0;
    g_renderer.cameras.frame_final_camera = -1;
    for (PresentCameraCacheEntry& entry : g_present_camera_cache) entry.valid = false;
    for (CameraFollowCacheEntry& entry : g_camera_follow_cache) entry.valid = false;
    // A camera kept from before becomes row 0 of the new frame, so draws made before the game sets
    // one again still have a row. The count must already be zero here.
    g_renderer.cameras.frame_camera =
        g_renderer.cameras.valid ? FindOrAddFrameCamera(g_renderer.cameras.view, g_renderer.cameras.projection) : -1;
}

// Without a valid camera the earlier copy stays as it was.
void KeepPreviousCamera() {
    if (!g_renderer.cameras.valid) return;
    std::memcpy(g_renderer.cameras.prev_view, g_renderer.cameras.view, sizeof g_renderer.cameras.prev_view);
    std::memcpy(g_renderer.cameras.prev_projection, g_renderer.cameras.projection,
                sizeof g_renderer.cameras.prev_projection);
    g_renderer.cameras.prev_valid = true;
}

// Notes which row the frame ended on, as the reference from which PresentCameraMatrix measures the
// present camera's motion. It is -1 without a camera or when the table has no room for it.
void EndFrameCameras() {
    g_renderer.cameras.frame_final_camera =
        g_renderer.cameras.valid ? FindOrAddFrameCamera(g_renderer.cameras.view, g_renderer.cameras.projection) : -1;
}

// Gives the view-projection with which to redraw a recorded camera in the current present. The
// final camera is replaced by the present one, and the others keep their offset from it. The
// pointer leads into shared storage, so its contents can change once another camera is installed.
const float* PresentCameraMatrix(int32_t row) {
    if (row < 0 || row >= g_renderer.cameras.frame_camera_count || g_renderer.cameras.frame_final_camera < 0 ||
        row == g_renderer.cameras.frame_final_camera) {
        return g_renderer.cameras.view_projection;
    }
    const FrameCamera& camera = g_renderer.cameras.frame_cameras[row];
    const FrameCamera& final_camera = g_renderer.cameras.frame_cameras[g_renderer.cameras.frame_final_camera];
    // With the present camera equal to the frame's final one, the recorded matrix is returned bit
    // for bit, and CameraRelative can then recognise that nothing moved.
    if (SameBits(g_renderer.cameras.view, final_camera.view) &&
        SameBits(g_renderer.cameras.projection, final_camera.projection)) {
        return camera.view_projection;
    }
    PresentCameraCacheEntry& entry = g_present_camera_cache[row];
    if (entry.valid && SameBits(entry.key_view, g_renderer.cameras.view) &&
        SameBits(entry.key_projection, g_renderer.cameras.projection)) {
        return entry.ok ? entry.result : camera.view_projection;
    }
    std::memcpy(entry.key_view, g_renderer.cameras.view, sizeof entry.key_view);
    std::memcpy(entry.key_projection, g_renderer.cameras.projection, sizeof entry.key_projection);
    entry.valid = true;
    // Set before the work, so that each early return below leaves a cached failure.
    entry.ok = false;

    double view_row[16], view_final[16], inverse_final[16], view_present[16];
    ToDouble(camera.view, view_row);
    ToDouble(final_camera.view, view_final);
    ToDouble(g_renderer.cameras.view, view_present);
    if (!InvertMatrix4(view_final, inverse_final)) return camera.view_projection;
    double moved_view[16];
    // Row view times inverse final view is the row's offset from the final camera, and the present
    // view then carries it along. For pure translations along x of 5 for the row, 3 for the final
    // and 4 for the present view, the result is 5 - 3 + 4 = 6.
    MulMatrix4d(moved_view, view_row, inverse_final);
    MulMatrix4d(moved_view, moved_view, view_present);
    double projection[16];
    for (int i = 0; i < 16; ++i) {
        // The projection moves by the same change, element by element: 1.3 present, 1.2 final and
        // 1.5 for the row give 1.6.
        projection[i] = static_cast<double>(g_renderer.cameras.projection[i]) -
                        static_cast<double>(final_camera.projection[i]) + static_cast<double>(camera.projection[i]);
    }
    double result[16];
    MulMatrix4d(result, moved_view, projection);
    if (!AllFinite(result)) return camera.view_projection;
    for (int i = 0; i < 16; ++i) entry.result[i] = static_cast<float>(result[i]);
    entry.ok = true;
    return entry.result;
}

// Produces the matrix that takes clip positions of a recorded camera to those of the present one.
// False covers both a failed computation and a camera that did not move, so callers cannot tell
// these apart.
bool CameraRelative(int32_t row, double out[16]) {
    if (!g_renderer.cameras.valid || row < 0 || row >= g_renderer.cameras.frame_camera_count) return false;
    const float* present = PresentCameraMatrix(row);
    const float* recorded = g_renderer.cameras.frame_cameras[row].view_projection;
    if (SameBits(present, recorded)) return false;
    CameraFollowCacheEntry& entry = g_camera_follow_cache[row];
    if (!(entry.valid && SameBits(entry.key_recorded, recorded) && SameBits(entry.key_present, present))) {
        std::memcpy(entry.key_recorded, recorded, sizeof entry.key_recorded);
        std::memcpy(entry.key_present, present, sizeof entry.key_present);
        entry.valid = true;
        entry.ok = false;
        double r[16], inverse[16], p[16];
        ToDouble(recorded, r);
        ToDouble(present, p);
        if (InvertMatrix4(r, inverse)) {
            // The inverse undoes the recorded view-projection and the present one is applied after
            // it, in row-vector order.
            MulMatrix4d(entry.result, inverse, p);
            entry.ok = AllFinite(entry.result);
        }
    }
    if (!entry.ok) return false;
    std::memcpy(out, entry.result, sizeof entry.result);
    return true;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererSet3DViewProjection(const float* view, const float* projection) {
    if (!view || !projection) return;
    Install3DCamera(view, projection);
    // Draws recorded from here on can name this row, which is -1 if the table was already full
    // even though the camera itself is installed.
    g_renderer.cameras.frame_camera = FindOrAddFrameCamera(view, projection);
}

int Vantor_RendererHavePreviousCamera(void) {
    return g_renderer.cameras.prev_valid && g_renderer.cameras.valid ? 1 : 0;
}

}  // extern "C"
