/*
 * Keeps the option record and its two saved copies in one static array, so the copies are reached
 * by indexing from the record. Compare and restore work on whole records, padding included.
 */
#include "game/outgame/option.h"

#include <cstring>

#include "game/sound/snd_ctrl.h"

OPTION_WRK* GetOptionWrk() {
    // The record and its two saved copies, in that order.
    static OPTION_WRK records[3] = {};
    // OptionInit works on the pointer it is given; calling GetOptionWrk from there would re-enter
    // this initialisation. The two copies stay zero until a screen fills them.
    static const bool made = [] {
        OptionInit(&records[0]);
        return true;
    }();
    (void)made;
    return records;
}

void OptionInit(OPTION_WRK* wrk) {
    wrk->brightness = 6;
    wrk->music_level = 10;
    wrk->effect_level = 10;
    wrk->vibration = 1;
    wrk->button_type = 0;
    wrk->point_of_view = 0;
    wrk->subtitles = 1;
    wrk->sound_output = 0;
    wrk->player_control = 0;
    wrk->change_film = 0;
    wrk->analog_stick = 0;
}

int OptionWrkSaveGet(void** out) {
    *out = GetOptionWrk();
    return sizeof(OPTION_WRK);
}

bool OptionIsSameAsSaved(const OPTION_WRK* wrk, int n) {
    return std::memcmp(wrk, &GetOptionWrk()[n + 1], sizeof(OPTION_WRK)) == 0;
}

void OptionLoadSaved(OPTION_WRK* wrk, int n) { std::memcpy(wrk, &GetOptionWrk()[n + 1], sizeof(OPTION_WRK)); }

// Integer division: the default level 10 gives 2560 / 19 = 134, and the top level 19 gives exactly
// 256.
int OptionGetSndVolume0() { return GetOptionWrk()->effect_level * 256 / 19; }

int OptionGetSndVolume1() { return GetOptionWrk()->music_level * 256 / 19; }

void OptionApplySound() {
    SndSetVolume(0, OptionGetSndVolume0());
    SndSetVolume(1, OptionGetSndVolume1());
    SndSetMonoMode(GetOptionWrk()->sound_output);
}
