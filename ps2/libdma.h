// Console DMA. The game still builds and sends its packet chains every frame,
// but nothing executes them on the host (drawing goes through the renderer's
// own API): these calls keep the records the game may read back and count
// every transfer as finished. None of them fails.
#pragma once

#include <cstdint>

struct sceDmaEnv {
    uint8_t sts, std, mfd, rcycle;
    uint16_t express, notify;
    uint16_t sqwc, tqwc;
    uint32_t rbadr;
    uint32_t rbmsk;
    uint32_t reserved[3];
};
static_assert(sizeof(sceDmaEnv) == 32);

// A channel's register image, with host-sized pointers.
struct sceDmaChan {
    uint32_t chcr;
    uint32_t pad0[3];
    void* madr;
    uint32_t pad1[3];
    uint32_t qwc;
    uint32_t pad2[3];
    const void* tadr;
    uint32_t pad3[3];
    void* as0;
    uint32_t pad4[3];
    void* as1;
    uint32_t pad5[3];
    uint32_t reserved0[4];
    uint32_t reserved1[4];
    void* sadr;
    uint32_t pad6[3];
};

enum : uint32_t { SCE_DMA_CHCR_STR = 1u << 8 };

extern "C" {

int sceDmaReset(int mode);
sceDmaEnv* sceDmaGetEnv(sceDmaEnv* env);
int sceDmaPutEnv(sceDmaEnv* env);
// Channels 0-15; null for any other number.
sceDmaChan* sceDmaGetChan(int id);
// Records the chain's address in TADR and clears STR; nothing is transferred.
void sceDmaSend(sceDmaChan* chan, const void* tag);
int sceDmaSync(sceDmaChan* chan, int mode, int timeout);

}  // extern "C"
