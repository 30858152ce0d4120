// Synthetic game text: a text file of message groups in the game's
// encoding, installed where the game keeps it, and font packs of glyph
// pages.
#pragma once

#include <cstdint>
#include <vector>

namespace TestText {

using Message = std::vector<uint8_t>;

// A text file: the offsets of the group tables, each group's table of
// message offsets, then the messages.
std::vector<uint8_t> TextFile(const std::vector<std::vector<Message>>& groups);

// Writes a text file to 0xFED000 and lets messages use all of it.
void Install(const std::vector<uint8_t>& file);

// A font pack (PK4) with one 512x256 4-bit glyph page per bank listed, each
// placed where its bank's TEX0 names it, with a 16-colour table: patterned,
// or the given texels (4-bit, the even texel in the low nibble) and table.
std::vector<uint8_t> GlyphBankPack(const std::vector<int>& banks, const std::vector<uint8_t>& texels = {},
                                   const std::vector<uint8_t>& colour_table = {});

}  // namespace TestText
