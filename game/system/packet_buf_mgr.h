// The console DMA packet chain: two buffers in console memory that the game's
// drawing code fills with packets, one per frame, swapped by Kick. The chain
// is recorded when it is sent and nothing executes it on the host. Game
// thread only.
#pragma once

#include <cstdint>

struct PACKET_BUF_MGR {
    uint32_t base[2];  // console address of each buffer
    uint32_t cur[2];   // write position in each buffer (top four bits clear)
    int8_t index;      // the buffer being written
    uint32_t size;     // bytes per buffer

    PACKET_BUF_MGR();

    // Console address where the next packet's data begins, 16 bytes behind
    // the tag that SetPacket writes.
    uint32_t GetPacket();
    // Closes the packet begun at the write position with a DMA cnt tag that
    // counts the quadwords up to `end`, optionally behind VIF DIRECT and
    // FLUSH codes, and moves the write position to `end`. Returns the buffer
    // index.
    int SetPacket(uint32_t end, int direct, int flush);
    // Appends a DMA ref tag for `count` quadwords at `address`; returns the
    // new write position.
    uint32_t AddRefTag(uint32_t address, int count, int direct, int flush);
    // Ends the chain, sends it (when anything was written) and switches to
    // the other buffer, emptied.
    void Kick();
    // Bytes left in the current buffer behind the write position.
    uint32_t Room() const;
};

// A VIF1 that reports a stall (status bits 8-13) is reset: done before a
// chain goes out and at the end of every frame.
void ResetStalledVif1();

// The one manager, made on first use with buffers at 0x440000 and 0x640000
// of 0x200000 bytes each.
PACKET_BUF_MGR* GetPacketBufMgr();
