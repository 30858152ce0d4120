#include "game/common/lock_tbl.h"

#include <cstdint>
#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "vantor/vantor_log.h"

namespace {

// Locks whose lowering at a count of 0 has been logged: once per lock for
// the whole process, so that a script that keeps lowering one does not
// flood the log.
uint32_t lowered_at_zero_logged = 0;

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

// A count of 0 is not lowered: wrapping would leave the lock counted on
// (127) for good. Raising still wraps, as the 7-bit counter always has.
void LockTblDec(int id) {
    uint8_t* l = Lock(id);
    if (l == nullptr) return;
    if ((*l >> 1) != 0) {
        *l = static_cast<uint8_t>(*l - 2);
        return;
    }
    const unsigned n = static_cast<uint8_t>(id);
    if (lowered_at_zero_logged & (1u << n)) return;
    lowered_at_zero_logged |= 1u << n;
    Vantor_LogPrintf("<<<<<<<<<WARNING lock %u lowered with its count at 0: the count stays 0\n", n);
}

int IsLockTblCnt(int id) {
    const uint8_t* l = Lock(id);
    return l != nullptr && (*l >> 1) != 0 ? 1 : 0;
}

int IsLockTblOn(int id) {
    const uint8_t* l = Lock(id);
    return l != nullptr && *l != 0 ? 1 : 0;
}
