// Stand-in for what model code reads of the movie phases until they are
// built: the movie phase test.
#pragma once

// True while a movie phase runs; the stand-in reads a flag tests can set.
bool IsMoviePhase();
namespace IngameDrawStandin {
extern bool movie_phase;
}
