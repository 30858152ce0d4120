// Decoded textures waiting to be written into their GPU textures.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

namespace VantorRenderer {

// A decoded texture waiting to be written into its GPU texture.
struct PendingTextureUpload {
    uint64_t key;
    SDL_GPUTexture* texture;
    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> pixels;
};

// Owned by renderer_texture_uploads.cpp, which writes the uploads into a
// present's (or a skipped frame's) command buffer and drops those written
// once it was submitted; the texture cache and the movie texture
// (renderer_textures.cpp) queue them. An upload stays pending across frames
// until it is written; the exit shutdown drops what is left.
struct TextureUploads {
    std::vector<PendingTextureUpload> pending;
};

}  // namespace VantorRenderer
