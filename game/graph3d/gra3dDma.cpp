/*
 * Encodes VIF codes for the vector unit: an UNPACK header written in place, and one-quadword
 * packets that start a program and order the flush and continue codes around it. The four call
 * variants differ only in that order and in MSCAL or MSCALF.
 */
#include "game/graph3d/gra3dDma.h"

#include <cstdint>

#include "game/graph3d/g3dDma.h"

namespace {

constexpr uint32_t kFlush = 0x11000000;
constexpr uint32_t kMscnt = 0x17000000;

// The code counts 8-byte instructions while callers pass bytes: 0x40 becomes 8, giving 0x14000008.
uint32_t Mscal(unsigned int address) { return 0x14000000 | address / 8; }
uint32_t Mscalf(unsigned int address) { return 0x15000000 | address / 8; }

int CallPacket(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t codes[4] = {a, b, c, d};
    return g3dDmaCopyPacket(codes, 1);
}

}  // namespace

void gra3dSetVif1Code_Unpack(unsigned int* dst, int address, int num, int format) {
    dst[0] = 0;
    dst[1] = 0;
    dst[2] = 0x01000404;
    // As the quadword's last word, UNPACK lets its data start on the next quadword.
    dst[3] = 0x60000000 | static_cast<uint32_t>(format) << 24 | static_cast<uint32_t>(num) << 16 |
             static_cast<uint32_t>(address);
}

int gra3dDmaLoadVu1MicroProgram(unsigned int, int) { return g3dDmaLoadVu1MicroProgram(nullptr); }

int gra3dCallMicroSubroutine1(unsigned int address) { return CallPacket(kFlush, Mscal(address), kFlush, kMscnt); }
int gra3dCallMicroSubroutine2(unsigned int address) { return CallPacket(Mscal(address), kMscnt, kFlush, kMscnt); }
int gra3dCallMicroSubroutine3(unsigned int address) { return CallPacket(Mscalf(address), kFlush, kMscnt, kMscnt); }
int gra3dCallMicroSubroutine4(unsigned int address) { return CallPacket(Mscal(address), kMscnt, kFlush, kMscnt); }
