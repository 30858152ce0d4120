/*
 * Writes single-picture TIM2 files and packs of them. MakeTim2 sizes the whole file first, then
 * fills header, texels and colours in place with Put; MakePack appends finished entries and fills
 * in their offsets as it goes.
 */
#include "tools/gamedata/tim2_writer.h"

#include <cstring>

#include "vantor/renderer/gs_memory.h"

namespace TestTim2 {

uint64_t Tex0Of(const Tim2Spec& s) {
    // The fields are not masked, so a value too wide for its field would spill into the next one.
    // Texture width and height exponents stay zero.
    return uint64_t(s.tbp) | uint64_t(s.tbw) << 14 | uint64_t(s.psm) << 20 | uint64_t(s.cbp) << 37;
}

void Put(std::vector<uint8_t>& b, size_t at, uint64_t v, int bytes) {
    // Shifting makes the byte order independent of the host; the target bytes must already exist.
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> MakeTim2(const Tim2Spec& s, std::vector<uint8_t>* pixels, std::vector<uint8_t>* clut) {
    // Format id 1 puts the picture header at 128, other ids at 16.
    const size_t at = s.format_id == 1 ? 128 : 16;
    const size_t image = static_cast<size_t>(Vantor::GS::TextureByteSize(s.psm, s.width, s.height));
    const size_t table = static_cast<size_t>(s.colours) * 4;
    std::vector<uint8_t> b(at + 48 + image + table, 0);
    std::memcpy(b.data(), "TIM2", 4);
    b[4] = 4, b[5] = static_cast<uint8_t>(s.format_id), b[6] = 1;
    // The total counts from the picture header, leaving out the bytes before it.
    Put(b, at, 48 + image + table, 4);
    Put(b, at + 4, table, 4);
    Put(b, at + 8, image, 4);
    Put(b, at + 12, 48, 2);
    Put(b, at + 14, s.colours, 2);
    Put(b, at + 20, s.width, 2);
    Put(b, at + 22, s.height, 2);
    Put(b, at + 24, Tex0Of(s), 8);
    // i * 7 repeats every 256 bytes, so i >> 8 is added to tell the runs apart: with seed 1, byte
    // 0 is 1 and byte 256 is 2. Given texels that are too short are filled up with zeros, and
    // extra ones are ignored.
    for (size_t i = 0; i < image; ++i)
        b[at + 48 + i] = s.texels.empty() ? static_cast<uint8_t>(i * 7 + s.seed + (i >> 8))
                                          : i < s.texels.size() ? s.texels[i] : 0;
    for (size_t i = 0; i < table; ++i)
        b[at + 48 + image + i] = s.colour_table.empty() ? static_cast<uint8_t>(i * 13 + s.seed)
                                                        : i < s.colour_table.size() ? s.colour_table[i] : 0;
    if (pixels) pixels->assign(b.begin() + at + 48, b.begin() + at + 48 + image);
    if (clut) clut->assign(b.begin() + at + 48 + image, b.end());
    return b;
}

std::vector<uint8_t> MakePack(const std::vector<std::vector<uint8_t>>& entries, bool headers) {
    std::vector<uint8_t> b(16 + 4 * entries.size(), 0);
    Put(b, 4, headers ? 1 : 0, 4);
    Put(b, 8, entries.size(), 4);
    // Each entry starts on a 16-byte boundary: with one entry the table ends at 20 and the entry
    // starts at 32.
    for (size_t i = 0; i < entries.size(); ++i) {
        while (b.size() % 16) b.push_back(0);
        // Taken after the padding; with headers on, it points at the entry's header rather than
        // its picture.
        Put(b, 16 + 4 * i, b.size(), 4);
        if (headers) {
            std::vector<uint8_t> head(16, 0);
            Put(head, 0, 16, 4);
            Put(head, 4, entries[i].size(), 4);
            head[8] = 'a';
            b.insert(b.end(), head.begin(), head.end());
        }
        b.insert(b.end(), entries[i].begin(), entries[i].end());
    }
    return b;
}

}  // namespace TestTim2
