// The mesh bridge: where the game's 3D layer hands its camera, its SGD
// models and its flat 3D effects to the renderer. Static models are kept on
// the GPU as resident meshes (or streamed when that fails), skinned ones are
// streamed every frame, model textures can be bound once and their uploads
// skipped, and the scenery drawn is recorded for the over-the-shoulder
// camera's collision. Every call runs on the game thread and reports no
// error: what cannot be drawn is not drawn.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

struct GRA3DCAMERA;
struct SGDFILEHEADER;
struct SGDPROCUNITHEADER;
namespace VantorRenderer {
struct VantorLightState;
}

extern "C" {

// The applied game camera: its world-to-view matrix and its screen
// projection, with the depth remapped to the renderer's range (1 at the near
// plane, 0 at the far one), become the renderer's 3D camera when every value
// is finite; otherwise the renderer keeps the previous camera.
void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]);

// One static mesh chunk (kinds 0x10, 0x12, 0x32) of a relocated SGD file,
// with its vertex block, placed by localToWorld and lit as the 3D layer has
// prepared it.
void Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                  const float localToWorld[4][4]);
// Records the same chunk as scenery for the over-the-shoulder camera while
// the scenery store is collecting; draws nothing.
void Vantor_Graph3dOtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float localToWorld[4][4]);
// One runtime (skinned or unlit) mesh chunk, vertices read through the
// vertex block's address table or records.
void Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float transform[4][4]);
// The same for the post unit; pairs (one world position and normal per
// vertex of the block) are kept for the block's further chunks, null reuses
// them or reads the address table.
void Vantor_Graph3dDrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float transform[4][4], const float pairs[][2][4]);
// Uploads the first GS image packet of a type 5 chunk into GS memory.
void Vantor_Graph3dUploadGsImage(SGDPROCUNITHEADER* chunk);
// Forgets everything kept for the file (its relocation is about to change).
void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER* file);
// The file's texture coordinates changed: its resident geometry is rebuilt.
void Vantor_Graph3dNotifyUVChange(SGDFILEHEADER* file);
// Asked by the TRI2 loader before it uploads a TRI2 run for the model being
// drawn: not 0 when the upload may be skipped because the model's textures
// are bound.
int Vantor_Graph3dTextureUploadBound(const void* firstTri2);
// Told by the same loader after a real upload.
void Vantor_Graph3dNoteTextureUpload(const void* firstTri2);

// Flat effects in the world, projected with the game camera's world-to-clip
// matrix. Points are 4 floats. A quad (count 3: a triangle) with GS colour
// (128 = 1.0), texture and GS depth z.
void Vantor_Graph3dDrawEffectQuad(const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b,
                                  int a, uint64_t tex0, float z);
// count/3 Gouraud triangles (count 3..144); colours R, G, B 0..255 and A
// 0..128 per point.
void Vantor_Graph3dDrawGouraudTriangles(const float (*points)[4], const uint8_t (*colours)[4], int count);
// Anchors the following 2D quads to a world point; null ends the anchor.
void Vantor_Graph3dBeginWorldAnchor(const float* point, float value);
// Anchors the scissor rectangle to a world point; null only ends it.
void Vantor_Graph3dBeginScissorAnchor(const float* point);

}  // extern "C"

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
