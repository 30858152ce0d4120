// The game text in every language, its glyph pages and the subtitle table.
#include "tools/synthdisc/synthdisc.h"

#include "game/2d/font.h"
#include "tools/gamedata/text_writer.h"
#include "tools/synthdisc/canvas.h"
#include "tools/synthdisc/synthdisc_missions.h"
#include "tools/synthdisc/synthdisc_play.h"

#include <algorithm>
#include <map>
#include <utility>

namespace SynthDisc {

namespace {

constexpr int kGlyphSize = 24;
constexpr int kGlyphsPerRow = 21;

// Bank-0 glyphs: a gap, capitals, lower case (drawn as capitals), digits and
// a few signs, each in a cell whose advance width the game knows.
int GlyphOf(char c) {
    if (c >= 'A' && c <= 'Z') return 1 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 27 + (c - 'a');
    if (c >= '0' && c <= '9') return 63 + (c - '0');
    switch (c) {
        case '.': return 79;
        case '-': return 80;
        case '/': return 81;
        case '?': return 82;
        case ',': return 83;
        case '!': return 86;
        case '\'': return 88;
        case ':': return 89;
        default: return 0;
    }
}

// A 512x256 page with every character of the font in its bank-0 cell,
// its ink centred in the glyph's advance width.
Bytes GlyphPage() {
    Canvas page(512, 256);
    std::map<int, char> cells;
    for (char c = ' '; c < 127; ++c)
        if (c == ' ' || FontGlyph(c)) cells.emplace(GlyphOf(c), c);
    for (const auto& [glyph, c] : cells) {
        const uint8_t* rows = FontGlyph(c);
        if (!rows || glyph == 0) continue;
        int first = 5, last = -1;
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 5; ++b)
                if (rows[r] & (0x10 >> b)) first = std::min(first, b), last = std::max(last, b);
        const int ink = 2 * (last - first + 1);
        const int x = kGlyphSize * (glyph % kGlyphsPerRow) + std::max(0, (GetFontSize(0, glyph) - ink) / 2) - 2 * first;
        const int y = kGlyphSize * (glyph / kGlyphsPerRow) + 5;
        page.Text(x, y, std::string(1, c), 2, Rgb(255, 255, 255));
    }
    return page.Mask4();
}

// 16 colours: index 0 clear, index 1 white.
Bytes GlyphColours() {
    Bytes table(16 * 4, 0);
    const uint32_t white = Rgb(255, 255, 255);
    for (int k = 0; k < 4; ++k) table[4 + size_t(k)] = uint8_t(white >> (8 * k));
    return table;
}

// A message in the game's encoding: '\n' starts a new line, '\f' ends a
// page, 0xFF ends it.
TestText::Message Encode(const std::string& text) {
    TestText::Message m;
    for (char c : text) m.push_back(c == '\n' ? 0xFE : c == '\f' ? 0xFB : uint8_t(GlyphOf(c)));
    m.push_back(0xFF);
    return m;
}

// The messages the boot shows: the answers of the yes/no window (group 1),
// the automatic load's messages (group 131) and the controller message
// (group 132, number 4). Every other message of the groups up to 132 is
// empty.
std::vector<std::vector<TestText::Message>> Groups() {
    const std::map<std::pair<int, int>, std::string> texts = {
        {{1, 1}, "YES"},
        {{1, 2}, "NO"},
        {{131, 0}, "CHECKING MEMORY CARD 1."},
        {{131, 2}, "MEMORY CARD 1 CANNOT BE READ."},
        {{131, 15}, "THE SYSTEM DATA COULD NOT BE LOADED."},
        {{131, 25}, "MEMORY CARD 1 HAS NO ROOM\nFOR THE SYSTEM DATA."},
        {{131, 29}, "LOADING THE SYSTEM DATA."},
        {{131, 35}, "GO ON WITHOUT LOADING?"},
        {{131, 36}, "GO ON WITHOUT LOADING?"},
        {{131, 51}, "THE SYSTEM DATA WAS NEVER SAVED."},
        {{131, 53}, "NO SYSTEM DATA ON MEMORY CARD 1."},
        {{131, 54}, "NO SYSTEM DATA ON MEMORY CARD 1."},
        {{131, 55}, "MEMORY CARD 1 IS FULL."},
        {{131, 56}, "NO MEMORY CARD IN SLOT 1."},
        {{132, 4}, "PLEASE CONNECT AN ANALOG CONTROLLER\nTO CONTROLLER PORT 1."},
    };
    std::map<std::pair<int, int>, std::string> all = texts;
    all.insert(PlayTexts().begin(), PlayTexts().end());
    all.insert(ScreenTexts().begin(), ScreenTexts().end());
    all.insert(DocumentTexts().begin(), DocumentTexts().end());
    all.insert(MemoTexts().begin(), MemoTexts().end());
    all.insert(StoryCornerTexts().begin(), StoryCornerTexts().end());
    all.insert(MissionTexts().begin(), MissionTexts().end());
    all.insert(PauseOptionTexts().begin(), PauseOptionTexts().end());
    all.insert(PuzzleTexts().begin(), PuzzleTexts().end());
    std::vector<std::vector<TestText::Message>> groups(133, std::vector<TestText::Message>(1, Encode("")));
    for (const auto& [at, text] : all) {
        auto& group = groups[size_t(at.first)];
        if (group.size() <= size_t(at.second)) group.resize(size_t(at.second) + 1, Encode(""));
        group[size_t(at.second)] = Encode(text);
    }
    return groups;
}

// Five category tables whose entries all name one entry (no voice, one line
// without text, then the end) but for the story corner's spoken line and the
// first tape's: each its voice stream, its caption for a second, then held
// until the voice ends.
Bytes Subtitles() {
    const int counts[5] = {45, 40, 12, 7, 108};
    Bytes b(5 * 4, 0);
    std::vector<size_t> tables;
    for (int c = 0; c < 5; ++c) {
        TestData::PutU32(b, 4 * size_t(c), uint32_t(b.size()));
        tables.push_back(b.size());
        b.resize(b.size() + 4 * size_t(counts[c]), 0);
    }
    auto put_entry = [&b](std::initializer_list<int16_t> words) {
        const uint32_t at = uint32_t(b.size());
        for (int16_t w : words) {
            b.push_back(uint8_t(w));
            b.push_back(uint8_t(uint16_t(w) >> 8));
        }
        return at;
    };
    const uint32_t silent = put_entry({-1, 0, -1, 30, -3, 0});
    const uint32_t spoken = put_entry({int16_t(kSpokenVoice), 0, kSpokenCaption, 30, -4, 30, -3, 0});
    const uint32_t tape = put_entry({int16_t(kTapeVoice), 0, kTapeCaption, 30, -4, 30, -3, 0});
    for (int c = 0; c < 5; ++c)
        for (int i = 0; i < counts[c]; ++i) {
            uint32_t entry = silent;
            if (c == kSpokenCategory && i == kSpokenEntry) entry = spoken;
            if (c == kTapeCategory && i == kFirstTapeEntry) entry = tape;
            TestData::PutU32(b, tables[size_t(c)] + 4 * size_t(i), entry);
        }
    return b;
}

}  // namespace

void AddText(TestData::DataSet& set) {
    const Bytes page = GlyphPage(), colours = GlyphColours();
    set.Add(kFontMain, TestText::GlyphBankPack({0}, page, colours)).name = "font_main.pk4";
    set.Add(kFontEx, TestText::GlyphBankPack({7}, page, colours)).name = "font_ex.pk4";
    const Bytes text = TestText::TextFile(Groups());
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kText + uint32_t(language), text, true).name = "text_" + std::to_string(language) + ".bin";
    set.Add(kSubtitles, Subtitles()).name = "subtitle.bin";
}

}  // namespace SynthDisc
