/*
 * Looks ghosts up in ene_wrk by linear scan. SearchEneWrkNo does the matching, and EneGetWrk,
 * EneGetState and EneGetPos build on its result, so they agree on which slot wins.
 */
#include "game/enemy/ene_slot.h"

#include <cstring>

int SearchEneWrkNo(uint8_t kind, short id) {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        const ENE_WRK& e = ene_wrk[i];
        // The id is compared as 16 unsigned bits, so a caller's -1 matches a stored 65535.
        if (e.state != 0 && e.kind == kind && e.id == static_cast<uint16_t>(id)) return i;
    }
    return -1;
}

ENE_WRK* EneGetWrk(uint8_t kind, short id) {
    const int i = SearchEneWrkNo(kind, id);
    return i >= 0 ? &ene_wrk[i] : nullptr;
}

int EneGetState(uint8_t kind, short id) {
    const ENE_WRK* e = EneGetWrk(kind, id);
    return e != nullptr ? e->state : 0;
}

int EneGetPos(float* out, uint8_t kind, short id) {
    const ENE_WRK* e = EneGetWrk(kind, id);
    if (e == nullptr) return 0;
    std::memcpy(out, e->pos, sizeof e->pos);
    return 1;
}

bool IsActEnemy(int slot) { return slot >= 0 && slot < ENE_WRK_MAX && ene_wrk[slot].state == 3; }

int GetEneWrkBuffer() {
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        if (ene_wrk[i].state == 0) return i;
    }
    return -1;
}
