/*
 * Tracks where a VIF1 packet starts, where its next write would go and which tag or code is open.
 * sceVif1PkInit has to run first, because it sets the base that a reset rewinds to. After that
 * only sceVif1PkReserve moves the position forward, and a null packet turns each call into a
 * no-op.
 */
#include "ps2/libvif.h"

namespace {

alignas(16) unsigned char g_fallback_buffer[262144];

}  // namespace

extern "C" {

void sceVif1PkInit(sceVif1Packet* packet, uint32_t buffer) {
    if (!packet) return;
    // 0x20001000 has bit 29 set and gets the host buffer, which all such packets share; 0x00100000
    // is used as the address itself.
    void* start = (buffer & 0x30000000u) ? static_cast<void*>(g_fallback_buffer)
                                         : reinterpret_cast<void*>(static_cast<uintptr_t>(buffer));
    *packet = sceVif1Packet{start, start, 0, nullptr, 0, 0};
}

void sceVif1PkReset(sceVif1Packet* packet) {
    if (!packet) return;
    packet->pCurrent = packet->pBase;
    packet->pGifTag = 0;
    packet->pDirectCode = nullptr;
    packet->numlen = 0;
    packet->flag = 0;
}

void sceVif1PkCnt(sceVif1Packet* packet) {
    if (packet) packet->numlen = 0;
}

void sceVif1PkOpenDirectCode(sceVif1Packet* packet) {
    if (packet) packet->pDirectCode = packet->pCurrent;
}

void sceVif1PkCloseDirectCode(sceVif1Packet* packet) {
    if (packet) packet->pDirectCode = nullptr;
}

void sceVif1PkOpenGifTag(sceVif1Packet* packet, uint64_t tag) {
    if (packet) packet->pGifTag = tag;
}

void sceVif1PkCloseGifTag(sceVif1Packet* packet) {
    if (packet) packet->pGifTag = 0;
}

// n = 20 advances by 35 / 16 * 16 = 32 bytes.
void sceVif1PkReserve(sceVif1Packet* packet, uint32_t n) {
    if (!packet || !packet->pCurrent) return;
    // Only the position moves; nothing is written, so no bound is needed.
    packet->pCurrent = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(packet->pCurrent) + (n + 15) / 16 * 16);
}

void sceVif1PkEnd(sceVif1Packet* packet) {
    if (packet) packet->flag |= 1;
}

void sceVif1PkTerminate(sceVif1Packet* packet) {
    if (!packet) return;
    packet->pGifTag = 0;
    packet->pDirectCode = nullptr;
}

}  // extern "C"
