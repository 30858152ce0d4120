/*
 * Settles how many vblanks a game frame waits, and lets a thread sleep until the next emulated
 * field on a semaphore that the vblank thread signals.
 */
#include "vantor/vantor_pacing.h"

#include "vantor/vantor_prim.h"

#include <atomic>

namespace {

int s_vblank_wait_override = 0;
int s_last_resolved_wait = 1;
Vantor_Sema* const s_field_sema = Vantor_SemaCreate(0);
std::atomic<uint64_t> s_field_signals{0};

}  // namespace

extern "C" {

void Vantor_SetVBlankWaitOverride(int n) {
    s_vblank_wait_override = n < 0 ? 0 : (n > 8 ? 8 : n);
}

int Vantor_GetVBlankWaitOverride(void) { return s_vblank_wait_override; }

int Vantor_ResolveVBlankWait(int n) {
    // An override of 3 gives 3 whatever n is; with no override, n = 0 gives 1 and a large n passes
    // uncapped.
    int wait = s_vblank_wait_override > 0 ? s_vblank_wait_override : (n < 1 ? 1 : n);
    s_last_resolved_wait = wait;
    return wait;
}

int Vantor_PacingLastVBlankWait(void) { return s_last_resolved_wait; }

void Vantor_PacingSignalField(void) {
    if (!s_field_sema) return;
    s_field_signals.fetch_add(1);
    Vantor_SemaSignal(s_field_sema);
}

void Vantor_PacingWaitField(void) {
    if (!s_field_sema || s_field_signals.load() == 0) return;
    // Fields that passed while the presenter was busy do not count: align to
    // the next one.
    while (Vantor_SemaTryWait(s_field_sema)) {
    }
    // The backlog is drained by now, so this sleeps until a new signal.
    Vantor_SemaWait(s_field_sema);
}

}  // extern "C"
