// The game text over a synthetic text file: where glyphs land and with
// which colours, the codes of the encoding, line widths and alignment, the
// page printer's states, the number printers, and text files whose offsets
// or messages run outside them.
#include "game/2d/message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/2d/font.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/mc_ctrl.h"
#include "tools/gamedata/text_writer.h"
#include "tools/gamedata/tim2_writer.h"
#include "vantor/renderer/gs_memory.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace RendererDrawFixture;
using TestText::Message;

// One glyph quad as the renderer recorded it.
struct Glyph {
    int x, y;  // top left in frame pixels
    int u, v;  // top-left texel
    int r, g, b, a;
};

std::vector<Glyph> Glyphs() {
    std::vector<Glyph> out;
    for (const DrawCommand& c : g_renderer.frame.draws) {
        for (uint32_t q = 0; q + 6 <= c.vertex_count; q += 6) {
            const SpriteVertex& v = g_renderer.frame.vertices[c.first_vertex + q];
            auto round = [](float f) { return static_cast<int>(std::lround(f)); };
            out.push_back({round((v.x + 1.0f) * 320.0f), round((1.0f - v.y) * 224.0f),
                           round(v.u * static_cast<float>(c.texture_width)),
                           round(v.v * static_cast<float>(c.texture_height)), round(v.r * 128), round(v.g * 128),
                           round(v.b * 128), round(v.a * 128)});
        }
    }
    return out;
}

std::vector<int> Xs() {
    std::vector<int> xs;
    for (const Glyph& g : Glyphs()) xs.push_back(g.x);
    return xs;
}

// The glyph of bank 0 whose texels start at (u, v).
int GlyphAt(const Glyph& g) { return g.v / 24 * 21 + g.u / 24; }

class GameText : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        MsgInit();
        mc_info.port = 0;
        // Glyph pages in GS memory, as the boot screens leave them.
        pack_ = TestText::GlyphBankPack({0, 7});
        std::memcpy(Vantor_GetHostPointer(FONT_ADDR_MAIN), pack_.data(), pack_.size());
        FontTexSendVram();
    }
    void TearDown() override {
        MsgSetTextSize(0);
        std::memset(Vantor_GetHostPointer(FONT_ADDR_MAIN), 0, pack_.size());
        RecordingTest::TearDown();
    }
    // Prints a program-made text as one record at (x, y) with gap x_gap.
    int Print(const Message& text, int x, int y = 50, int x_gap = 0, int one_line = 0) {
        text_ = text;
        MsgDispStrInit(&str_, text_.data(), x, y, 0, 128, 0, x_gap, 3);
        return PrintMsgZ(&str_, one_line);
    }
    void Clear() {
        Vantor_RendererEndFrame();
        Vantor_RendererBeginFrame();
    }

    Message text_;
    DISP_STR str_{};
    std::vector<uint8_t> pack_;
};

TEST_F(GameText, GlyphsAdvanceByTheirWidthsAndGap) {
    Print({0, 1, 0xFF}, 100, 50, 2);
    const std::vector<Glyph> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x, 100);
    EXPECT_EQ(g[1].x, 112);
    EXPECT_EQ(g[1].y, 50);
    EXPECT_EQ(GlyphAt(g[1]), 1);
    const Message line = {0, 1, 0xFF};
    EXPECT_EQ(MsgGetLineWidth(line.data(), nullptr), 23);

    // Alignment of the same line: right and centred.
    Clear();
    PrintMsg_ArrangeOneLine(line.data(), 200, 10, 0, 128, 0, 0, 0, 1);
    EXPECT_EQ(Glyphs().at(0).x, 177);
    Clear();
    PrintMsg_ArrangeOneLine(line.data(), 200, 10, 0, 128, 0, 0, 0, 2);
    EXPECT_EQ(Glyphs().at(0).x, 189);

    // Texels of the glyph page, and a glyph of another bank.
    Clear();
    Print({22, 0xF3, 209, 0xFF}, 0);
    const std::vector<Glyph> t = Glyphs();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].u, 24);
    EXPECT_EQ(t[0].v, 24);
    EXPECT_EQ(t[1].x, GetFontSize(0, 22));
    EXPECT_EQ(t[1].u, 24 * (209 % 21));
    EXPECT_EQ(t[1].v, 24 * 9);
    EXPECT_EQ(GetFontSize(4, 209), 14);
    EXPECT_EQ(GetFontSize(6, 194), 5);
    EXPECT_EQ(GetFontSize(5, 194), 24);
}

TEST_F(GameText, LinesPagesAndTheRecord) {
    // A new line returns to the start x and moves down by 24 + y_gap; in
    // one-line mode the record stops after it.
    EXPECT_EQ(Print({0, 0xFE, 1, 0xFF}, 40, 50, 0, 1), 1);
    EXPECT_EQ(Glyphs().size(), 1u);
    EXPECT_EQ(str_.text, text_.data() + 2);
    EXPECT_EQ(str_.y, 50 + 24 + 3);
    EXPECT_EQ(PrintMsg(&str_, 0), 1);
    EXPECT_EQ(Glyphs().at(1).x, 40);
    EXPECT_EQ(Glyphs().at(1).y, 77);
    EXPECT_EQ(str_.text, text_.data() + 4);

    // The environments: MsgPrintData leaves the depth state alone.
    const uint64_t* test = GetGsRegCached(GS_REG_TEST_1);
    const uint64_t* alpha = GetGsRegCached(GS_REG_ALPHA_1);
    SetGsRegCached(0x30003, GS_REG_TEST_1, 1);
    MsgPrintData(text_.data(), 0, 0, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(*test, 0x30003u);
    EXPECT_EQ(*alpha, 0x8000000044u);
    PrintMsg_ArrangeOneLine(text_.data(), 0, 0, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(*test, 0x5000Du);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0xA000118u);
    MsgSetSubtractMode(1);
    MsgPrintData(text_.data(), 0, 0, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(*alpha, 0x42u);
    MsgSetSubtractMode(0);

    // A descriptor copied into a record: priority as is, gaps cleared.
    const STR_DAT data{text_.data(), 5, 6, 0, 1, 2, 3, 100, 160};
    DISP_STR copy;
    copy.x_gap = copy.y_gap = copy.count = 9;
    CopyStrDToStr(&copy, &data);
    EXPECT_EQ(copy.text, text_.data());
    EXPECT_EQ(copy.y, 6);
    EXPECT_EQ(copy.b, 3u);
    EXPECT_EQ(copy.pri, 160u);
    EXPECT_EQ(copy.x_gap + copy.y_gap + copy.count, 0);
    // Built from printer arguments, the priority is (pri x 16) & 0xFF.
    MsgDispStrInit(&copy, text_.data(), 0, 0, 0, 128, 15, 0, 0);
    EXPECT_EQ(copy.pri, 240u);
    MsgDispStrInit(&copy, text_.data(), 0, 0, 0, 128, 160, 0, 0);
    EXPECT_EQ(copy.pri, 0u);

    const uint8_t* next = reinterpret_cast<const uint8_t*>(1);
    const Message two = {0, 0xFE, 1, 0xFB};
    EXPECT_EQ(MsgGetLineWidth(two.data(), &next), 10);
    EXPECT_EQ(next, two.data() + 2);
    EXPECT_EQ(MsgGetLineWidth(two.data() + 2, &next), 13);
    EXPECT_EQ(next, nullptr);
}

TEST_F(GameText, CodesOfTheEncoding) {
    struct Case {
        Message text;
        int glyphs;
        int r, g, b;
        int width;
    };
    SetCurColorRGB(10, 20, 30);
    const Case cases[] = {
        {{0xFD, 0x2D, 0, 0xFF}, 1, 10, 20, 30, 10},            // current colour
        {{0xFD, 0x09, 0, 0xFF}, 1, 0, 0, 0, 10},               // black
        {{0xFD, 0x2E, 0, 0xFF}, 1, 230, 230, 230, 10},          // above 45: skipped
        {{0xFD, 0xFF, 0xF9, 0, 0xFF}, 1, 10, 20, 30, 10},       // 0xF9: current colour
        {{0, 0xFA, 0xFB, 0xFF, 1, 0xFF}, 2, 230, 230, 230, 23},  // arguments skipped
        {{0xD2, 0xEF, 0xF0, 210, 0, 0xFF}, 1, 230, 230, 230, 10},  // glyphs outside a bank
    };
    for (const Case& c : cases) {
        Clear();
        Print(c.text, 0);
        const std::vector<Glyph> g = Glyphs();
        ASSERT_EQ(static_cast<int>(g.size()), c.glyphs) << int(c.text[1]);
        EXPECT_EQ(g[0].x, 0);
        EXPECT_EQ(g[0].r, c.r);
        EXPECT_EQ(g[0].g, c.g);
        EXPECT_EQ(g[0].b, c.b);
        EXPECT_EQ(MsgGetLineWidth(c.text.data(), nullptr), c.width);
    }

    // The inserted number: the card slot for argument 0, "0" otherwise.
    mc_info.port = 1;
    for (const auto& [argument, glyph] : {std::pair{0, 65}, {5, 63}}) {
        Clear();
        const Message text = {0xFC, static_cast<uint8_t>(argument), 0, 0xFF};
        Print(text, 0);
        const std::vector<Glyph> g = Glyphs();
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(GlyphAt(g[0]), glyph);
        EXPECT_EQ(g[1].x, 14);
        EXPECT_EQ(MsgGetLineWidth(text.data(), nullptr), 24);
    }

    // Inverted mode: colours turned over, alpha kept.
    Clear();
    MsgSetSubtractMode(1);
    Print({0xFD, 0x09, 0, 0xFF}, 0);
    EXPECT_EQ(Glyphs().at(0).r, 255);
    EXPECT_EQ(Glyphs().at(0).b, 255);
    EXPECT_EQ(Glyphs().at(0).a, 128);
    MsgReset();
    Clear();
    Print({0xFD, 0x09, 0, 0xFF}, 0);
    EXPECT_EQ(Glyphs().at(0).r, 0);
}

TEST_F(GameText, PagedMessages) {
    // Group 1 message 0: P0 = glyph 0, P1 = glyphs 1 and 2; message 1 has
    // no page end.
    TestText::Install(TestText::TextFile({{{5, 0xFF}}, {{0, 0xFB, 0xFE, 1, 2, 0xFB, 0xFF}, {3, 4, 0xFF}}}));
    EXPECT_EQ(MsgGetPageBreakNum(1, 0), 2);
    EXPECT_EQ(MsgGetPageBreakNum(1, 1), 0);

    MsgPrintPage(1, 0, 300, 100, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(MsgIsPageWait(), 1);
    ASSERT_EQ(Glyphs().size(), 1u);
    EXPECT_EQ(GlyphAt(Glyphs()[0]), 0);

    MsgPageNext();
    EXPECT_EQ(MsgGetPage(), 1);
    Clear();
    MsgPrintPage(1, 0, 300, 100, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(MsgIsPageWait(), 1);
    std::vector<Glyph> g = Glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x, 300);
    EXPECT_EQ(g[0].y, 124);  // the new line of page 1
    EXPECT_EQ(GlyphAt(g[1]), 2);

    // Beyond the last page: brought back one page per call, finished.
    MsgPageNext();
    Clear();
    MsgPrintPage(1, 0, 300, 100, 0, 128, 0, 0, 0, 0);
    EXPECT_TRUE(Glyphs().empty());
    EXPECT_EQ(MsgIsPageWait(), 0);
    EXPECT_EQ(MsgGetPage(), 1);
    MsgPageNext();  // not waiting: nothing
    EXPECT_EQ(MsgGetPage(), 1);

    // Another message starts on its first page and finishes.
    Clear();
    MsgPrintPage(1, 1, 300, 100, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(Glyphs().size(), 2u);
    EXPECT_EQ(MsgIsPageWait(), 0);
    EXPECT_EQ(MsgGetPage(), 0);
}

TEST_F(GameText, TextFileOffsetsAreChecked) {
    // Group 0: message 0 fine, message 1 points past the end; group 1's
    // table lies past the end; the last message runs to the end unended.
    std::vector<uint8_t> file = TestText::TextFile({{{7, 0xFF}, {8, 0xFF}}, {{9, 0xFF}}, {{1, 2}}});
    TestTim2::Put(file, 16, 0x7FFFFFF0, 4);  // group 0, message 1
    TestTim2::Put(file, 4, 0xFFFFFFFC, 4);   // group 1's table
    TestText::Install(file);
    EXPECT_NE(GetMsgDataAddr(0, 0), nullptr);
    EXPECT_EQ(GetMsgDataAddr(0, 1), nullptr);
    EXPECT_EQ(GetMsgDataAddr(1, 0), nullptr);
    EXPECT_EQ(GetMsgDataAddr(100, 0), nullptr);
    EXPECT_EQ(GetMsgDataAddr(-1, 0), nullptr);
    EXPECT_EQ(GetMsgDataAddr(0, -1), nullptr);
    MsgPrintPage(0, 1, 0, 0, 0, 128, 0, 0, 0, 0);
    MsgPrintPage(1, 0, 0, 0, 0, 128, 0, 0, 0, 0);
    EXPECT_TRUE(Glyphs().empty());

    // The unended message stops at the end of the file.
    MsgPrintPage(2, 0, 0, 0, 0, 128, 0, 0, 0, 0);
    EXPECT_EQ(Glyphs().size(), 2u);
    EXPECT_EQ(MsgIsPageWait(), 0);
    EXPECT_EQ(MsgGetPageBreakNum(2, 0), 0);
    const uint8_t* next = nullptr;
    EXPECT_EQ(MsgGetLineWidth(GetMsgDataAddr(2, 0), &next), 25);

    // A record that has reached the end of the file stays there, whatever
    // lies beyond it.
    Clear();
    DISP_STR str;
    MsgDispStrInit(&str, GetMsgDataAddr(2, 0), 0, 0, 0, 128, 0, 0, 0);
    Vantor_GetHostPointer(MSG_TEXT_ADDR)[file.size()] = 0;  // a glyph just past the file
    PrintMsg(&str, 1);
    EXPECT_EQ(str.text, GetMsgDataAddr(2, 0) + 2);
    PrintMsg(&str, 1);
    EXPECT_EQ(str.text, GetMsgDataAddr(2, 0) + 2);
    EXPECT_EQ(Glyphs().size(), 2u);

    MsgSetTextSize(0);
    EXPECT_EQ(GetMsgDataAddr(0, 0), nullptr);
}

TEST_F(GameText, NumberPrinters) {
    struct Case {
        int value, digits, style, leading;
        std::vector<int> xs;
        std::vector<int> glyphs;
    };
    const Case cases[] = {
        {1234, 0, 1, 0, {10, 22, 34, 46}, {64, 65, 66, 67}},  // PrintNumber, style 1
        {1234, 0, 0, 0, {10, 34, 58, 82}, {54, 55, 56, 57}},  // style 0
        {0, 0, 1, 0, {}, {}},
        {123456789, 0, 1, 0, {10, 22, 34, 46, 58, 70, 82}, {66, 67, 68, 69, 70, 71, 72}},  // last seven digits
        {1234, 0, 2, 0, {}, {}},
        {7, 3, 0, 0, {46}, {60}},  // PrintNumber_N: "  7"
        {7, 3, 0, 1, {10, 28, 46}, {53, 53, 60}},  // "007"
        {1234, 3, 1, 0, {10, 24, 38}, {65, 66, 67}},  // "234"
        {0, 2, 1, 0, {24}, {63}},
        {0, 2, 1, 2, {}, {}},
        {105, 4, 1, 0, {24, 38, 52}, {64, 63, 68}},  // a 0 inside the number is drawn
        {5, 0, 1, 1, {}, {}},
    };
    for (const Case& c : cases) {
        Clear();
        if (c.digits == 0 && c.leading == 0) PrintNumber(c.value, 10, 20, 45, 128, 1, c.style);
        else PrintNumber_N(c.value, c.digits, 10, 20, 45, 128, 1, c.style, c.leading);
        std::vector<int> glyphs;
        for (const Glyph& g : Glyphs()) glyphs.push_back(GlyphAt(g));
        EXPECT_EQ(Xs(), c.xs) << c.value << " " << c.digits;
        EXPECT_EQ(glyphs, c.glyphs) << c.value << " " << c.digits;
    }
}

TEST_F(GameText, FontPacksReachGsMemory) {
    // Bank 7's page is plain 4-bit at block 0x2BC0: its first texels are
    // the picture's first bytes.
    uint8_t texels[8];
    sceGsStoreImage image;
    sceGsSetDefStoreImage(&image, 0x2BC0, 8, SCE_GS_PSMT4, 0, 0, 16, 1);
    sceGsExecStoreImage(&image, texels);
    const uint8_t* page = pack_.data() + pack_.size() - 64 - 65536;  // the last entry's pixels
    EXPECT_EQ(std::memcmp(texels, page, 8), 0);
}

}  // namespace
