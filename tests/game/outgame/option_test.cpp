// The game's options record: its defaults, its save block and saved copies,
// and the sound levels it hands the sound system.
#include <gtest/gtest.h>

#include <cstring>

#include "game/outgame/option.h"
#include "game/sound/snd_ctrl.h"

namespace {

// Reads the global record before anything is set, so it relies on no earlier case having left a
// change there.
TEST(OptionWrk, AFreshRecordHoldsTheDefaultsAndIsItsOwnSaveBlock) {
    OPTION_WRK* wrk = GetOptionWrk();
    const uint8_t expected[20] = {6, 10, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(wrk, expected, sizeof expected), 0);
    void* block = nullptr;
    EXPECT_EQ(OptionWrkSaveGet(&block), 20);
    EXPECT_EQ(block, wrk);
}

// The fill shows which bytes OptionInit writes: those at 3, 10 and 11 must keep 0x5A.
TEST(OptionWrk, InitKeepsThePaddingBytes) {
    OPTION_WRK wrk;
    std::memset(&wrk, 0x5A, sizeof wrk);
    OptionInit(&wrk);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&wrk);
    EXPECT_EQ(bytes[3], 0x5A);
    EXPECT_EQ(bytes[10], 0x5A);
    EXPECT_EQ(bytes[11], 0x5A);
    EXPECT_EQ(wrk.brightness, 6);
    EXPECT_EQ(wrk.music_level, 10);
    EXPECT_EQ(wrk.effect_level, 10);
    EXPECT_EQ(wrk.vibration, 1);
    EXPECT_EQ(wrk.subtitles, 1);
    EXPECT_EQ(wrk.button_type, 0);
    EXPECT_EQ(wrk.point_of_view, 0);
    EXPECT_EQ(wrk.sound_output, 0);
    EXPECT_EQ(wrk.player_control, 0);
    EXPECT_EQ(wrk.change_film, 0);
    EXPECT_EQ(wrk.analog_stick, 0);
}

TEST(OptionWrk, SavedCopiesAreComparedAndRestored) {
    OPTION_WRK* wrk = GetOptionWrk();
    // The saved copies follow the live record in the same array, so copy 1 is wrk[2]. Filling it
    // by hand gives the comparison a known match.
    std::memcpy(&wrk[2], wrk, sizeof *wrk);
    EXPECT_TRUE(OptionIsSameAsSaved(wrk, 1));
    wrk->music_level = 3;
    EXPECT_FALSE(OptionIsSameAsSaved(wrk, 1));
    OptionLoadSaved(wrk, 1);
    EXPECT_EQ(wrk->music_level, 10);
    EXPECT_TRUE(OptionIsSameAsSaved(wrk, 1));
}

TEST(OptionWrk, SoundLevelsAreScaledTo256) {
    OPTION_WRK* wrk = GetOptionWrk();
    // Volume is level * 256 / 19, rounded down: level 10 gives 2560 / 19 = 134, level 1 gives 13.
    const struct {
        int level, volume;
    } cases[] = {{19, 256}, {10, 134}, {0, 0}, {1, 13}};
    for (const auto& c : cases) {
        wrk->effect_level = static_cast<int8_t>(c.level);
        // Music gets the opposite level, so swapped sound groups would show: effect level 19 goes
        // with music level 0.
        wrk->music_level = static_cast<int8_t>(19 - c.level);
        wrk->sound_output = 1;
        OptionApplySound();
        EXPECT_EQ(SndGetGroupVolume(0), c.volume) << c.level;
        EXPECT_EQ(OptionGetSndVolume0(), c.volume) << c.level;
        EXPECT_EQ(SndGetGroupVolume(1), (19 - c.level) * 256 / 19) << c.level;
        EXPECT_EQ(SndIsMono(), 1);
    }
    wrk->sound_output = 0;
    OptionApplySound();
    EXPECT_EQ(SndIsMono(), 0);
    // The record is shared by the whole program, so the defaults are put back for later cases.
    OptionInit(wrk);
}

}  // namespace
