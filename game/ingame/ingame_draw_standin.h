// Stand-ins for what model code reads of the in-game draw until it is built:
// the six draw-enable switches (1 outside the in-game draw) and the movie
// phase test.
#pragma once

#include <cstdint>

extern int32_t draw_en_371300;  // translucent parts
extern int32_t draw_en_371304;  // shadow parts
extern int32_t draw_en_371308;  // multi-texture blending
extern int32_t draw_en_37126c;  // collision hit tests
extern int32_t draw_en_37127c;  // point-chain collisions
extern int32_t draw_en_371348;  // cloth posing

// True while a movie phase runs; the stand-in reads a flag tests can set.
bool IsMoviePhase();
namespace IngameDrawStandin {
extern bool movie_phase;
}
