// The game's own options: brightness, sound levels, vibration, subtitles,
// sound output, the button layout and the control choices. One record for
// the whole process, saved as a 20-byte block of the system save file, with
// two saved copies after it that the option screens compare and restore.
// Game thread only.
#pragma once

#include <cstdint>

struct OPTION_WRK {
    uint8_t brightness;     // 0..11
    int8_t music_level;     // 0..19
    int8_t effect_level;    // 0..19
    uint8_t pad3;           // kept as it is
    int32_t vibration;      // 0 off, else on
    int8_t button_type;     // 0..2, the row of the key configuration
    int8_t point_of_view;   // 0 normal, 1 reverse
    uint8_t pad10[2];       // kept as they are
    int32_t subtitles;      // 0 off, else on
    uint8_t sound_output;   // 0 stereo, 1 mono
    int8_t player_control;  // 0 third person, 1 first person
    int8_t change_film;     // 0 d-pad, 1 analog stick
    int8_t analog_stick;    // 0 left aims, 1 right aims
};
static_assert(sizeof(OPTION_WRK) == 20, "the save block is 20 bytes");

// The record, made with the defaults on first use. The two saved copies
// follow it: GetOptionWrk()[1] (taken when an option sub-screen opens) and
// GetOptionWrk()[2] (taken when the option screens open).
OPTION_WRK* GetOptionWrk();
// Brightness 6, both levels 10, vibration and subtitles on, everything else
// 0; the padding bytes 3, 10 and 11 keep their values.
void OptionInit(OPTION_WRK* wrk);
// Save-block getter: the record, 20 bytes.
int OptionWrkSaveGet(void** out);
// Whether all 20 bytes equal saved copy n + 1 (n 0 or 1).
bool OptionIsSameAsSaved(const OPTION_WRK* wrk, int n);
// Copies saved copy n + 1 over the record.
void OptionLoadSaved(OPTION_WRK* wrk, int n);
// Effects (group 0) and music (group 1) at level x 256 / 19, mono after the
// sound output byte.
void OptionApplySound();
int OptionGetSndVolume0();
int OptionGetSndVolume1();
