// The shot: each finder frame decides whether the shutter fires, builds
// the spirit charge on the ghosts in the finder, and when a shot is taken
// judges it, files the photograph and requests the photo sequence (phase
// 33). Game thread only.
#pragma once

#include <cstdint>

// The record handed to the photo sequence.
struct PHOTO_WRK_DEF {
    int16_t kind;
    int32_t spare[2];
    int32_t special;
    int32_t seal_burn;
    int16_t hint[16];  // subject numbers
    int32_t hint_num;
    int32_t slot;      // the photo slot that receives the capture
    void Init();
    void AddHint(int value);
    int GetSpecial() const { return -1; }
};

// One subject entry of a photograph.
struct PHOTO_SUBJECT {
    int16_t spare;
    int16_t number;
    int16_t kind;
    int16_t spare2;
};
constexpr int PHOTO_SUBJECT_MAX = 15;
constexpr int PHOTO_SUBJECT_SOUL = 84;  // a ghost's soul-list entry (its text group)

// Files one photographed ghost's soul entries into a shot's subject list:
// an entry `soul` not negative is collected in the soul list and listed with
// kind 84 (once the list is full, later ghosts take its last entry); an
// entry `second` not negative is collected too. Returns the new count.
int PlyrShotListSoul(PHOTO_SUBJECT* list, int count, int soul, int second);

// 1 when a shutter press was handled this frame.
int PlyrFinderShotCtrl();
void PlyrShotChargeCtrl();
// On a fresh press of either shutter button: the shot when one may be
// taken; 1 for the press.
int PlyrFinderShutterCheck();
int PlyrFinderLensShotCheck();
// 1 when a shot may be taken now (a film is used up when due); else the
// refusal sound and 0.
int PlyrFinderShotCanTake();
// Kind 0 ordinary, 1 special lens.
void PlyrFinderShot(char kind);
void PlyrFinderShotSpots(char kind);
void PlyrShotRecord();
// The photo definition of the last shot.
PHOTO_WRK_DEF* PlyrShotGetDef();
