// Console hardware registers that the game's system code writes directly.
// On the host they are plain cells that keep the last value written and drive
// nothing; the game reads some of them back.
#pragma once

#include <cstdint>

struct Vantor_Qword {
    uint32_t w[4];
};

extern "C" {

extern uint64_t g_pcport_REG_GS_PMODE;
extern uint64_t g_pcport_REG_GS_SMODE2;
extern uint64_t g_pcport_REG_GS_DISPFB1;
extern uint64_t g_pcport_REG_GS_DISPLAY1;
extern uint64_t g_pcport_REG_GS_DISPFB2;
extern uint64_t g_pcport_REG_GS_DISPLAY2;
extern uint64_t g_pcport_REG_GS_CSR;
extern uint64_t g_pcport_REG_GS_BGCOLOR;
extern uint64_t g_pcport_REG_GS_BUSDIR;

extern uint32_t g_pcport_REG_GIF_CTRL;
extern uint32_t g_pcport_REG_GIF_STAT;

extern uint64_t g_pcport_REG_VIF1_FIFO;
// 22 registers of 16 bytes; the first is the VIF1 status.
extern Vantor_Qword g_pcport_REG_VIF1_REGISTER_FILE[22];

extern uint32_t g_pcport_REG_DMAC_1_VIF1_CHCR;
extern uint32_t g_pcport_REG_DMAC_1_VIF1_MADR;
extern uint32_t g_pcport_REG_DMAC_1_VIF1_QWC;
extern uint32_t g_pcport_REG_DMAC_1_VIF1_TADR;
extern uint32_t g_pcport_REG_DMAC_2_GIF_CHCR;
extern uint32_t g_pcport_REG_DMAC_2_GIF_MADR;
extern uint32_t g_pcport_REG_DMAC_2_GIF_QWC;
extern uint32_t g_pcport_REG_DMAC_2_GIF_TADR;
extern uint32_t g_pcport_REG_DMAC_4_IPU_TO_CHCR;
extern uint32_t g_pcport_REG_DMAC_4_IPU_TO_MADR;
extern uint32_t g_pcport_REG_DMAC_4_IPU_TO_QWC;
extern uint32_t g_pcport_REG_DMAC_ENABLEW;
extern uint32_t g_pcport_REG_IPU_CMD;

// The counter rates do not depend on the modes.
extern uint32_t g_pcport_REG_RCNT0_MODE;
extern uint32_t g_pcport_REG_RCNT1_MODE;
// Placeholders: counter values come from Vantor_Rcnt0Read and Vantor_Rcnt1Read.
extern uint8_t g_pcport_REG_RCNT0_COUNT;
extern uint8_t g_pcport_REG_RCNT1_COUNT;

}  // extern "C"
