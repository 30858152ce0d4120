/*
 * Writes SDL surfaces to PNG files and reads PNGs back into new surfaces, from disk or memory.
 * Saving converts the pixels if needed and passes an open file to WriteRgba; both loaders open a
 * stream and share ReadOpenFile, which checks the signature before ReadRgba decodes. A libpng
 * error jumps back to the setjmp in WriteRgba or ReadRgba, so what has to be released afterwards
 * is held by a caller or was set before the setjmp.
 */
#include "vantor/vantor_png.h"

#include <png.h>

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstring>

namespace {

// Largest width and height ReadRgba accepts; at 16384 x 16384 the pixels alone take 16384 * 16384
// * 4 bytes, or 1 GiB.
constexpr png_uint_32 kMaxSide = 16384;

// libpng reports errors by a long jump back into the caller; the message is
// kept for SDL_GetError.
void OnPngError(png_structp png, png_const_charp message) {
    SDL_SetError("PNG: %s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool WriteRgba(FILE* f, const SDL_Surface* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return SDL_SetError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    // Without an info struct the setjmp is skipped and only the write struct is freed; a later
    // libpng error lands here with both set.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    // Fast compression: with the film grain over every frame the default
    // level took about six times as long for files a seventh smaller, and
    // screenshots are written on the game thread.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto* pixels = static_cast<const png_byte*>(rgba->pixels);
    // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
    for (int y = 0; y < rgba->h; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * rgba->pitch);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Reads the rows of an open PNG into a new ABGR8888 surface. `surface` is
// where the surface lives across a long jump.
bool ReadRgba(FILE* f, SDL_Surface** surface) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return SDL_SetError("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f);
    // ReadOpenFile has already consumed the 8 signature bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    const png_byte colour = png_get_color_type(png, info);
    // The transforms bring every input to 4 bytes a pixel: a 16-bit grey pixel is cut to 8 bits,
    // tripled to RGB and given alpha 255, while a palette is expanded to RGB, with alpha where it
    // has transparency.
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // 7 passes for an interlaced picture, 1 otherwise; each pass fills in more pixels of the same
    // rows, so the surface has to keep the earlier ones.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // A longer row than this would make png_read_row write past the surface's row.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");
    *surface = SDL_CreateSurface(static_cast<int>(width), static_cast<int>(height), SDL_PIXELFORMAT_ABGR8888);
    if (!*surface) png_error(png, "no memory for the picture");
    auto* pixels = static_cast<png_byte*>((*surface)->pixels);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, pixels + static_cast<size_t>(y) * (*surface)->pitch, nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Checks the signature of an open file and reads the picture; `what` names
// the source in the error.
SDL_Surface* ReadOpenFile(FILE* f, const char* what) {
    png_byte signature[8];
    SDL_Surface* surface = nullptr;
    if (std::fread(signature, 1, sizeof signature, f) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0) {
        SDL_SetError("%s is not a PNG file", what);
    } else if (!ReadRgba(f, &surface)) {
        SDL_DestroySurface(surface);
        surface = nullptr;
    }
    return surface;
}

}  // namespace

extern "C" {

bool Vantor_SavePNG(SDL_Surface* surface, const char* file) {
    if (!surface || !file) return SDL_InvalidParamError(surface ? "file" : "surface");
    SDL_Surface* rgba = surface->format == SDL_PIXELFORMAT_ABGR8888
                            ? surface
                            : SDL_ConvertSurface(surface, SDL_PIXELFORMAT_ABGR8888);
    if (!rgba) return false;
    FILE* f = std::fopen(file, "wb");
    bool ok = false;
    if (!f) {
        SDL_SetError("could not open %s for writing", file);
    } else {
        ok = WriteRgba(f, rgba);
        // Closing flushes buffered data, so a full disk may show only here; after an earlier
        // failure the libpng message is kept.
        if (std::fclose(f) != 0 && ok) ok = SDL_SetError("could not finish writing %s", file);
        if (!ok) std::remove(file);
    }
    if (rgba != surface) SDL_DestroySurface(rgba);
    return ok;
}

SDL_Surface* Vantor_LoadPNG(const char* file) {
    if (!file) {
        SDL_InvalidParamError("file");
        return nullptr;
    }
    FILE* f = std::fopen(file, "rb");
    if (!f) {
        SDL_SetError("could not open %s", file);
        return nullptr;
    }
    SDL_Surface* surface = ReadOpenFile(f, file);
    std::fclose(f);
    return surface;
}

SDL_Surface* Vantor_LoadPNGFromMemory(const void* data, size_t size) {
    if (!data || size == 0) {
        SDL_InvalidParamError("data");
        return nullptr;
    }
    // The stream is opened for reading only, so the const bytes are not written; they must stay
    // valid until the fclose below.
    FILE* f = fmemopen(const_cast<void*>(data), size, "rb");
    if (!f) {
        SDL_SetError("could not read the PNG bytes");
        return nullptr;
    }
    SDL_Surface* surface = ReadOpenFile(f, "the data");
    std::fclose(f);
    return surface;
}

}  // extern "C"
