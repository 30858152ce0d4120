/*
 * Calls share two static tables that sceDmaReset zeroes: the environment is copied in and out,
 * while channels are handed out by pointer.
 */
#include "ps2/libdma.h"

#include <cstring>

namespace {

sceDmaEnv g_env;
sceDmaChan g_chans[16];

}  // namespace

extern "C" {

int sceDmaReset(int) {
    std::memset(&g_env, 0, sizeof g_env);
    std::memset(g_chans, 0, sizeof g_chans);
    return 0;
}

sceDmaEnv* sceDmaGetEnv(sceDmaEnv* env) {
    if (env) *env = g_env;
    return env;
}

int sceDmaPutEnv(sceDmaEnv* env) {
    if (env) g_env = *env;
    return 0;
}

// The pointer stays valid after a reset, but the record behind it is zeroed.
sceDmaChan* sceDmaGetChan(int id) { return id >= 0 && id < 16 ? &g_chans[id] : nullptr; }

void sceDmaSend(sceDmaChan* chan, const void* tag) {
    if (!chan) return;
    chan->chcr &= ~SCE_DMA_CHCR_STR;
    chan->tadr = tag;
}

int sceDmaSync(sceDmaChan*, int, int) { return 0; }

}  // extern "C"
