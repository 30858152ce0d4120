// Resident meshes: static models kept on the GPU between frames.
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

bool g_resident_meshes_enabled = true;

}  // namespace

// No mesh is made resident yet.
size_t ResidentMeshCount() { return 0; }
uint64_t ResidentMeshBytes() { return 0; }

bool DrawResidentMesh(SDL_GPURenderPass* pass, const DrawCommand& command) {
    (void)pass;
    (void)command;
    return false;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererSetResidentMeshes(int on) { g_resident_meshes_enabled = on != 0; }
int Vantor_RendererGetResidentMeshes(void) { return g_resident_meshes_enabled ? 1 : 0; }

}  // extern "C"
