// The photo sequence (game phase 33): after a filed shot the frozen scene
// flashes, the photograph develops on its panel, a subject's hint picture
// may show with its message and voice, the photo region is captured into
// the slot the shot reserved, the seal burn may play, the subject's
// consequences are booked and play returns to the phase it came from. One
// step a frame from the step table. Game thread only.
#pragma once

#include <cstdint>

#include "game/photo/finder_photo.h"

struct PHOTO_OBJ_DAT;

// Mode flags.
constexpr uint32_t PHOTO_MODE_HINT = 0x2;   // a hint picture was loaded
constexpr uint32_t PHOTO_MODE_FURN = 0x10;  // a special-furniture photo
// Photo flags.
constexpr uint8_t PHOTO_FLG_NODEV = 0x8;  // kind 3: shown without development
constexpr uint8_t PHOTO_FLG_DAT = 0x10;   // a subject row was looked up

struct PHOTO_WRK {
    int32_t step;
    uint32_t mode;
    int8_t wait;
    uint8_t flags;
    PHOTO_WRK_DEF def;
    void* hint;  // the hint picture file on the system heap
    const PHOTO_OBJ_DAT* dat;
    int32_t index;  // the next subject
    int32_t window;
    int32_t voice;
    int16_t ret_phase;
};
extern PHOTO_WRK photo_wrk;

struct PHOTO_STEP {
    int32_t step;
    int (*handler)();
    uint32_t draw;  // the in-game draw's flags, 0xFFFFFFFF none
};
extern const PHOTO_STEP photo_step_tbl[16];

void PhotoSeqReset();
void PhotoSeqStart(PHOTO_WRK_DEF* def);
// The sequence's step without the flash layer and the return: the end
// step's result, else 0.
int PhotoMain();
// The hint's alpha: mode 0 fades in, 1 full, 2 fades out over 50 frames.
int PhotoHintAlpha(int mode, int wait, int full);

int init_Story_Photo();
int one_Story_Photo();
int end_Story_Photo();
