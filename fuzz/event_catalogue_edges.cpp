// The warp engine's questions for the event catalogue target: no game runs,
// so the catalogue never reads console memory and never judges live.
#include <cstdint>

#include "port/debug/vantor_warp.h"
#include "vantor/vantor_memory.h"

int Vantor_WarpInGame() { return 0; }
int Vantor_WarpInPlay() { return 0; }
int Vantor_WarpWorldOf(int area) { return area >= 47 && area <= 52 ? 1 : 0; }
int GetPlyrAreaNo() { return -1; }
extern "C" int Vantor_TryGetHostPointer(uint64_t, uint64_t*) { return 0; }
extern "C" uint64_t Vantor_Ps2BytesFrom(const void*) { return 0; }
