// Stand-in for the shadow module until projected shadows are built: the work
// record is cleared and given the initial colour and strength, nothing more.
#include <cstring>

#include "game/graph3d/gra3dShadow.h"

void gra3dshadowInit(GRA3DSHADOWCREATIONDATA* data) {
    std::memset(data->layout, 0, sizeof *data->layout);
    const int32_t color[4] = {128, 128, 128, 64};
    std::memcpy(data->layout->color, color, sizeof color);
}

void AssignShadowPrim(SGDPROCUNITHEADER*) {}
