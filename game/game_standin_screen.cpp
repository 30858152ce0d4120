/*
 * Accepts a caption request and draws nothing, whatever the arguments.
 */
#include "game/game_standin_screen.h"

void MovieTitleDispMain(int, int, int, int, int, int, int) {}
