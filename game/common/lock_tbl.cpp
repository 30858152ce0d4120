#include "game/common/lock_tbl.h"

#include <cstdint>
#include <cstring>

#include "game/ingame/ingame_wrk.h"

namespace {

// Ids are taken as a byte; one outside the table touches nothing and reads as
// off.
uint8_t* Lock(int id) {
    const unsigned n = static_cast<uint8_t>(id);
    return n < LOCK_TBL_MAX ? &ingame_wrk.lock_tbl[n] : nullptr;
}

}  // namespace

void LockTblInit() { std::memset(ingame_wrk.lock_tbl, 0, sizeof(ingame_wrk.lock_tbl)); }

void LockTblSet(int id) {
    if (uint8_t* l = Lock(id)) *l |= 1;
}

void LockTblReset(int id) {
    if (uint8_t* l = Lock(id)) *l &= static_cast<uint8_t>(~1u);
}

int IsLockTblSet(int id) {
    const uint8_t* l = Lock(id);
    return l != nullptr && (*l & 1) ? 1 : 0;
}

void LockTblInc(int id) {
    if (uint8_t* l = Lock(id)) *l = static_cast<uint8_t>(*l + 2);
}

void LockTblDec(int id) {
    if (uint8_t* l = Lock(id)) *l = static_cast<uint8_t>(*l - 2);
}

int IsLockTblCnt(int id) {
    const uint8_t* l = Lock(id);
    return l != nullptr && (*l >> 1) != 0 ? 1 : 0;
}

int IsLockTblOn(int id) {
    const uint8_t* l = Lock(id);
    return l != nullptr && *l != 0 ? 1 : 0;
}
