/*
 * Keeps the one system record and the lookups on it. CheckSoftReset, called once per frame after
 * the pads are read, counts how long pad 0 holds the full chord, and IsSoftResetCountOver reports
 * when 60 frames are reached.
 */
#include "game/system/sys_wrk.h"

#include "game/system/pad_wrk.h"
#include "ps2/libscf.h"

namespace {

// L1, L2, R1, R2, START and SELECT together.
constexpr uint16_t kSoftResetChord = PAD_L2 | PAD_R2 | PAD_L1 | PAD_R1 | PAD_SELECT | PAD_START;
constexpr int kSoftResetFrames = 60;

}  // namespace

SYS_WRK* GetSysWrk() {
    static SYS_WRK wrk{0, 0, 0, VIDEO_MODE_NTSC, 2};
    return &wrk;
}

int SYS_WRK::GetLanguage() const {
    switch (language) {
        case 3: return 1;
        case 4: return 2;
        case 5: return 3;
        case 6: return 4;
        default: return 0;
    }
}

void SYS_WRK::CheckSoftReset() {
    // Under the lock a held chord brings the count to 1 each frame and no further, so the
    // threshold stays out of reach.
    if (soft_reset_lock) soft_reset_count = 0;
    if ((pad_wrk[0].held & kSoftResetChord) != kSoftResetChord) {
        soft_reset_count = 0;
        return;
    }
    // Stops at the threshold, so the 16-bit count cannot overflow.
    if (soft_reset_count < kSoftResetFrames) ++soft_reset_count;
}

bool SYS_WRK::IsSoftResetCountOver() const { return soft_reset_count >= kSoftResetFrames; }

int GetSystemLanguage() {
    switch (sceScfGetLanguage()) {
        case SCE_FRENCH_LANGUAGE: return 3;
        case SCE_SPANISH_LANGUAGE: return 5;
        case SCE_GERMAN_LANGUAGE: return 4;
        case SCE_ITALIAN_LANGUAGE: return 6;
        default: return 2;
    }
}

bool GetPALMode() { return GetSysWrk()->video_mode == VIDEO_MODE_PAL; }

float GetFrameTimeScale() { return GetPALMode() ? 1.2f : 1.0f; }
