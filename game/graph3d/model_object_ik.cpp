// Inverse kinematics on a model object's shared coordinate table: a two-bone
// limb solved in closed form, and a chain turned joint by joint toward a
// target.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr float kPi = 3.1415927f;

float Length2(float x, float y) { return std::sqrt(x * x + y * y); }

// n / d, with the largest float (signed by the sign bits) for d = 0.
float Quotient(float n, float d) {
    if (d != 0.0f) return n / d;
    return std::signbit(n) == std::signbit(d) ? FLT_MAX : -FLT_MAX;
}

// out may be v itself, as in IkChain: the length is taken before the first write. out needs room
// for four floats, and a zero vector gives zeros.
void Normalise3(float* out, const float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i) out[i] = l > 0.0f ? v[i] / l : 0.0f;
    out[3] = 0.0f;
}

// local = local followed by a rotation of `angle` about `axis` (the unit
// matrix for axes other than 0 to 2), the rotation applied first.
void Turn(SGDCOORDINATE* c, int axis, float angle) {
    Vu0Matrix r;
    sceVu0UnitMatrix(r);
    const float a = NormalizeAngle(angle);
    if (axis == 0) sceVu0RotMatrixX(r, r, a);
    else if (axis == 1) sceVu0RotMatrixY(r, r, a);
    else if (axis == 2) sceVu0RotMatrixZ(r, r, a);
    sceVu0MulMatrix(c->local, c->local, r);
}

}  // namespace

// Reads the world matrices as they stand, so they must be current on entry. Both angles are found
// from that one state before either local matrix is turned. A bad index or an absent table changes
// nothing but still returns 1.
int ModelObject::IkLimb(const float* target, int upper, int lower, int end) {
    SGDCOORDINATE* c = GetCoord();
    if (c == nullptr || !InRange(upper) || !InRange(lower) || !InRange(end)) return 1;
    SGDCOORDINATE &A = c[upper], &B = c[lower], &Q = c[end];
    float u[4], v[4], w[4];
    for (int i = 0; i < 3; ++i) {
        u[i] = B.world[3][i] - A.world[3][i];
        v[i] = Q.world[3][i] - B.world[3][i];
        w[i] = target[i] - A.world[3][i];
    }
    u[3] = v[3] = w[3] = 0.0f;
    // phi is the heading of A's world row 1 in the xz plane, signed by z: for rx = 0 and rz = -1
    // it is minus a quarter turn. After the turn by phi the limb is solved from x and y.
    const float rx = A.world[1][0], rz = A.world[1][2];
    const float rl = Length2(rx, rz);
    float phi = rl == 0.0f ? Vu0Acosf(0.0f) : Vu0Acosf(rx / rl);
    if (rl != 0.0f && rz < 0.0f) phi = -phi;
    Vu0Matrix Y;
    sceVu0UnitMatrix(Y);
    sceVu0RotMatrixY(Y, Y, NormalizeAngle(phi));
    float n[4];
    sceVu0ApplyMatrix(w, Y, w);
    sceVu0ApplyMatrix(u, Y, u);
    sceVu0ApplyMatrix(v, Y, v);
    sceVu0ApplyMatrix(n, Y, A.world[2]);
    // The bones lose their depth here so that their lengths are those in the xy plane. w keeps its
    // z because the sign test for s1 still reads it.
    u[2] = v[2] = 0.0f;
    const float lu = Length2(u[0], u[1]), lv = Length2(v[0], v[1]), lt = Length2(w[0], w[1]);
    const float phi1 = Vu0Acosf(lt == 0.0f ? (w[1] < 0.0f ? -FLT_MAX : FLT_MAX) : w[1] / lt);
    const float s1 = w[2] * n[0] - w[0] * n[2] >= 0.0f ? -1.0f : 1.0f;
    // Law of cosines at the upper joint, and for beta at the lower one. For lu = 3, lv = 4 and lt
    // = 5 the quotients are 18 / 30 = 0.6 and 0 / 24 = 0, a right angle at the lower joint.
    const float alpha = Vu0Acosf(Quotient(lt * lt + lu * lu - lv * lv, 2.0f * lu * lt));
    const float theta = s1 * phi1 - alpha;
    const float beta = Vu0Acosf(Quotient(lu * lu + lv * lv - lt * lt, 2.0f * lu * lv));
    float un[4], vn[4];
    Normalise3(un, u);
    Normalise3(vn, v);
    const float psi = Vu0Acosf(un[1]);
    const float gamma = Vu0Acosf(un[0] * vn[0] + un[1] * vn[1] + un[2] * vn[2]);
    const float psi2 = un[2] * n[0] - un[0] * n[2] >= 0.0f ? -psi : psi;
    Turn(&A, 2, psi2 - theta);
    // gamma is the bend the limb has now, 0 when straight, and kPi - beta is the bend it needs;
    // the joint turns by the difference.
    Turn(&B, 2, gamma - (kPi - beta));
    sgdClearCoordCalcFlgParents(&Q);
    sgdCalcCoordinateMatrix(&Q);
    return 1;
}

int ModelObject::IkChain(const float* target, int end, int top, int axis) {
    SGDCOORDINATE* c = GetCoord();
    if (c == nullptr || !InRange(end) || !InRange(top)) return 1;
    const uint32_t table = static_cast<uint32_t>(Vantor_GetPs2Address(c));
    // The coordinate a stored parent address names (none outside the table).
    auto parentOf = [&](const SGDCOORDINATE* k) -> SGDCOORDINATE* {
        if (k->parent == 0 || k->parent == 0xFFFFFFFF || k->parent < table) return nullptr;
        const uint32_t i = (k->parent - table) / sizeof(SGDCOORDINATE);
        return (k->parent - table) % sizeof(SGDCOORDINATE) == 0 && InRange(static_cast<int>(i)) ? &c[i] : nullptr;
    };
    SGDCOORDINATE* E = &c[end];
    SGDCOORDINATE* J = parentOf(E);
    // One pass from the end's parent upward. The step count bounds a parent loop that does not
    // meet top, and a joint without a usable parent also ends the walk.
    for (int steps = 0; J != nullptr; ++steps) {
        float d[4], g[4], dg[3];
        for (int i = 0; i < 3; ++i) {
            d[i] = E->world[3][i] - J->world[3][i];
            g[i] = target[i] - J->world[3][i];
        }
        d[3] = g[3] = 0.0f;
        Normalise3(d, d);
        const float gl = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        bool turn = true;
        float angle = Vu0Acosf(0.0f);
        if (gl > 0.0f) {
            Normalise3(g, g);
            const float k = d[0] * g[0] + d[1] * g[1] + d[2] * g[2];
            turn = k < 0.99999f;
            if (turn) {
                angle = Vu0Acosf(k);
                dg[0] = d[1] * g[2] - d[2] * g[1];
                dg[1] = d[2] * g[0] - d[0] * g[2];
                dg[2] = d[0] * g[1] - d[1] * g[0];
                const float* r = (axis >= 0 && axis <= 2) ? J->world[axis] : J->world[0];
                if (dg[0] * r[0] + dg[1] * r[1] + dg[2] * r[2] < 0.0f) angle = -angle;
            }
        }
        if (turn) {
            Turn(J, axis, angle);
            // The next joint up measures from E's world position again, so the world matrices are
            // refreshed after each turn, not once at the end.
            CalcBoneCoordinate();
        }
        // Tested after the turn, so top itself turns too.
        if (J == &c[top] || steps >= 100) break;
        J = parentOf(J);
    }
    return 1;
}
