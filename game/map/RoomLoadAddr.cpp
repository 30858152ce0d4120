/*
 * Keeps a base and a current pointer for each of two room buffers. SetBase sets both, Add and
 * SetCur move the current one, and Reset takes it back to the base. Other buffer numbers are
 * ignored or answer null.
 */
#include "game/map/RoomLoadAddr.h"

#include <cstdint>

namespace {

struct Addr {
    uint8_t* base;
    uint8_t* cur;
};
Addr g_addr[2] = {};

bool Valid(int buffer) { return buffer == 0 || buffer == 1; }

}  // namespace

void RoomLoadAddrSetBase(int buffer, void* p) {
    if (!Valid(buffer)) return;
    g_addr[buffer].base = g_addr[buffer].cur = static_cast<uint8_t*>(p);
}

void* RoomLoadAddrReset(int buffer) {
    if (!Valid(buffer)) return nullptr;
    g_addr[buffer].cur = g_addr[buffer].base;
    return g_addr[buffer].cur;
}

void* RoomLoadAddrGetCur(int buffer) { return Valid(buffer) ? g_addr[buffer].cur : nullptr; }

void RoomLoadAddrSetCur(int buffer, void* p) {
    if (Valid(buffer)) g_addr[buffer].cur = static_cast<uint8_t*>(p);
}

// Returns the position after the added bytes, not their start.
void* RoomLoadAddrAdd(int buffer, uint32_t bytes) {
    if (!Valid(buffer) || g_addr[buffer].cur == nullptr) return nullptr;
    g_addr[buffer].cur += bytes;
    return g_addr[buffer].cur;
}
