// The SGD drawing state shared by the walkers: the file and coordinate table
// in use, the current vertex/normal header, the TRI2 chunk sent last, the
// edge check, the lighting cache and the global buffers.
#include <cstring>

#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dSGD_internal.h"

namespace gra3dsgd {

State g_state;

}  // namespace gra3dsgd

using gra3dsgd::g_state;

void gra3dsgdInit(GRA3DSGDCREATIONDATA* data) {
    g_state.globalSize = data->count / 2;
    g_state.globalVertex = static_cast<float (*)[4]>(data->buffer);
    g_state.globalNormal = g_state.globalVertex + g_state.globalSize;
    g_state.previousTri2 = nullptr;
}

int _GetGlobalBufferSize() { return g_state.globalSize; }
float (*_GetGlobalVertexBuffer())[4] { return g_state.globalVertex; }
float (*_GetGlobalNormalBuffer())[4] { return g_state.globalNormal; }

void gra3dsgdSetData(SGDFILEHEADER* h) {
    if (h && h->magic == SGD_MAGIC) g_state.top = h;
}

SGDFILEHEADER* gra3dsgdGetData() { return g_state.top; }

SGDCOORDINATE* gra3dsgdGetCoordinate(int i) { return g_state.coordBase + i; }

void gra3dsgdSetCoordinate(SGDCOORDINATE* rec, int i) {
    if (i == -1) g_state.coordBase = rec;
    else std::memcpy(&g_state.coordBase[i], rec, sizeof *rec);
}

void _SetVUVNPRIM(SGDPROCUNITHEADER* chunk) { g_state.vuvn = chunk; }
SGDPROCUNITHEADER* _GetVUVNPRIM() { return g_state.vuvn; }
int _GetEdgeCheck() { return g_state.edgeCheck; }
void _SetEdgeCheck(int on) { g_state.edgeCheck = on; }
CoordCache* _GetCoordCache() { return &g_state.cache; }
void _SetCoordCache(const CoordCache* cache) { g_state.cache = *cache; }
void _SetPREVIOUSTRI2PRIM(SGDPROCUNITHEADER* chunk) { g_state.previousTri2 = chunk; }
