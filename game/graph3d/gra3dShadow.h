// Projected model shadows: so far their work record and initialisation.
#pragma once

#include <cstdint>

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

// Takes the work record and resets it and the shadow state.
void gra3dshadowInit(GRA3DSHADOWCREATIONDATA* data);

struct SGDPROCUNITHEADER;

// Draws an object unit as a shadow receiver when it qualifies (render type 2
// of the SGD drawing).
void AssignShadowPrim(SGDPROCUNITHEADER* unit);
