// SGD model drawing: the entry _gra3dDrawSGD with its render types, the
// chunk walkers, culling, light selection and caches, the CPU blend of the
// post unit, and small services over SGD data. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gra3dSGDData.h"

struct GRA3DCAMERA;

struct GRA3DSGDCREATIONDATA {
    void* buffer;  // 16-byte records
    int count;     // first half vertices, second half normals
};

enum SGDRENDERTYPE { SGD_RENDER_DRAW = 0, SGD_RENDER_PRELIGHT = 1, SGD_RENDER_SHADOW = 2, SGD_RENDER_CLEAR = 3 };

// The lighting cache of the last coordinate.
struct CoordCache {
    int32_t valid;  // -1 invalid
    int32_t edgeCheck;
    int32_t index;
    GRA3DMATERIALINDEXCACHE point;
    GRA3DMATERIALINDEXCACHE spot;
};

void gra3dsgdInit(GRA3DSGDCREATIONDATA* data);
void gra3dsgdSetData(SGDFILEHEADER* h);
SGDFILEHEADER* gra3dsgdGetData();
SGDCOORDINATE* gra3dsgdGetCoordinate(int i);
void gra3dsgdSetCoordinate(SGDCOORDINATE* rec, int i);
void _SetVUVNPRIM(SGDPROCUNITHEADER* chunk);
SGDPROCUNITHEADER* _GetVUVNPRIM();
int _GetEdgeCheck();
void _SetEdgeCheck(int on);
CoordCache* _GetCoordCache();
void _SetCoordCache(const CoordCache* cache);
void _SetPREVIOUSTRI2PRIM(SGDPROCUNITHEADER* chunk);

// Draws or processes a relocated file: coords null means the file's own
// table; unit < 0 all units, 0 unit 0 only, n > 0 unit n only.
void _gra3dDrawSGD(SGDFILEHEADER* h, int type, SGDCOORDINATE* coords, int unit);
void gra3dChangeST(SGDFILEHEADER* h, float ds, float dt);
void gra3dSetVertexColorPreset(SGDFILEHEADER* h, int index, const float* rgb);
int gra3dGetSGDMaterialAlpha(SGDFILEHEADER* h);
void gra3dSetSGDMaterialAlpha(SGDFILEHEADER* h, uint8_t a);
int SgCalcScreenRectPrim(GRA3DCAMERA* camera, SGDPROCUNITHEADER* unit);
