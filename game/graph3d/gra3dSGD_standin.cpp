// Stand-in for SGD drawing until it is built: the global vertex and normal
// buffers are noted, nothing draws.
#include "game/graph3d/gra3dSGD.h"

namespace {

float (*s_pGlobalVertexBuffer)[4] = nullptr;
float (*s_pGlobalNormalBuffer)[4] = nullptr;
int s_iGlobalBufferSize = 0;

}  // namespace

void gra3dsgdInit(GRA3DSGDCREATIONDATA* data) {
    s_iGlobalBufferSize = data->count / 2;
    s_pGlobalVertexBuffer = static_cast<float (*)[4]>(data->buffer);
    s_pGlobalNormalBuffer = s_pGlobalVertexBuffer + s_iGlobalBufferSize;
}
