// The console's per-vertex lighting evaluated on the CPU: the light and
// material images the walkers compute for each object and material, the
// snapshot that gathers them in world space, one vertex colour from a
// snapshot, and the wide lanes of per-pixel lighting. Colours are on the
// 0..255 scale. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3dSGDData.h"

struct GRA3DVU1LIGHTDATA {
    float v[21][4];
};

struct GRA3DVU1LIGHTSNAPSHOT {
    int32_t flags;  // bit 0 a spot slot is on, bit 1 a point slot is on
    int32_t valid;
    int32_t reserved[2];
    float ambientTerm[4];
    float spotPower[4];
    float spotCutoff[4];
    float spotCutoffScale[4];
    float pointPower[4];
    float dirDirection[3][4];
    float dirHalf[3][4];
    float dirDiffuse[3][4];
    float dirSpecular[3][4];
    float spotPosition[3][4];
    float spotAxis[3][4];
    float spotDiffuse[3][4];
    float spotSpecular[3][4];
    float pointPosition[3][4];
    float pointDiffuse[3][4];
    float pointSpecular[3][4];
};

struct GRA3DVU1LANE {
    float position[4];
    float direction[4];
    float color[4];
    float specular[4];
    float powerRange;
    float intensity;
    float cutoffScale;
    float zero;
    float power;
};

// The per-light work of one type (point or spot), by packed position.
struct GRA3DVU1LIGHTWORK {
    float range[3];
    float diffuse[3][4];
    float specular[3][4];
    int32_t slot[3];
    int32_t count;
};

void g3dSetVu1LightData(GRA3DVU1LIGHTDATA* out, SGDCOORDINATE* coord, SGDCOORDINATE* second);
void gra3dSetMaterial(SGDMATERIAL* m);
void gra3dCalcVu1MaterialDataDirectional(float (*out)[4]);
void gra3dCalcVu1MaterialDataPoint(float (*out)[4]);
void gra3dCalcVu1MaterialDataSpot(float (*out)[4]);
void gra3dRestoreVu1MaterialData(const float (*dir)[4], const float (*point)[4], const float (*spot)[4]);
GRA3DVU1LIGHTWORK* g3dGetVu1MaterialCache(int type, int index);
// The packed slot numbers and whether the type is on now (type 1 point,
// 2 spot), as a material index cache.
void gra3dGetCurrentIndexCache(int type, GRA3DMATERIALINDEXCACHE* out);
void gra3dSnapshotVu1Lighting(GRA3DVU1LIGHTSNAPSHOT* s);
void gra3dCalcVu1VertexColor(float out[4], const GRA3DVU1LIGHTSNAPSHOT* s, const float pos[3], const float normal[3],
                             const float base[3]);
int gra3dCalcVu1WideLanes(GRA3DVU1LANE* lanes, int count, int type, const float pos[4]);
