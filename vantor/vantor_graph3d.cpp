// The mesh bridge's calls, passed on to the bridge the port installed.
#include "vantor/vantor_graph3d.h"

namespace {

// Null until a bridge is installed. Each call below reads it afresh, so a change takes effect from
// the next call.
const Vantor_Graph3dBridge* s_bridge = nullptr;

}  // namespace

extern "C" {

// Only the address is stored, so the table must outlive its use here. The calls test the table but
// not its entries, so an installed bridge has to fill in every one.
void Vantor_Graph3dSetBridge(const Vantor_Graph3dBridge* bridge) { s_bridge = bridge; }

// The matrix arrives as a pointer to its rows, as array parameters do, and is handed on without a
// copy.
void Vantor_Graph3dApplyCamera(const GRA3DCAMERA* camera, const float worldView[4][4]) {
    if (s_bridge) s_bridge->apply_camera(camera, worldView);
}

void Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                  const float localToWorld[4][4]) {
    if (s_bridge) s_bridge->draw_preset_mesh(file, header, mesh, localToWorld);
}

void Vantor_Graph3dOtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float localToWorld[4][4]) {
    if (s_bridge) s_bridge->ots_record_preset_mesh(file, header, mesh, localToWorld);
}

void Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float transform[4][4]) {
    if (s_bridge) s_bridge->draw_runtime_mesh(file, header, mesh, transform);
}

// A null pairs is passed on as it is, since it has a meaning of its own for the bridge.
void Vantor_Graph3dDrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float transform[4][4], const float pairs[][2][4]) {
    if (s_bridge) s_bridge->draw_runtime_mesh_post(file, header, mesh, transform, pairs);
}

void Vantor_Graph3dUploadGsImage(SGDPROCUNITHEADER* chunk) {
    if (s_bridge) s_bridge->upload_gs_image(chunk);
}

void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER* file) {
    if (s_bridge) s_bridge->invalidate_skin_cache(file);
}

void Vantor_Graph3dNotifyUVChange(SGDFILEHEADER* file) {
    if (s_bridge) s_bridge->notify_uv_change(file);
}

// The 0 given without a bridge means "not bound", so the loader goes on with its own upload
// instead of skipping it.
int Vantor_Graph3dTextureUploadBound(const void* firstTri2) {
    return s_bridge ? s_bridge->texture_upload_bound(firstTri2) : 0;
}

void Vantor_Graph3dNoteTextureUpload(const void* firstTri2) {
    if (s_bridge) s_bridge->note_texture_upload(firstTri2);
}

// Neither count nor the arrays are checked here; points and uvs must hold as many entries as the
// bridge reads for that count.
void Vantor_Graph3dDrawEffectQuad(const float (*points)[4], int count, const float (*uvs)[2], int r, int g, int b,
                                  int a, uint64_t tex0, float z) {
    if (s_bridge) s_bridge->draw_effect_quad(points, count, uvs, r, g, b, a, tex0, z);
}

void Vantor_Graph3dDrawGouraudTriangles(const float (*points)[4], const uint8_t (*colours)[4], int count) {
    if (s_bridge) s_bridge->draw_gouraud_triangles(points, colours, count);
}

// A null point must still reach the bridge, because it is what ends the anchor; do not filter it
// out here. The same goes for the scissor anchor below.
void Vantor_Graph3dBeginWorldAnchor(const float* point, float value) {
    if (s_bridge) s_bridge->begin_world_anchor(point, value);
}

void Vantor_Graph3dBeginScissorAnchor(const float* point) {
    if (s_bridge) s_bridge->begin_scissor_anchor(point);
}

}  // extern "C"
