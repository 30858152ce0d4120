// The port's side of the mesh bridge (vantor/vantor_graph3d.h): it walks
// the game's SGD models, decodes their meshes, textures and lights for the
// renderer and is installed into the host at start-up. Game thread only.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "vantor/vantor_graph3d.h"

namespace VantorRenderer {
struct VantorLightState;
}

namespace PortGraph3d {

// The bridge's entries, for Vantor_Graph3dSetBridge.
const Vantor_Graph3dBridge* Bridge();

}  // namespace PortGraph3d

// What the bridge has been handed, for tests.
namespace VantorGraph3dTest {

// One bridge call: its name, the console addresses of its pointer arguments
// (file, header, chunk) and its matrix, when it has them.
struct Call {
    std::string name;
    uint32_t file = 0;
    uint32_t header = 0;
    uint32_t chunk = 0;
    float matrix[4][4] = {};
    bool pairs = false;
};
// Every model call is appended from the first use of the record on (the
// list is emptied at 65536 entries).
std::vector<Call>& Calls();
// Not 0: Vantor_Graph3dTextureUploadBound answers 1 whatever the model.
void SetTextureUploadBound(int bound);
// Replaces how resident meshes are created (normally on the renderer's
// device); null restores it.
void SetResidentMeshFactory(uint32_t (*make)(const void* vertices, uint32_t vertex_count, const uint32_t* indices,
                                             uint32_t index_count));

}  // namespace VantorGraph3dTest

namespace VantorGraph3d {

// Fills `state` for a draw placed by `world` (may be null) and returns its
// mode flags: 0 (no block: the draw is lit per vertex), 2 (spot lights per
// fragment) or 7 (every light per fragment).
uint32_t BuildFragmentLightState(VantorRenderer::VantorLightState* state, const float (*world)[4]);

// The flat-colour debug view's palette entry; -1 picks white.
extern int32_t g_dbgBlockId;

}  // namespace VantorGraph3d
