// The game's 3D camera as the renderer records draws with it, and the table
// of the cameras used during a frame.
#pragma once

#include <cstdint>

namespace VantorRenderer {

constexpr int32_t kMaxFrameCameras = 16;
// One distinct camera used during the frame.
struct FrameCamera {
    float view[16];
    float projection[16];
    float view_projection[16];
};

// Owned by renderer_cameras.cpp. The current camera is the one the game set
// last (the shadow calls put it back after a shadow's casters; each extra
// present installs its blended camera); until the first the matrices are
// identity and not valid. It stays current across frames; the frame begin
// keeps it as the previous camera. The frame camera table is emptied at
// every frame begin, where the current camera becomes row 0; it is valid
// from there to the next frame begin.
struct CameraState {
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float view_projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool valid = false;
    float prev_view[16] = {};
    float prev_projection[16] = {};
    bool prev_valid = false;
    FrameCamera frame_cameras[kMaxFrameCameras] = {};
    int32_t frame_camera_count = 0;
    // Row of the current camera in the table; -1 none.
    int32_t frame_camera = -1;
    // Row of the camera current when the game frame ended; -1 until then.
    int32_t frame_final_camera = -1;
};

}  // namespace VantorRenderer
