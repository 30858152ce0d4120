// Render targets, sprites, vector constants and the packets of the 3D
// library's console packet layer, including a full packet buffer.
#include "game/graph3d/g3dRenderTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/graph3d/g3dDma.h"
#include "game/graph3d/g3dSprite.h"
#include "game/graph3d/g3dVif1.h"
#include "game/graph3d/gra3dDma.h"
#include "game/graph3d/gra3dVu0.h"
#include "game/system/packet_buf_mgr.h"
#include "ps2/libdma.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_memory.h"

namespace {

using VantorRenderer::g_renderer;

// The packet manager keeps two buffers; index names the one being filled, and cur holds the next
// free address in each.
PACKET_BUF_MGR* Mgr() { return GetPacketBufMgr(); }
uint32_t Cur() { return Mgr()->cur[Mgr()->index]; }
// Packet positions are console addresses, which must be translated before the host can read
// through them.
const uint32_t* Words(uint32_t address) { return reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(address)); }

// The data words of the packet that starts at `start` (behind its tag).
std::vector<uint32_t> PacketWords(uint32_t start) {
    // The low 16 bits of a tag count the quadwords behind it, the tag itself not included, so the
    // data starts 16 bytes on. The words are copied, so later packets can't change them.
    const uint32_t qwc = Words(start)[0] & 0xFFFF;
    const uint32_t* data = Words(start + 16);
    return std::vector<uint32_t>(data, data + qwc * 4);
}

// Tests build packets through the library and then read the words back from the packet buffer. The
// buffer isn't rewound between tests, so positions are measured from start_, which is read last,
// after the initialisation calls.
class G3dPackets : public ::testing::Test {
protected:
    void SetUp() override {
        const G3DCREATIONDATA core = {&core_};
        g3dInitialize(&core);
        InitGsRegCache();
        start_ = Cur();
    }
    alignas(16) G3DOBJECT core_;
    uint32_t start_ = 0;
};

TEST_F(G3dPackets, RenderTargetBracketsRestoreTheDrawingRegisters) {
    CRenderTarget target;
    const RENDERTARGETCREATIONDATA data = {0x2006000620013000, 0, 0.77111465f};
    target.Create(&data);
    EXPECT_EQ(target.GetWidth(), 256);
    EXPECT_EQ(target.GetHeight(), 256);
    // Three of the registers that Begin replaces and End must bring back.
    const uint64_t frame = gs_reg_cache[GS_REG_FRAME_1];
    const uint64_t offset = gs_reg_cache[GS_REG_XYOFFSET_1];
    const uint64_t scissor = gs_reg_cache[GS_REG_SCISSOR_1];

    // A marker value: a flush writes 0 over it and can thus be seen in the cache.
    gs_reg_cache[GS_REG_TEXFLUSH] = 5;
    target.Begin();
    EXPECT_EQ(gs_reg_cache[GS_REG_TEXFLUSH], 0u);
    EXPECT_EQ(gs_reg_cache[GS_REG_FRAME_1], 0x180u | 4u << 16);  // FBP 0x3000 / 32, FBW 4, 32-bit
    // 0x7800 is 1920 * 16. It places the 256-pixel target around the middle of the coordinate
    // space, 2048 - 128 = 1920, in sixteenths of a pixel.
    EXPECT_EQ(gs_reg_cache[GS_REG_XYOFFSET_1], 0x7800u | uint64_t{0x7800} << 32);
    // Scissor edges are inclusive, so 256 pixels end at 255.
    EXPECT_EQ(gs_reg_cache[GS_REG_SCISSOR_1], 0xFFu << 16 | uint64_t{0xFF} << 48);
    EXPECT_EQ(g_renderer.gs.scissor[2], 255);
    EXPECT_EQ(g_renderer.gs.scissor[3], 255);

    gs_reg_cache[GS_REG_TEXFLUSH] = 5;
    // If the second Begin saved the registers again, it would save the target's own values and End
    // could not bring back the earlier ones.
    target.Begin();  // only flushes
    EXPECT_EQ(gs_reg_cache[GS_REG_TEXFLUSH], 0u);
    target.End();
    EXPECT_EQ(gs_reg_cache[GS_REG_FRAME_1], frame);
    EXPECT_EQ(gs_reg_cache[GS_REG_XYOFFSET_1], offset);
    EXPECT_EQ(gs_reg_cache[GS_REG_SCISSOR_1], scissor);
    // The renderer's own scissor returns to the full 640 by 448 screen along with the register.
    EXPECT_EQ(g_renderer.gs.scissor[2], 639);
    EXPECT_EQ(g_renderer.gs.scissor[3], 447);

    // A value that End would overwrite if it restored its saved registers a second time.
    SetGsRegCached(0x1234, GS_REG_XYOFFSET_1, 1);
    target.End();  // not begun: nothing
    EXPECT_EQ(gs_reg_cache[GS_REG_XYOFFSET_1], 0x1234u);

    target.SetWidth(64);
    target.SetHeight(32);
    EXPECT_EQ(target.GetWidth(), 64);
    EXPECT_EQ(target.GetHeight(), 32);
    target.SetWidth(128);
    EXPECT_EQ(target.GetHeight(), 32);
    EXPECT_EQ(target.tex0 & 0x3FFF, 0x3000u);

    // Destroyed while begun, a target puts the registers back.
    {
        CRenderTarget inner;
        inner.Create(&data);
        inner.Begin();
        EXPECT_EQ(g_renderer.gs.scissor[2], 255);
    }
    // The destructor restores what was current at inner.Begin, 0x1234, rather than a fixed
    // default.
    EXPECT_EQ(gs_reg_cache[GS_REG_XYOFFSET_1], 0x1234u);
    EXPECT_EQ(g_renderer.gs.scissor[2], 639);
}

TEST_F(G3dPackets, SpritesWithAndWithoutTexture) {
    gs_reg_cache[GS_REG_XYOFFSET_1] = 0x720000006C00;
    // The first four numbers are two opposite corners, not a position and a size: the second
    // vertex below lies at 3 * 16 = 48 and 4 * 16 = 64 from the offset.
    const G3DSPRITEDATA data = {1, 2, 3, 4, 0x80402010, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f, {}};
    CSprite plain;
    plain.Create(&data, nullptr);
    // One quadword of VIF codes, the GIF tag, the colour and two vertices. Draw moves the position
    // by six, since the DMA tag comes on top.
    EXPECT_EQ(plain.qwc, 5);
    EXPECT_EQ(plain.corner[0].z, plain.corner[1].z);
    plain.Draw();
    ASSERT_EQ(Cur(), start_ + 16 * 6);
    const std::vector<uint32_t> words = PacketWords(start_);
    const std::vector<uint32_t> want = {
        0, 0, 0x11000000, 0x50000004,                        // FLUSH, DIRECT 4
        0x8001, 0x30034000, 0x441, 0,                         // GIF tag: sprite, 3 registers
        0x10, 0x20, 0x40, 0x80,                               // colour
        0x6C00 + 16, 0x7200 + 32, 32767 * 16, 0, 0x6C00 + 48, 0x7200 + 64, 32767 * 16, 0,
    };
    EXPECT_EQ(words, want);

    struct Texture : CTexture {
        void Update() override {}
    } texture;
    CSprite textured;
    textured.Create(&data, &texture);
    EXPECT_EQ(textured.qwc, 7);
    // The texture's TEX0_1 and TEX1_1 go out first, in a packet of their own.
    const uint32_t at = Cur() + 16 * 4;
    textured.Draw();
    ASSERT_EQ(Cur(), at + 16 * 8);
    const std::vector<uint32_t> t = PacketWords(at);
    EXPECT_EQ(t[3], 0x50000006u);
    // One hex digit for each register, lowest first: 1 for the colour, then 2 and 4 for the
    // texture coordinate and position of each corner. That is two quadwords more than the plain
    // sprite.
    EXPECT_EQ(t[6], 0x42421u);
    float st[3];
    // Quadword 3 is the first corner's texture coordinate. The words are copied into floats
    // because the packet is read as integers.
    std::memcpy(st, &t[12], sizeof st);
    EXPECT_EQ(st[0], 0.25f);
    EXPECT_EQ(st[1], 0.5f);
    EXPECT_EQ(st[2], 1.0f);
    EXPECT_EQ(t[16], 0x6C00u + 16);

    // Clearing a target draws one untextured sprite over it.
    CRenderTarget target;
    const RENDERTARGETCREATIONDATA rt = {0x2006000620013000, 0xFF, 0.0f};
    target.Create(&rt);
    const uint32_t clear_at = Cur();
    target.Clear();
    EXPECT_EQ(Cur(), clear_at + 16 * 6);
    EXPECT_EQ(PacketWords(clear_at)[8], 0xFFu);
}

TEST_F(G3dPackets, VifAndVectorUnitPackets) {
    // A count of 0 reports success and leaves the buffer untouched, without even an empty packet.
    EXPECT_EQ(g3dVif1SetRegister(s_aVif1CmdData, 0), 1);
    EXPECT_EQ(Cur(), start_);
    g3dVif1SetRegister(s_aVif1CmdData, 6);
    const std::vector<uint32_t> setup = PacketWords(start_);
    const std::vector<uint32_t> want = {
        0, 0x11000000, 0x03000060, 0x020001D0, 0x01000404, 0x20000000, 0, 0x05000000,
        0x30000000, 0, 0, 0x3F800000, 0x3F800000, 0, 0, 0,
    };
    EXPECT_EQ(setup, want);

    uint32_t at = Cur();
    // This loader reports success without using the packet buffer.
    EXPECT_EQ(gra3dDmaLoadVu1MicroProgram(0x1234, 8), 1);
    EXPECT_EQ(Cur(), at);

    const uint32_t calls[4][4] = {
        {0x11000000, 0x14000010, 0x11000000, 0x17000000},
        {0x14000010, 0x17000000, 0x11000000, 0x17000000},
        {0x15000010, 0x11000000, 0x17000000, 0x17000000},
        {0x14000010, 0x17000000, 0x11000000, 0x17000000},
    };
    int (*const subroutines[4])(unsigned int) = {gra3dCallMicroSubroutine1, gra3dCallMicroSubroutine2,
                                                 gra3dCallMicroSubroutine3, gra3dCallMicroSubroutine4};
    for (int i = 0; i < 4; ++i) {
        at = Cur();
        subroutines[i](0x80);
        EXPECT_EQ(PacketWords(at), std::vector<uint32_t>(calls[i], calls[i] + 4)) << i;
    }

    const uint32_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    at = Cur();
    g3dVif1Unpack(0x20, data, 2);
    const std::vector<uint32_t> unpack = PacketWords(at);
    ASSERT_EQ(unpack.size(), 12u);
    EXPECT_EQ(unpack[2], 0x01000404u);
    // Count 2 and destination 0x20 sit in one code word. The data follows behind this first
    // quadword, so 4 + 2 * 4 = 12 words in all.
    EXPECT_EQ(unpack[3], 0x6C020020u);
    EXPECT_EQ(unpack[11], 8u);

    unsigned int code[4];
    gra3dSetVif1Code_Unpack(code, 0x30, 3, 0xC);
    EXPECT_EQ(code[3], 0x6C030030u);

    const float v[4] = {-1, 0, 0, 0}, keep[4] = {9, 9, 9, 9};
    float out[4];
    Vu0SetConstVector(2, v);
    // Slots 0 and 3 are written after slot 2 and before it is read, so a write that ran into slot
    // 2 would show.
    Vu0SetConstVector(0, keep);
    Vu0SetConstVector(3, keep);
    Vu0GetConstVector(2, out);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(Vu0GetConstVectorPtr(1)[3], -1.0f);
    EXPECT_EQ(Vu0GetConstVectorPtr(1)[0], 1.0f);
}

TEST_F(G3dPackets, ChainTagsReferencesAndKick) {
    // A vector-unit program of two blocks, sent by reference once.
    uint32_t* program = reinterpret_cast<uint32_t*>(Vantor_GetHostPointer(0x900000));
    std::memset(program, 0, 4 * 24);
    // Each block is a tag and its data. The first takes three quadwords, so the next tag is at
    // word 12; that block takes two, which puts the end tag at word 20.
    program[0] = 0x30000002;  // two quadwords follow
    program[12] = 0x30000001;
    program[20] = 0x70000000;  // END
    g3dDmaLoadVu1MicroProgram(program);
    // The loader adds one reference tag for each block and copies no program data. Each tag points
    // behind the block's own tag: 0x900000 + 16, and 0x900000 + 48 + 16 = 0x900040.
    EXPECT_EQ(Cur(), start_ + 32);
    EXPECT_EQ(Words(start_)[0], 0x30000002u);
    EXPECT_EQ(Words(start_)[1], 0x900010u);
    EXPECT_EQ(Words(start_ + 16)[1], 0x900040u);
    g3dDmaLoadVu1MicroProgram(program);
    // The same program again adds nothing, as it is already loaded.
    EXPECT_EQ(Cur(), start_ + 32);

    Mgr()->AddRefTag(0x70000100, 3, 1, 1);  // scratchpad data
    const uint32_t* ref = Words(start_ + 32);
    EXPECT_EQ(ref[0], 0x30000003u);
    // A scratchpad address is given to the DMA as its offset with bit 31 set: 0x70000100 becomes
    // 0x80000100.
    EXPECT_EQ(ref[1], 0x80000100u);
    EXPECT_EQ(ref[2], 0x11000000u);
    EXPECT_EQ(ref[3], 0x50000003u);

    const int index = Mgr()->index;
    const uint32_t end = Cur();
    // Closes the chain with an end tag, hands its start to channel 1 and switches to the other
    // buffer, which is filled from its base.
    g3dDmaFlush();
    EXPECT_EQ(Words(end)[0], 0x70000000u);
    EXPECT_EQ(sceDmaGetChan(1)->tadr, Vantor_GetHostPointer(Mgr()->base[index]));
    EXPECT_EQ(Mgr()->index, index ^ 1);
    EXPECT_EQ(Cur(), Mgr()->base[index ^ 1]);
    // An empty chain is not sent again.
    sceDmaGetChan(1)->tadr = nullptr;
    g3dDmaFlush();
    EXPECT_EQ(sceDmaGetChan(1)->tadr, nullptr);
    EXPECT_EQ(Mgr()->index, index);
}

TEST_F(G3dPackets, AFullBufferDropsPacketsInsteadOfWritingPastIt) {
    PACKET_BUF_MGR* m = Mgr();
    const uint32_t end = m->base[m->index] + m->size;
    // Room for a one-quadword packet and the end tag before the room kept for
    // a packet opened without a size.
    const uint32_t limit = end - G3D_DMA_OPEN_PACKET_BYTES;
    // 48 bytes are a tag, one data quadword and the 16 bytes of the end tag.
    m->cur[m->index] = limit - 48;
    // Guard bytes behind the buffer; the last loop of the test looks for damage to them.
    std::memset(Vantor_GetHostPointer(end), 0xAB, 256);

    const G3DSPRITEDATA data = {0, 0, 8, 8, 0xFFFFFFFF, 0, 0, 0, 0, 0, {}};
    CSprite sprite;
    sprite.Create(&data, nullptr);
    sprite.Draw();
    // The sprite needs 96 bytes where 32 are left. A dropped packet must leave the position as it
    // was, so that a smaller one can still follow.
    EXPECT_EQ(Cur(), limit - 48);
    g3dVif1SetRegister(s_aVif1CmdData, 6);
    const uint32_t big[16] = {};
    g3dDmaCopyPacket(big, 4);
    g3dVif1Unpack(0, big, 2);
    const GS_REG_SET regs[2] = {{1, GS_REG_TEXA}, {2, GS_REG_PABE}};
    g3dSetGsRegisters(regs, 2, 1);
    EXPECT_EQ(Cur(), limit - 48);
    EXPECT_EQ(gs_reg_cache[GS_REG_TEXA], 1u);  // the cache still takes the write

    // A packet opened without a size has its room inside the buffer, and is
    // dropped at its close.
    auto* open = static_cast<uint8_t*>(g3dDmaOpenPacket());
    // Writes the whole reserve that an unsized packet may use. Its start lies 48 bytes before the
    // limit, so even this much ends inside the buffer.
    std::memset(open, 0xCD, G3D_DMA_OPEN_PACKET_BYTES);
    g3dDmaClosePacket(open + G3D_DMA_OPEN_PACKET_BYTES);
    EXPECT_EQ(Cur(), limit - 48);

    gra3dCallMicroSubroutine1(0);  // fits exactly
    EXPECT_EQ(Cur(), limit - 16);
    // Now just the room for the end tag is left, and even a one-quadword packet needs 32 bytes.
    g3dDmaAddPacket(big, 1);
    g3dDmaContinueVu1MicroSubroutine();
    gra3dCallMicroSubroutine2(0);
    EXPECT_EQ(Cur(), limit - 16);

    g3dDmaFlush();  // the end tag still fits
    // The end tag takes the 16 bytes that the size checks kept free, so a full chain can still be
    // closed and sent.
    EXPECT_EQ(Words(limit - 16)[0], 0x70000000u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(end))[i], 0xAB) << i;
}

}  // namespace
