// Projected model shadows: a caster is drawn from the light into the shadow
// target, and the frame's registered receiver models are drawn again with
// that target projected onto them, through the renderer's shadow episodes.
// Game thread only.
#pragma once

#include <cstdint>

struct G3DLIGHT;
struct SGDCOORDINATE;
struct SGDFILEHEADER;
struct SGDPROCUNITHEADER;

// The shadow code's work record (416 bytes): a header image for the console
// path, the shadow colour and strength (0..255 each) and a fog block.
struct GRA3DSCRATCHPADLAYOUT_MAPSHADOW {
    uint32_t header[24][4];
    int32_t color[4];  // r, g, b, strength
    float fog[4];
};
static_assert(sizeof(GRA3DSCRATCHPADLAYOUT_MAPSHADOW) == 416);

struct GRA3DSHADOWCREATIONDATA {
    GRA3DSCRATCHPADLAYOUT_MAPSHADOW* layout;  // the record in use
};

// Takes the work record, resets it (colour 128, 128, 128, strength 64) and
// the shadow state, and empties the receiver list.
void gra3dshadowInit(GRA3DSHADOWCREATIONDATA* data);

// Receivers of the frame: up to 50 models, each once; a null file is
// ignored. Clearing also resets the renderer's shadows.
void gra3dshadowAddProjectModel(SGDFILEHEADER* sgd, SGDCOORDINATE* coords);
void gra3dshadowClearProjectModel();

// The light and the world box a shadow is cast for; each sets the shadow
// direction and its colour and strength.
void gra3dshadowSetLight(const G3DLIGHT* light);
void gra3dshadowSetBoundingBox(const float (*box)[4], const float (*matrix)[4]);
// One shadow: the caster (unit as _gra3dDrawSGD takes it) into the shadow
// target, then every registered receiver. A strength of 0 draws nothing.
void gra3dshadowDrawSGD(SGDFILEHEADER* caster, SGDCOORDINATE* coords, int unit);

// Draws an object unit as a shadow receiver when it qualifies (render type 2
// of the SGD drawing).
void AssignShadowPrim(SGDPROCUNITHEADER* unit);

// Shadow of a dynamic model inside a world box, and of each of its object
// units inside its own box; static models cast none.
void gra3dDrawSGDShadow(SGDFILEHEADER* h, SGDCOORDINATE* coords, const G3DLIGHT* light, const float (*box)[4]);
void gra3dDrawSGDShadowEveryObject(SGDFILEHEADER* h, SGDCOORDINATE* coords, const G3DLIGHT* light);
