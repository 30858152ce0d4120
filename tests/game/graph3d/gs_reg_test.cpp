// The GS register cache: start-up state, mirroring into the renderer, the
// packets it appends, and the screen capture.
#include "game/graph3d/gs_reg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/system/packet_buf_mgr.h"
#include "game/system/sys_wrk.h"
#include "ps2/libgraph.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace GsRegCases {

namespace {

using namespace VantorRenderer;

constexpr uint64_t kAlphaAddAlpha = 0x48;  // Cs, 0, As, Cd
constexpr uint64_t kAlphaNormal = 0x44;

uint64_t Scissor(int x0, int x1, int y0, int y1) {
    return uint64_t(x0) | uint64_t(x1) << 16 | uint64_t(y0) << 32 | uint64_t(y1) << 48;
}

const uint32_t* Words(uint32_t address) { return reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(address)); }

TEST(GsRegCache, StartUpState) {
    InitGsRegCache();
    for (int reg : {0x00, 0x06, 0x3F, 0x4C, 0x7F}) EXPECT_EQ(gs_reg_cache[reg], ~uint64_t{0}) << reg;
    for (const GS_REG_SET& set : gs_reg_init) EXPECT_EQ(*GetGsRegCached(int(set.reg)), set.value) << set.reg;
    for (const GS_REG_SET& set : gs_reg_default) EXPECT_EQ(GetGsRegCache()[set.reg], set.value) << set.reg;
    EXPECT_EQ(gs_reg_cache[GS_REG_XYOFFSET_1], 0x720000006C00u);
    // The renderer starts from the default set.
    EXPECT_EQ(g_renderer.gs.scissor[0], 0);
    EXPECT_EQ(g_renderer.gs.scissor[2], 639);
    EXPECT_EQ(g_renderer.gs.scissor[3], 447);
    EXPECT_EQ(g_renderer.gs.blend_mode, kBlendNormal);
    EXPECT_TRUE(g_renderer.gs.depth_write);
    EXPECT_EQ(g_renderer.gs.ztst, kDepthGequal);
}

TEST(GsRegCache, OnlyContextOneOfFourRegistersIsMirrored) {
    InitGsRegCache();
    SetGsRegCached(kAlphaAddAlpha, GS_REG_ALPHA_1, 1);
    EXPECT_EQ(g_renderer.gs.blend_mode, kBlendAddAlpha);
    SetGsRegCached(kAlphaNormal, GS_REG_ALPHA_2, 1);
    EXPECT_EQ(gs_reg_cache[GS_REG_ALPHA_2], kAlphaNormal);
    EXPECT_EQ(g_renderer.gs.blend_mode, kBlendAddAlpha);
    g3dSetGsRegister(kAlphaNormal, GS_REG_ALPHA_1, 1);
    EXPECT_EQ(g_renderer.gs.blend_mode, kBlendNormal);

    SetGsRegCached(0x100000000ull, GS_REG_ZBUF_2, 1);
    EXPECT_TRUE(g_renderer.gs.depth_write);
    SetGsRegCached(0x100000000ull, GS_REG_ZBUF_1, 1);
    EXPECT_FALSE(g_renderer.gs.depth_write);
    SetGsRegCached(0x30000, GS_REG_TEST_1, 1);  // depth test always
    EXPECT_EQ(g_renderer.gs.ztst, kDepthAlways);

    // Mode -1 writes nothing at all.
    const uint32_t cur = GetPacketBufMgr()->cur[GetPacketBufMgr()->index];
    EXPECT_EQ(SetGsRegCached(kAlphaAddAlpha, GS_REG_ALPHA_1, -1), 1);
    EXPECT_EQ(g_renderer.gs.blend_mode, kBlendNormal);
    EXPECT_EQ(gs_reg_cache[GS_REG_ALPHA_1], kAlphaNormal);
    EXPECT_EQ(GetPacketBufMgr()->cur[GetPacketBufMgr()->index], cur);
}

TEST(GsRegCache, MultiRegisterWritesFollowArrayOrder) {
    InitGsRegCache();
    const GS_REG_SET twice[3] = {
        {Scissor(10, 20, 30, 40), GS_REG_SCISSOR_1},
        {0x1234, GS_REG_TEXA},
        {Scissor(1, 2, 3, 4), GS_REG_SCISSOR_1},
    };
    PACKET_BUF_MGR* m = GetPacketBufMgr();
    const uint32_t start = m->cur[m->index];
    EXPECT_EQ(g3dSetGsRegisters(twice, 3, 1), 1);
    EXPECT_EQ(g_renderer.gs.scissor[0], 1);
    EXPECT_EQ(g_renderer.gs.scissor[1], 3);
    EXPECT_EQ(g_renderer.gs.scissor[2], 2);
    EXPECT_EQ(g_renderer.gs.scissor[3], 4);
    EXPECT_EQ(*g3dGetGsRegisterRef(GS_REG_TEXA), 0x1234u);

    // One packet: DMA tag with DIRECT and FLUSH, GIF tag (A+D, three loops),
    // then value and register number per write.
    ASSERT_EQ(m->cur[m->index], start + 16 + 16 * 4);
    const uint32_t* tag = Words(start);
    EXPECT_EQ(tag[0], 0x10000000u | 4);
    EXPECT_EQ(tag[2], 0x11000000u);
    EXPECT_EQ(tag[3], 0x50000000u | 4);
    uint64_t body[8];
    std::memcpy(body, Words(start + 16), sizeof body);
    EXPECT_EQ(body[0], 0x1000000000008003ull);
    EXPECT_EQ(body[1], 0xEu);
    EXPECT_EQ(body[2], Scissor(10, 20, 30, 40));
    EXPECT_EQ(body[3], uint64_t(GS_REG_SCISSOR_1));
    EXPECT_EQ(body[6], Scissor(1, 2, 3, 4));

    // A count of 0 writes nothing and reports it.
    const GS_REG_SET one = {kAlphaAddAlpha, GS_REG_ALPHA_1};
    EXPECT_EQ(SetGsRegsCached(&one, 0, 1), 0);
    EXPECT_EQ(SetGsRegsCached(&one, -2, 1), 0);
    EXPECT_EQ(gs_reg_cache[GS_REG_ALPHA_1], kAlphaNormal);
    EXPECT_EQ(m->cur[m->index], start + 16 + 16 * 4);

    // The frame's defaults put everything back.
    SetDefaultGsRegs();
    EXPECT_EQ(g_renderer.gs.scissor[2], 639);
}

TEST(GsRegCache, CaptureSavesTheShownFrameAndDrawsItBack) {
    InitGsRegCache();
    ASSERT_EQ(capture_type, -1);
    const uint64_t alpha_before = gs_reg_cache[GS_REG_ALPHA_1];
    ScreenCaptureDisp(128, 128, 128, 128);  // nothing captured yet: nothing drawn
    EXPECT_EQ(gs_reg_cache[GS_REG_ALPHA_1], alpha_before);

    // The shown buffer's first pixels in GS memory reach the copy buffer and
    // are halved there.
    const uint32_t shown[2] = {0xFF0000FF, 0x01000001};
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, 4480, 10, SCE_GS_PSMCT32, 0, 0, 2, 1);
    Vantor_GsUpload(&image, shown);
    GetSysWrk()->frame_count = 6;  // even: the shown buffer is at 4480
    const uint32_t* copy = reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(0x10EF000));
    ScreenCaptureSave(2, 1);
    EXPECT_EQ(capture_type, 2);
    EXPECT_EQ(copy[0], 0x80000080u);  // rows halved in place, pairs averaged

    ScreenCaptureDisp(100, 110, 120, 64);
    EXPECT_EQ(gs_reg_cache[GS_REG_ALPHA_1], 0x64u | uint64_t{64} << 32);
    EXPECT_EQ(gs_reg_cache[GS_REG_ZBUF_1], 0x10A000118u);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEST_1], 0x30003u);
    EXPECT_EQ(gs_reg_cache[GS_REG_CLAMP_1], 5u);

    // The quarter-size capture goes through the work page, which then holds
    // the whole screen at 320x224.
    ScreenCaptureSave(1, 0);
    bool registered = false;
    for (const G2D_SCREEN_PAGE& page : g2d_screen_page) {
        if (page.tbp != 11200) continue;
        registered = true;
        EXPECT_EQ(page.w, 640);
        EXPECT_EQ(page.page_w, 320);
        EXPECT_EQ(page.page_h, 224);
    }
    EXPECT_TRUE(registered);

    ScreenCaptureSave(9, 0);  // remembered, copies nothing
    EXPECT_EQ(capture_type, 9);
}

}  // namespace

}  // namespace GsRegCases
