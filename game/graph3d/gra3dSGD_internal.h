// The drawing state the SGD walkers share (one instance).
#pragma once

#include "game/graph3d/gra3dSGD.h"

namespace gra3dsgd {

struct State {
    SGDFILEHEADER* top = nullptr;
    SGDCOORDINATE* coordBase = nullptr;
    SGDPROCUNITHEADER* vuvn = nullptr;
    SGDPROCUNITHEADER* previousTri2 = nullptr;
    SGDPROCUNITHEADER* saveTri2 = nullptr;  // deferred unit-0 uploads; kSendAtOnce: at once
    SGDPROCUNITHEADER* saveBw = nullptr;
    int edgeCheck = 0;
    CoordCache cache = {-1, 0, 0, {}, {}};
    SGDMATERIAL* matOld = nullptr;
    float (*postVerts)[2][4] = nullptr;
    float (*globalVertex)[4] = nullptr;
    float (*globalNormal)[4] = nullptr;
    int globalSize = 0;
};

extern State g_state;

}  // namespace gra3dsgd
