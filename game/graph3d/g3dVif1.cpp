/*
 * Writes VIF commands and data uploads as packets into the DMA chain. Each packet is reserved,
 * filled and closed in one call, and a failed reservation drops it while still returning 1.
 */
#include "game/graph3d/g3dVif1.h"

#include <cstring>

#include "game/graph3d/g3dDma.h"

namespace {

constexpr uint32_t kFlush = 0x11000000;
constexpr uint32_t kStcycl44 = 0x01000404;  // CL 4, WL 4

// Sizing and writing in g3dVif1SetRegister both rely on this count; codes not listed are sent
// without data.
int DataWords(uint32_t code) {
    switch (code >> 24) {
        case 0x20: return 1;            // STMASK
        case 0x30: case 0x31: return 4;  // STROW, STCOL
        default: return 0;
    }
}

uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

const G3DVIF1CMDDATA s_aVif1CmdData[6] = {
    {0x03000000 | 0x60, {}},                                           // BASE
    {0x02000000 | 0x1D0, {}},                                          // OFFSET
    {kStcycl44, {}},                                                   // STCYCL
    {0x20000000, {0}},                                                 // STMASK
    {0x05000000, {}},                                                  // STMOD
    {0x30000000, {0, 0, FloatBits(1.0f), FloatBits(1.0f)}},            // STROW
};

int g3dVif1Init() { return 1; }

int g3dVif1SetRegister(const G3DVIF1CMDDATA* commands, int count) {
    if (count < 1) return 1;
    int words = 2;
    for (int i = 0; i < count; ++i) words += 1 + DataWords(commands[i].code);
    // The six commands of s_aVif1CmdData take 2 + 6 + 5 = 13 words, so 4 quadwords. A word count
    // divisible by 4 gains a full quadword of padding, which the VIF reads as NOPs.
    const int qwc = words / 4 + 1;
    auto* out = static_cast<uint32_t*>(g3dDmaReservePacket(qwc));
    if (!out) return 1;
    std::memset(out, 0, static_cast<size_t>(qwc) * 16);
    int w = 0;
    out[w++] = 0;
    out[w++] = kFlush;
    for (int i = 0; i < count; ++i) {
        out[w++] = commands[i].code;
        for (int k = 0; k < DataWords(commands[i].code); ++k) out[w++] = commands[i].data[k];
    }
    g3dDmaClosePacket(out + qwc * 4);
    return 1;
}

int g3dVif1Unpack(int address, const void* data, int qwc) {
    const int n = qwc > 0 ? qwc : 0;
    auto* out = static_cast<uint32_t*>(g3dDmaReservePacket(1 + n));
    if (!out) return 1;
    out[0] = 0;
    out[1] = 0;
    out[2] = kStcycl44;
    // NUM has 8 bits, so qwc must stay below 256 or it spills into the command; 16 quadwords to
    // 0x10 give 0x6C100010. The four words fill one quadword, which keeps the data aligned.
    out[3] = 0x6C000000 | static_cast<uint32_t>(qwc) << 16 | static_cast<uint32_t>(address);
    if (n) std::memcpy(out + 4, data, static_cast<size_t>(n) * 16);
    g3dDmaClosePacket(out + 4 + n * 4);
    return 1;
}
