#include "game/outgame/mission_load_standin.h"

__attribute__((weak)) void MissionLoadSetHooks() {}
