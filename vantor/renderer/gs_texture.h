// Textures out of GS local memory, named by their TEX0 value: RGBA8 decoding
// with the console's alpha convention and a colour bleed into transparent
// texels, a content hash that keys the renderer's texture cache, the byte
// range a texture depends on, and a record of which bytes a set of uploads
// covered. Everything here runs on the game thread.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vantor/renderer/gs_registers.h"

extern "C" {

// 2^TW x 2^TH texels, 4 bytes each (R, G, B, A), top row first; valid until
// the next call or until the buffer is taken. Null before the first upload,
// for a null value, a side above 4096 or a format that does not decode.
// Writes the texture's hash through `hash` when it is not null.
const uint8_t* Vantor_GsDownloadTexture(const sceGsTex0* tex0, uint64_t* hash);

// 0 means no texture.
uint64_t Vantor_GetTextureHash(const sceGsTex0* tex0);

// Bounding range of the texels and, for indexed formats, the colour table.
// 0 and 0 for an unsupported format; nothing is written when either pointer
// is null.
void Vantor_GetTextureGsRegion(const sceGsTex0* tex0, int* first_byte, int* byte_count);

}  // extern "C"

namespace Vantor::GS {

// Moves the last decoded texture out; the shared buffer is left empty.
std::vector<uint8_t> TakeDownloadedTexture();

uint64_t HashBytes(const void* data, int64_t length, uint64_t seed);

// Which GS bytes a set of uploads has written: whole 256-byte blocks as
// single bits, nibble masks for blocks written in part.
class UploadCoverage {
public:
    UploadCoverage();
    void Clear();
    void Mark(int psm, int bp, int bw, int x, int y, int w, int h);
    bool Marked(int psm, int bp, int bw, int x, int y, int w, int h) const;
    void Add(const sceGsLoadImage& image);
    bool Covers(const sceGsTex0& tex0) const;

private:
    using NibbleMask = std::array<uint64_t, 8>;
    std::vector<uint64_t> blocks_;
    std::unordered_map<uint32_t, NibbleMask> partial_;
};

}  // namespace Vantor::GS
