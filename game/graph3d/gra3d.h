// The game's 3D layer above the g3d library: the one game camera and the
// matrices derived from it, the work layout and its place in the console
// scratchpad, fog, monochrome drawing, draw parameters, the clip rectangle
// of view-volume tests, the default 3D GS registers and the light table's
// records, brought up by gra3dInit. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/g3dCore.h"
#include "ps2/libvu0.h"

// The game camera (544 bytes).
struct GRA3DCAMERA {
    float fov;       // full vertical field of view, radians
    float nearClip;
    float farClip;
    float aspectX;
    float aspectY;
    float centerX;   // screen centre in GS primitive coordinates
    float centerY;
    float depthMin;  // GS Z range of the projection: depthMax at the near
    float depthMax;  // plane, depthMin at the far plane
    int32_t type;    // 0 perspective, 1 orthographic
    int32_t reserved0[2];
    float target[4];
    float previousPosition[4];
    float reserved1[4];
    Vu0Matrix viewClipGuard;   // guard band: +-1920 x +-1792 pixels
    Vu0Matrix viewClip;        // the screen: +-320 x +-224 pixels
    Vu0Matrix worldView;
    Vu0Matrix worldScreen;
    Vu0Matrix worldClipGuard;
    Vu0Matrix worldClip;
    Vu0Matrix coord;  // rows: right, up, viewing direction, position (w 1)
};
static_assert(sizeof(GRA3DCAMERA) == 544);

// Fog on the GS scale (255 none, 0 full fog colour): the value reached at the
// far and at the near distance.
struct G3DFOG {
    float farValue;
    float nearValue;
    float nearDistance;
    float farDistance;
};
static_assert(sizeof(G3DFOG) == 16);

// (farValue, nearValue, FA, FB): the fog value of depth z is FA + FB / z.
struct G3DVU1FOG {
    float farValue;
    float nearValue;
    float fa;
    float fb;
};
static_assert(sizeof(G3DVU1FOG) == 16);

// The image of the per-draw header of the console's vector-unit program, in
// quadwords (1088 bytes). Only the parts named here are read.
struct GRA3DSCRATCHPADLAYOUT {
    uint32_t vifCodes[4];       // 0
    float constVector[4];       // 1: (1, 1, 1, -1)
    float constVF2[4];          // 2
    uint32_t vuAddresses[4];    // 3
    uint64_t gifUntextured[2];  // 4
    uint64_t gifTextured[2];    // 5
    int32_t lightFlags[4];      // 6: spot lights on, point lights on
    uint64_t gifUntexturedEnd[2];  // 7
    uint64_t gifTexturedEnd[2];    // 8
    float worldScreen[4][4];    // 9-12: transform 5
    float worldClip[4][4];      // 13-16: transform 4
    float lightRotation[4][4];  // 17-20
    float localWorld[4][4];     // 21-24
    G3DVU1FOG fog;              // 25
    uint32_t rest[42][4];       // 26-67
};
static_assert(sizeof(GRA3DSCRATCHPADLAYOUT) == 1088);

typedef G3DOBJECT G3DCOREOBJECT;

// Console scratchpad addresses of the three work records.
enum : uint32_t {
    GRA3D_SCRATCHPAD_LAYOUT = 0x70000000,
    GRA3D_SCRATCHPAD_MAPSHADOW = 0x70000440,
    GRA3D_SCRATCHPAD_CORE = 0x700005E0,
};

// One light's status in the game light table (32 bytes).
struct GRA3DLIGHTSTATUS {
    int32_t enabled;
    int32_t forCharacters;
    int32_t forBlend;
    int32_t emulate;
    int32_t prelight;
    int32_t unused[3];
};
static_assert(sizeof(GRA3DLIGHTSTATUS) == 32);

// The game light table: 39 slots, 0-2 directional, 3-29 point, 30-38 spot.
G3DLIGHT* gra3dGetLightRef(int i);
GRA3DLIGHTSTATUS* gra3dGetLightStatusRef(int i);

// Camera. gra3dInit starts the game camera from the default.
extern const GRA3DCAMERA s_CameraDefault;
GRA3DCAMERA* gra3dGetCamera();
float* gra3dcamGetPosition();
float* gra3dcamGetDirection();
float* gra3dcamGetTarget();
float* gra3dcamGetPositionOld();
void gra3dcamSetPosition(const float* v);
void gra3dcamSetPosition(float x, float y, float z);
void gra3dcamSetTarget(const float* t, int mode);
void gra3dcamSetTarget(float x, float y, float z, int mode);
void gra3dcamSetTargetUp(const float* t, const float* up);
void gra3dcamSetRoll(float roll);
float gra3dcamGetRoll();
void gra3dcamRotationByAxis(const float* axis, float angle);
// Rows 0-2 of m become the axes; position and target distance stay.
void gra3dcamSetCoord(const float (*m)[4]);
void gra3dcamSetFov(float fov);
float gra3dcamGetFov();
// In PAL mode the vertical factor is stretched by 8/7.
void gra3dcamSetAspect(float x, float y);
void gra3dcamSetDepth(float min, float max);
void gra3dcamSetClip(float nearClip, float farClip);
void gra3dcamSetType(int type);
void _gra3dSetCameraForce(const GRA3DCAMERA* camera);
// Derives the camera's matrices, installs world-view and view-screen in the
// core and hands the camera to the renderer; null means the game camera.
// `reframe` squares the frame and aims it at the target first.
void gra3dApplyCamera(GRA3DCAMERA* camera, int mode, int reframe);
// The world-to-screen matrix of any camera, installing nothing.
void gra3dCalcWorldScreenMatrix(float (*out)[4], GRA3DCAMERA* camera, int mode);

// Transforms: slot 5 (world-screen of the current draw) lives in the work
// layout only, slot 4 (world-clip) in the layout and the core; others are
// the core's.
int gra3dSetTransform(int slot, const float (*m)[4]);
float (*gra3dGetTransformRef(int slot))[4];
GRA3DSCRATCHPADLAYOUT* gra3dGetScratchpadLayout();

// Moves the work records into (not 0) or out of the scratchpad.
void gra3dUseScratchpad(int on);
void gra3dSetVu1ConstVF2(const float* v);
void gra3dGetVu1ConstVF2(float* v);
void gra3dSetDrawParam(int i, float f);
int gra3dGetDrawParamI();
float gra3dGetDrawParamF();
void gra3dMonotoneDrawEnable(int on);
int gra3dIsMonotoneDrawEnable();

// The clip rectangle (projected -1..1: xMin, xMax, yMin, yMax) of
// view-volume tests.
extern float clip_value[4];
void _SetClipValue(float xMin, float xMax, float yMin, float yMax);
// Guard-band and screen half extents in pixels, a near value and a far Z.
const float* _GetClipVolume();
const float* _GetClipVolumeV();
// View-volume test of 8 corners against a clip matrix and the clip
// rectangle: out2 receives the projected corners, out1 (with a screen
// matrix) the corners times it. 1 visible.
int gra3dIsBBInViewvolume(float (*out1)[4], float (*out2)[4], const float (*corners)[4], const float (*clip)[4],
                          const float (*screen)[4]);
// The box against the game camera's screen volume.
int CheckModelBoundingBox(const float (*corners)[4]);

int gra3dSetGsRegisterDefault();
// Brings the layer up; `buffer` of `bytes` holds the SGD layer's global
// vertex and normal buffers.
void gra3dInit(void* buffer, int bytes);

// Fog.
void gra3dSetFog(float farValue, float nearValue, float nearDistance, float farDistance);
void gra3dSetFog(const G3DFOG* fog);
G3DFOG* gra3dGetFogRef();
// Colour 0..255 per channel; grey in monochrome mode.
void gra3dSetFogColor(int r, int g, int b);
// Computes the coefficients into the layout and hands fog to the renderer.
void gra3dApplyFog();
void gra3dEnableFog(int on);
int gra3dIsFogEnable();
float g3dCalcFA(const G3DFOG* fog);
float g3dCalcFB(const G3DFOG* fog);
void g3dCalcVu1Fog(G3DVU1FOG* out, const G3DFOG* in);
