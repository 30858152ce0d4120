// The pictures of an HD font pack, checked against the game's atlas layout
// and decoded for the renderer.
#include "vantor/vantor_fonts.h"

#include <SDL3/SDL_error.h>
#include <SDL3/SDL_iostream.h>
#include <SDL3/SDL_log.h>
#include <SDL3/SDL_surface.h>

#include <cstring>
#include <string>

#include "vantor/vantor_font_internal.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_png.h"

namespace VantorFonts {

namespace {

// The eight bytes that open each PNG file; a file that lacks them is turned away before it is
// decoded.
constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Each byte is widened to 32 bits before its shift, because a plain uint8_t becomes a signed int
// and a high byte moved by 24 would reach the sign bit. The bytes 00 00 04 00 give 1024.
uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The picture's size from its header when it is the atlas enlarged 1x to 4x
// in both directions.
bool HeaderFits(const char* file, int32_t width, int32_t height, uint32_t& w_out, uint32_t& h_out) {
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at offset 16 and height at 20, since a PNG starts with its header chunk.
    uint8_t header[24];
    SDL_IOStream* io = SDL_IOFromFile(file, "rb");
    if (!io) return false;
    const size_t read = SDL_ReadIO(io, header, sizeof header);
    SDL_CloseIO(io);
    if (read != sizeof header || std::memcmp(header, kPngSignature, sizeof kPngSignature) != 0) return false;
    // This has to come before the casts and the remainder below: a zero width would divide by zero
    // and a negative one would turn into a huge unsigned number.
    if (width <= 0 || height <= 0) return false;
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    const uint32_t pic_w = BigEndian32(header + 16), pic_h = BigEndian32(header + 20);
    if (pic_w < w || pic_w > 4 * w || pic_w % w != 0) return false;
    // The height must use the same factor as the width. For a 512x256 atlas, 1024x512 passes at
    // 2x, while 1024x256 fails because 2 * 256 is 512.
    if (pic_h != (pic_w / w) * h) return false;
    w_out = pic_w;
    h_out = pic_h;
    return true;
}

}  // namespace

bool LoadOverride(int32_t bank, int32_t width, int32_t height, Image& image) {
    const std::string& identity = Identity();
    if (identity.empty()) return false;
    const std::string relative = "resources/fonts/" + identity + "/hd_texture_font_" + std::to_string(bank) + ".png";
    char file[4096];
    if (!Vantor_PathResolveAsset(relative.c_str(), file, sizeof file)) return false;
    return LoadPicture(file, bank, width, height, image);
}

bool LoadPicture(const char* file, int32_t bank, int32_t width, int32_t height, Image& image) {
    uint32_t w = 0, h = 0;
    if (!HeaderFits(file, width, height, w, h)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION,
                    "Vantor: ignored font bank %d PNG; expected an unchanged atlas layout at 1x, 2x, 3x or 4x", bank);
        return false;
    }
    // From here the surface is owned by this function, and each way out destroys it.
    SDL_Surface* surface = Vantor_LoadPNG(file);
    if (surface && surface->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* converted = SDL_ConvertSurface(surface, SDL_PIXELFORMAT_ABGR8888);
        // The source goes before the result is looked at, so a failed conversion leaves a null
        // surface and falls into the error branch below.
        SDL_DestroySurface(surface);
        surface = converted;
    }
    if (!surface || static_cast<uint32_t>(surface->w) != w || static_cast<uint32_t>(surface->h) != h) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vantor: could not decode font bank %d PNG: %s", bank,
                    surface ? "the picture's size differs from its header" : SDL_GetError());
        SDL_DestroySurface(surface);
        return false;
    }
    SDL_Log("Vantor: loaded HD font bank %d (%ux%u)", bank, w, h);
    const size_t row = size_t{w} * 4;
    // The image is first written here, after the last check, which keeps it untouched on every
    // false return.
    image.width = w;
    image.height = h;
    image.pixels.resize(row * h);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    // Rows are copied one at a time because the surface's pitch may be larger than the packed row;
    // 1024 pixels make a row of 4096 bytes.
    for (uint32_t y = 0; y < h; ++y) std::memcpy(image.pixels.data() + row * y, pixels + size_t(surface->pitch) * y, row);
    SDL_DestroySurface(surface);
    return true;
}

}  // namespace VantorFonts
