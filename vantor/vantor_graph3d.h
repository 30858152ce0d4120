// The mesh bridge: where the game's 3D layer hands its camera (and later its
// models) to the renderer. Game thread only.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

struct GRA3DCAMERA;
struct SGDFILEHEADER;
struct SGDPROCUNITHEADER;

extern "C" {

// The applied game camera: its world-to-view matrix and its screen
// projection (viewClip, with the depth mapped to the renderer's range: 1 at
// the near plane, 0 at the far one) become the renderer's 3D view and
// projection when every value is finite.
void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]);

// Scissor anchor of a mirror at a world point (null: none).
void Vantor_Graph3dBeginScissorAnchor(const float* point);

// Static mesh chunks (kinds 0x10, 0x12, 0x32) of an SGD file, placed by
// localToWorld, with the lighting the 3D layer has prepared for them.
void Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                  const float localToWorld[4][4]);
void Vantor_Graph3dOtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float localToWorld[4][4]);
// Skinned meshes; pairs (one world vertex and normal per header entry) or
// null for the header's own addresses.
void Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float transform[4][4]);
void Vantor_Graph3dDrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float transform[4][4], const float pairs[][2][4]);
// The GS image packet of a type 5 chunk into GS memory.
void Vantor_Graph3dUploadGsImage(SGDPROCUNITHEADER* chunk);
// Forgets what is cached for the file (relocation is about to change it).
void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER* file);
void Vantor_Graph3dNotifyUVChange(SGDFILEHEADER* file);
// Not 0 when the host already holds the TRI2 set beginning at this header.
int Vantor_Graph3dTextureUploadBound(const void* firstTri2);
void Vantor_Graph3dNoteTextureUpload(const void* firstTri2);

}  // extern "C"

// What the bridge has been handed, for tests.
namespace VantorGraph3dTest {

uint64_t ApplyCameraCount();
// The camera and world-to-view matrix of the last Vantor_Graph3dApplyCamera
// (false before the first).
bool LastApplyCamera(GRA3DCAMERA* camera, float worldView[4][4]);

// One recorded mesh-bridge call: its name, the console addresses of its
// pointer arguments (file, header, chunk) and its matrix, when it has them.
struct Call {
    std::string name;
    uint32_t file = 0;
    uint32_t header = 0;
    uint32_t chunk = 0;
    float matrix[4][4] = {};
    bool pairs = false;
};
std::vector<Call>& Calls();
// What Vantor_Graph3dTextureUploadBound answers (default 0).
void SetTextureUploadBound(int bound);


}  // namespace VantorGraph3dTest
