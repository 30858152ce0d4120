// Projected model shadows: the frame's receiver list, the light and box a
// shadow is cast for, the orthographic shadow camera, the projection of the
// shadow target onto receivers and the receiver tests. The renderer's shadow
// episodes do the host drawing; the console's vector-unit data for these
// passes is not built.
#include "game/graph3d/gra3dShadow.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/common/utility.h"
#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/g3dRenderTarget.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dBoundingBox.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_renderer.h"

namespace {

// Capacity of both receiver arrays; gra3dshadowAddProjectModel silently drops a model once the
// count reaches it.
constexpr int kMaxProjectModels = 50;
constexpr float kTextureScale = 1.0176f;
constexpr int kTargetSize = 256;
// The caster itself (or a receiver straight under the light) is this close
// to the box centre across the floor.
constexpr float kSameCentre = 0.02f;

// Eight corner numbers of a box: pairs of corners whose line the separating
// test projects across.
struct BoundLine {
    int corner[8];
};
// The first record pairs corners along the 0-1 edge, the second along 0-4; each needs parallel
// pairs, because AppendShadowClipCheck takes its slope from the first pair and then reads one
// corner of each pair.
const BoundLine boundline[2] = {{{0, 1, 4, 5, 2, 3, 6, 7}}, {{0, 4, 1, 5, 2, 6, 3, 7}}};

// Maps the projection's texture square 0..1 to -|w|..|w|.
const Vu0Matrix clipmtx = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-0.5f, -0.5f, -0.5f, 0.5f}};

// Fixed part of the shadow camera; FitShadowCamera later changes its aspects, position and target.
// Type 1 is the orthographic projection that the corner measuring there depends on.
GRA3DCAMERA MakeShadowCamera() {
    GRA3DCAMERA c = s_CameraDefault;
    c.fov = 1.0471976f;
    c.nearClip = 0.1f;
    c.farClip = 4095.0f;
    c.aspectX = c.aspectY = 1.0f;
    c.centerX = c.centerY = 2048.0f;
    c.depthMin = 0.0f;
    c.depthMax = 65535.0f;
    c.type = 1;
    return c;
}

// The receivers of the frame, in order of registration.
SGDFILEHEADER* s_apProjectModel[kMaxProjectModels];
// Parallel to s_apProjectModel: the same index gives a model and its coordinates. Both hold
// borrowed pointers, which must stay valid until the list is cleared.
SGDCOORDINATE* s_apProjectCoord[kMaxProjectModels];
int s_iNumProjectModel = 0;

// A copy, so that a new box can recompute direction and colour without the caller passing the
// light again.
G3DLIGHT s_Light = {};
// Points from the box towards the light, not along the light's travel; the signs in CalcCullMatrix
// and CalcProjection rest on this.
float s_vShadowDir[4] = {};
float s_avBox[8][4] = {};
float s_vBoxCenter[4] = {0, 0, 0, 1};
GRA3DCAMERA s_ShadowCamera = MakeShadowCamera();
// Culling and projection matrices belong to the shadow last drawn by gra3dshadowDrawSGD, which
// must fill them before AssignShadowPrim tests a receiver.
Vu0Matrix s_matCull;
Vu0Matrix s_matProjection;
CRenderTarget s_RenderTarget;
float s_fTextureScale = kTextureScale;
GRA3DSCRATCHPADLAYOUT_MAPSHADOW* s_pLayout = nullptr;
// The world matrix of the receiver unit being drawn (none: not a receiver).
const float (*s_pHostReceiverLocalWorld)[4] = nullptr;

// The static fallback starts zeroed, so strength reads 0 and nothing is drawn until CalcColour has
// written a colour.
int32_t* Colour() {
    static GRA3DSCRATCHPADLAYOUT_MAPSHADOW fallback;  // before the first init
    return (s_pLayout ? s_pLayout : &fallback)->color;
}

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float HorizontalDistance(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

// A colour channel 0..1 (times 255, truncated) as the work record keeps it.
int32_t ToByte(float v) {
    // Written as a negated comparison so that NaN also gives 0 instead of reaching the integer
    // cast.
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<int32_t>(v);
}

// Run after either the light or the box changes, since a spot light's direction depends on its
// position and on the box centre.
void CalcDirection() {
    switch (s_Light.type) {
    case G3D_LIGHT_SPOT: {
        float v[3];
        for (int i = 0; i < 3; ++i) v[i] = s_Light.position[i] - s_vBoxCenter[i];
        const float length = std::sqrt(Dot3(v, v));
        // With the light exactly on the centre, FLT_MAX times the zero vector still gives a zero
        // direction and avoids dividing by zero.
        const float scale = length == 0.0f ? FLT_MAX : 1.0f / length;
        for (int i = 0; i < 3; ++i) s_vShadowDir[i] = v[i] * scale;
        s_vShadowDir[3] = 0.0f;
        break;
    }
    case G3D_LIGHT_DIRECTIONAL: std::memcpy(s_vShadowDir, s_Light.direction, sizeof s_vShadowDir); break;
    case G3D_LIGHT_NONE: std::memset(s_vShadowDir, 0, sizeof s_vShadowDir); break;
    default: break;  // a point light keeps the last direction
    }
}

// Takes one colour for the whole shadow, from the light's attenuation at the box centre. The spot
// cone is widened on a local copy, so repeated calls do not widen s_Light further.
void CalcColour() {
    G3DLIGHT light = s_Light;
    if (light.type == G3D_LIGHT_SPOT) {
        light.innerAngle *= 0.5f;
        light.outerAngle *= 2.0f;
    }
    const float a = g3dCalcLightAttenuation(&light, s_vBoxCenter);
    float shade[3];
    for (int i = 0; i < 3; ++i) shade[i] = a * light.diffuse[i];
    int32_t* colour = Colour();
    for (int i = 0; i < 3; ++i) colour[i] = ToByte(255.0f * shade[i]);
    // Strength is the colour's length scaled so that white gives half: shade (1, 1, 1) has length
    // 1.732, hence 127.5, kept as 127. Black gives 0, which makes gra3dshadowDrawSGD skip the
    // shadow.
    colour[3] = ToByte(255.0f * 0.5f * std::sqrt(Dot3(shade, shade)) / 1.7320508f);
}

// Aspects that make the box just fill the shadow target, seen from `position`.
void FitShadowCamera(const float* position) {
    // The corners must be measured at aspect 1, or the previous shadow's fit would enter the new
    // one. These are also the values left for a light straight above or below.
    s_ShadowCamera.aspectX = s_ShadowCamera.aspectY = 1.0f;
    if (HorizontalDistance(position, s_vBoxCenter) < kSameCentre) return;
    std::memcpy(s_ShadowCamera.coord[3], position, 16);
    std::memcpy(s_ShadowCamera.target, s_vBoxCenter, 16);
    Vu0Matrix worldScreen;
    gra3dCalcWorldScreenMatrix(worldScreen, &s_ShadowCamera, 1);
    float ex = 0.0f, ey = 0.0f;
    for (const float* corner : s_avBox) {
        const float p[4] = {corner[0], corner[1], corner[2], 1.0f};
        float s[4];
        sceVu0ApplyMatrix(s, worldScreen, p);  // orthographic: w stays 1
        ex = std::fmax(ex, std::fabs(s[0] - s_ShadowCamera.centerX));
        ey = std::fmax(ey, std::fabs(s[1] - s_ShadowCamera.centerY));
    }
    // Example: a corner at most 64 pixels from the centre gives 128 / 64 = 2, which stretches the
    // box to the target's edge.
    s_ShadowCamera.aspectX = kTargetSize / 2 / ex;
    s_ShadowCamera.aspectY = kTargetSize / 2 / ey;
}

// Flips the axes along which the light points, then moves the box's
// smallest corner to the origin (w 0: every receiver test is against 0).
void CalcCullMatrix() {
    sceVu0UnitMatrix(s_matCull);
    // After the flips the light lies towards negative values on each axis it leans along, so one
    // "wholly negative" test serves every light direction.
    for (int i = 0; i < 3; ++i)
        if (s_vShadowDir[i] > 0.0f) s_matCull[i][i] = -1.0f;
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    for (const float* corner : s_avBox) {
        const float p[4] = {corner[0], corner[1], corner[2], 1.0f};
        float q[4];
        sceVu0ApplyMatrix(q, s_matCull, p);
        for (int i = 0; i < 3; ++i) lo[i] = std::fmin(lo[i], q[i]);
    }
    // Example: with the light above and a box from y 0 to 2, y is negated and 2 added. The box top
    // becomes 0, the floor 2, and a ceiling at y 3 becomes -1, on the light's side.
    s_matCull[3][0] = -lo[0], s_matCull[3][1] = -lo[1], s_matCull[3][2] = -lo[2], s_matCull[3][3] = -0.0f;
}

// The shadow target's projection: texture coordinates across the light,
// depth 0 at the box's nearest point along it.
void CalcProjection() {
    Vu0Matrix& P = s_matProjection;
    sceVu0UnitMatrix(P);
    // Scales about the texture's middle. With aspectX 2 the factor is 1.0176 * 2 / 256 = 0.00795,
    // so a point 64 units off centre lands 0.5088 from the middle, just outside the square.
    P[0][0] = -s_fTextureScale * s_ShadowCamera.aspectX / kTargetSize;
    P[1][1] = s_fTextureScale * s_ShadowCamera.aspectY / kTargetSize;
    // The rotation below turns the light direction onto +z, so the negative sign makes depth grow
    // away from the light.
    P[2][2] = -1.0f;
    P[3][0] = 0.5f, P[3][1] = 0.5f;

    Vu0Matrix R;
    sceVu0UnitMatrix(R);
    float d[4];
    std::memcpy(d, s_vShadowDir, sizeof d);
    // Turns about y until the direction has no x part. A vertical light has no heading, so the
    // turn is skipped and d keeps the unrotated direction.
    if (s_vShadowDir[0] != 0.0f || s_vShadowDir[2] != 0.0f) {
        sceVu0RotMatrixY(R, R, NormalizeAngle(-g3dAtan2f(s_vShadowDir[0], s_vShadowDir[2])));
        sceVu0ApplyMatrix(d, R, s_vShadowDir);
    }
    // Tilts the remaining y part onto z, using d from the first turn; a zero direction leaves the
    // rotation as it is.
    if (d[1] != 0.0f || d[2] != 0.0f) sceVu0RotMatrixX(R, R, NormalizeAngle(g3dAtan2f(d[1], d[2])));
    sceVu0MulMatrix(P, P, R);

    // Passing the negated centre through P gives the translation that sends the box centre to
    // texture coordinate (0.5, 0.5).
    const float centre[4] = {-s_vBoxCenter[0], -s_vBoxCenter[1], -s_vBoxCenter[2], 1.0f};
    float t[4];
    sceVu0ApplyMatrix(t, P, centre);
    std::memcpy(P[3], t, sizeof t);

    float n[4];
    g3dPlaneFromMatrixZ(n, P);
    float nearest = FLT_MAX;
    for (const float* corner : s_avBox) nearest = std::fmin(nearest, Dot3(n, corner));
    // Replaces the depth offset from the centring step, so it has to come after that copy.
    P[3][2] = -nearest;
}

// Outcode bits of a point: 1 x > |w|, 2 x < -|w|, 4 y > |w|, 8 y < -|w|,
// 0x20 z < -|w|.
int ClipCode(const float* p, bool withZ) {
    // A w of 0, as s_matCull produces, turns the tests into plain sign tests. A point exactly on a
    // limit sets no bit.
    const float w = std::fabs(p[3]);
    int code = 0;
    if (p[0] > w) code |= 1;
    if (p[0] < -w) code |= 2;
    if (p[1] > w) code |= 4;
    if (p[1] < -w) code |= 8;
    if (withZ && p[2] < -w) code |= 0x20;
    return code;
}

// Whether the box (projected corners) can overlap the clip square across the
// line through the record's first two corners.
bool AppendShadowClipCheck(const float (*corners)[4], const BoundLine& line) {
    const float* p0 = corners[line.corner[0]];
    const float* p1 = corners[line.corner[1]];
    // A vertical line has no slope, and a horizontal one separates only in y; the caller's shared
    // outcode test has already covered both cases.
    if (p1[0] == p0[0]) return true;
    const float s = (p1[1] - p0[1]) / (p1[0] - p0[0]);
    if (s == 0.0f) return true;
    float boxLo = FLT_MAX, boxHi = -FLT_MAX;
    for (int k = 0; k < 8; k += 2) {
        const float* p = corners[line.corner[k]];
        // s * x - y is constant along a line of slope s, so its range measures the box across that
        // line; the second corner of a parallel pair would add nothing.
        const float v = s * p[0] - p[1];
        boxLo = std::fmin(boxLo, v), boxHi = std::fmax(boxHi, v);
    }
    float squareLo = FLT_MAX, squareHi = -FLT_MAX;
    // Half-size 0.5 matches the w that clipmtx gives for an input w of 1; changing that matrix
    // means changing these corners too.
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            const float v = s * x - y;
            squareLo = std::fmin(squareLo, v), squareHi = std::fmax(squareHi, v);
        }
    }
    // The two ranges overlap or touch; a gap between them proves that the box misses the square.
    return boxHi >= squareLo && squareHi >= boxLo;
}

// Whether a receiver unit's box (in its coordinate W) can catch the shadow.
bool ReceiverBoxQualifies(const float (*corners)[4], const float (*W)[4]) {
    Vu0Matrix cull, toTexture, clip;
    // W is folded into each matrix, so the box corners can be tested directly in the receiver's
    // own coordinates.
    sceVu0MulMatrix(cull, s_matCull, W);
    sceVu0MulMatrix(toTexture, s_matProjection, W);
    // With w 1, texture coordinate 0 becomes -0.5, 1 becomes 0.5 and w becomes 0.5, so ClipCode
    // can test against |w|.
    sceVu0MulMatrix(clip, clipmtx, toTexture);

    // Wholly beyond the caster's box on the light's side along one axis.
    int common = 0x2A;
    for (int j = 0; j < 8; ++j) {
        const float p[4] = {corners[j][0], corners[j][1], corners[j][2], 1.0f};
        float q[4];
        sceVu0ApplyMatrix(q, cull, p);
        // 0x2A keeps the three negative-side bits (2, 8, 0x20). A bit survives the AND only if all
        // eight corners lie on that side.
        common &= ClipCode(q, true) & 0x2A;
    }
    if (common != 0) return false;

    // Against the shadow square.
    float projected[8][4];
    int all = 0xF, any = 0;
    bool inside = false;
    for (int j = 0; j < 8; ++j) {
        const float p[4] = {corners[j][0], corners[j][1], corners[j][2], 1.0f};
        sceVu0ApplyMatrix(projected[j], clip, p);
        const int code = ClipCode(projected[j], false);
        inside = inside || code == 0;
        all &= code, any |= code;
    }
    if (inside) return true;
    // All corners lie beyond the same edge of the square, so the box cannot reach it.
    if (all != 0) return false;
    // The slanted-line test runs only when corners lie beyond all four edges; a smaller spread is
    // accepted as a possible overlap.
    if (any == 0xF) {
        for (const BoundLine& line : boundline)
            if (!AppendShadowClipCheck(projected, line)) return false;
    }
    return true;
}

// Returns a view into the chunk, not a copy; the corners begin after its first 16 bytes.
const float (*ChunkCorners(SGDPROCUNITHEADER* chunk))[4] {
    return reinterpret_cast<const float(*)[4]>(reinterpret_cast<uint8_t*>(chunk) + 16);
}

int32_t ChunkWord(SGDPROCUNITHEADER* chunk, int at) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<uint8_t*>(chunk) + at, 4);
    return v;
}

void SetGs(uint64_t value, int reg) { SetGsRegCached(value, reg, 1); }

}  // namespace

// Keeps the caller's record in use, so it must outlive the shadow code. The colour is written
// after the clear and stands until a light or box is set.
void gra3dshadowInit(GRA3DSHADOWCREATIONDATA* data) {
    s_pLayout = data->layout;
    std::memset(s_pLayout, 0, sizeof *s_pLayout);
    const int32_t colour[4] = {128, 128, 128, 64};
    std::memcpy(s_pLayout->color, colour, sizeof colour);
    s_fTextureScale = kTextureScale;
    s_iNumProjectModel = 0;
    const RENDERTARGETCREATIONDATA target = {0x2006000620013000ull, 0, 0.77111465f};
    s_RenderTarget.Create(&target);
}

void gra3dshadowAddProjectModel(SGDFILEHEADER* sgd, SGDCOORDINATE* coords) {
    if (!sgd || s_iNumProjectModel >= kMaxProjectModels) return;
    for (int i = 0; i < s_iNumProjectModel; ++i)
        if (s_apProjectModel[i] == sgd) return;
    // A model registered twice keeps the coordinates of its first registration.
    s_apProjectModel[s_iNumProjectModel] = sgd;
    s_apProjectCoord[s_iNumProjectModel] = coords;
    ++s_iNumProjectModel;
}

void gra3dshadowClearProjectModel() {
    s_iNumProjectModel = 0;
    Vantor_RendererShadowReset();
}

void gra3dshadowSetLight(const G3DLIGHT* light) {
    s_Light = *light;
    CalcDirection();
    CalcColour();
}

// The matrix takes the box to world space, where the light and receivers are compared with it.
// Direction and colour follow because both depend on the new centre.
void gra3dshadowSetBoundingBox(const float (*box)[4], const float (*matrix)[4]) {
    gra3dbbApplyMatrix(s_avBox, box, matrix);
    gra3dbbCalcCenterBase(s_vBoxCenter, s_avBox);
    CalcDirection();
    CalcColour();
}

// Draws the caster from the light into the target, puts the view camera back, then draws the
// receivers with that target as texture. Light and box must be set first, as direction, centre and
// strength come from them.
void gra3dshadowDrawSGD(SGDFILEHEADER* caster, SGDCOORDINATE* coords, int unit) {
    const GRA3DCAMERA saved = *gra3dGetCamera();
    Vantor_RendererShadowSaveCamera();
    const int32_t strength = Colour()[3];
    if (strength == 0) return;

    SetGs((GetSysWrk()->frame_count & 1) ? 0x10A008Cull : 0x10A0000ull, GS_REG_FRAME_1);

    float position[4];
    // The projection is orthographic, so the distance of 1000 along the direction does not alter
    // the shadow's size.
    for (int i = 0; i < 3; ++i) position[i] = s_vBoxCenter[i] + 1000.0f * s_vShadowDir[i];
    position[3] = 1.0f;
    // Must precede the camera setup and CalcProjection, since both use the fitted aspects.
    FitShadowCamera(position);
    CalcCullMatrix();

    gra3dcamSetPosition(position);
    gra3dcamSetTarget(s_vBoxCenter, 1);
    gra3dcamSetAspect(s_ShadowCamera.aspectX, s_ShadowCamera.aspectY);
    gra3dcamSetFov(s_ShadowCamera.fov);
    gra3dcamSetDepth(s_ShadowCamera.depthMin, s_ShadowCamera.depthMax);
    gra3dcamSetType(s_ShadowCamera.type);
    gra3dApplyCamera(nullptr, 1, 1);

    SetGs(0x44, GS_REG_ALPHA_1);
    SetGs(0x60, GS_REG_TEX1_1);
    SetGs(0, GS_REG_CLAMP_1);
    SetGs(0x30803, GS_REG_TEST_1);
    // Keeps the depth format in bits 24 to 27 and sets bit 32, which masks depth writes.
    SetGs((*GetGsRegCached(GS_REG_ZBUF_1) & (0xFull << 24)) | 1ull << 32, GS_REG_ZBUF_1);

    s_RenderTarget.Begin();
    s_RenderTarget.Clear();
    SetGs(0x3001B, GS_REG_TEST_1);
    const uint64_t right = static_cast<uint64_t>(s_RenderTarget.GetWidth() - 2);
    const uint64_t bottom = static_cast<uint64_t>(s_RenderTarget.GetHeight() - 2);
    // Drawing is limited to 1 up to size - 2, leaving a cleared one-pixel border. The receivers
    // clamp their texture coordinates, so without that border a silhouette touching the edge would
    // smear outwards.
    SetGs(1 | right << 16 | 1ull << 32 | bottom << 48, GS_REG_SCISSOR_1);

    Vantor_RendererShadowBeginCaster();
    _gra3dDrawSGD(caster, SGD_RENDER_DRAW, coords, unit);
    Vantor_RendererShadowEndCaster();
    s_RenderTarget.End();

    // Receivers must be drawn from the viewer's camera, so this comes before the receiver loop.
    _gra3dSetCameraForce(&saved);
    Vantor_RendererShadowRestoreCamera();

    CalcProjection();
    // Resets the caster pass's register values; the receiver settings have to follow it or they
    // would be lost.
    gra3dSetGsRegisterDefault();
    SetGs(s_RenderTarget.tex0, GS_REG_TEX0_1);
    // Clamps both texture directions so that the shadow does not repeat across a receiver; the
    // last line of this function sets wrapping back to repeat.
    SetGs(5, GS_REG_CLAMP_1);
    SetGs(0x5801B, GS_REG_TEST_1);

    // The 0..255 strength becomes 0..1; the initial 64 gives about 0.25.
    Vantor_RendererShadowSetStrength(static_cast<float>(strength) / 255.0f);
    float plane[4];
    g3dPlaneFromMatrixZ(plane, s_matProjection);
    Vantor_RendererShadowSetProjector(plane, s_vShadowDir, saved.coord[3]);

    for (int i = 0; i < s_iNumProjectModel; ++i)
        _gra3dDrawSGD(s_apProjectModel[i], SGD_RENDER_SHADOW, s_apProjectCoord[i], -1);
    SetGs(0, GS_REG_CLAMP_1);
}

// Walks the unit's chunks in order, so the vertex chunk and a qualifying bounding box must come
// before the meshes they serve. A rejected box ends the walk for the whole unit.
void AssignShadowPrim(SGDPROCUNITHEADER* unit) {
    // Clears the previous unit's matrix, so a mesh with no box ahead of it is not drawn with a
    // stale one.
    s_pHostReceiverLocalWorld = nullptr;
    for (SGDPROCUNITHEADER* c = unit; c; c = sgdNextChunk(c)) {
        switch (c->type) {
        case SGD_CHUNK_VUVN: _SetVUVNPRIM(c); break;
        case SGD_CHUNK_BOUNDINGBOX: {
            const float(*W)[4] = gra3dsgdGetCoordinate(ChunkWord(c, 8))->world;
            if (!ReceiverBoxQualifies(ChunkCorners(c), W)) return;
            float box[8][4], centre[4];
            gra3dbbApplyMatrix(box, ChunkCorners(c), W);
            gra3dbbCalcCenterBase(centre, box);
            // Height is ignored, so a receiver centred directly above or below the caster is
            // skipped as well.
            if (HorizontalDistance(centre, s_vBoxCenter) < kSameCentre) return;  // the caster itself
            s_pHostReceiverLocalWorld = W;
            break;
        }
        case SGD_CHUNK_MESH:
            // Byte 13 must have bits 0x10 and 0x02 set and 0x40 and 0x01 clear: 0x32 passes, 0x13
            // does not.
            if ((reinterpret_cast<uint8_t*>(c)[13] & 0x53) == 0x12 && s_pHostReceiverLocalWorld) {
                Vantor_RendererShadowBeginReceiver();
                Vantor_Graph3dDrawPresetMesh(gra3dsgdGetData(), _GetVUVNPRIM(), c, s_pHostReceiverLocalWorld);
                Vantor_RendererShadowEndReceiver();
            }
            break;
        default: break;
        }
    }
}

void gra3dDrawSGDShadow(SGDFILEHEADER* h, SGDCOORDINATE* coords, const G3DLIGHT* light, const float (*box)[4]) {
    if (!sgdIsRemapped(h) || (h->flags & 1) != 0) return;
    const Vu0Matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The box is already in world space, hence the identity matrix. Setting the light afterwards
    // recomputes direction and colour from the new pair.
    gra3dshadowSetBoundingBox(box, identity);
    gra3dshadowSetLight(light);
    gra3dshadowDrawSGD(h, coords, -1);
}

void gra3dDrawSGDShadowEveryObject(SGDFILEHEADER* h, SGDCOORDINATE* coords, const G3DLIGHT* light) {
    if (!sgdIsRemapped(h) || !coords || (h->flags & 1) != 0) return;
    const int units = static_cast<int>(h->unitCount);
    // Coordinates are computed before the draws below, which use them.
    sgdCalcBoneCoordinate(coords, units - 1);
    g3dSetGsRegister(0, GS_REG_TEXFLUSH, 1);
    _gra3dDrawSGD(h, SGD_RENDER_DRAW, coords, 0);
    gra3dshadowSetLight(light);
    // The first and last units are left out: with 5 units, 1 to 3 cast. Each new box recomputes
    // the spot direction and colour for that object.
    for (int i = 1; i <= units - 2; ++i) {
        SGDPROCUNITHEADER* box = sgdGetProcUnit(sgdGetUnit(h, i), SGD_CHUNK_BOUNDINGBOX, 0);
        if (!box) continue;
        gra3dshadowSetBoundingBox(ChunkCorners(box), coords[0].local);
        gra3dshadowDrawSGD(h, coords, i);
    }
}
