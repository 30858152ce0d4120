// The playable characters' animations that their owners start by number and
// then wait for: the owner goes on only once the animation has ended, so
// each must end. The other animations waited for are the door table's
// pairs (door_dat), the hold table below and the camera's raise and lower
// (plyr_finder_anime).
#pragma once

#include <cstdint>

// The scripted idle (mode 11): she is startled.
constexpr int PLYR_ANIME_STARTLED = 37;

// Ladders (mode 5): holding on, then a step each.
constexpr int PLYR_ANIME_LADDER_HOLD = 94;
constexpr int PLYR_ANIME_LADDER_ON_BOTTOM = 95;
constexpr int PLYR_ANIME_LADDER_UP = 96;
constexpr int PLYR_ANIME_LADDER_OFF_TOP = 97;
constexpr int PLYR_ANIME_LADDER_ON_TOP = 98;
constexpr int PLYR_ANIME_LADDER_DOWN = 99;
constexpr int PLYR_ANIME_LADDER_OFF_BOTTOM = 100;

// The recoveries of mode 4 after a blow.
constexpr int PLYR_ANIME_STRUCK_FRONT = 107;
constexpr int PLYR_ANIME_STRUCK_BACK = 108;
constexpr int PLYR_ANIME_FLUNG = 121;

// The recoils of mode 8: a ghost shaken off, the flash in a low zone and
// elsewhere (character 0).
constexpr int PLYR_ANIME_SHAKE_OFF = 130;
constexpr int PLYR_ANIME_FLASH_LOW = 149;
constexpr int PLYR_ANIME_FLASH = 152;
inline bool PlyrAnimeIsRecoil(int anime) {
    return anime == PLYR_ANIME_SHAKE_OFF || anime == PLYR_ANIME_FLASH_LOW || anime == PLYR_ANIME_FLASH;
}

// Waking in the hall at the night's change.
constexpr int PLYR_ANIME_NIGHT_WAKE = 155;
// Getting down to crawl (character 1).
constexpr int PLYR_ANIME_CRAWL_DOWN = 158;
// The stance (character 2): bracing, braced, standing down.
constexpr int PLYR_ANIME_STANCE_IN = 161;
constexpr int PLYR_ANIME_STANCE = 162;
constexpr int PLYR_ANIME_STANCE_OUT = 163;

// Petting the cat: crouched beside it, crouching down, standing up,
// stroking, reaching out, drawing the hand back.
constexpr int PLYR_ANIME_PET_CROUCHED = 167;
constexpr int PLYR_ANIME_PET_DOWN = 168;
constexpr int PLYR_ANIME_PET_UP = 169;
constexpr int PLYR_ANIME_PET_STROKE = 170;
constexpr int PLYR_ANIME_PET_REACH = 171;
constexpr int PLYR_ANIME_PET_BACK = 172;

// The hold animations by hold kind: row 0 the start, row 1 the loop, row 2
// the release; 0 where the kind has none.
extern const uint8_t plyr_hold_anime[3][16];
