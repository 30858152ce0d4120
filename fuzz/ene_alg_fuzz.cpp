// Takes the input as the enemy algorithm file (file 2755): starts actions on
// ghosts of kinds 0-2 and runs 64 frames of the action and blink scripts.
// No script may hang a frame or read outside the file.
//
// The target compiles the interpreter and its jobs (include paths: the
// checkout); the services they call are replaced in ene_alg_edges.cpp.
// Seeds: fuzz/corpus/ene_alg_fuzz/. Run with -max_len=32768.
#include <cstddef>
#include <cstdint>

#include "game/enemy/ene_alg.h"

// Installs the file (at most ENE_ALG_MAX bytes) and the random answers.
void EneAlgFuzzSet(const uint8_t* data, size_t size);
// Fills the slots: ghosts of kinds 0-2 with small enemy types, linked.
void EneAlgFuzzGhosts(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ENE_ALG_MAX) return 0;
    EneAlgFuzzSet(data, size);
    EneAlgFuzzGhosts(data, size);
    for (int i = 0; i < 6; ++i) {
        EneBlinkSet(&ene_wrk[i]);
        EneActSet(&ene_wrk[i], static_cast<uint8_t>(1 + i % 3));
    }
    for (int frame = 0; frame < 64; ++frame) {
        for (int i = 0; i < 6; ++i) {
            ENE_WRK* w = &ene_wrk[i];
            if (w->state == 0) continue;
            EneActRule(w);
            EneAlgCtrl(w);
            EneBlinkCtrl(w);
        }
    }
    return 0;
}
