#include "game/enemy/ene_job_cont.h"

// Opcodes 0x00-0x47; 0x25 is the same job as 0x1C.
EneActJob ene_job_cont_tbl[72] = {
    EJobC00, EJobC01, EJobC02, EJobC03, EJobC04, EJobC05, EJobC06, EJobC07,  // 0x00
    EJobC08, EJobC09, EJobC0A, EJobC0B, EJobC0C, EJobC0D, EJobC0E, EJobC0F,  // 0x08
    EJobC10, EJobC11, EJobC12, EJobC13, EJobC14, EJobC15, EJobC16, EJobC17,  // 0x10
    EJobC18, EJobC19, EJobC1A, EJobC1B, EJobC1C, EJobC1D, EJobC1E, EJobC1F,  // 0x18
    EJobC20, EJobC21, EJobC22, EJobC23, EJobC24, EJobC1C, EJobC26, EJobC27,  // 0x20
    EJobC28, EJobC29, EJobC2A, EJobC2B, EJobC2C, EJobC2D, EJobC2E, EJobC2F,  // 0x28
    EJobC30, EJobC31, EJobC32, EJobC33, EJobC34, EJobC35, EJobC36, EJobC37,  // 0x30
    EJobC38, EJobC39, EJobC3A, EJobC3B, EJobC3C, EJobC3D, EJobC3E, EJobC3F,  // 0x38
    EJobC40, EJobC41, EJobC42, EJobC43, EJobC44, EJobC45, EJobC46, EJobC47,  // 0x40
};
