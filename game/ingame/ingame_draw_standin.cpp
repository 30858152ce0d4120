/*
 * Answers the movie-phase test from a plain flag that starts false.
 */
#include "game/ingame/ingame_draw_standin.h"

namespace IngameDrawStandin {
bool movie_phase = false;
}

bool IsMoviePhase() { return IngameDrawStandin::movie_phase; }
