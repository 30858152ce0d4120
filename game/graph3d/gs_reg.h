// The GS register cache: the last value written to every GS register, read
// back by any code that saves and restores drawing state. SCISSOR_1,
// ALPHA_1, TEST_1 and ZBUF_1 are mirrored into the renderer's sticky draw
// state as they are written; every write is also appended to the console
// packet chain, which nothing executes. Register numbers are the GS's own
// (below 0x80, not checked). Everything returns 1 unless said otherwise.
// Game thread only.
#pragma once

#include <cstdint>

// One register write: the value, then the register number (only its low 32
// bits are read).
struct GS_REG_SET {
    uint64_t value;
    uint64_t reg;
};
static_assert(sizeof(GS_REG_SET) == 16);

enum : int {
    GS_REG_TEX0_1 = 0x06,
    GS_REG_CLAMP_1 = 0x08,
    GS_REG_CLAMP_2 = 0x09,
    GS_REG_TEX1_1 = 0x14,
    GS_REG_TEX1_2 = 0x15,
    GS_REG_XYOFFSET_1 = 0x18,
    GS_REG_XYOFFSET_2 = 0x19,
    GS_REG_PRMODECONT = 0x1A,
    GS_REG_TEXA = 0x3B,
    GS_REG_FOGCOL = 0x3D,
    GS_REG_TEXFLUSH = 0x3F,
    GS_REG_SCISSOR_1 = 0x40,
    GS_REG_SCISSOR_2 = 0x41,
    GS_REG_ALPHA_1 = 0x42,
    GS_REG_ALPHA_2 = 0x43,
    GS_REG_DIMX = 0x44,
    GS_REG_DTHE = 0x45,
    GS_REG_COLCLAMP = 0x46,
    GS_REG_TEST_1 = 0x47,
    GS_REG_TEST_2 = 0x48,
    GS_REG_PABE = 0x49,
    GS_REG_FBA_1 = 0x4A,
    GS_REG_FBA_2 = 0x4B,
    GS_REG_FRAME_1 = 0x4C,
    GS_REG_ZBUF_1 = 0x4E,
    GS_REG_ZBUF_2 = 0x4F,
};

extern uint64_t gs_reg_cache[128];
extern const GS_REG_SET gs_reg_init[11];     // the start-up set
extern const GS_REG_SET gs_reg_default[12];  // the set that opens every frame
extern int capture_type;                      // last screen capture, -1 none

// Once at graphics start-up: every register reads 0xFFFFFFFFFFFFFFFF, then
// the start-up set (not mirrored) and the default set are written.
int InitGsRegCache();
// One write; mode -1 writes nothing.
int SetGsRegCached(uint64_t value, int reg, int mode);
// Writes in array order as one packet; mode -1 writes nothing, a count of 0
// or less writes nothing and returns 0.
int SetGsRegsCached(const GS_REG_SET* regs, int count, int mode);
// Appends one A+D packet of the writes to the console packet chain without
// touching the cache (drawing packets: PRIM, RGBAQ, UV, XYZ2).
void AppendGsRegPacket(const GS_REG_SET* regs, int count);
// Writes the default set.
int SetDefaultGsRegs();
uint64_t* GetGsRegCached(int reg);
uint64_t* GetGsRegCache();

// The 3D library's names for the three above.
int g3dSetGsRegister(uint64_t value, int reg, int mode);
int g3dSetGsRegisters(const GS_REG_SET* regs, int count, int mode);
uint64_t* g3dGetGsRegisterRef(int reg);

// Saves the shown frame: type 0 whole into copy slot 0, type 1 at quarter
// size into slot 1, type 2 whole and then halved in width in RAM (`filter`
// averages pixel pairs instead of dropping every other one).
int ScreenCaptureSave(int type, int filter);
// Draws the last capture over the screen with a colour (128 full) and a
// blend alpha; nothing before the first capture.
int ScreenCaptureDisp(int r, int g, int b, int a);
