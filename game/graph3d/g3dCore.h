// The g3d core: the one state object of the game's lowest 3D layer (render
// and global state words, nine light slots, ambient colour, material, five
// transforms, texture slots), the CPU evaluation of its vertex lighting, and
// the conversion between screen and GS primitive coordinates.
//
// The state object lives in console memory (the game layer puts it in the
// scratchpad) and keeps the console's size; every call works on the object
// made current by g3dInitialize. Setters return 1; slots and indices are not
// checked (light slots 0-8, transforms 0-4, render states 0-7, global states
// 0-3). Colours are RGBA floats 0..1; matrices are row-vector 4x4 floats with
// the translation in row 3. Game thread only.
#pragma once

#include <cstdint>

// One light (112 bytes).
struct G3DLIGHT {
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float position[4];   // w = 1
    float direction[4];  // of a directional light, axis of a spot
    int32_t type;        // 0 directional, 1 point, 2 spot, G3D_LIGHT_NONE absent
    float innerAngle;    // radians
    float outerAngle;    // radians
    float range;
    float nearDistance;
    float scale;
    float intensity;
    int32_t reserved;
};
static_assert(sizeof(G3DLIGHT) == 112);

// The map's and the characters' names for a light's reach: its power is its
// range (no light beyond it) and its radius its near distance (full light up
// to it). Scaling both keeps the fade between them in proportion.
inline float& G3dLightPower(G3DLIGHT& light) { return light.range; }
inline float G3dLightPower(const G3DLIGHT& light) { return light.range; }
inline float& G3dLightRadius(G3DLIGHT& light) { return light.nearDistance; }
inline float G3dLightRadius(const G3DLIGHT& light) { return light.nearDistance; }

enum : int32_t {
    G3D_LIGHT_DIRECTIONAL = 0,
    G3D_LIGHT_POINT = 1,
    G3D_LIGHT_SPOT = 2,
    G3D_LIGHT_NONE = 0x7FFFFFFF,
};

struct G3DMATERIAL {
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float power;
};
static_assert(sizeof(G3DMATERIAL) == 68);

struct G3DLIGHTSLOT {
    G3DLIGHT light;
    int32_t enabled;  // not 0: on
};
static_assert(sizeof(G3DLIGHTSLOT) == 116);

// Per-light colour terms of one light group (directional, point or spot).
struct G3DVU1COLOR_GROUP {
    float ambient[3][4];
    float diffuse[3][4];
    float specular[3][4];
};

struct G3DVU1LIGHTSTATUS {
    uint32_t unused;
    uint32_t pad;
    // Bits 0-2 directional slots 0-2, 4-6 point slots 3-5, 8-10 spot 6-8.
    uint64_t mask;
};

// Light data derived by g3dApplyLight.
struct G3DVU1LIGHTDATA {
    float directional[3][4];  // normalised directions
    float pointPosition[3][4];
    float pointRange[3];
    float pointInvSpan[3];  // 1 / (range - near)
    float spotPosition[3][4];
    float spotDirection[3][4];
    float spotRange[3];
    float spotInvSpan[3];
    float spotCosOuter[3];
    float spotInvCone[3];  // 1 / (cos inner - cos outer)
};

class CTexture;

// The state object (3440 bytes).
struct G3DOBJECT {
    uint32_t renderState[8];  // 7: fog colour 0xBBGGRR
    int32_t globalState[4];   // 0: falloff curve, 1: material type
    G3DLIGHTSLOT light[9];    // 0-2 directional, 3-5 point, 6-8 spot
    float ambient[4];
    G3DMATERIAL material;
    float transform[5][4][4];  // world-view, view-screen, local-world, 3, world-clip
    uint32_t texture[6];       // console addresses of texture objects
    float transformCopy[4][4][4];  // copies of transforms 0, 2, 3, 4
    float worldScreen[4][4];       // transform 1 x transform 0
    G3DVU1COLOR_GROUP sourceColor[3];  // light colours per group
    G3DVU1COLOR_GROUP resultColor[3];  // the same times the material
    G3DVU1LIGHTSTATUS lightStatus;
    G3DVU1LIGHTDATA lightData;
    float materialDiffuse[4];
    float materialAmbient[4];
    float materialSpecular[4];
    float materialEmissive[4];
    float materialPower[4];
    float ambientCopy[4];
    float baseColor[4];  // ambient x material ambient + material emissive
    float diffuseAlpha;
    uint8_t reserved[340];
};
static_assert(sizeof(G3DOBJECT) == 3440);

struct G3DCREATIONDATA {
    void* memory;  // becomes the state object
};

enum : int32_t { G3D_MATERIAL_CONSTANT = 0, G3D_MATERIAL_LAMBERT = 1, G3D_MATERIAL_PHONG = 2 };

// A GS XYZ value: X and Y in 1/16 pixel with the drawing offset, Z depth.
struct G3DGSXYZ {
    uint16_t x;
    uint16_t y;
    uint32_t z;
};
static_assert(sizeof(G3DGSXYZ) == 8);

// A texture object handed to g3dSetTexture: Update brings its TEX0 and TEX1
// values up to date before they are written.
class CTexture {
public:
    virtual ~CTexture() = default;
    virtual void Update() = 0;
    uint64_t tex0 = 0;
    uint64_t tex1 = 0;
};

int g3dInitialize(const G3DCREATIONDATA* data);
G3DOBJECT* g3dGetObject();  // the current object, null before g3dInitialize

int g3dSetRenderState(int index, uint32_t value);  // 7 also writes FOGCOL
uint32_t* g3dGetRenderStateRef(int index);
int g3dSetGlobalState(int index, int32_t value);
int32_t* g3dGetGlobalStateRef(int index);
int g3dSetAmbient(const float* rgba);
float* g3dGetAmbientRef();
int g3dSetMaterial(const G3DMATERIAL* material);
G3DMATERIAL* g3dGetMaterialRef();
int g3dSetLight(int slot, const G3DLIGHT* light);
G3DLIGHT* g3dGetLightRef(int slot);
int g3dLightEnable(int slot, int enabled);
int g3dIsLightEnable(int slot);
// Derives the light data from the slots and their flags.
int g3dApplyLight();
int g3dSetTransform(int index, const float (*m)[4]);
float (*g3dGetTransformRef(int index))[4];
// A texture object (or null) for a slot; an object's TEX0 and TEX1 go to
// TEX0_1 and TEX1_1. The object must lie in console memory.
int g3dSetTexture(int slot, CTexture* texture);

// Lights one vertex: position and normal in local space (transform 2 places
// them), the vertex's own colour, the result clamped to 0..1.
int g3dCalcVertexColor(float* out, const float* position, const float* normal, const float* color);

// Screen point (pixels; z 0..1 with 1 nearest) to GS primitive coordinates
// through the cached XYOFFSET_1, and back (z / 16, w 0).
int g3dCalcGsPrimitiveCoord(G3DGSXYZ* out, const float* screen);
int g3dCalcScreenCoord(float* out, const G3DGSXYZ* xyz);
