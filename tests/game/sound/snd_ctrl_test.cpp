// The sound front end over a synthetic data set: the shared volume and pitch
// arithmetic, the effect bank table, music channels and reverb.
#include "game/sound/snd_ctrl.h"

#include "game/sound/sdmem.h"
#include "game/sound/snd_bank.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_stream.h"
#include "ps2/iop_voice.h"
#include "ps2/spu2_reverb.h"
#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace SndCtrlCases {

namespace {

constexpr int kBank = 500;
constexpr int kMusic = 400;
constexpr uint32_t kDefaultLoop = 0x1A9B0000;  // default bank, sound 0
constexpr uint32_t kDefaultShot = 0x1A9B0001;

// Sound 0 a looping tone, sound 1 a one-shot of 10 blocks, both on core 0.
void AddBank(TestSound::DataSet& set, int body) {
    std::vector<uint8_t> bytes = TestSound::LoopingSample(TestSound::Sine(8 * 28, 32, 6000));
    const std::vector<uint8_t> shot = TestAdpcm::Encode(TestSound::Sine(10 * 28, 40, 6000), 0, TestAdpcm::kEnd).bytes;
    const int32_t shot_start = int32_t(bytes.size());
    bytes.insert(bytes.end(), shot.begin(), shot.end());
    set.Add(uint32_t(body), bytes);
    set.Add(uint32_t(body + 1), TestSound::HxdHeader({TestSound::Record(0, 0x21, 0, 128),
                                                      TestSound::Record(shot_start, 0x01, 0, 160)}));
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System front_end_files([](TestSound::DataSet& set) {
    AddBank(set, SND_DEFAULT_BANK);
    AddBank(set, kBank);
    set.Add(kMusic, TestSound::StreamBody({TestSound::Sine(24 * 3584, 128, 6000)}, 0x800));  // 0.8 s
    set.Add(kMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, 0x800));
});

TestSound::System& S() {
    return front_end_files;
}

class SoundFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(S().Start());
        SndSystemInit();
    }
    void TearDown() override {
        SndSystemEnd();
        EXPECT_TRUE(TestSound::PlayUntil([] { return SndBgmIsAllIdle() == 1 && GetFreeVoiceNum() == 48; }));
    }
};

bool Loaded(int file) {
    return SndSeBankLoad(file) != -2 &&
           TestSound::FramesUntil([&] { return SndSeBankIsEntry(file) == 1 && SndSeBankIsLoaded(file) == 1; });
}

TEST_F(SoundFrontEnd, CalcValueScalesByVolumeSoundVolumeGroupAndPan) {
    SndSetGroupVolume(0, 256);
    SndSetGroupVolume(2, 128);
    struct Case {
        int volume, pan, sound_volume, group, mono;
        int16_t left, right;
    } const cases[] = {
        {SndConvVolume(127), 64, 128, 0, 0, 8191, 8191},
        {16383, 0, 128, 0, 0, 16383, 0},
        {16383, 128, 64, 0, 0, 0, 8191},
        {16383, 64, 128, 2, 0, 4095, 4095},   // group at half
        {16383, 64, 128, 6, 0, 8191, 8191},   // groups 5..7 have no volume: unity
        {12000, 0, 128, 0, 1, 6000, 6000},    // mono: the mean of both sides
        {12000, 16, 128, 0, 1, 6000, 6000},   // 10500 and 1500
    };
    for (const Case& c : cases) {
        SndSetMonoMode(c.mono);
        VOLSET v{};
        short pitch = 0;
        SndCalcValue(c.volume, c.pan, c.sound_volume, 4096, 4096, c.group, 1.0f, nullptr, &v, &pitch);
        EXPECT_EQ(v.left, c.left) << c.volume << " " << c.pan << " " << c.group;
        EXPECT_EQ(v.right, c.right) << c.volume << " " << c.pan << " " << c.group;
        EXPECT_EQ(pitch, 4096);
    }
    EXPECT_EQ(SndIsMono(), 1);
    SndSetStereo();
    SndSetGroupVolume(2, 256);

    // Pitch is base x pitch, then speed; a 3D source at the listener is
    // heard left at full and right at the far-ear share.
    VOLSET v{};
    short pitch = 0;
    SndCalcValue(16383, 64, 128, 8192, 2048, 0, 0.5f, nullptr, &v, &pitch);
    EXPECT_EQ(pitch, 2048);
    Vu0Vector at = {0.0f, 0.0f, 0.0f, 1.0f};
    SND_3D_SET set{at, nullptr, nullptr};
    SND_3D_WRK* source = Snd3DCreateWrk(&set);
    ASSERT_NE(source, nullptr);
    SndCalcValue(16383, 64, 128, 4096, 4096, 0, 1.0f, source, &v, &pitch);
    EXPECT_EQ(v.left, 8190);
    EXPECT_EQ(v.right, 818);
    Snd3DFreeWrk(source);
}

TEST_F(SoundFrontEnd, FadeStepsLandExactlyOnTheTarget) {
    EXPECT_EQ(SndGetFrameAddVol(0, 16383, 30), -546);
    EXPECT_EQ(SndGetFrameAddVol(10, 0, 30), 10);  // less than a unit a frame: at once
    EXPECT_EQ(SndGetFrameAddVol(500, 0, 0), 500);
    int volume = 16383, frames = 0;
    while (volume != 0) {
        volume = SndAddFadeVol(volume, 0, -546);
        ASSERT_GE(volume, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 31);  // thirty steps to 3, then the target
}

TEST_F(SoundFrontEnd, TheBankTableCountsLoadsAndFileMinusOneIsNotADefaultForPlaying) {
    EXPECT_EQ(SndSeBankLoad(-1), -1);  // the default bank, loading
    EXPECT_EQ(SndSeBankIsEntry(SND_DEFAULT_BANK), 1);
    ASSERT_TRUE(TestSound::FramesUntil([] { return SndSeBankIsLoaded(-1) == 1; }));
    EXPECT_EQ(SndSeBankLoad(SND_DEFAULT_BANK), 0);  // count 2, ready

    EXPECT_EQ(SndSePlay(0xFFFF0002u, 100, 4096, 0, nullptr, 0), -3);
    const int handle = SndSePlay(kDefaultLoop, 127, 4096, 0, nullptr, 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(SndSeIsPlaying(handle), 1);
    EXPECT_EQ(snd_buf_player[handle >> 16].target_vol, 16383);
    EXPECT_EQ(SndSeIsLoop(kDefaultLoop), 1);
    EXPECT_EQ(SndSeIsLoop(kDefaultShot), 0);
    EXPECT_EQ(SndSePlay(0x1A9B0009u, 100, 4096, 0, nullptr, 0), -3);  // no such sound
    SndSeVolFade(handle, 64, 4);
    EXPECT_EQ(snd_buf_player[handle >> 16].target_vol, 64 * 129);
    SndSeFadeStop(handle, 0);

    EXPECT_EQ(SndSeBankRelease(-1, 0), 0);  // count 2 -> 1, still there
    EXPECT_EQ(SndSeBankIsEntry(-1), 1);
    EXPECT_EQ(SndSeBankLoad(SND_DEFAULT_BANK), 0);
    EXPECT_EQ(SndSeBankRelease(SND_DEFAULT_BANK, 1), 1);  // forced out at once
    EXPECT_EQ(SndSeBankIsEntry(SND_DEFAULT_BANK), 0);
    EXPECT_EQ(SndSeBankIsLoaded(SND_DEFAULT_BANK), 1);  // not in the table counts as loaded
    EXPECT_EQ(SndSePlay(kDefaultLoop, 100, 4096, 0, nullptr, 0), -3);

    EXPECT_EQ(SndSeBankLoad(999), -2);  // no such file
    EXPECT_EQ(SndSeBankIsEntry(999), 0);
}

TEST_F(SoundFrontEnd, ReleasingAllKeepsTheDefaultBankUnlessAllIsAsked) {
    ASSERT_TRUE(Loaded(SND_DEFAULT_BANK));
    ASSERT_TRUE(Loaded(kBank));
    SndSeBankReleaseAll(0);
    EXPECT_EQ(SndSeBankIsEntry(SND_DEFAULT_BANK), 1);
    EXPECT_EQ(SndSeBankIsEntry(kBank), 0);
    SndSeBankReleaseAll(1);
    EXPECT_EQ(SndSeBankIsEntry(SND_DEFAULT_BANK), 0);
}

TEST_F(SoundFrontEnd, ABankReleasedAfterPlayClosesWhenItsSoundEnds) {
    ASSERT_TRUE(Loaded(kBank));
    const int handle = SndSePlay(uint32_t(kBank) << 16 | 1, 127, 4096, 0, nullptr, 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(SndSeBankReleaseAfterPlay(handle, -1, 0), 0);  // -1 is not taken for the default
    EXPECT_EQ(SndSeBankReleaseAfterPlay(handle, kBank, 0), 1);
    EXPECT_EQ(SndSeBankIsEntry(kBank), 0);
    const int free_banks = SndBankGetFreeBankNum();  // the bank stays open while its sound plays
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBankGetFreeBankNum() == free_banks + 1; }));
    EXPECT_EQ(SndSeIsPlaying(handle), 0);
}

TEST_F(SoundFrontEnd, AnAutomaticEffectOpensPlaysAndClosesItsBank) {
    const int free_banks = SndBankGetFreeBankNum();
    EXPECT_EQ(SndSeAutoPlay(uint32_t(kBank) << 16 | 1, 127, 4096, 0, nullptr, 0), 1);
    EXPECT_EQ(SndBankGetFreeBankNum(), free_banks - 1);
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBankGetFreeBankNum() == free_banks; }));
}

TEST_F(SoundFrontEnd, MusicOfAFileAlreadySetOnTheOtherChannelChangesNothing) {
    EXPECT_EQ(SndBgmPlay(999, 127, 4096, 0, nullptr, 0, 0), -1);  // no such file
    EXPECT_EQ(SndBgmPlay(kMusic, 127, 4096, 0, nullptr, 0, 2), -1);  // no such channel
    const int id = SndBgmPlay(kMusic, 127, 4096, 0, nullptr, 0, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(SndBgmIsActive(0), 1);
    EXPECT_EQ(SndBgmPlay(kMusic, 100, 4096, 0, nullptr, 1, 1), id);
    EXPECT_EQ(SndBgmIsActive(1), 0);
    EXPECT_EQ(SndBgmIsFileSet(kMusic), 1);
    EXPECT_EQ(SndBgmIsFileSet(-1), 0);
    SndBgmStop(0, 0);
    EXPECT_EQ(SndBgmIsActive(0), 0);
    EXPECT_EQ(SndBgmIsFileSet(kMusic), 0);
}

// The whole way from the front end through the command list, the sound
// side and the mixer: an effect tone (period 32) and a music stream (period
// 128) are both heard in the rendered output, on both sides.
TEST_F(SoundFrontEnd, AnEffectAndMusicAreHeardTogether) {
    ASSERT_TRUE(Loaded(kBank));
    const int effect = SndSePlay(uint32_t(kBank) << 16, 127, 4096, 0, nullptr, 0);
    ASSERT_GT(effect, 0);
    ASSERT_GT(SndBgmPlay(kMusic, 127, 4096, 0, nullptr, 1, 0), 0);
    // The sound side's stream thread keys the voice on in its own time, and
    // frames here are rendered faster than they would be heard.
    ASSERT_TRUE(TestSound::PlayUntil([] {
        return snd_stream_wrk[0].state == SND_STREAM_PLAYING &&
               Vantor_VoiceIsPlaying(0, snd_stream_wrk[0].play.voice[0]) == 1;
    }));
    std::vector<int16_t> heard;
    for (int f = 0; f < 6; ++f) {
        const std::vector<int16_t> frame = TestSound::PlayFrame();
        heard.insert(heard.end(), frame.begin(), frame.end());
    }
    const size_t from = 1600, count = 4 * 1600;  // past the first frame's start-up
    for (int side = 0; side < 2; ++side) {
        const double tone = TestSound::TonePower(heard, side, 32, from, count);
        const double music = TestSound::TonePower(heard, side, 128, from, count);
        const double between = TestSound::TonePower(heard, side, 57, from, count);
        EXPECT_GT(tone, 1e-4) << side;
        EXPECT_GT(music, 1e-4) << side;
        EXPECT_LT(between, tone / 100) << side;
        EXPECT_LT(between, music / 100) << side;
    }
    SndSeFadeStop(effect, 0);
    SndBgmStop(0, 0);
}

TEST_F(SoundFrontEnd, ReverbMovesItsWorkAreaAndGoesOffWhenNoneFits) {
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);  // mode 3 since start-up
    const uint32_t free_mode3 = SPUQueryTotalFreeSize();
    SndSetEffect(0, 0x2FFF, 7);
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_mode3 - (0x18040 - 0x4840));
    SndSetEffect(0, 0x1000, 7);  // the same mode: only the depth changes
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_mode3 - (0x18040 - 0x4840));
    SndSetEffect(0, 0x2FFF, 3);
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_mode3);

    std::vector<uint32_t> taken;
    for (uint32_t gap; (gap = SPUQueryMaxFreeSize() & ~63u) != 0;) taken.push_back(GetSPUMemory(gap));
    SndSetEffect(0, 0x2FFF, 8);
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);
    EXPECT_NE(TestSound::LogText().find("no sound memory for reverb mode 8 of core 0 -- reverb off"),
              std::string::npos);
    for (const uint32_t a : taken) ReleaseSPUMemory(a);
    SndSetEffect(0, 0x2FFF, 3);
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_mode3);
}

TEST_F(SoundFrontEnd, TheGameDefaultsSetGroupsStereoAndTheListener) {
    SndSetMono();
    SndSetGroupVolume(0, 17);
    SndSystemInit();
    EXPECT_EQ(SndIsMono(), 0);
    EXPECT_EQ(SndGetGroupVolume(0), 200);
    EXPECT_EQ(SndGetGroupVolume(1), 200);
    EXPECT_EQ(SndGetGroupVolume(2), 256);
    const SND_3D_LISTENER* l = Snd3DGetListener();
    EXPECT_FLOAT_EQ(l->facing[2], 1.0f);
    EXPECT_FLOAT_EQ(l->up[0], 1.0f);
}

}  // namespace

}  // namespace SndCtrlCases
