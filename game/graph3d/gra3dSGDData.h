// SGD model files: the byte format, relocation in place (stored offsets
// become console addresses), coordinate (bone) matrices, chunk lookup, the
// bounding box of a whole file and the room light data file.
//
// A file lives in console memory and is used in place. It comes from the game
// data, so relocation first checks every offset, size, count and index the
// readers follow against the file's size; a file that fails is left as it is
// and refused by every reader, like a file with a wrong magic. Game thread
// only.
#pragma once

#include <cstdint>

#include "ps2/libvu0.h"

struct GRA3DLIGHTDATA;

enum : uint32_t { SGD_MAGIC = 0x1050 };

struct SGDFILEHEADER {
    uint32_t magic;
    uint8_t relocated;
    uint8_t flags;  // bit 0: static (preset) model
    uint16_t materialCount;
    uint32_t coordinates;
    uint32_t materials;
    uint32_t vectorInfo;
    uint32_t unitCount;
    uint32_t units[1];  // unitCount entries
};

struct SGDCOORDINATE {
    Vu0Matrix local;
    Vu0Matrix world;
    uint8_t carried[80];
    uint32_t parent;  // console address after relocation, 0 none
    int32_t calculated;
    int32_t unused;
    int32_t shadow;
};
static_assert(sizeof(SGDCOORDINATE) == 224);

struct GRA3DMATERIALINDEXCACHE {
    int32_t enabled;
    int32_t slot[3];
};
static_assert(sizeof(GRA3DMATERIALINDEXCACHE) == 16);

struct SGDMATERIAL {
    uint32_t kind;
    uint8_t unused0[12];
    float ambient[4];
    float diffuse[4];  // w: alpha 0..128
    float specular[4];
    float emission[4];
    int32_t cacheState;
    uint32_t cachePacket;
    int32_t cacheQwords;
    int32_t unused1;
    uint32_t vu1Header[4];
    GRA3DMATERIALINDEXCACHE pointCache;
    GRA3DMATERIALINDEXCACHE spotCache;
    uint8_t unused2[32];
};
static_assert(sizeof(SGDMATERIAL) == 176);

// The head of every chunk of a processing unit.
struct SGDPROCUNITHEADER {
    uint32_t next;  // console address of the next chunk, 0 for the last
    uint32_t type;
};

enum : uint32_t {
    SGD_CHUNK_VUVN = 0,
    SGD_CHUNK_MESH = 1,
    SGD_CHUNK_MATERIAL = 2,
    SGD_CHUNK_COORDINATE = 3,
    SGD_CHUNK_BOUNDINGBOX = 4,
    SGD_CHUNK_GSIMAGE = 5,
    SGD_CHUNK_TRI2 = 10,
    SGD_CHUNK_TRI2_MONO = 13,
    SGD_CHUNK_MIRROR = 64,
    SGD_CHUNK_END = 65,
};

// The room light data file: a light set at byte 1264.
struct MURA2LIGHTDATAFILE {
    uint8_t head[1264];
    uint8_t lightData[5648];
};

// Host pointer of a console address inside a relocated file.
template <class T = uint8_t>
inline T* sgdPtr(uint32_t address);

// Checks an unrelocated file of `size` bytes (at its console address) the way
// relocation needs it; 1 when every reader of the file stays inside it.
int sgdCheckFile(SGDFILEHEADER* h, uint32_t size);

// Relocates the file in place after checking it against its size; a null
// file, a wrong magic, a relocated file or one that fails the check is left
// alone. Returns 1 when the file is relocated afterwards.
int sgdRemap(SGDFILEHEADER* h, uint32_t size);
// 1 for a file that sgdRemap relocated (and that no one has turned back).
int sgdIsRemapped(const SGDFILEHEADER* h);
// The checked size of a relocated file (0 for any other).
uint32_t sgdGetFileSize(const SGDFILEHEADER* h);
void sgdRemapInverse(SGDFILEHEADER* h);

void sgdCalcCoordinate(SGDFILEHEADER* h, const float (*m)[4]);
void sgdCalcBoneCoordinate(SGDCOORDINATE* table, int n);
void sgdCalcCoordinateMatrix(SGDCOORDINATE* c);
void sgdClearCoordCalcFlgCoord(SGDCOORDINATE* c);
void sgdClearCoordCalcFlgParents(SGDCOORDINATE* c);
void sgdClearCoordCalcFlg(SGDFILEHEADER* h, int i);
void sgdClearCoordCalcFlgParentsId(SGDFILEHEADER* h, int i);

// The n-th chunk (from 0) of the type along the chain from first; null none.
SGDPROCUNITHEADER* sgdGetProcUnit(SGDPROCUNITHEADER* first, int type, int n);
// Unit i of a relocated file (null when none).
SGDPROCUNITHEADER* sgdGetUnit(const SGDFILEHEADER* h, int i);
SGDPROCUNITHEADER* sgdNextChunk(const SGDPROCUNITHEADER* chunk);
SGDCOORDINATE* sgdGetCoordinates(const SGDFILEHEADER* h);
SGDMATERIAL* sgdGetMaterials(const SGDFILEHEADER* h);

void sgdGetBoundingBox(SGDFILEHEADER* h, float (*box)[4]);
void sgdResetMaterialCache(SGDFILEHEADER* h);
void sgdVerifyLightData(GRA3DLIGHTDATA* out, MURA2LIGHTDATAFILE* file);
void sgdEnableOptimizeTexture(int on);

// The SGD layer's global vertex and normal buffers (records each), set by
// the drawing code.
int _GetGlobalBufferSize();
float (*_GetGlobalVertexBuffer())[4];
float (*_GetGlobalNormalBuffer())[4];

// First word from p on with bits 29 and 30 both set (a VIF UNPACK code).
uint32_t* GetNextUnpackAddr(uint32_t* p);

#include "vantor/vantor_memory.h"

template <class T>
inline T* sgdPtr(uint32_t address) {
    return reinterpret_cast<T*>(Vantor_GetHostPointer(address));
}
