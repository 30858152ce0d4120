// The game camera: its frame, aim and projection, and the matrices that
// gra3dApplyCamera derives from it.
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dCamera.h"
#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/gra3d.h"
#include "game/system/sys_wrk.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_renderer.h"

using namespace g3dvec;

// Start state copied into s_Camera. The matrices are all identity, so the derived ones mean
// nothing until gra3dApplyCamera has run.
const GRA3DCAMERA s_CameraDefault = {
    0.76837069f, 0.5f, 3050.0f, 1.0f, 0.875f, 2048.0f, 2048.0f, 0.5f, 65535.0f, 0, {0, 0},
    {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
    {},
};

namespace {

constexpr float kPalAspectStretch = 1.1428571f;  // just under 8/7
constexpr float kHalfScreenHeight = 224.0f;

GRA3DCAMERA s_Camera = s_CameraDefault;

// Row 3 of coord is the position, row 2 the viewing direction and row 1 the up vector.
float* Position(GRA3DCAMERA* c) { return c->coord[3]; }

// Keeps the target at its distance along the (new) viewing direction.
void ReaimTarget() {
    float* pos = Position(&s_Camera);
    const float* dir = s_Camera.coord[2];
    float to[4];
    Sub4(to, s_Camera.target, pos);
    const float distance = Length3(to);
    const float length = Length3(dir);
    // Without a direction the target falls onto the position. The distance is then lost: later
    // calls keep it at 0 until a new target is set.
    if (length == 0.0f) {
        std::memcpy(s_Camera.target, pos, 16);
        return;
    }
    // Dividing by length allows a direction that is not unit: distance 10 and direction (0, 0, 2)
    // put the target 10 units ahead, not 20.
    for (int i = 0; i < 4; ++i) s_Camera.target[i] = pos[i] + dir[i] * distance / length;
}

void NotePreviousPosition() { std::memcpy(s_Camera.previousPosition, Position(&s_Camera), 16); }

// Rows 0-2 made unit length (all four floats scaled by the x, y, z length),
// position w 1, then aimed at the target.
void Reframe(GRA3DCAMERA* c, int mode) {
    for (int r = 0; r < 3; ++r) {
        const float length = Length3(c->coord[r]);
        // A zero row stays zero instead of being divided by its length.
        const float scale = length == 0.0f ? 0.0f : 1.0f / length;
        for (int i = 0; i < 4; ++i) c->coord[r][i] *= scale;
    }
    c->coord[3][3] = 1.0f;
    g3dMatrixSetTarget(c->coord, c->target, mode);
}

// World-view into the camera and view-screen into `view_screen`; returns the
// projection distance.
float ViewMatrices(GRA3DCAMERA* c, float (*view_screen)[4]) {
    // The distance depends on the field of view and half the screen height; gra3dApplyCamera needs
    // it again for the clip matrices, hence the return value.
    const float d = g3dCalcDistanceToScreen(c->fov, kHalfScreenHeight);
    sceVu0CameraMatrix(c->worldView, c->coord[3], c->coord[2], c->coord[1]);
    auto* screen = c->type == 1 ? g3dCalcViewScreenMatrixOrtho : g3dCalcViewScreenMatrixPerspective;
    screen(view_screen, d, c->aspectX, c->aspectY, c->centerX, c->centerY, c->depthMin, c->depthMax, c->nearClip,
           c->farClip);
    return d;
}

}  // namespace

GRA3DCAMERA* gra3dGetCamera() { return &s_Camera; }
float* gra3dcamGetPosition() { return Position(&s_Camera); }
float* gra3dcamGetDirection() { return s_Camera.coord[2]; }
float* gra3dcamGetTarget() { return s_Camera.target; }
float* gra3dcamGetPositionOld() { return s_Camera.previousPosition; }

// Copies all four floats, so v must supply w as well. Neither the target nor the axes follow the
// move; they are stale until the camera is aimed again or applied with reframe set.
void gra3dcamSetPosition(const float* v) {
    // Must come before the write, or the old position would already be gone.
    NotePreviousPosition();
    std::memcpy(Position(&s_Camera), v, 16);
}

void gra3dcamSetPosition(float x, float y, float z) {
    NotePreviousPosition();
    const float v[4] = {x, y, z, 1.0f};
    g3dMatrixSetPosition(s_Camera.coord, v);
}

void gra3dcamSetTarget(const float* t, int mode) {
    float target[4];
    // Working on a copy keeps the caller's vector unchanged and lets t be the camera's own target,
    // as returned by gra3dcamGetTarget.
    std::memcpy(target, t, 16);
    g3dMatrixSetTarget(s_Camera.coord, target, mode);
    std::memcpy(s_Camera.target, target, 16);
}

void gra3dcamSetTarget(float x, float y, float z, int mode) {
    const float t[4] = {x, y, z, 1.0f};
    gra3dcamSetTarget(t, mode);
}

void gra3dcamSetTargetUp(const float* t, const float* up) {
    float target[4];
    std::memcpy(target, t, 16);
    g3dMatrixSetTargetUp(s_Camera.coord, target, up);
    std::memcpy(s_Camera.target, target, 16);
}

void gra3dcamSetRoll(float roll) {
    g3dMatrixSetRoll(s_Camera.coord, roll);
    // The matrix call changes only the frame, so the stored target has to be brought back onto the
    // viewing direction; otherwise a later reframe would aim at the old point.
    ReaimTarget();
}

float gra3dcamGetRoll() { return g3dMatrixGetRoll(s_Camera.coord); }

void gra3dcamRotationByAxis(const float* axis, float angle) {
    g3dMatrixRotationByAxis(s_Camera.coord, axis, angle);
    ReaimTarget();
}

void gra3dcamSetCoord(const float (*m)[4]) {
    // 48 bytes are rows 0-2 only: the camera takes the new axes but stays where it is, with the
    // target at its former distance.
    std::memcpy(s_Camera.coord, m, 48);
    ReaimTarget();
}

void gra3dcamSetFov(float fov) { s_Camera.fov = fov; }
float gra3dcamGetFov() { return s_Camera.fov; }

void gra3dcamSetAspect(float x, float y) {
    s_Camera.aspectX = x;
    s_Camera.aspectY = y;
    // The stretched value is what gets stored: 0.875 becomes about 1.0 in PAL mode. Passing a
    // stored aspectY back in would stretch it twice.
    if (GetPALMode()) s_Camera.aspectY *= kPalAspectStretch;
}

void gra3dcamSetDepth(float min, float max) {
    s_Camera.depthMin = min;
    s_Camera.depthMax = max;
}

void gra3dcamSetClip(float nearClip, float farClip) {
    s_Camera.nearClip = nearClip;
    s_Camera.farClip = farClip;
}

void gra3dcamSetType(int type) { s_Camera.type = type; }

void _gra3dSetCameraForce(const GRA3DCAMERA* camera) { s_Camera = *camera; }

// Derives all matrices of the camera and installs them for drawing. A null c means the game
// camera; without reframe the axes are used just as they stand.
void gra3dApplyCamera(GRA3DCAMERA* c, int mode, int reframe) {
    if (!c) c = &s_Camera;
    if (reframe) Reframe(c, mode);
    Vu0Matrix view_screen;
    const float d = ViewMatrices(c, view_screen);
    float ex = 1.0f, ey = 1.0f;
    Vantor_RendererGetViewExtend(&ex, &ey);
    auto* clip = c->type == 1 ? g3dCalcViewClipMatrixOrtho : g3dCalcViewClipMatrixPerspective;
    // The guard volume has the same shape of call but is 6 times as wide and 8 times as high as
    // the 320 by 224 half screen used for viewClip.
    clip(c->viewClipGuard, d, c->aspectX, c->aspectY, c->nearClip, c->farClip, 1920.0f * ex, 1792.0f * ey);
    clip(c->viewClip, d, c->aspectX, c->aspectY, c->nearClip, c->farClip, 320.0f * ex, 224.0f * ey);
    // The right-hand matrix applies first: world to view, then view to screen or clip space.
    // ViewMatrices must have filled worldView by now.
    sceVu0MulMatrix(c->worldScreen, view_screen, c->worldView);
    sceVu0MulMatrix(c->worldClipGuard, c->viewClipGuard, c->worldView);
    sceVu0MulMatrix(c->worldClip, c->viewClip, c->worldView);
    g3dSetTransform(0, c->worldView);
    g3dSetTransform(1, view_screen);
    Vantor_Graph3dApplyCamera(c, c->worldView);
}

// Calculates only the world-screen matrix and installs nothing, but still changes c: its frame is
// normalized and aimed, and its worldView rewritten. Unlike gra3dApplyCamera it needs a non-null
// camera.
void gra3dCalcWorldScreenMatrix(float (*out)[4], GRA3DCAMERA* c, int mode) {
    Reframe(c, mode);
    Vu0Matrix view_screen;
    ViewMatrices(c, view_screen);
    sceVu0MulMatrix(out, view_screen, c->worldView);
}
