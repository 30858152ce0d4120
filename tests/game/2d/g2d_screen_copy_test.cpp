// Screen pages and screen copies without a device: the page table, the
// captures the copies ask the renderer for, and the emulated transfers.
#include <gtest/gtest.h>

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace RendererDrawFixture;

const G2D_SCREEN_PAGE* Page(int tbp) {
    for (const G2D_SCREEN_PAGE& page : g2d_screen_page)
        if (page.tbp == tbp) return &page;
    return nullptr;
}

bool HasSlot(uint32_t key, int w, int h) {
    for (const CaptureSlot& slot : g_renderer.captures.slots)
        if (slot.gs_addr == key && slot.width == w && slot.height == h) return true;
    return false;
}

class ScreenCopy : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        for (int tbp = 0x100; tbp < 0x200; ++tbp) G2dForgetScreenPage(tbp);
        G2dForgetScreenPage(0x2BC0);
    }
};

TEST_F(ScreenCopy, PageTableKeepsTheEightNewest) {
    for (int i = 0; i < 8; ++i) G2dRegisterScreenPage(0x100 + i, 0, 0, 640, 448, 320, 224);
    G2dRegisterScreenPage(0x101, 10, 20, 30, 40, 50, 60);  // in place, now the newest
    ASSERT_NE(Page(0x101), nullptr);
    EXPECT_EQ(Page(0x101)->x, 10);
    EXPECT_EQ(Page(0x101)->page_h, 60);
    G2dRegisterScreenPage(0x1FF, 0, 0, 640, 448, 640, 448);  // evicts the oldest
    EXPECT_EQ(Page(0x100), nullptr);
    EXPECT_NE(Page(0x1FF), nullptr);
    G2dRegisterScreenPage(0x1FE, 0, 0, 640, 448, 640, 448);  // then the next oldest, not 0x101
    EXPECT_EQ(Page(0x102), nullptr);
    EXPECT_NE(Page(0x101), nullptr);

    G2dRegisterScreenPage(0x1FD, 0, 0, 0, 448, 640, 448);  // empty sizes are ignored
    EXPECT_EQ(Page(0x1FD), nullptr);
    G2dForgetScreenPage(0x101);
    EXPECT_EQ(Page(0x101), nullptr);
}

TEST_F(ScreenCopy, CopiesAskForCapturesUnderTheirKeys) {
    // Screen to the first fixed buffer: a capture of the screen, no RAM
    // filled from the renderer.
    LocalCopyLtoB(0, 0, 0);
    EXPECT_TRUE(HasSlot(0x10EF000, 640, 448));
    // Screen to a page at half size: captured and registered.
    LocalCopyLtoL(1, 4480, 0x2BC0);
    EXPECT_TRUE(HasSlot(0x2BC0, 320, 224));
    ASSERT_NE(Page(0x2BC0), nullptr);
    EXPECT_EQ(Page(0x2BC0)->w, 640);
    EXPECT_EQ(Page(0x2BC0)->page_w, 320);
    // Page to the second buffer and the buffer back into another page.
    LocalCopyLtoB(1, 1, 0x2BC0);
    EXPECT_TRUE(HasSlot(0x117B000, 320, 224));
    LocalCopyBtoL(1, 1, 0x3000);
    EXPECT_TRUE(HasSlot(0x3000, 320, 224));
    // Page to page has no host effect; rows outside the table do nothing.
    const size_t slots = g_renderer.captures.slots.size();
    LocalCopyLtoL(0, 0x2BC0, 0x3000);
    EXPECT_EQ(LocalCopyLtoL(7, 0, 0x3000), 0);
    EXPECT_EQ(g_renderer.captures.slots.size(), slots);
}

TEST_F(ScreenCopy, OrdinaryRamGoesThroughGsMemoryAndForgetsThePage) {
    G2dRegisterScreenPage(0x2BC0, 0, 0, 640, 448, 320, 224);
    constexpr uint32_t kAddress = 0x2200000;
    auto* ram = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(kAddress));
    for (int i = 0; i < 320 * 224; ++i) ram[i] = 0x01000000u * (i & 0x7F) + static_cast<uint32_t>(i);
    LocalCopyBtoLAdrs(1, kAddress, 0x2BC0);
    EXPECT_EQ(Page(0x2BC0), nullptr);
    std::vector<uint8_t> dst(16, 0xAB);
    EXPECT_EQ(G2dHostPageReadback(0x2BC0, dst.data(), 2, 2), 0);

    // And back out to other RAM through the emulated store: the same bytes.
    constexpr uint32_t kOut = 0x2300000;
    std::memset(Vantor_GetHostPointer(kOut), 0, 320 * 224 * 4);
    LocalCopyLtoBAdrs(1, kOut, 0x2BC0);
    EXPECT_EQ(std::memcmp(Vantor_GetHostPointer(kOut), ram, 320 * 224 * 4), 0);

    // A range running past console memory is left alone.
    const auto end = static_cast<uint32_t>(VantorMemory::kMainEnd - 100);
    LocalCopyLtoBAdrs(1, end, 0x2BC0);
    LocalCopyBtoLAdrs(1, end, 0x2BC0);
    EXPECT_EQ(G2dHostPageReadback(0x2BC0, nullptr, 2, 2), 0);
}

}  // namespace
