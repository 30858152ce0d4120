/*
 * An empty body satisfies the linker; calling it changes no state.
 */
#include "game/outgame/mission_load_standin.h"

void MissionLoadSetHooks() {}
