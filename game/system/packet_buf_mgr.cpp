/*
 * Builds DMA chains for VIF1 in two fixed buffers that take turns. Callers write data at GetPacket
 * and close it with SetPacket, or link outside data with AddRefTag; Kick ends and sends the chain,
 * then switches buffers so the next one can be built while this one is read.
 */
#include "game/system/packet_buf_mgr.h"

#include <cstring>

#include "ps2/eekernel.h"
#include "ps2/hwreg.h"
#include "ps2/libdev.h"
#include "ps2/libdma.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kAddressMask = 0x0FFFFFFF;
constexpr int kVif1Channel = 1;

void WriteTag(uint32_t at, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    const uint32_t words[4] = {w0, w1, w2, w3};
    std::memcpy(Vantor_GetHostPointer(at), words, sizeof words);
}

}  // namespace

void ResetStalledVif1() {
    if ((g_pcport_REG_VIF1_REGISTER_FILE[0].w[0] & 0x3F00) == 0) return;
    // DMA is suspended while the channel's start bit is cleared, and enabled again before VIF1 is
    // reset.
    g_pcport_REG_DMAC_ENABLEW = 0x10000;
    g_pcport_REG_DMAC_1_VIF1_CHCR &= ~0x100u;
    g_pcport_REG_DMAC_ENABLEW = 0;
    Vantor_sceDevVif1Reset();
}

PACKET_BUF_MGR::PACKET_BUF_MGR()
    : base{0x440000, 0x640000}, cur{0x440000, 0x640000}, index(0), size(0x200000) {}

uint32_t PACKET_BUF_MGR::GetPacket() { return cur[index] + 16; }

int PACKET_BUF_MGR::SetPacket(uint32_t end, int direct, int flush) {
    const uint32_t p = cur[index];
    end &= kAddressMask;
    // The tag's own 16 bytes aren't counted: an end 0x50 past the tag gives 4 quadwords.
    const uint32_t q = (end - p) / 16 - 1;
    WriteTag(p, q | 0x10000000, 0, flush ? 0x11000000 : 0, direct ? (q | 0x50000000) : 0);
    cur[index] = end;
    return index;
}

uint32_t PACKET_BUF_MGR::AddRefTag(uint32_t address, int count, int direct, int flush) {
    const uint32_t p = cur[index];
    uint32_t ref = address & kAddressMask;
    if ((address & 0x70000000) == 0x70000000) ref |= 0x80000000;  // scratchpad
    const uint32_t n = static_cast<uint32_t>(count);
    WriteTag(p, n | 0x30000000, ref, flush ? 0x11000000 : 0, direct ? (n | 0x50000000) : 0);
    cur[index] = p + 16;
    return cur[index];
}

void PACKET_BUF_MGR::Kick() {
    if (cur[index] > base[index]) {
        WriteTag(cur[index], 0x70000000, 0, 0, 0);
        ResetStalledVif1();
        sceDmaChan* chan = sceDmaGetChan(kVif1Channel);
        // The previous chain must finish before the channel is changed.
        sceDmaSync(chan, 0, 0);
        chan->chcr |= 0x40;
        Vantor_FlushCache(0);
        sceDmaSync(chan, 0, 0);
        sceDmaSend(chan, Vantor_GetHostPointer(base[index]));
    }
    // Switches even when nothing was sent, and the new buffer starts empty.
    index = static_cast<int8_t>(index ^ 1);
    cur[index] = base[index] & kAddressMask;
}

uint32_t PACKET_BUF_MGR::Room() const {
    const uint32_t end = base[index] + size;
    return cur[index] < end ? end - cur[index] : 0;
}

PACKET_BUF_MGR* GetPacketBufMgr() {
    static PACKET_BUF_MGR manager;
    return &manager;
}
