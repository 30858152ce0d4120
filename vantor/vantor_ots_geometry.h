// The scenery collision store: the static meshes the map draws, registered
// once each and recorded with their world matrix at every draw, so that the
// over-the-shoulder camera can cast against what was drawn in the previous
// frame. Game thread only.
#pragma once

#include <cstdint>

extern "C" {

typedef struct Vantor_OtsGeomCastResult {
    float distance;    // along the ray; the length when nothing was hit
    int32_t hit;
    int32_t pieces_tested;
    int32_t triangles_tested;
    float hit_size[3];  // world bounds of the piece hit last
} Vantor_OtsGeomCastResult;

// Recording is allowed this frame (not 0).
void Vantor_OtsGeomSetEnabled(int enabled);
// Scenery drawing brackets (nest); recording happens only inside them.
void Vantor_OtsGeomBeginScenery(void);
void Vantor_OtsGeomEndScenery(void);
// Pauses recording inside scenery drawing (nest).
void Vantor_OtsGeomSuspend(void);
void Vantor_OtsGeomResume(void);
// 1 when enabled, inside scenery drawing and not suspended.
int Vantor_OtsGeomCollecting(void);

// 1 when a mesh of this key exists and belongs to this owner.
int Vantor_OtsGeomHasMesh(const void* key, const void* owner);
// Registers or replaces a mesh from positions (x, y, z per vertex) and a
// triangle list; triangles with an index out of range or a coordinate that
// is not finite are left out. At 40000 meshes the whole store is emptied
// first.
void Vantor_OtsGeomAddMesh(const void* key, const void* owner, const float* positions, int vertex_count,
                           const uint32_t* indices, int index_count);
// Records one draw of a registered mesh placed by a row-vector 4x4 matrix
// (at most 8000 a frame).
void Vantor_OtsGeomRecordDraw(const void* key, const void* owner, const float matrix[16]);
// Drops every mesh and piece of the owner.
void Vantor_OtsGeomForgetOwner(const void* owner);
// Starts a frame: the pieces written last frame become the ones cast
// against; the scenery and suspend depths return to 0.
void Vantor_OtsGeomNextFrame(void);
// Pieces recorded in the previous frame.
int Vantor_OtsGeomPieceCount(void);
// Casts a ray of the given radius from origin along the unit direction over
// `length` against the previous frame's pieces; pieces smaller than
// min_size in both x and z are ignored.
void Vantor_OtsGeomCast(const float origin[3], const float dir[3], Vantor_OtsGeomCastResult* result, float length,
                        float radius, float min_size);

}  // extern "C"
