/*
 * Sets graphics registers and remembers the last value given to each. A write goes three ways:
 * into the cache, to the renderer for the few registers it follows, and into a packet queued with
 * the packet buffer manager. InitGsRegCache sets the starting state, and the g3d functions at the
 * end forward to the cached setters.
 */
#include "game/graph3d/gs_reg.h"

#include <cstring>

#include "game/graph3d/g3dDma.h"
#include "game/system/packet_buf_mgr.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

// Indexed directly by register number without a check, so numbers must be 0..127.
uint64_t gs_reg_cache[128];

const GS_REG_SET gs_reg_init[11] = {
    {0xC8C8C8, GS_REG_FOGCOL},
    {0, GS_REG_PABE},
    {0x8000000080, GS_REG_TEXA},
    {1, GS_REG_PRMODECONT},
    {1, GS_REG_COLCLAMP},
    {0, GS_REG_DTHE},
    {0x6071253571603525, GS_REG_DIMX},
    {0x720000006C00, GS_REG_XYOFFSET_1},
    {0x720000006C00, GS_REG_XYOFFSET_2},
    {0, GS_REG_FBA_1},
    {0, GS_REG_FBA_2},
};

const GS_REG_SET gs_reg_default[12] = {
    {0x44, GS_REG_ALPHA_1},
    {0x44, GS_REG_ALPHA_2},
    {0, GS_REG_CLAMP_1},
    {0, GS_REG_CLAMP_2},
    {0x5000D, GS_REG_TEST_1},
    {0x5000D, GS_REG_TEST_2},
    {0x161, GS_REG_TEX1_1},
    {0x161, GS_REG_TEX1_2},
    {0x1BF0000027F0000, GS_REG_SCISSOR_1},
    {0x1BF0000027F0000, GS_REG_SCISSOR_2},
    {0xA000118, GS_REG_ZBUF_1},
    {0xA000118, GS_REG_ZBUF_2},
};

namespace {

int RegNumber(const GS_REG_SET& set) { return static_cast<int32_t>(static_cast<uint32_t>(set.reg)); }

// Only these four registers reach the renderer; the second-context ones are cached and sent in
// packets alone.
void Mirror(int reg, uint64_t value) {
    switch (reg) {
        case GS_REG_SCISSOR_1: Vantor_RendererSetGsScissorRegister(value); break;
        case GS_REG_ALPHA_1: Vantor_RendererSetGsAlphaRegister(value); break;
        case GS_REG_TEST_1: Vantor_RendererSetGsTestRegister(value); break;
        case GS_REG_ZBUF_1: Vantor_RendererSetGsZbufRegister(value); break;
        default: break;
    }
}

}  // namespace

// One A+D packet: a GIF tag for `count` writes, then a value and register
// number per write.
void AppendGsRegPacket(const GS_REG_SET* regs, int count) {
    auto* out = static_cast<uint64_t*>(g3dDmaReservePacket(1 + count));
    // Without packet space nothing is sent, although the setters have already updated the cache.
    if (!out) return;
    // The low bits hold the number of writes, 0x8000 marks the end of the packet, and the top
    // digit says one register per loop; 0xE below selects A+D.
    out[0] = 0x1000000000008000ull | static_cast<uint64_t>(count);
    out[1] = 0xE;
    for (int i = 0; i < count; ++i) {
        out[2 + 2 * i] = regs[i].value;
        out[3 + 2 * i] = static_cast<uint64_t>(RegNumber(regs[i]));
    }
    // The end address lies just past the last write: for two writes, 48 bytes after the start.
    const uint32_t end = static_cast<uint32_t>(Vantor_GetPs2Address(out + 2 + 2 * count));
    GetPacketBufMgr()->SetPacket(end, 1, 1);
}

int InitGsRegCache() {
    // All ones fills the entries that neither table sets.
    std::memset(gs_reg_cache, 0xFF, sizeof gs_reg_cache);
    // Written without Mirror, which loses nothing because this table has none of the mirrored
    // registers.
    for (const GS_REG_SET& set : gs_reg_init) gs_reg_cache[RegNumber(set)] = set.value;
    AppendGsRegPacket(gs_reg_init, 11);
    return SetDefaultGsRegs();
}

int SetGsRegCached(uint64_t value, int reg, int mode) {
    // Mode -1 skips the write entirely yet reports success.
    if (mode == -1) return 1;
    const GS_REG_SET set = {value, static_cast<uint64_t>(reg)};
    gs_reg_cache[reg] = value;
    Mirror(reg, value);
    AppendGsRegPacket(&set, 1);
    return 1;
}

int SetGsRegsCached(const GS_REG_SET* regs, int count, int mode) {
    if (mode == -1) return 1;
    if (count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        const int reg = RegNumber(regs[i]);
        gs_reg_cache[reg] = regs[i].value;
        Mirror(reg, regs[i].value);
    }
    // One packet carries the whole batch, in table order.
    AppendGsRegPacket(regs, count);
    return 1;
}

int SetDefaultGsRegs() { return SetGsRegsCached(gs_reg_default, 12, 1); }

// Points into the live cache: writing through it sends no packet and tells the renderer nothing.
uint64_t* GetGsRegCached(int reg) { return &gs_reg_cache[reg]; }
uint64_t* GetGsRegCache() { return gs_reg_cache; }

int g3dSetGsRegister(uint64_t value, int reg, int mode) { return SetGsRegCached(value, reg, mode); }
int g3dSetGsRegisters(const GS_REG_SET* regs, int count, int mode) { return SetGsRegsCached(regs, count, mode); }
uint64_t* g3dGetGsRegisterRef(int reg) { return GetGsRegCached(reg); }
