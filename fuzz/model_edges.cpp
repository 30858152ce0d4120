// What model building calls beyond the sources the model target compiles:
// drawing, textures, lighting, shadows, the file cache, the log and the
// system work record do nothing here.
#include <cstdarg>
#include <cstdint>

#include "game/2d/tim2.h"
#include "game/file/file_cache.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/gra3dTRI2.h"
#include "game/graph3d/g3dDma.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/story_movie.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_log.h"

// The in-game draw switches, all on as a new game starts them.
int32_t draw_en_371300 = 1, draw_en_371304 = 1, draw_en_371308 = 1;
int32_t draw_en_37126c = 1, draw_en_37127c = 1, draw_en_371348 = 1;

FILE_CACHE file_cache;
FILE_CACHE::FILE_CACHE() {
    for (FILE_CACHE_ENT& e : ent) e = FILE_CACHE_ENT{0, nullptr, -1, 0, 0};
}

void PK4SendVram(const void*, int, int, int) {}
void gra3dSetVu1ConstVF2(const float*) {}
void gra3dGetVu1ConstVF2(float* v) { v[0] = v[1] = v[2] = v[3] = 0.0f; }
int gra3dIsMonotoneDrawEnable() { return 0; }
// No movie phase runs while models are fuzzed.
int IsMoviePhase() { return 0; }
void _gra3dDrawSGD(SGDFILEHEADER*, int, SGDCOORDINATE*, int) {}
int gra3dGetSGDMaterialAlpha(SGDFILEHEADER*) { return 128; }
void gra3dSetSGDMaterialAlpha(SGDFILEHEADER*, uint8_t) {}
void gra3dExecPrelight(SGDFILEHEADER*, const float*, const float*) {}
void gra3dExecPrelightMatrix(SGDFILEHEADER*, const float (*)[4]) {}
void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER*) {}
void gra3dDrawSGDShadow(SGDFILEHEADER*, SGDCOORDINATE*, const G3DLIGHT*, const float (*)[4]) {}
void gra3dDrawSGDShadowEveryObject(SGDFILEHEADER*, SGDCOORDINATE*, const G3DLIGHT*) {}
void gra3dshadowAddProjectModel(SGDFILEHEADER*, SGDCOORDINATE*) {}
int Vantor_LogPrintf(const char*, ...) { return 0; }
bool GetPALMode() { return false; }
float GetFrameTimeScale() { return 1.0f; }

// The SGD layer's global buffers and TRI2 textures: none, and every TRI2 run
// refused, so relocation takes only files without textures.
int _GetGlobalBufferSize() { return 0; }
float (*_GetGlobalVertexBuffer())[4] { return nullptr; }
float (*_GetGlobalNormalBuffer())[4] { return nullptr; }
void _SetPREVIOUSTRI2PRIM(SGDPROCUNITHEADER*) {}
int gra3dCheckTRI2Run(const void*, uint64_t, int) { return 0; }
void gra3dLoadTRI2FileToVRAM(int, SGDTRI2FILEHEADER*, int) {}
void gra3dGetTRI2SizeData(TRI2SIZEDATA*, const TRI2SIZEDATA*, const SGDTRI2FILEHEADER*) {}
int gra3dGenerateTRI2FileFromVRAM(SGDTRI2FILEHEADER*, const TRI2SIZEDATA*) { return 0; }
int gra3dCalcVRAMPageSize(uint32_t) { return 0; }
int g3dSetGsRegister(uint64_t, int, int) { return 1; }
int g3dDmaFlush() { return 0; }
void Vantor_LogFlush(void) {}
