/*
 * Builds a text file with two levels of offset tables, copies it into the console's memory, and
 * makes font packs whose pages take their format and memory placement from the game's own bank
 * table. Offsets in the text file count from its start.
 */
#include "tools/gamedata/text_writer.h"

#include <cstring>

#include "game/2d/font.h"
#include "game/2d/message.h"
#include "tools/gamedata/tim2_writer.h"
#include "vantor/vantor_memory.h"

namespace TestText {

std::vector<uint8_t> TextFile(const std::vector<std::vector<Message>>& groups) {
    std::vector<uint8_t> file(4 * groups.size(), 0);
    std::vector<size_t> tables;
    // All tables are reserved before the first message. Groups of 1 and 2 messages put their
    // tables at 8 and 12 and the first message at 20.
    for (const auto& group : groups) {
        // The count of tables is still this group's index here, so the offset must be written
        // before the push.
        TestTim2::Put(file, 4 * tables.size(), file.size(), 4);
        tables.push_back(file.size());
        file.resize(file.size() + 4 * group.size(), 0);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t m = 0; m < groups[g].size(); ++m) {
            TestTim2::Put(file, tables[g] + 4 * m, file.size(), 4);
            // Copied as given with no terminator added, so a message must bring its own end code.
            file.insert(file.end(), groups[g][m].begin(), groups[g][m].end());
        }
    }
    return file;
}

void Install(const std::vector<uint8_t>& file) {
    std::memcpy(Vantor_GetHostPointer(MSG_TEXT_ADDR), file.data(), file.size());
    MsgSetTextSize(static_cast<uint32_t>(file.size()));
}

std::vector<uint8_t> GlyphBankPack(const std::vector<int>& banks, const std::vector<uint8_t>& texels,
                                   const std::vector<uint8_t>& colour_table) {
    std::vector<std::vector<uint8_t>> pages;
    for (int bank : banks) {
        // Each bank number indexes the table directly and must be a valid entry.
        const uint64_t tex0 = font_bank_tex0[bank];
        TestTim2::Tim2Spec s;
        s.psm = static_cast<int>(tex0 >> 20 & 0x3F);
        s.width = 512, s.height = 256;
        s.tbp = static_cast<int>(tex0 & 0x3FFF);
        s.tbw = static_cast<int>(tex0 >> 14 & 0x3F);
        s.cbp = static_cast<int>(tex0 >> 37 & 0x3FFF);
        s.colours = 16;
        // Gives each bank's page a different pattern when no texels are given.
        s.seed = static_cast<uint8_t>(bank + 1);
        s.texels = texels;
        s.colour_table = colour_table;
        pages.push_back(TestTim2::MakeTim2(s));
    }
    return TestTim2::MakePack(pages, true);
}

}  // namespace TestText
