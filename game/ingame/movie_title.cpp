#include "game/ingame/movie_title.h"

// Weak until captions are drawn, so that tests can record what would be.
__attribute__((weak)) void MovieTitleDispMain(int, int, int, int, int, int, int) {}
