// PNG files for SDL surfaces, over libpng: 8-bit RGBA pictures written and
// read whole. Failures are reported through SDL_GetError.
#pragma once

#include <SDL3/SDL_surface.h>

#include <cstddef>

extern "C" {

// Writes the surface as an 8-bit RGBA PNG, converting its pixels when they
// are in another format. A file that could not be written whole is removed.
bool Vantor_SavePNG(SDL_Surface* surface, const char* file);

// Reads a PNG of any colour type and depth into a new surface of
// SDL_PIXELFORMAT_ABGR8888 (bytes red, green, blue, alpha); null when the
// file cannot be read, is not a PNG or is larger than 16384 pixels a side.
SDL_Surface* Vantor_LoadPNG(const char* file);
// The same for the bytes of a whole PNG file held in memory.
SDL_Surface* Vantor_LoadPNGFromMemory(const void* data, size_t size);

}  // extern "C"
