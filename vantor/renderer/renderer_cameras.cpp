// The game's 3D camera as the renderer records draws with it, and the
// table of cameras used during a frame.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// No camera is installed yet: the matrices stay identity and draws belong
// to no frame camera.
float g_3d_view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float g_3d_projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float g_3d_view_projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
bool g_3d_camera_valid = false;
int32_t g_frame_camera = -1;

}  // namespace VantorRenderer
