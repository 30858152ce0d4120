// The game's system work record: frame counter, soft-reset state, console
// video mode and language. Game thread only.
#pragma once

#include <cstdint>

struct SYS_WRK {
    int32_t frame_count;
    int16_t soft_reset_count;  // consecutive frames the reset chord was held
    int32_t soft_reset_lock;   // not 0 while a screen holds the memory card
    uint8_t video_mode;        // 2 NTSC, 3 PAL, 80 progressive
    int32_t language;          // 2 English, 3 French, 4 German, 5 Spanish, 6 Italian

    // Data-language index for the setting: English 0 .. Italian 4.
    int GetLanguage() const;
    // One frame of the soft-reset count; the frame loop runs its own copy.
    void CheckSoftReset();
    bool IsSoftResetCountOver() const;
};

enum : uint8_t { VIDEO_MODE_NTSC = 2, VIDEO_MODE_PAL = 3, VIDEO_MODE_480P = 80 };

// The one record, created on first use.
SYS_WRK* GetSysWrk();

// The language setting for the console's system language.
int GetSystemLanguage();

bool GetPALMode();

// 1.2 in PAL mode, where 25 frames a second must cover the ground of 30.
float GetFrameTimeScale();
