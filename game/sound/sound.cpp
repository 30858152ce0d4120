/*
 * Turns down every play request: SndSePlay ignores its arguments and returns -3.
 */
#include "game/sound/sound.h"

int SndSePlay(uint32_t, int, int, int, SND_3D_SET*, int) { return -3; }
