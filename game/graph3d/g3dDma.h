// The 3D library's console packet layer. Packets go into the packet chain in
// console memory (game/system/packet_buf_mgr.h), which nothing executes on
// the host: these calls only keep the chain in the shape the game builds it.
//
// A caller writes whole 16-byte quadwords from the pointer an open call hands
// out and closes the packet behind the last one. The chain's buffer is
// finite: a packet that would not fit, together with the tag that ends the
// chain, is dropped instead of written past the buffer (logged once per run).
// Every packet that is kept leaves G3D_DMA_OPEN_PACKET_BYTES free behind it,
// so a packet opened without a size may write that much and still stay
// inside the buffer. Game thread only.
#pragma once

#include <cstdint>

inline constexpr uint32_t G3D_DMA_OPEN_PACKET_BYTES = 0x10000;

// Where the next packet's data goes (host pointer); at most
// G3D_DMA_OPEN_PACKET_BYTES may be written there. Callers that know their
// size use g3dDmaReservePacket.
void* g3dDmaOpenPacket();
// The same when `qwc` quadwords of data fit into the chain, else null and
// nothing may be written.
void* g3dDmaReservePacket(int qwc);
// Closes the packet opened last just before `end`. A packet that runs past
// the buffer is dropped. Returns 1.
int g3dDmaClosePacket(const void* end);
// Appends a reference to `qwc` quadwords lying at `data` in console memory.
int g3dDmaAddPacket(const void* data, int qwc);
// Appends a copy of `qwc` quadwords (an empty packet for qwc <= 0).
int g3dDmaCopyPacket(const void* data, int qwc);
// Sends the chain and starts the other buffer.
int g3dDmaFlush();
// Appends references to the blocks of a vector-unit program (a DMA tag list
// up to its END tag) unless it is the program sent last. A null program is
// the start value, so null does nothing.
int g3dDmaLoadVu1MicroProgram(const unsigned int* program);
// One packet that starts the vector-unit program at `address`.
int g3dDmaCallVu1MicroSubroutine(unsigned int address);
// Appends a reference to the constant quadword that continues the program.
int g3dDmaContinueVu1MicroSubroutine();
