// Messages printed at a position by the option screens' helper: a message
// with page ends goes through the page printer and waits at its first page,
// one without is printed whole, aligned by its first line.
#include "game/outgame/option_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/2d/font.h"
#include "game/2d/message.h"
#include "tools/gamedata/text_writer.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace RendererDrawFixture;

// The top-left corners of the glyph quads recorded so far.
std::vector<std::pair<int, int>> GlyphCorners() {
    std::vector<std::pair<int, int>> out;
    for (const DrawCommand& c : g_renderer.frame.draws) {
        for (uint32_t q = 0; q + 6 <= c.vertex_count; q += 6) {
            const SpriteVertex& v = g_renderer.frame.vertices[c.first_vertex + q];
            out.emplace_back(static_cast<int>(std::lround((v.x + 1.0f) * 320.0f)),
                             static_cast<int>(std::lround((1.0f - v.y) * 224.0f)));
        }
    }
    return out;
}

class PrintAtPosition : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        MsgInit();
        pack_ = TestText::GlyphBankPack({0});
        std::memcpy(Vantor_GetHostPointer(FONT_ADDR_MAIN), pack_.data(), pack_.size());
        // Message 0: glyphs 0 | page end | 1 2; message 1: glyphs 0 1, a new
        // line, glyph 2.
        TestText::Install(TestText::TextFile({{{0, 0xFB, 0xFE, 1, 2, 0xFB, 0xFF}, {0, 1, 0xFE, 2, 0xFF}}}));
    }
    void TearDown() override {
        MsgSetTextSize(0);
        std::memset(Vantor_GetHostPointer(FONT_ADDR_MAIN), 0, pack_.size());
        RecordingTest::TearDown();
    }
    std::vector<uint8_t> pack_;
};

TEST_F(PrintAtPosition, PagedMessagesWaitAtTheirPagePlainOnesPrintWhole) {
    const int32_t pos[2] = {200, 100};
    EXPECT_EQ(PrintMsgPos(0, 0, pos, 0, 128, 0, 0), 1);
    EXPECT_EQ(GlyphCorners(), (std::vector<std::pair<int, int>>{{200, 100}}));
    EXPECT_EQ(MsgIsPageWait(), 1);

    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    const int width = MsgGetLineWidth(GetMsgDataAddr(0, 1), nullptr);
    EXPECT_EQ(PrintMsgPos(0, 1, pos, 0, 128, 0, 1), 1);  // right-aligned by its first line
    const std::vector<std::pair<int, int>> g = GlyphCorners();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0], std::make_pair(200 - width, 100));
    EXPECT_EQ(g[2], std::make_pair(200 - width, 124));  // the second line under the first

    // A message outside the text file prints nothing.
    Vantor_RendererEndFrame();
    Vantor_RendererBeginFrame();
    EXPECT_EQ(PrintMsgPos(0, 7, pos, 0, 128, 0, 0), 1);
    EXPECT_TRUE(GlyphCorners().empty());
}

}  // namespace
