// Sound banks and voice players over a synthetic bank, played through the
// sound side and the detached mixer.
#include "game/sound/snd_bank.h"

#include "game/file/fileload.h"
#include "game/iop/iop.h"
#include "game/sound/ee_iop.h"
#include "game/sound/sdmem.h"
#include "game/sound/snd_buffer.h"
#include "ps2/iop_voice.h"
#include "tools/gamedata/psx_adpcm.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using TestSound::Bytes;

// Numbers are decimal here, but the load log prints them in hex: file 100 shows up as 0064.
constexpr int kBody = 100, kHeader = 101, kBadBody = 102, kBadHeader = 103, kBlocker = 104;
constexpr int kOneShotSamples = 40 * 28;

struct Bank {
    Bytes body, header;
    std::vector<int16_t> one_shot;
};

// Copies the record as raw bytes, so SOUND_INFO must keep the 28-byte layout of the header file.
// The header has to be sized for record i beforehand.
void PutRecord(Bytes& h, int i, const SOUND_INFO& r) { std::memcpy(&h[HXD_HEADER_BYTES + 28 * size_t(i)], &r, 28); }

// Sound 0: a one-shot sine of 40 blocks on core 0; sound 1: a loop of 8
// blocks on core 0.
Bank MakeBank() {
    Bank b;
    std::vector<int16_t> pcm(kOneShotSamples);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(7000 * std::sin(double(i) * 0.05));
    const TestAdpcm::Encoded e = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd);
    // The encoding loses precision, so playback is compared with the decoded samples and not with
    // the sine that went in.
    b.one_shot = e.reconstructed;
    b.body = e.bytes;
    for (int k = 0; k < 8; ++k) {
        // The first block marks where the loop starts and the last one sends the voice back there;
        // the six between carry no flags.
        const uint8_t flags = k == 0 ? TestAdpcm::kLoopStart : k == 7 ? TestAdpcm::kEnd | TestAdpcm::kRepeat : 0;
        const TestAdpcm::Block block = TestAdpcm::ConstantBlock(1, 0, flags);
        b.body.insert(b.body.end(), block.begin(), block.end());
    }
    b.header.assign(HXD_HEADER_BYTES + 2 * 28, 0);
    const uint32_t count = 2;
    std::memcpy(&b.header[HXD_COUNT_OFFSET], &count, 4);
    PutRecord(b.header, 0, SOUND_INFO{0, 0, 4096, 128, 0x00FF, 0x1FC0, 0x01, 0, 64, 0, 640});
    // Sound 1 begins at byte 640, right behind the 40 blocks of 16 bytes of sound 0, and is 8 * 16
    // = 128 bytes long. Bit 0x20 in 0x21 sets the loop apart from the one-shot.
    PutRecord(b.header, 1, SOUND_INFO{0, 640, 4096, 128, 0x00FF, 0x1FC0, 0x21, 0, 64, 0, 128});
    return b;
}

const Bank& B() {
    // Built on first use, so the bank exists whenever the data set callback below asks for it.
    static const Bank bank = MakeBank();
    return bank;
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System bank_files([](TestSound::DataSet& set) {
    set.Add(kBody, B().body);
    set.Add(kHeader, B().header);
    set.Add(kBadBody, B().body);
    // Room for a single record, while the count written next claims five.
    Bytes bad(HXD_HEADER_BYTES + 28, 0);
    const uint32_t claims = 5;
    std::memcpy(&bad[HXD_COUNT_OFFSET], &claims, 4);
    set.Add(kBadHeader, bad);
    set.Add(kBlocker, Bytes(64, 1));
});

TestSound::System& S() {
    return bank_files;
}

class SoundBank : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(S().Start()); }
};

// Steps frames until the bank is ready. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value, so a failed open is recorded and the caller still gets the number.
int Open(int body, int header) {
    const int bank = SndBankNew(body, header, 0);
    EXPECT_GE(bank, 0);
    EXPECT_TRUE(TestSound::FramesUntil([&] { return SndBankIsReady(bank) == 1; }));
    return bank;
}

// A register value with bit 15 set counts as 0 here; otherwise it is doubled as a signed 16-bit
// number, so 0x1FFF becomes 16382 and 0x3FFF becomes 32766.
int32_t VolumeValue(uint16_t v) { return (v & 0x8000) ? 0 : int16_t(uint16_t(v << 1)); }

// Models the mixer's path for one sample: envelope at 0x7FFF times voice volume, then the sample,
// then the master volume. Each step drops its fraction, so the order matters: 7000 at 0x1FFF gives
// gain 16381, then 3499, then 3498.
int16_t Heard(int32_t x, uint16_t volume) {
    const int64_t gain = (int64_t(VolumeValue(volume)) * 0x7FFF) >> 15;
    const int64_t part = (x * gain) >> 15;
    return int16_t(std::clamp<int64_t>((part * VolumeValue(0x3FFF)) >> 15, -32768, 32767));
}

TEST_F(SoundBank, PlaysABankSoundThroughTheMixerAndFreesItsVoiceAfterwards) {
    const int bank = Open(kBody, kHeader);
    int count = 0;
    SOUND_INFO* records = nullptr;
    // 4 is the answer for a loaded bank; one still loading answers 1.
    ASSERT_EQ(SndBankGetInfo(bank, &count, &records), 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(SndBankIsLoopSnd(bank, 1), 1);
    EXPECT_EQ(SndBankIsLoopSnd(bank, 2), 0);

    const int handle = SndBankPlay(bank, 0, 0, 0, 16383, 4096, 0, nullptr);
    ASSERT_NE(handle, SND_NO_VOICE);
    // The upper half of a handle is the player's index, 0 to 23 for core 0 and 24 to 47 for core
    // 1.
    EXPECT_LT(handle >> 16, 24);  // the sound's preferred core 0
    TestSound::Frame();  // command 20 goes out
    VantorIopSndTest::Tick();
    // Volume 16383 at pan 64 gives 8191 a side.
    const std::vector<int16_t> out = TestSound::Render(kOneShotSamples + 256);
    // Output is interleaved left and right, and frame f carries sample f + 1. The first 8 frames
    // and the last few are left out, and one unit of rounding is allowed.
    for (int f = 8; f < kOneShotSamples - 4; ++f) {
        ASSERT_NEAR(out[2 * f], Heard(B().one_shot[size_t(f) + 1], 0x1FFF), 1) << f;
        ASSERT_EQ(out[2 * f + 1], out[2 * f]) << f;
    }
    EXPECT_EQ(out[2 * (kOneShotSamples + 100)], 0);
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBufIsPlaying(handle) == 0; }));
    EXPECT_EQ(GetFreeVoiceNum(), 48);
    SndBankRelease(bank);
}

TEST_F(SoundBank, TwoBanksShareOneBodyAndItsLoad) {
    const size_t log_from = TestSound::LogText().size();  // the cases before this one load the body too
    const uint32_t free_before = SPUQueryTotalFreeSize();
    const int a = Open(kBody, kHeader);
    const int b = Open(kBody, kHeader);
    EXPECT_NE(a, b);
    // 768 is the body once: 640 + 128 bytes. Two copies would take 1536.
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_before - 768);
    int file = 0;
    EXPECT_EQ(SndBankGetFileNo(b, &file), 4);
    EXPECT_EQ(file, kBody);
    const std::string log = TestSound::LogText().substr(log_from);
    EXPECT_NE(log.find("[load] 0064 "), std::string::npos);
    EXPECT_EQ(log.find("[load] 0064 "), log.rfind("[load] 0064 "));  // one load
    EXPECT_EQ(SndBankGetFreeBankNum(), 38);
    SndBankRelease(a);
    // The first release must not free the body, since bank b still plays from it; the memory comes
    // back with the second.
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_before - 768);
    EXPECT_EQ(SndBankIsReady(b), 1);
    SndBankRelease(b);
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_before);
    EXPECT_EQ(SndBankGetFreeBankNum(), 40);
}

TEST_F(SoundBank, ReleasingABankStillLoadingCancelsAndFreesItsMemory) {
    const uint32_t free_before = SPUQueryTotalFreeSize();
    // Runs the callback while the loader is held by the blocker file, so the bank is certain to be
    // still loading when it is released.
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [] {
        const int bank = SndBankNew(kBody, kHeader, 0);
        ASSERT_GE(bank, 0);
        EXPECT_EQ(SndBankIsReady(bank), 0);
        EXPECT_EQ(SndBankGetInfo(bank, nullptr, nullptr), 1);
        SndBankRelease(bank);
    }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    // Compared only after all loads have ended, so memory held by the cancelled load would show up
    // here.
    EXPECT_EQ(SPUQueryTotalFreeSize(), free_before);
    EXPECT_EQ(SndBankGetFreeBankNum(), 40);
}

TEST_F(SoundBank, AHeaderClaimingMoreThanItHoldsIsRefused) {
    const int bank = Open(kBadBody, kBadHeader);
    // Starts at -1 so that the 0 expected below must have been written by the call. The bank does
    // become ready, but with no sounds: even sound 0, whose record is present, cannot be played.
    int count = -1;
    EXPECT_EQ(SndBankGetInfo(bank, &count, nullptr), 4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SndBankPlay(bank, 0, 0, 0, 16383, 4096, 0, nullptr), SND_NO_VOICE);
    EXPECT_EQ(SndBankIsLoopSnd(bank, 0), 0);
    EXPECT_NE(TestSound::LogText().find("sound bank header 103 claims 5 sounds in 64 bytes -- refused"),
              std::string::npos);
    SndBankRelease(bank);
}

TEST_F(SoundBank, AFullPreferredCorePlaysOnTheOtherWithoutReverb) {
    const int bank = Open(kBody, kHeader);
    // Takes every voice of core 0 directly. No player owns them, so the test has to give them back
    // itself further down.
    for (int v = 0; v < 24; ++v) ASSERT_EQ(GetSPUVoiceCore(0), v);
    const int handle = SndBankPlay(bank, 0, 1, 0, 16383, 4096, 0, nullptr);
    ASSERT_NE(handle, SND_NO_VOICE);
    EXPECT_GE(handle >> 16, 24);
    EXPECT_EQ(snd_buf_player[handle >> 16].com.flags & 0x41, 0x40);  // core 1, no reverb
    for (int v = 0; v < 24; ++v) FreeSPUVoiceCore(0, v);
    SndBufStop(handle);
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBufIsPlaying(handle) == 0; }));
    SndBankRelease(bank);
}

TEST_F(SoundBank, AFadeStopOfZeroFramesSilencesNextFrameAndStopsTheOneAfter) {
    // Plays the looping sound, which cannot end by itself and so leaves the stop as the only cause
    // of what follows.
    const int bank = Open(kBody, kHeader);
    const int handle = SndBankPlay(bank, 1, 0, 0, 16383, 4096, 0, nullptr);
    ASSERT_NE(handle, SND_NO_VOICE);
    TestSound::Frame();
    // A reference into the live table, so each check below sees the state after the latest frame.
    const SND_BUF_PLAYER& p = snd_buf_player[handle >> 16];
    SndBufFadeStop(handle, 0);
    TestSound::Frame();
    EXPECT_EQ(p.vol, 0);
    EXPECT_EQ(p.com.vol, 0u);
    EXPECT_EQ(p.stop, 2);
    TestSound::Frame();
    EXPECT_EQ(p.stop, 3);
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBufIsPlaying(handle) == 0; }));

    // The player is used again: the old handle names nothing any more.
    const int again = SndBankPlay(bank, 1, 0, 0, 16383, 4096, 0, nullptr);
    // Same player but a different handle means the lower half has changed; that is how the stale
    // handle is told apart and its stop calls leave the new sound running.
    ASSERT_EQ(again >> 16, handle >> 16);
    ASSERT_NE(again, handle);
    SndBufStop(handle);
    SndBufFadeStop(handle, 0);
    EXPECT_EQ(SndBufIsPlaying(handle), 0);
    EXPECT_EQ(snd_buf_player[again >> 16].stop, 0);
    SndBufStop(again);
    EXPECT_TRUE(TestSound::PlayUntil([&] { return SndBufIsPlaying(again) == 0; }));
    SndBankRelease(bank);
}

TEST_F(SoundBank, TheAutomaticPlayerOpensPlaysAndClosesABank) {
    ASSERT_EQ(snd_utilAutoBDPlay(kBody, kHeader, 0, 0, 16383, 4096, 0, nullptr), 0);
    EXPECT_EQ(SndBankGetFreeBankNum(), 39);
    // The test releases nothing itself: the count going from 39 back to 40 shows that the player
    // closed the bank once the one-shot had ended.
    EXPECT_TRUE(TestSound::PlayUntil([] { return SndBankGetFreeBankNum() == 40; }));
    EXPECT_EQ(GetFreeVoiceNum(), 48);
}

}  // namespace
