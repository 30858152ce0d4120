#include "game/game_standin_screen.h"

int EvChapterDispIsActive(void) { return 0; }

void MovieTitleDispMain(int, int, int, int, int, int, int) {}
