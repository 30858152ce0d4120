// VIF1 packet builder. The game keeps its calls but makes no use of the
// packets on the host; the builder only tracks its positions.
#pragma once

#include <cstdint>

struct sceVif1Packet {
    void* pBase;
    void* pCurrent;
    uint64_t pGifTag;     // open GIF tag, 0 when none
    void* pDirectCode;    // open DIRECT code, null when none
    uint32_t numlen;
    uint32_t flag;        // bit 0: ended
};

extern "C" {

// Buffers in the console's uncached segments (bit 28 or 29 set) are replaced
// by a host buffer of 256 KiB.
void sceVif1PkInit(sceVif1Packet* packet, uint32_t buffer);
void sceVif1PkReset(sceVif1Packet* packet);
void sceVif1PkCnt(sceVif1Packet* packet);
void sceVif1PkOpenDirectCode(sceVif1Packet* packet);
void sceVif1PkCloseDirectCode(sceVif1Packet* packet);
void sceVif1PkOpenGifTag(sceVif1Packet* packet, uint64_t tag);
void sceVif1PkCloseGifTag(sceVif1Packet* packet);
// Advances the write position by n bytes rounded up to 16.
void sceVif1PkReserve(sceVif1Packet* packet, uint32_t n);
void sceVif1PkEnd(sceVif1Packet* packet);
void sceVif1PkTerminate(sceVif1Packet* packet);

}  // extern "C"
