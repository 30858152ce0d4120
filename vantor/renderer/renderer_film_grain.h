// Film grain at render resolution: the generated grain sheet that replaces
// the game's noise sheet between a begin and an end.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

namespace VantorRenderer {

// Owned by renderer_film_grain.cpp. The sheet is made by the first begin
// that needs it and made anew when the render size or the strengths change;
// it is kept (and only retired when replaced) until the exit shutdown
// releases it. A sheet that cannot be made switches the generated grain off
// for the process. `active` holds from a begin that succeeded to the next
// end or begin; while it holds, textured quads sample the sheet with the
// texture size tex_w x tex_h.
struct FilmGrainState {
    bool active = false;
    SDL_GPUTexture* sheet = nullptr;
    int32_t sheet_size = 0;
    int32_t sheet_alpmx = -1;
    int32_t sheet_colmx = -1;
    bool sheet_failed = false;
    float tex_w = 1.0f;
    float tex_h = 1.0f;
};

}  // namespace VantorRenderer
