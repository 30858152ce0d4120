#include "game/enemy/ene_job_cont.h"

// Opcodes 0x00-0x47; entries still null run nothing.
EneActJob ene_job_cont_tbl[72] = {
    EJobC00, EJobC01, EJobC02, EJobC03, nullptr, EJobC05, EJobC06, nullptr,  // 0x00
    nullptr, EJobC09, EJobC0A, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x08
    nullptr, nullptr, EJobC12, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x10
    nullptr, nullptr, nullptr, EJobC1B, nullptr, EJobC1D, EJobC1E, EJobC1F,  // 0x18
    EJobC20, EJobC21, EJobC22, EJobC23, EJobC24, nullptr, nullptr, EJobC27,  // 0x20
    nullptr, nullptr, EJobC2A, EJobC2B, EJobC2C, nullptr, nullptr, nullptr,  // 0x28
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x30
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x38
    EJobC40, nullptr, EJobC42, EJobC43, EJobC44, nullptr, nullptr, nullptr,  // 0x40
};
