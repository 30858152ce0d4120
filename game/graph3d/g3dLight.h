// Light helpers of the g3d library: light defaults, how strongly a light
// reaches a point, whether a spot can reach a box, and the folding of several
// lights into directional ones. Only the distance falloff curve (global state
// 0 of the core) is read from the core. Game thread only.
#pragma once

#include "game/graph3d/g3dCore.h"

// One light as seen from a point, as a directional light.
struct G3D_EMULATE_DIRECTIONALLIGHT_DATA {
    float color[4];
    float direction[4];
    float weight;
};

struct LIGHTCOMPAREDATA {
    float power;
    G3DLIGHT* light;
    int index;
};

// All colours and vectors 0, position w 1, the given type, scale 1.
void g3dutilSetLightDefault(G3DLIGHT* light, int type);
// Cone factor 0..1 of a spot (1 for other lights); clamps the outer angle
// into 0..pi/2 and stores it back.
float g3dCalcSpotlightFalloff(G3DLIGHT* light, const float* point);
// Distance factor 0..1 (1 for directional lights) by the core's falloff
// curve: 0 linear, 1 squared, anything else 0 between near and range.
float g3dCalcLightDistanceAttenuation(const G3DLIGHT* light, const float* point);
float g3dCalcLightAttenuation(G3DLIGHT* light, const float* point);
// Attenuation times the length of the attenuated colour.
float g3dCalcLightPower(G3DLIGHT* light, const float* point);
// 1 when the light can reach the box (8 corners): spots only when a corner
// lies behind the plane through the light across its axis.
int g3dIsBBLightingup(const G3DLIGHT* light, const float (*box)[4]);
// Stores the intensity; a spot's cone narrows from 90 degrees (0) to closed
// (1), the inner angle half the outer.
void gra3dSetLightIntens(G3DLIGHT* light, float intensity);
void g3dEmulateDirectionalLight(G3D_EMULATE_DIRECTIONALLIGHT_DATA* out, G3DLIGHT* light, const float* point);
// Folds the records into three directional lights: the first three as they
// are, each further one merged into the one whose direction it is closest to.
void g3dGenerateDirectionalLightByEmulatedData(G3DLIGHT* out, const G3D_EMULATE_DIRECTIONALLIGHT_DATA* data,
                                               int count);
// Folds the lights (null entries count as black) into one directional light.
void g3dBlendLight(G3DLIGHT* out, G3DLIGHT* const* lights, int count, const float* point);
// Lights by estimated power at the box centre (entry 8), strongest first.
void g3dSortLightForBoundingBoxByPowerOrder(int count, LIGHTCOMPAREDATA* out, G3DLIGHT* const* lights,
                                            const float (*box)[4]);
