/*
 * Appends data to the packet manager's chain either as a copy or as a reference to memory
 * elsewhere. Copies go through reserve, write and close; references need only a tag. Both are
 * checked against the remaining room first, and a packet that does not fit is left out while the
 * call still returns 1. The last vector-unit program is remembered, so that repeated loads add
 * nothing.
 */
#include "game/graph3d/g3dDma.h"

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <cstring>

#include "game/system/packet_buf_mgr.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr uint32_t kFlush = 0x11000000;
constexpr uint32_t kMscal = 0x14000000;
constexpr uint32_t kMscnt = 0x17000000;
constexpr unsigned int kDmaTagEnd = 7;

PACKET_BUF_MGR* Manager() {
    static PACKET_BUF_MGR* const manager = GetPacketBufMgr();
    return manager;
}

// Queued by reference, so it needs static storage and quadword alignment.
alignas(16) const uint32_t s_qwVif1Code_ContinueVu1MicroSubroutine[4] = {0, 0, kFlush, kMscnt};
const unsigned int* s_pLastMicroProgram = nullptr;

void NoteDropped() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    SDL_Log("Vantor graph3d: packet buffer full; packets are dropped until it is sent");
}

// Room for `bytes` more in the chain, keeping 16 for the tag that ends it
// and the room of a packet opened without a size.
bool Fits(uint64_t bytes) {
    // For two quadwords g3dDmaReservePacket asks for 48 bytes, so the manager must have 48 + 16 +
    // 65536 = 65600 left.
    if (bytes + 16 + G3D_DMA_OPEN_PACKET_BYTES <= Manager()->Room()) return true;
    NoteDropped();
    return false;
}

uint32_t ConsoleAddress(const void* p) { return static_cast<uint32_t>(Vantor_GetPs2Address(p)); }

}  // namespace

void* g3dDmaOpenPacket() { return Vantor_GetHostPointer(Manager()->GetPacket()); }

void* g3dDmaReservePacket(int qwc) {
    const uint64_t data = qwc > 0 ? static_cast<uint64_t>(qwc) * 16 : 0;
    return Fits(16 + data) ? g3dDmaOpenPacket() : nullptr;
}

int g3dDmaClosePacket(const void* end) {
    PACKET_BUF_MGR* m = Manager();
    const uint32_t at = ConsoleAddress(end);
    const uint32_t start = m->GetPacket();
    // The order test comes first because the unsigned difference would wrap for an end before the
    // start. The extra 16 matches the sum in g3dDmaReservePacket, so a reserved packet of the
    // promised size also passes here.
    if (at < start || !Fits(uint64_t{at} - start + 16)) return 1;
    m->SetPacket(at, 0, 0);
    return 1;
}

int g3dDmaAddPacket(const void* data, int qwc) {
    // Only the tag takes room in the chain. The data is not copied and must stay unchanged until
    // the chain has been sent.
    if (Fits(16)) Manager()->AddRefTag(ConsoleAddress(data), qwc, 0, 0);
    return 1;
}

int g3dDmaCopyPacket(const void* data, int qwc) {
    auto* out = static_cast<uint8_t*>(g3dDmaReservePacket(qwc));
    if (!out) return 1;
    const size_t bytes = qwc > 0 ? static_cast<size_t>(qwc) * 16 : 0;
    if (bytes) std::memcpy(out, data, bytes);
    g3dDmaClosePacket(out + bytes);
    return 1;
}

int g3dDmaFlush() {
    Manager()->Kick();
    sceGsSyncPath(0, 0);
    return 1;
}

int g3dDmaLoadVu1MicroProgram(const unsigned int* program) {
    // Compares addresses, not contents: a program rewritten in place is not queued again.
    // g3dDmaFlush does not reset the remembered address.
    if (program == s_pLastMicroProgram) return 1;
    int tags = 0;
    // The low 16 bits of a tag count the quadwords behind it, and a step skips these and the tag
    // itself: a count of 3 advances 16 words. Counting first lets the whole program be queued or
    // none of it.
    for (const unsigned int* tag = program; ((tag[0] >> 28) & 7) != kDmaTagEnd; tag += ((tag[0] & 0xFFFF) + 1) * 4) {
        ++tags;
    }
    if (Fits(uint64_t(tags) * 16)) {
        for (const unsigned int* tag = program; ((tag[0] >> 28) & 7) != kDmaTagEnd;
             tag += ((tag[0] & 0xFFFF) + 1) * 4) {
            Manager()->AddRefTag(ConsoleAddress(tag + 4), static_cast<int>(tag[0] & 0xFFFF), 0, 0);
        }
    }
    s_pLastMicroProgram = program;
    return 1;
}

int g3dDmaCallVu1MicroSubroutine(unsigned int address) {
    // The start address is given in bytes and the code takes it in 8-byte instructions, so 64
    // becomes 8. These words live on the stack, so they are copied into the chain, not referenced.
    const uint32_t codes[4] = {0, 0, kFlush, kMscal | address / 8};
    return g3dDmaCopyPacket(codes, 1);
}

int g3dDmaContinueVu1MicroSubroutine() {
    return g3dDmaAddPacket(s_qwVif1Code_ContinueVu1MicroSubroutine, 1);
}
