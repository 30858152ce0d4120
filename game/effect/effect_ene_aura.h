// The ghost aura: the ghost's model is drawn alone into an off-screen work
// frame the size of the screen, and that picture is laid back onto the
// screen up to four times, each copy swaying by a few pixels on sine curves
// with its own blend and alpha. Nine looks. The caller brackets one model
// draw: EneAuraFrameBegin, the model, EneAuraFrameEnd, EneAuraDraw. Game
// thread only.
#pragma once

#include <cstdint>

struct ENE_AURA_LAYER {
    int32_t blend[5];  // A, B, C, D, FIX
    uint8_t col[4];    // col[0]: the copy's grey level
    float alpha_rate;
    float amp_x, amp_y;    // pixels
    float freq_x, freq_y;  // degrees of phase per unit of aura phase
};

constexpr int ENE_AURA_LAYERS = 4;
struct ENE_AURA_DAT {
    uint8_t on;      // 0: drawn plainly
    uint8_t layers;  // copies laid back (at most 4 drawn)
    uint8_t mix;     // mix the previous frame into the ghost's own pixels
    uint8_t mix_alpha;
    ENE_AURA_LAYER layer[ENE_AURA_LAYERS];
};

constexpr int ENE_AURA_DAT_NUM = 9;
extern const ENE_AURA_DAT ene_aura_dat[ENE_AURA_DAT_NUM];
// 1 while the current aura draws into a host work frame, 0 while its
// drawing is only redirected (then no copy is drawn).
extern int32_t ene_aura_host;

constexpr int ENE_AURA_BLOCK = 11200;
constexpr uint64_t ENE_AURA_TEX0 = 0x200000066802ABC0ull;

void EneAuraFrameBegin();
void EneAuraFrameEnd(const ENE_AURA_DAT* record);
void EneAuraDraw(const ENE_AURA_DAT* record, uint8_t alpha, float phase);
// The copies at the given offsets; alpha scaled by each layer's rate.
void EneAuraDrawLayers(const ENE_AURA_DAT* record, const float* x, const float* y, int alpha);
