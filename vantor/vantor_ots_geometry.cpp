// The scenery collision store: meshes registered once, pieces recorded per
// draw into a write list, cast against the list recorded in the previous
// frame with a thick ray of five samples.
#include "vantor/vantor_ots_geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxMeshes = 40000;
constexpr size_t kMaxPieces = 8000;

// Triangles and bounds are in the mesh's own space; a piece's matrix places them in the world.
struct Mesh {
    const void* owner = nullptr;
    std::vector<float> triangles;  // 9 floats each
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

// One recorded draw. It shares ownership of the mesh, so the triangles outlive the mesh's entry in
// the map for as long as a piece refers to them. min and max are world bounds.
struct Piece {
    std::shared_ptr<Mesh> mesh;
    float matrix[16];
    float inverse[9];  // of the upper 3x3, row-vector convention
    float min[3];
    float max[3];
};

std::unordered_map<const void*, std::shared_ptr<Mesh>> s_meshes;
// Draws go into s_write while casts read s_read; the two change places once per frame, so a cast
// never sees a half-recorded frame.
std::vector<Piece> s_write;
std::vector<Piece> s_read;
bool s_enabled = false;
int s_scenery = 0;
int s_suspend = 0;

// A key held by another owner counts as absent, and adding a mesh under that key then takes the
// entry over.
std::shared_ptr<Mesh> Find(const void* key, const void* owner) {
    auto it = s_meshes.find(key);
    if (it == s_meshes.end() || it->second->owner != owner) return nullptr;
    return it->second;
}

// Inverts by cofactors over the determinant: a uniform scale of 2 has determinant 8 and gives 4 /
// 8 = 0.5 on the diagonal. Translation is left out, so callers subtract it first.
bool Invert3(const float* m, float* out) {
    // m rows 0..2 of the 4x4 (stride 4).
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Written as a negated comparison so that a NaN determinant is refused along with a flat
    // matrix.
    if (!(std::fabs(det) >= 1e-12f)) return false;
    const float k = 1.0f / det;
    out[0] = (e * i - f * h) * k, out[1] = (c * h - b * i) * k, out[2] = (b * f - c * e) * k;
    out[3] = (f * g - d * i) * k, out[4] = (a * i - c * g) * k, out[5] = (c * d - a * f) * k;
    out[6] = (d * h - e * g) * k, out[7] = (b * g - a * h) * k, out[8] = (a * e - b * d) * k;
    return true;
}

// p (row vector) x upper 3x3 of a (stride 4) or of an inverse (stride 3).
void Apply3(const float* p, const float* m, int stride, float* out) {
    for (int c = 0; c < 3; ++c) out[c] = p[0] * m[c] + p[1] * m[stride + c] + p[2] * m[2 * stride + c];
}

// Clips the ray's range 0..length against the box one axis at a time; it misses once the range is
// empty. For a box from 5 to 7 along a ray of unit speed, length 10 leaves 5..7, while length 4
// leaves 5..4, a miss.
bool SlabHit(const float* o, const float* d, float length, const float* lo, const float* hi) {
    float t0 = 0.0f, t1 = length;
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this pair of faces would divide by almost zero; it only has to start
        // between them.
        if (std::fabs(d[a]) < 1e-6f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float u = (lo[a] - o[a]) / d[a], v = (hi[a] - o[a]) / d[a];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Moller-Trumbore on the segment o + s x seg, s in 0..; the smallest s.
bool SegmentTriangle(const float* o, const float* seg, const float* tri, float* s) {
    const float* p0 = tri;
    float e1[3], e2[3], pv[3], tv[3], qv[3];
    for (int a = 0; a < 3; ++a) e1[a] = tri[3 + a] - p0[a], e2[a] = tri[6 + a] - p0[a];
    pv[0] = seg[1] * e2[2] - seg[2] * e2[1];
    pv[1] = seg[2] * e2[0] - seg[0] * e2[2];
    pv[2] = seg[0] * e2[1] - seg[1] * e2[0];
    const float det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
    // Near zero when the segment runs parallel to the triangle or the triangle has no area.
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    for (int a = 0; a < 3; ++a) tv[a] = o[a] - p0[a];
    const float u = (tv[0] * pv[0] + tv[1] * pv[1] + tv[2] * pv[2]) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    qv[0] = tv[1] * e1[2] - tv[2] * e1[1];
    qv[1] = tv[2] * e1[0] - tv[0] * e1[2];
    qv[2] = tv[0] * e1[1] - tv[1] * e1[0];
    const float v = (seg[0] * qv[0] + seg[1] * qv[1] + seg[2] * qv[2]) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) * inv;
    if (t < 0.0f) return false;
    *s = t;
    return true;
}

bool Normalise(float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 0.0f)) return false;
    for (int a = 0; a < 3; ++a) v[a] /= l;
    return true;
}

void Cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

extern "C" {

void Vantor_OtsGeomSetEnabled(int enabled) { s_enabled = enabled != 0; }
void Vantor_OtsGeomBeginScenery(void) { ++s_scenery; }
// Clamped at 0, so an end without a begin cannot swallow the next begin.
void Vantor_OtsGeomEndScenery(void) { s_scenery = std::max(0, s_scenery - 1); }
void Vantor_OtsGeomSuspend(void) { ++s_suspend; }
void Vantor_OtsGeomResume(void) { s_suspend = std::max(0, s_suspend - 1); }
int Vantor_OtsGeomCollecting(void) { return s_enabled && s_scenery > 0 && s_suspend == 0 ? 1 : 0; }

int Vantor_OtsGeomHasMesh(const void* key, const void* owner) { return Find(key, owner) ? 1 : 0; }

void Vantor_OtsGeomAddMesh(const void* key, const void* owner, const float* positions, int vertex_count,
                           const uint32_t* indices, int index_count) {
    if (!key) return;
    // Bad input still registers the key, with an empty mesh: the lookup then finds it, and its
    // draws are not recorded.
    if (!positions || !indices || vertex_count < 1) index_count = 0;
    if (s_meshes.size() >= kMaxMeshes) {
        // The pieces go as well, since they would otherwise keep the dropped meshes alive.
        s_meshes.clear();
        s_write.clear();
        s_read.clear();
    }
    std::shared_ptr<Mesh>& slot = s_meshes[key];
    if (!slot) slot = std::make_shared<Mesh>();
    Mesh& mesh = *slot;
    mesh.owner = owner;
    mesh.triangles.clear();
    bool first = true;
    // Indices left over after the last full triple are ignored: 7 indices give 2 triangles.
    for (int t = 0; t + 2 < index_count; t += 3) {
        float tri[9];
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) {
            const uint32_t i = indices[t + k];
            if (i >= static_cast<uint32_t>(vertex_count)) {
                ok = false;
                break;
            }
            for (int a = 0; a < 3; ++a) {
                tri[3 * k + a] = positions[3ull * i + a];
                ok = ok && std::isfinite(tri[3 * k + a]);
            }
        }
        if (!ok) continue;
        mesh.triangles.insert(mesh.triangles.end(), tri, tri + 9);
        for (int k = 0; k < 3; ++k) {
            for (int a = 0; a < 3; ++a) {
                const float v = tri[3 * k + a];
                mesh.min[a] = first ? v : std::min(mesh.min[a], v);
                mesh.max[a] = first ? v : std::max(mesh.max[a], v);
            }
            first = false;
        }
    }
    // No triangle was kept, so bounds from an earlier registration of this key are wiped.
    if (first) {
        for (int a = 0; a < 3; ++a) mesh.min[a] = mesh.max[a] = 0;
    }
}

void Vantor_OtsGeomRecordDraw(const void* key, const void* owner, const float matrix[16]) {
    if (!Vantor_OtsGeomCollecting() || !matrix || s_write.size() >= kMaxPieces) return;
    std::shared_ptr<Mesh> mesh = Find(key, owner);
    if (!mesh || mesh->triangles.empty()) return;
    // The fourth column is never used, so it is not checked.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(matrix[4 * r + c])) return;
    Piece piece;
    // Inverted once per draw here, so that casts can move their rays into mesh space without
    // inverting again. A draw flattened to no volume is dropped.
    if (!Invert3(matrix, piece.inverse)) return;
    std::copy(matrix, matrix + 16, piece.matrix);
    // The bits of corner choose min or max per axis: corner 5 is max x, min y, max z. All eight
    // are transformed because a rotation can make any of them the extreme one in world space.
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {(corner & 1) ? mesh->max[0] : mesh->min[0], (corner & 2) ? mesh->max[1] : mesh->min[1],
                            (corner & 4) ? mesh->max[2] : mesh->min[2]};
        float w[3];
        Apply3(p, matrix, 4, w);
        for (int a = 0; a < 3; ++a) {
            w[a] += matrix[12 + a];
            piece.min[a] = corner == 0 ? w[a] : std::min(piece.min[a], w[a]);
            piece.max[a] = corner == 0 ? w[a] : std::max(piece.max[a], w[a]);
        }
    }
    piece.mesh = std::move(mesh);
    s_write.push_back(std::move(piece));
}

void Vantor_OtsGeomForgetOwner(const void* owner) {
    if (!owner || (s_meshes.empty() && s_write.empty() && s_read.empty())) return;
    for (auto* list : {&s_write, &s_read}) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const Piece& p) { return p.mesh->owner == owner; }),
                    list->end());
    }
    for (auto it = s_meshes.begin(); it != s_meshes.end();) it = it->second->owner == owner ? s_meshes.erase(it) : ++it;
}

void Vantor_OtsGeomNextFrame(void) {
    // After the swap s_write holds the older frame's pieces, which are then cleared. A frame that
    // records nothing therefore leaves the next one nothing to cast against.
    std::swap(s_read, s_write);
    s_write.clear();
    s_scenery = 0;
    s_suspend = 0;
}

int Vantor_OtsGeomPieceCount(void) { return static_cast<int>(s_read.size()); }

void Vantor_OtsGeomCast(const float origin[3], const float dir[3], Vantor_OtsGeomCastResult* result, float length,
                        float radius, float min_size) {
    if (!result) return;
    *result = Vantor_OtsGeomCastResult{length, 0, 0, 0, {0, 0, 0}};
    if (!origin || !dir || !(length > 0.0f)) return;
    float s[3], t[3];
    const float up[3] = {0, 1, 0}, side[3] = {1, 0, 0};
    // s and t span the plane across the ray. A steep ray takes the x axis as its helper, because
    // the cross product with up would shrink towards zero. For dir (0, 0, 1), s is (-1, 0, 0) and
    // t is (0, -1, 0).
    Cross(dir, std::fabs(dir[1]) >= 0.9f ? side : up, s);
    if (!Normalise(s)) return;
    Cross(dir, s, t);
    float starts[5][3];
    for (int a = 0; a < 3; ++a) {
        starts[0][a] = origin[a];
        starts[1][a] = origin[a] + radius * s[a];
        starts[2][a] = origin[a] - radius * s[a];
        starts[3][a] = origin[a] + radius * t[a];
        starts[4][a] = origin[a] - radius * t[a];
    }
    // The nearest hit so far as a fraction of the length, shared by all pieces and samples.
    // Starting at 1 rejects hits beyond the ray's end.
    float best = 1.0f;
    for (const Piece& piece : s_read) {
        // Height does not count: with min_size 1 a tall post 0.2 wide both ways is skipped, while
        // a wall 0.2 by 5 is kept.
        if (piece.max[0] - piece.min[0] < min_size && piece.max[2] - piece.min[2] < min_size) continue;
        float lo[3], hi[3];
        // The four outer samples start up to radius away from the centre, so the box grows by that
        // much and one test of the centre ray covers all five.
        for (int a = 0; a < 3; ++a) lo[a] = piece.min[a] - radius, hi[a] = piece.max[a] + radius;
        if (!SlabHit(origin, dir, length, lo, hi)) continue;
        ++result->pieces_tested;
        const float before = best;
        const std::vector<float>& tris = piece.mesh->triangles;
        for (const auto& start : starts) {
            float local[3], seg[3], rel[3], world_seg[3];
            // Only the start is a point and loses the translation; the segment is a direction. Its
            // length is not normalised in mesh space, so a fraction means the same distance for
            // every piece, whatever its scale.
            for (int a = 0; a < 3; ++a) rel[a] = start[a] - piece.matrix[12 + a], world_seg[a] = dir[a] * length;
            Apply3(rel, piece.inverse, 3, local);
            Apply3(world_seg, piece.inverse, 3, seg);
            for (size_t k = 0; k + 8 < tris.size(); k += 9) {
                float f;
                if (SegmentTriangle(local, seg, &tris[k], &f) && f < best) best = f;
            }
        }
        result->triangles_tested += static_cast<int32_t>(5 * (tris.size() / 9));
        // Only a piece that brought the hit closer writes its size, so the size left at the end
        // belongs to the nearest piece; on a tie the earlier one stays.
        if (best < before) {
            result->hit = 1;
            for (int a = 0; a < 3; ++a) result->hit_size[a] = piece.max[a] - piece.min[a];
        }
    }
    // A best of 0.25 over a length of 8 gives 2; without a hit, best is still 1 and the full
    // length comes back.
    result->distance = length * best;
}

}  // extern "C"
