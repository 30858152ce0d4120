#include "game/system/pad_wrk.h"

#include "game/sound/sound.h"

PAD_WRK pad_wrk[2];

uint32_t pad_key[PAD_KEY_NUM] = {
    PAD_CROSS, PAD_TRIANGLE, PAD_SQUARE, PAD_TRIANGLE, PAD_TRIANGLE, PAD_L2 | PAD_SQUARE, PAD_CROSS,
    PAD_R1,    PAD_CROSS,    PAD_START,  PAD_SQUARE,   PAD_L2,       PAD_L2,              PAD_L1,
    PAD_L2,    PAD_R2,       PAD_L1,     PAD_R1,       PAD_CIRCLE,   PAD_L1,              PAD_L1,
    PAD_R2,    PAD_R2,       PAD_L3,     PAD_R3,       PAD_SELECT,
};

namespace {

int Test(uint16_t buttons, uint32_t mask, int sound) {
    if (!(buttons & mask)) return 0;
    if (sound != -1) SndSePlay(static_cast<uint32_t>(sound), 100, 4096, 0, nullptr, 0);
    return 1;
}

}  // namespace

int CheckPadTrgPlaySe(uint32_t mask, int sound, int port) {
    if (port < 0 || port > 1) return 0;
    return Test(pad_wrk[port].pressed, mask, sound);
}

int CheckPadRptPlaySe(uint32_t mask, int sound, int port) {
    if (port < 0 || port > 1) return 0;
    return Test(pad_wrk[port].repeat, mask, sound);
}
