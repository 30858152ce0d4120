// Stand-in for the menu host until it is built: it never starts, so the
// game's own menus run, and it releases the shaders handed to it.
#include "vantor/vantor_rmlui.h"

namespace VantorRml {

bool Init(SDL_Window*, SDL_GPUDevice* device, SDL_GPUTextureFormat, SDL_GPUShader* vertex, SDL_GPUShader* fragment) {
    if (device && vertex) SDL_ReleaseGPUShader(device, vertex);
    if (device && fragment) SDL_ReleaseGPUShader(device, fragment);
    return false;
}

void ProcessEvent(const SDL_Event*) {}
void Frame() {}
void Shutdown() {}
bool PrepareDrawData(SDL_GPUCommandBuffer*) { return false; }
void RenderDrawData(SDL_GPUCommandBuffer*, SDL_GPURenderPass*, uint32_t, uint32_t) {}

}  // namespace VantorRml
