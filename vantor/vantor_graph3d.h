// The mesh bridge: where the game's 3D layer hands its camera, its SGD
// models and its flat 3D effects to the renderer. Static models are kept on
// the GPU as resident meshes (or streamed when that fails), skinned ones are
// streamed every frame, model textures can be bound once and their uploads
// skipped, and the scenery drawn is recorded for the over-the-shoulder
// camera's collision. Every call runs on the game thread and reports no
// error: what cannot be drawn is not drawn.
//
// The bridge reads the game's models, so it lives with the port
// (port/port_graph3d.h), which installs it at start-up; these calls pass
// each draw on to it. The host sees the model records only as pointers.
#pragma once

#include <cstdint>

struct GRA3DCAMERA;
struct SGDFILEHEADER;
struct SGDPROCUNITHEADER;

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

// The bridge's entries, one per call above, handed in by the port.
typedef struct Vantor_Graph3dBridge {
    void (*apply_camera)(const GRA3DCAMERA* camera, const float worldView[4][4]);
    void (*draw_preset_mesh)(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                             const float localToWorld[4][4]);
    void (*ots_record_preset_mesh)(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float localToWorld[4][4]);
    void (*draw_runtime_mesh)(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                              const float transform[4][4]);
    void (*draw_runtime_mesh_post)(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float transform[4][4], const float pairs[][2][4]);
    void (*upload_gs_image)(SGDPROCUNITHEADER* chunk);
    void (*invalidate_skin_cache)(SGDFILEHEADER* file);
    void (*notify_uv_change)(SGDFILEHEADER* file);
    int (*texture_upload_bound)(const void* firstTri2);
    void (*note_texture_upload)(const void* firstTri2);
    void (*draw_effect_quad)(const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b, int a,
                             uint64_t tex0, float z);
    void (*draw_gouraud_triangles)(const float (*points)[4], const uint8_t (*colours)[4], int count);
    void (*begin_world_anchor)(const float* point, float value);
    void (*begin_scissor_anchor)(const float* point);
} Vantor_Graph3dBridge;

// Installs the bridge (kept by pointer; null removes it). Without one every
// call above does nothing and Vantor_Graph3dTextureUploadBound answers 0.
void Vantor_Graph3dSetBridge(const Vantor_Graph3dBridge* bridge);

}  // extern "C"
