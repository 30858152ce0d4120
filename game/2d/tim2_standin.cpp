/*
 * Uploads the first picture of a TIM2 file to GS memory straight from its header fields.
 * Tim2GetFirstPicture finds the header, MakeTim2SendPacket_3Dpkt sends the pixels, and it then
 * calls MakeClutDirect for the colour table. No file size is passed in, so the caller must hand
 * over a complete file.
 */
#include "game/2d/tim2_standin.h"

#include "ps2/gs_upload.h"
#include "ps2/libgraph.h"

#include <cstring>

namespace {

template <typename T>
T Read(const uint8_t* p) {
    T v;
    // Copied rather than cast, because a field's address may not be aligned for T.
    std::memcpy(&v, p, sizeof v);
    return v;
}

sceGsTex0 Tex0Of(const uint8_t* pic) {
    sceGsTex0 t;
    std::memcpy(&t, pic + 24, 8);
    return t;
}

}  // namespace

void* Tim2GetFirstPicture(void* tim2) {
    if (!tim2) return nullptr;
    auto* p = static_cast<uint8_t*>(tim2);
    if (p[5] == 0) return p + 16;
    if (p[5] == 1) return p + 128;
    return nullptr;
}

void MakeClutDirect(void* tim2, int base, int clut_block) {
    auto* pic = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (!pic || Read<uint32_t>(pic + 4) == 0) return;
    const int colours = Read<uint16_t>(pic + 14);
    // 16 colours are sent as 8 x 2 and 256 as 16 x 16; fewer than 16 are not sent.
    if (colours < 16) return;
    const int block = clut_block >= 0 ? clut_block : base + static_cast<int>(Tex0Of(pic).CBP);
    const short w = colours == 16 ? 8 : 16;
    const short h = colours == 16 ? 2 : static_cast<short>(colours / 16);
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, static_cast<short>(block), 1, 0, 0, 0, w, h);
    // The table lies behind the header and the pixels, hence header size plus image size.
    Vantor_GsUpload(&image, pic + Read<uint16_t>(pic + 12) + Read<uint32_t>(pic + 8));
}

void MakeTim2SendPacket_3Dpkt(void* tim2, int base, int pixel_block, int clut_block) {
    auto* pic = static_cast<const uint8_t*>(Tim2GetFirstPicture(tim2));
    if (!pic) return;
    const sceGsTex0 t = Tex0Of(pic);
    const short w = static_cast<short>(Read<uint16_t>(pic + 20));
    const short h = static_cast<short>(Read<uint16_t>(pic + 22));
    if (Read<uint32_t>(pic + 8) != 0 && w != 0 && h != 0) {
        const int block = pixel_block >= 0 ? pixel_block : base + static_cast<int>(t.TBP0);
        sceGsLoadImage image;
        sceGsSetDefLoadImage(&image, static_cast<short>(block), static_cast<short>(t.TBW), static_cast<short>(t.PSM),
                             0, 0, w, h);
        Vantor_GsUpload(&image, pic + Read<uint16_t>(pic + 12));
    }
    // Outside the pixel test, so the table is still sent when the picture has no pixels.
    MakeClutDirect(tim2, base, clut_block);
}
