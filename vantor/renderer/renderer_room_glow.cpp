// Room glow: a bright pass of the scene drawn so far into a quarter-size
// buffer, blurred and added back over the scene.
#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

// Nothing requests room glow yet, so no request reaches the passes.
void RecordRoomGlowRequest(SDL_GPUCommandBuffer* cb, int32_t request, SDL_GPUTexture* scene, uint32_t width,
                           uint32_t height) {
    (void)cb;
    (void)request;
    (void)scene;
    (void)width;
    (void)height;
}

}  // namespace VantorRenderer
