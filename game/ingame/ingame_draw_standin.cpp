#include "game/ingame/ingame_draw_standin.h"

int32_t draw_en_371300 = 1;
int32_t draw_en_371304 = 1;
int32_t draw_en_371308 = 1;
int32_t draw_en_37126c = 1;
int32_t draw_en_37127c = 1;
int32_t draw_en_371348 = 1;

namespace IngameDrawStandin {
bool movie_phase = false;
}

bool IsMoviePhase() { return IngameDrawStandin::movie_phase; }
