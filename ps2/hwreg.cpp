/*
 * Gives the register variables their storage; they start at zero and no code here acts on a write.
 */
#include "ps2/hwreg.h"

extern "C" {

// Names, widths and C linkage must agree with the declarations in the header, since game code
// reaches these cells by name.
uint64_t g_pcport_REG_GS_PMODE;
uint64_t g_pcport_REG_GS_SMODE2;
uint64_t g_pcport_REG_GS_DISPFB1;
uint64_t g_pcport_REG_GS_DISPLAY1;
uint64_t g_pcport_REG_GS_DISPFB2;
uint64_t g_pcport_REG_GS_DISPLAY2;
uint64_t g_pcport_REG_GS_CSR;
uint64_t g_pcport_REG_GS_BGCOLOR;
uint64_t g_pcport_REG_GS_BUSDIR;
uint32_t g_pcport_REG_GIF_CTRL;
uint32_t g_pcport_REG_GIF_STAT;
uint64_t g_pcport_REG_VIF1_FIFO;
// One block of 22 times 16 bytes, 352 in all, so the registers lie next to each other.
Vantor_Qword g_pcport_REG_VIF1_REGISTER_FILE[22];
uint32_t g_pcport_REG_DMAC_1_VIF1_CHCR;
uint32_t g_pcport_REG_DMAC_1_VIF1_MADR;
uint32_t g_pcport_REG_DMAC_1_VIF1_QWC;
uint32_t g_pcport_REG_DMAC_1_VIF1_TADR;
uint32_t g_pcport_REG_DMAC_2_GIF_CHCR;
uint32_t g_pcport_REG_DMAC_2_GIF_MADR;
uint32_t g_pcport_REG_DMAC_2_GIF_QWC;
uint32_t g_pcport_REG_DMAC_2_GIF_TADR;
uint32_t g_pcport_REG_DMAC_4_IPU_TO_CHCR;
uint32_t g_pcport_REG_DMAC_4_IPU_TO_MADR;
uint32_t g_pcport_REG_DMAC_4_IPU_TO_QWC;
uint32_t g_pcport_REG_DMAC_ENABLEW;
uint32_t g_pcport_REG_IPU_CMD;
uint32_t g_pcport_REG_RCNT0_MODE;
uint32_t g_pcport_REG_RCNT1_MODE;
uint8_t g_pcport_REG_RCNT0_COUNT;
uint8_t g_pcport_REG_RCNT1_COUNT;

}  // extern "C"
