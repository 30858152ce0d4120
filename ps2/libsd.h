// The SPU2 sound chip's library interface: a register image of the two cores,
// the 2 MiB sound memory, transfers into it, the streamed block transfer and
// the SPU2 interrupt. Writes that change sound are forwarded to the voice
// mixer (iop_voice.h) and the reverb (spu2_reverb.h).
//
// Register ids follow the console library: bit 0 is the core, bits 1..5 the
// voice of a voice register, bits 8..15 the register or parameter number; the
// id with its low 6 bits cleared names the register. Voices 24..31 and core
// attributes above 15 fit the id bits but not the chip; they are ignored.
//
// Register calls come from IOP threads under the run lock (and sceSdRemote
// from the game thread); the image has no lock of its own. The interrupt
// handler runs on the mixer thread with the mixer lock held and must not call
// back into the mixer.
#pragma once

#include <cstdint>

enum : uint32_t {
    SD_SOUND_RAM_SIZE = 0x200000,
};

// Register numbers (combine with the core in bit 0 and, for voice registers,
// the voice in bits 1..5: SD_VOICE(v)).
#define SD_CORE_0 0
#define SD_CORE_1 1
#define SD_VOICE(v) ((v) << 1)

#define SD_VP_VOLL (0x00 << 8)
#define SD_VP_VOLR (0x01 << 8)
#define SD_VP_PITCH (0x02 << 8)
#define SD_VP_ADSR1 (0x03 << 8)
#define SD_VP_ADSR2 (0x04 << 8)
#define SD_VP_ENVX (0x05 << 8)
#define SD_VP_VOLXL (0x06 << 8)
#define SD_VP_VOLXR (0x07 << 8)

#define SD_P_MMIX ((0x08 << 8) + 0x00)
#define SD_P_MVOLL ((0x09 << 8) + 0x80)
#define SD_P_MVOLR ((0x0A << 8) + 0x80)
#define SD_P_EVOLL ((0x0B << 8) + 0x80)
#define SD_P_EVOLR ((0x0C << 8) + 0x80)
#define SD_P_BVOLL ((0x0F << 8) + 0x80)
#define SD_P_BVOLR ((0x10 << 8) + 0x80)

#define SD_S_PMON (0x13 << 8)
#define SD_S_NON (0x14 << 8)
#define SD_S_KON (0x15 << 8)
#define SD_S_KOFF (0x16 << 8)
#define SD_S_ENDX (0x17 << 8)
#define SD_S_VMIXL (0x18 << 8)
#define SD_S_VMIXEL (0x19 << 8)
#define SD_S_VMIXR (0x1A << 8)
#define SD_S_VMIXER (0x1B << 8)

#define SD_A_EEA (0x1D << 8)
#define SD_A_IRQA (0x1F << 8)
#define SD_VA_SSA ((0x20 << 8) + 0x40)
#define SD_VA_LSAX ((0x21 << 8) + 0x40)
#define SD_VA_NAX ((0x22 << 8) + 0x40)

#define SD_C_EFFECT_ENABLE (1 << 1)
#define SD_C_IRQ_ENABLE (2 << 1)

#define SD_TRANS_MODE_STOP 2
#define SD_BLOCK_TRANS_LOOP_FROM 0x13

extern "C" {

typedef int (*sceSdTransIntrHandler)(int core, void* argument);
typedef int (*sceSdSpu2IntrHandler)(int core_mask, void* argument);

// The driver's effect record; delay and feedback have no effect.
typedef struct SdEffectAttr {
    int32_t core;
    int32_t mode;  // reverb preset 0..9
    int16_t depth_L;
    int16_t depth_R;
    int32_t delay;
    int32_t feedback;
} SdEffectAttr;

// Host pointer to sound memory at a byte address; null when the address is
// above 0x1FFFFF or the range runs past the end.
uint8_t* Vantor_SpuRamPointer(uint32_t address, uint32_t length);
// Writes bytes into sound memory as a transfer from outside the mixer does
// (the file-load service's loads into sound memory); 0 when they do not fit.
int Vantor_SpuRamWrite(uint32_t address, const uint8_t* bytes, uint32_t size);

int sceSdInit(int flag);

void sceSdSetParam(uint16_t id, uint16_t value);
uint16_t sceSdGetParam(uint16_t id);
void sceSdSetSwitch(uint16_t id, uint32_t mask);
uint32_t sceSdGetSwitch(uint16_t id);
void sceSdSetAddr(uint16_t id, uint32_t address);
uint32_t sceSdGetAddr(uint16_t id);
void sceSdSetCoreAttr(uint16_t id, uint16_t value);
uint16_t sceSdGetCoreAttr(uint16_t id);

// Always a write into sound memory; the channel's bit 0 is the core.
int sceSdVoiceTrans(int16_t channel, uint16_t mode, uint8_t* iop_address, uint32_t sound_address, uint32_t size);
int sceSdVoiceTransStatus(int16_t channel, int16_t flag);
// Mode SD_BLOCK_TRANS_LOOP_FROM takes one more argument: the start address
// (uint8_t*) inside the buffer.
int sceSdBlockTrans(int16_t channel, uint16_t mode, uint8_t* iop_address, uint32_t size, ...);
uint32_t sceSdBlockTransStatus(int16_t channel, int16_t flag);

sceSdTransIntrHandler sceSdSetTransIntrHandler(int channel, sceSdTransIntrHandler handler, void* argument);
sceSdSpu2IntrHandler sceSdSetSpu2IntrHandler(sceSdSpu2IntrHandler handler, void* argument);

int sceSdSetEffectAttr(int core, const SdEffectAttr* attribute);
int sceSdClearEffectWorkArea(int core, int channel, int effect_mode);

// The EE's remote entry, used by the movie sound path. The arguments after
// the command are 32-bit values (an IOP address travels as its 32 bits).
int sceSdRemoteInit(void);
int sceSdRemote(int argument, int command, ...);

// Mixer side: a voice entered the 16-byte block at `address` (or a silent
// voice walked there); raises the SPU2 interrupt when it is the core's
// interrupt block.
void Vantor_SdVoiceReachedAddress(int core, uint32_t address);
void Vantor_SdSetVoiceEnd(int core, int voice);
uint32_t Vantor_SdIrqSerial(void);

}  // extern "C"
