// VIF set-up packets of the 3D library (inert on the host). Game thread only.
#pragma once

#include <cstdint>

// A VIF code (command in bits 24-31, NUM 16-23, immediate 0-15) and up to
// four data words.
struct G3DVIF1CMDDATA {
    uint32_t code;
    uint32_t data[4];
};
static_assert(sizeof(G3DVIF1CMDDATA) == 20);

// The six commands with which the 3D layer sets the VIF up.
extern const G3DVIF1CMDDATA s_aVif1CmdData[6];

int g3dVif1Init();
// One packet: NOP, FLUSH, then each command with its data words, padded
// with zero words to the next quadword boundary. Nothing for count < 1.
int g3dVif1SetRegister(const G3DVIF1CMDDATA* commands, int count);
// One packet that unpacks `qwc` quadwords of data (V4-32) to `address`.
int g3dVif1Unpack(int address, const void* data, int qwc);
