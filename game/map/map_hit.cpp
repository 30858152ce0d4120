/*
 * Tests points, segments, triangles and quads against each other, mostly on the XZ plane, and
 * pushes circles off quads. MapHitPushOutQuad drives the push: HcBasePointRectangle finds the
 * nearest corner or edge within the radius, then MapHitCollisionPoint or MapHitCollisionLine moves
 * the position away from it. Bounding boxes give a cheap rejection ahead of the exact tests. No
 * state is kept between calls.
 */
#include "game/map/map_hit.h"

#include <algorithm>
#include <cmath>

namespace {

// Leaves the circle slightly more than r from the feature, so the dist < r test does not find that
// feature again straight after the push.
constexpr float kPushMargin = 0.01f;

// U.z V.x - U.x V.z of the XZ parts.
float CrossXZ(float ux, float uz, float vx, float vz) { return uz * vx - ux * vz; }
float DotXZ(const float* u, const float* v) { return u[0] * v[0] + u[2] * v[2]; }
float DistSqXZ(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return dx * dx + dz * dz;
}

struct BoxXZ {
    float minX, maxX, minZ, maxZ;
};

BoxXZ QuadBox(const float (*q)[4]) {
    BoxXZ b{q[0][0], q[0][0], q[0][2], q[0][2]};
    for (int i = 1; i < 4; ++i) {
        b.minX = std::min(b.minX, q[i][0]);
        b.maxX = std::max(b.maxX, q[i][0]);
        b.minZ = std::min(b.minZ, q[i][2]);
        b.maxZ = std::max(b.maxZ, q[i][2]);
    }
    return b;
}

BoxXZ SegBox(const float* a, const float* b) {
    return {std::min(a[0], b[0]), std::max(a[0], b[0]), std::min(a[2], b[2]), std::max(a[2], b[2])};
}

bool BoxesTouch(const BoxXZ& a, const BoxXZ& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// Moves pos by `length` along the XZ direction (dx, dz); false for no direction.
bool PushAlong(float* out, const float* pos, float dx, float dz, float length) {
    const float n = std::sqrt(dx * dx + dz * dz);
    // Written as a negation so that NaN fails too; out is left untouched and the caller must fill
    // it.
    if (!(n > 0.0f)) return false;
    // Each component is computed from the same component of pos, so out and pos may be the same
    // array, as they are in MapHitPushOutQuad.
    out[0] = pos[0] + dx / n * length;
    out[1] = pos[1];
    out[2] = pos[2] + dz / n * length;
    out[3] = pos[3];
    return true;
}

}  // namespace

int HcBaseIsInTriXZ(const float* p, const float* a, const float* b, const float* c) {
    const float ax = a[0] - p[0], az = a[2] - p[2];
    const float bx = b[0] - p[0], bz = b[2] - p[2];
    const float cx = c[0] - p[0], cz = c[2] - p[2];
    const float ab = CrossXZ(ax, az, bx, bz);
    const float bc = CrossXZ(bx, bz, cx, cz);
    const float ca = CrossXZ(cx, cz, ax, az);
    // p is inside when the three cross products share a sign, whichever way the triangle winds.
    // For p = (0, 0) and corners (-1, -1), (1, -1), (0, 1) they are -2, -1 and -1, so both
    // products are positive. On an edge one of them is 0 and the test fails.
    return ab * bc > 0.0f && ca * ab > 0.0f ? 1 : 0;
}

int HcBaseIsInRectXZ(const float* p, const float (*quad)[4]) {
    return HcBaseIsInTriXZ(p, quad[0], quad[1], quad[2]) || HcBaseIsInTriXZ(p, quad[0], quad[2], quad[3]) ? 1 : 0;
}

int HcBaseIsNearRectangle(float r, const float (*quad)[4], const float* p) {
    const BoxXZ b = QuadBox(quad);
    // The grown box also takes in points beyond a corner that are farther than r from the quad, so
    // a 1 here only means that the exact distance is worth computing.
    return p[0] >= b.minX - r && p[0] <= b.maxX + r && p[2] >= b.minZ - r && p[2] <= b.maxZ + r ? 1 : 0;
}

int HcBaseIsNearSegRect(const float (*quad)[4], const float* a, const float* b) {
    return BoxesTouch(QuadBox(quad), SegBox(a, b)) ? 1 : 0;
}

int HcBaseLineIntersect2(const float* a1, const float* a2, const float* b1, const float* b2) {
    if (!BoxesTouch(SegBox(a1, a2), SegBox(b1, b2))) return 0;
    // Sign of U against D as U.x D.z - U.z D.x.
    auto side = [](const float* from, const float* to, const float* u) {
        const float dx = to[0] - from[0], dz = to[2] - from[2];
        return (u[0] - from[0]) * dz - (u[2] - from[2]) * dx;
    };
    // A positive product puts both ends on the same side of the other segment. Touching ends give
    // 0 and count as meeting; for segments on one line all sides are 0 and the box test above has
    // decided.
    if (side(a1, a2, b2) * side(a1, a2, b1) > 0.0f) return 0;
    return side(b1, b2, a2) * side(b1, b2, a1) <= 0.0f ? 1 : 0;
}

int HcBaseIsLineHitRectXZ(const float* a, const float* b, const float (*quad)[4]) {
    if (!HcBaseIsNearSegRect(quad, a, b)) return 0;
    // Only edges are tested, so a segment wholly inside the quad gives 0. The % 4 closes the
    // outline from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        if (HcBaseLineIntersect2(a, b, quad[i], quad[(i + 1) % 4])) return 1;
    return 0;
}

int HcBaseIsNearSegTri(const float* a, const float* b, const float* t0, const float* t1, const float* t2) {
    for (int k = 0; k < 3; ++k) {
        const float segMin = std::min(a[k], b[k]), segMax = std::max(a[k], b[k]);
        const float triMin = std::min({t0[k], t1[k], t2[k]}), triMax = std::max({t0[k], t1[k], t2[k]});
        // Strict against the opposite bound, so a flat triangle at y = 5 passes for a segment from
        // 0 to 10 but not for one that ends at 5.
        if (!(segMax > triMin && triMax > segMin)) return 0;
    }
    return 1;
}

int HcBaseIsLineHitFace(float* out, const float* a, const float* b, const float* t0, const float* t1,
                        const float* t2) {
    const float e1[3] = {t1[0] - t0[0], t1[1] - t0[1], t1[2] - t0[2]};
    const float e2[3] = {t2[0] - t0[0], t2[1] - t0[1], t2[2] - t0[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float D = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
    // Covers a segment parallel to the plane, a segment of length 0 and a triangle without area.
    if (D == 0.0f) return 0;
    const float na = n[0] * a[0] + n[1] * a[1] + n[2] * a[2];
    const float nt = n[0] * t0[0] + n[1] * t0[1] + n[2] * t0[2];
    // u is the negated segment parameter, hence the range -1..0. From height 10 to 0 against a
    // plane at 4 with an upward unit normal, u = 6 / -10 = -0.6, and the point is 10 + 0.6 x -10 =
    // 4. Whether it lies inside the triangle is left to the caller.
    const float u = (na - nt) / D;
    if (!(u >= -1.0f && u <= 0.0f)) return 0;
    for (int k = 0; k < 3; ++k) out[k] = a[k] + -u * d[k];
    out[3] = 1.0f;
    return 1;
}

int HcBasePointRectangle(float* dist, const float* p, float* A, float* B, const float (*quad)[4], float r) {
    if (!HcBaseIsNearRectangle(r, quad, p)) return 0;
    // Corners are compared by squared distance, edges by distance.
    const float* corner = nullptr;
    float cornerSq = 0.0f;
    const float *edge0 = nullptr, *edge1 = nullptr;
    float edgeDist = 0.0f;
    auto takeCorner = [&](const float* c, float sq) {
        if (corner == nullptr || sq < cornerSq) corner = c, cornerSq = sq;
    };
    for (int i = 0; i < 4; ++i) {
        const float* e0 = quad[i];
        const float* e1 = quad[(i + 1) % 4];
        const float d01[4] = {e1[0] - e0[0], 0, e1[2] - e0[2], 0};
        const float d10[4] = {-d01[0], 0, -d01[2], 0};
        const float p0[4] = {p[0] - e0[0], 0, p[2] - e0[2], 0};
        const float p1[4] = {p[0] - e1[0], 0, p[2] - e1[2], 0};
        // A position before e0 or past e1 is nearest to that corner; only one level with the edge
        // itself gets a perpendicular distance.
        if (DotXZ(d01, p0) < 0.0f) {
            takeCorner(e0, DistSqXZ(p, e0));
        } else if (DotXZ(d10, p1) < 0.0f) {
            takeCorner(e1, DistSqXZ(p, e1));
        } else {
            const float lenSq = DotXZ(d01, d01);
            const float along = DotXZ(d10, p0);
            // Pythagoras: squared distance to e0 less the squared part along the edge. For p =
            // (12, 5) and the edge (10, 0)-(10, 10) that is 29 - 2500 / 100 = 4, so d = 2. fabs
            // keeps a rounding error below 0 out of the root, and an edge of length 0 uses the
            // distance to its end.
            const float d = lenSq == 0.0f ? std::sqrt(DistSqXZ(p, e0))
                                          : std::sqrt(std::fabs(DistSqXZ(p, e0) - along * along / lenSq));
            if (edge0 == nullptr || d < edgeDist) edge0 = e0, edge1 = e1, edgeDist = d;
        }
    }
    auto giveEdge = [&] {
        *dist = edgeDist;
        for (int k = 0; k < 4; ++k) A[k] = edge0[k], B[k] = edge1[k];
        return 2;
    };
    if (corner != nullptr) {
        const float c = std::sqrt(cornerSq);
        // The edge wins only when strictly nearer; at equal distance the corner is given.
        if (edge0 != nullptr && c > edgeDist && edgeDist < r) return giveEdge();
        if (!(c < r)) return 0;
        *dist = c;
        for (int k = 0; k < 4; ++k) A[k] = corner[k];
        return 1;
    }
    return edge0 != nullptr && edgeDist < r ? giveEdge() : 0;
}

int MapHitCollisionLine(float dist, float r, float* out, const float* pos, const float* e0, const float* e1) {
    // Along the edge's normal (d.z, -d.x), turned to the position's side.
    const float dx = e1[0] - e0[0], dz = e1[2] - e0[2];
    // The sign follows the position's side, so the edge's direction does not matter. A position
    // exactly on the line counts as the positive side.
    const float s = dz * (pos[0] - e0[0]) - dx * (pos[2] - e0[2]) < 0.0f ? -1.0f : 1.0f;
    // Position (12, 5) at dist 2 from the edge (10, 0)-(10, 10) with r = 3 moves by 1.01 to x =
    // 13.01. Without a direction, out still gets a copy of pos.
    if (!PushAlong(out, pos, s * dz, s * -dx, r + kPushMargin - dist))
        for (int k = 0; k < 4; ++k) out[k] = pos[k];
    return 1;
}

int MapHitCollisionPoint(float dist, float r, float* out, const float* pos, const float* corner) {
    if (!PushAlong(out, pos, pos[0] - corner[0], pos[2] - corner[2], r + kPushMargin - dist))
        for (int k = 0; k < 4; ++k) out[k] = pos[k];
    return 1;
}

int MapHitPushOutQuad(float r, float* pos, const float (*quad)[4]) {
    float dist = 0.0f, A[4], B[4];
    const int feature = HcBasePointRectangle(&dist, pos, A, B, quad, r);
    if (feature == 0) return 0;
    // Ends that differ only in y have no XZ direction, so such an edge is handled as a corner
    // below.
    if (feature == 2 && (A[0] != B[0] || A[2] != B[2])) return MapHitCollisionLine(dist, r, pos, pos, A, B);
    // A corner, or an edge of length 0, which is one. A position right on a
    // corner meets an edge at distance 0 first; one right on an edge of
    // length 0 has no direction of its own and goes away from the centre.
    if (pos[0] == A[0] && pos[2] == A[2]) {
        const float cx = (quad[0][0] + quad[1][0] + quad[2][0] + quad[3][0]) * 0.25f;
        const float cz = (quad[0][2] + quad[1][2] + quad[2][2] + quad[3][2]) * 0.25f;
        // Gives 0 and leaves pos alone when the centre falls on the corner as well, as with four
        // equal points.
        return PushAlong(pos, pos, A[0] - cx, A[2] - cz, r + kPushMargin - dist) ? 1 : 0;
    }
    return MapHitCollisionPoint(dist, r, pos, pos, A);
}

int CamSegCrossXZ(float* out, const float* a, const float* b, const float* c, const float* d) {
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float cdx = d[0] - c[0], cdz = d[2] - c[2];
    const float den = abx * cdz - abz * cdx;
    if (den == 0.0f) return 0;
    const float acx = c[0] - a[0], acz = c[2] - a[2];
    // Solves a + ab t = c + cd s. For a = (0, 0), b = (10, 0), c = (4, -2), d = (4, 6): den = 80,
    // t = 32 / 80 = 0.4 and s = 20 / 80 = 0.25, so they cross at x = 4.
    const float t = (acx * cdz - acz * cdx) / den;
    const float s = (acx * abz - acz * abx) / den;
    if (!(t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f)) return 0;
    for (int k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
    return 1;
}
