// What the SGD and TRI2 readers call beyond the sources their fuzz targets
// compile: the mesh bridge (the host holds no texture set, so every run is
// written into GS memory), the console packet chain and GS registers (whose
// packets nothing executes), the cache flush and the log.
#include <cstdint>

#include "game/graph3d/g3dDma.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/eekernel.h"
#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_log.h"

extern "C" {

void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER*) {}
int Vantor_Graph3dTextureUploadBound(const void*) { return 0; }
void Vantor_Graph3dNoteTextureUpload(const void*) {}
void Vantor_FlushCache(int) {}
int Vantor_LogPrintf(const char*, ...) { return 0; }
void Vantor_LogFlush(void) {}

}  // extern "C"

int g3dDmaAddPacket(const void*, int) { return 1; }
int g3dDmaFlush() { return 1; }
int g3dSetGsRegister(uint64_t, int, int) { return 1; }
