#include "game/2d/font.h"

#include <SDL3/SDL_log.h>

#include "game/2d/tim2.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "vantor/vantor_memory.h"

// Banks 0-2 and 3-6 share page blocks in the upper bytes of the screen's
// 32-bit pixels (4HL and 4HH layouts); banks 7-9 are plain 4-bit pages.
const uint64_t font_bank_tex0[FONT_BANKS] = {
    0x2007F80626420000, 0x2007F82626420800, 0x2007F84626421000, 0x2007F80626C20000, 0x2007F82626C20800,
    0x2007F84626C21000, 0x2007F86626C21800, 0x2005D80625422BC0, 0x2005D82625422CC0, 0x2005D84625422DC0,
};

namespace {

// Bank 0's advance widths; every other bank is 24 wide but for two glyphs.
constexpr uint8_t kBank0Widths[FONT_GLYPHS] = {
    10, 13, 12, 11, 12, 11, 11, 12, 12, 7,  9,  13, 11, 15, 12, 12, 11, 13, 12, 11, 13,  // 0-20
    12, 13, 17, 13, 12, 11, 8,  10, 9,  10, 9,  8,  10, 11, 8,  8,  10, 8,  14, 10, 10,  // 21-41
    10, 10, 8,  9,  7,  10, 10, 13, 10, 10, 8,  14, 14, 14, 14, 14, 14, 14, 14, 14, 14,  // 42-62
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 20, 20, 20, 20, 14, 14, 6,  10, 10, 11, 6,   // 63-83
    14, 10, 9,  11, 6,  6,  18, 9,  24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,  // 84-104
    24, 24, 24, 24, 13, 24, 9,  24, 13, 13, 13, 13, 11, 11, 11, 11, 8,  8,  8,  9,  12,  // 105-125
    12, 12, 12, 12, 12, 12, 12, 12, 10, 24, 24, 24, 8,  8,  8,  8,  9,  9,  9,  9,  8,   // 126-146
    8,  8,  8,  10, 10, 10, 10, 10, 10, 10, 10, 24, 8,  8,  10, 10, 24, 14, 12, 12, 24,  // 147-167
    24, 24, 9,  8,  13, 24, 24, 9,  18, 14, 10, 11, 14, 9,  9,  8,  10, 12, 8,  7,  24,  // 168-188
    24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,  // 189-209
};

// Room for each file before the next fixed buffer.
constexpr uint32_t kMainRoom = FONT_ADDR_EX - FONT_ADDR_MAIN;
constexpr uint32_t kExRoom = 0x10EF000 - FONT_ADDR_EX;  // the first screen-copy buffer

// Each pack's size as requested; before any request a pack may fill its
// whole buffer.
uint32_t font_pack_bytes[2] = {kMainRoom, kExRoom};
bool font_pack_refused[2];

void Request(int pack, int file, uint32_t address, uint32_t room) {
    const int size = GetFileSize(file);
    if (size < 0 || static_cast<uint32_t>(size) > room) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vantor fonts: font file %d (%d bytes) does not fit its buffer", file, size);
        return;
    }
    font_pack_bytes[pack] = static_cast<uint32_t>(size);
    font_pack_refused[pack] = false;
    LoadReq(file, Vantor_GetHostPointer(address));
}

void Send(int pack, uint32_t address) {
    if (PK4SendVramSized(Vantor_GetHostPointer(address), font_pack_bytes[pack], 0, -1, -1) || font_pack_refused[pack])
        return;
    font_pack_refused[pack] = true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vantor fonts: font pack %d is damaged (its entry count exceeds its %u bytes)",
                pack, font_pack_bytes[pack]);
}

}  // namespace

bool FontIsGlyph(int bank, int glyph) { return bank >= 0 && bank < FONT_BANKS && glyph >= 0 && glyph < FONT_GLYPHS; }

int GetFontSize(int bank, int glyph) {
    if (!FontIsGlyph(bank, glyph)) return 0;
    if (bank == 0) return kBank0Widths[glyph];
    if (bank == 4 && glyph == 209) return 14;
    if (bank == 6 && glyph == 194) return 5;
    return FONT_GLYPH_SIZE;
}

void FontTexLoadReq() {
    Request(0, FONT_FILE_MAIN, FONT_ADDR_MAIN, kMainRoom);
    Request(1, FONT_FILE_EX, FONT_ADDR_EX, kExRoom);
}

void FontTexSendVram() { Send(0, FONT_ADDR_MAIN); }

void FontExTexSendVram() { Send(1, FONT_ADDR_EX); }
