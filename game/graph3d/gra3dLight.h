// The game light table (39 lights: 0-2 directional, 3-29 point, 30-38 spot)
// and the light sets rooms and characters carry. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3d.h"

// A light set (5648 bytes).
struct GRA3DLIGHTDATA {
    float ambient[4];
    G3DLIGHT lights[39];
    GRA3DLIGHTSTATUS status[39];
    int32_t initialCount[4];
};
static_assert(sizeof(GRA3DLIGHTDATA) == 5648);

// Character light parameters (what the 3D layer reads of them).
struct GRA3DEMULATIONLIGHTDATACREATIONDATA {
    uint32_t unused[4];
    float ownIntensityScale;
    float ownColorScale;
    float emulationScale;  // passed to gra3dEmulateLightData by the callers
    int32_t lampEnable;
    int32_t lampEmulate;
    int32_t ownEnable;
    int32_t ownEmulate;
    int32_t secondEnable;
    int32_t secondEmulate;
};

// The character's own lights, in the player work's light block.
struct GRA3DCHARLIGHTS {
    G3DLIGHT own;
    G3DLIGHT second;
    G3DLIGHT lamp;
};

// The directional lighting every preparation leaves (3 rows of 4 floats):
// columns 0-2 of `direction` and `half` are the normalised directions and
// half vectors of directional lights 0-2, rows 0-2 of the colours their
// diffuse colours; disabled lights are 0.
struct GRA3DPREPAREDLIGHTS {
    float direction[3][4];
    float half[3][4];
    float diffuseColor[3][4];
    float specularColor[3][4];
};
GRA3DPREPAREDLIGHTS* gra3dGetPreparedLights();

void gra3dSetLight(int i, const G3DLIGHT* l);
void gra3dLightEnable(int i, int on);
int gra3dIsLightEnable(int i);
int gra3dIsLightEnableToPrelight(int i);
void gra3dSetLightStatus(int i, const GRA3DLIGHTSTATUS* s);
void gra3dLightEnableAll(int on);
void gra3dSetAmbient(const float* rgba);
float* gra3dGetAmbientRef();
void gra3dLightPushData();
void gra3dLightPopData();
void gra3dSetLightData(const GRA3DLIGHTDATA* set, const float* offset);
void gra3dGetLightData(GRA3DLIGHTDATA* set);
void gra3dApplyLight();
void gra3dLightDataAddOffsetPosition(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* offset);
void utilSetGRA3DLIGHTDATADefault(GRA3DLIGHTDATA* set);
int gra3dGetNumEnableLight(int type);
int gra3dGetNumLightEnable(const GRA3DLIGHTDATA* set, int type);
int gra3dGetNumLightInitial(const GRA3DLIGHTDATA* set, int type);
int gra3dIsLightTypeEnable(int type);
void gra3dEnableLightType(int type, int on);
void gra3dSetValidLightId(int type, int k, int id);
void gra3dEmulateLightData(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* pos, float scale);
void gra3dEmulateLightDataObj(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* pos, float scale);
void gra3dGenerateLightDataToChar(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* room,
                                  const GRA3DEMULATIONLIGHTDATACREATIONDATA* cd);
void _SetLightToShadow(const GRA3DEMULATIONLIGHTDATACREATIONDATA* cd);
void gra3dGenerateBlendedLight(G3DLIGHT* out, const float* pos, float scale);

// The film projector's special spot light.
void gra3dSetSpecialLight(int on);
int gra3dIsSpecialLightActive();
G3DLIGHT* gra3dGetProjectorSpot();
int gra3dGetProjectorSpotId();
