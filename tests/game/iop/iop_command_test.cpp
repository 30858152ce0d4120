// The command channel between the game and the sound side, and the sound
// driver behind it, started over a synthetic data set with a detached mixer.
#include "game/iop/iop.h"
#include "game/file/filetable.h"
#include "game/sound/ee_iop.h"
#include "ps2/iop_voice.h"
#include "ps2/libsd.h"
#include "ps2/spu2_reverb.h"
#include "tools/gamedata/psx_adpcm.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kStopBlock = 0x5010;  // the first sound-memory allocation
// Byte addresses in sound memory, clear of the stop block and far enough apart that the looping
// sample's 128 bytes end well before the one-shot.
constexpr uint32_t kLoopSample = 0x100000;
constexpr uint32_t kShortSample = 0x101000;
// One bit for each of a core's 24 voices.
constexpr uint32_t kAllVoices = 0xFFFFFF;

// A looping sample of 8 blocks and a one-shot of 2 blocks in sound memory.
void PutSamples() {
        for (int b = 0; b < 8; ++b) {
            // The first block marks where the loop begins, and the last one ends the sample and
            // jumps back there, so a voice on this sample plays until it is keyed off.
            const uint8_t flags = b == 0 ? TestAdpcm::kLoopStart : b == 7 ? TestAdpcm::kEnd | TestAdpcm::kRepeat : 0;
            const TestAdpcm::Block block = TestAdpcm::ConstantBlock(2, 0, flags);
            std::memcpy(Vantor_SpuRamPointer(kLoopSample + 16 * b, 16), block.data(), 16);
        }
        for (int b = 0; b < 2; ++b) {
            // The end flag without repeat stops the voice after the second block, 56 samples in at
            // 28 to a block.
            const TestAdpcm::Block block = TestAdpcm::ConstantBlock(1, 0, b == 1 ? TestAdpcm::kEnd : 0);
            std::memcpy(Vantor_SpuRamPointer(kShortSample + 16 * b, 16), block.data(), 16);
        }
}

// At namespace scope, as every data set of a program with more than one.
TestSound::System channel_files([](TestSound::DataSet& set) { set.Add(1, TestSound::Bytes(100, 1)); });

class Channel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(channel_files.Start());
        PutSamples();
    }
    // A one-shot a case left playing runs into the stop block, and the mixer
    // ends its block, before the next case.
    void TearDown() override {
        TestSound::Frame();
        TestSound::Render(4096);
        TestSound::Frame();
        TestSound::Frame();
        TestSound::FinishBlock();
    }
};

// Plays a sample as the voice players do: a looping one also gets its loop
// address.
void Play(int core, int voice, uint32_t address, bool loop) {
    IOP_BUF_PLAY p{};
    // Left and right volume share the word, 0x3FFF in each half.
    p.vol = 0x3FFF3FFF;
    p.addr = address;
    // 0x1000 plays one sample per output sample, so the lengths passed to Render can be compared
    // with sample lengths directly.
    p.pitch = 0x1000;
    p.adsr1 = 0x00FF;
    p.adsr2 = 0x1FC0;
    // Bit 5 marks a looping sample and the core number starts at bit 6: a loop on core 1 gives
    // 0x60.
    p.flags = uint8_t((loop ? 0x20 : 0) | core << 6);
    p.voice = uint32_t(voice);
    ASSERT_EQ(iopCommandRegister(IC_BUF_PLAY, &p, sizeof p), 1);
    const IOP_VOICE_LOOP l{int16_t(core), int16_t(voice), address};
    if (loop) {
        ASSERT_EQ(iopCommandRegister(IC_VOICE_LOOP, &l, sizeof l), 1);
    }
}

// Stop, pause and restart share this payload, in which the voice comes before the core.
void VoiceCommand(uint32_t id, int core, int voice) {
    const IOP_BUF_VOICE c{uint8_t(voice), uint8_t(core), 0};
    ASSERT_EQ(iopCommandRegister(id, &c, sizeof c), 1);
}

// Reads the left volume register of the chip itself, so the cases see what the driver has written
// and not what it was asked for.
uint16_t Volume(int core, int voice) { return sceSdGetParam(uint16_t(core | SD_VOICE(voice) | SD_VP_VOLL)); }

TEST_F(Channel, StartUpInstallsTheTableAndParksEveryVoiceInTheStopBlock) {
    EXPECT_EQ(GetFileNum(), 7724);
    // The file has 100 bytes; its size is given in whole units of 16, and 7 * 16 = 112.
    EXPECT_EQ(GetFileSize(1), 112);
    // A frame without commands still brings a whole reply.
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(iop_ret.end_point[0], kAllVoices);
    EXPECT_EQ(iop_ret.end_point[1], kAllVoices);
    for (int i = 0; i < IOP_VOICES; ++i) {
        EXPECT_EQ(iop_ret.lsax[i], kStopBlock) << i;
        EXPECT_EQ(iop_ret.nax[i], kStopBlock) << i;
    }
    const uint8_t* stop = Vantor_SpuRamPointer(kStopBlock, 64);
    // The second byte of a 16-byte sample block holds its flags. 7 is loop start, repeat and end
    // together, so a voice parked in any of the four blocks circles there.
    for (int b = 0; b < 4; ++b) EXPECT_EQ(stop[16 * b + 1], 7);
    EXPECT_TRUE(CheckEndPointThrough(1, 23));
    // There are cores 0 and 1 with voices 0 to 23. Numbers past them answer false, even though
    // every real voice is in the stop block here.
    EXPECT_FALSE(CheckEndPointThrough(2, 0));
    EXPECT_FALSE(CheckEndPointThrough(0, 24));
}

TEST_F(Channel, TheListTakesEntriesUpToByte508AndAlwaysCloses) {
    for (const int payload : {0, 4}) {
        iopCommandFrameInit();
        // Id 2 has no handler, so these entries fill the list without any effect on the sound.
        // Each is a bare 4-byte head: 126 * 4 = 504.
        for (int i = 0; i < 126; ++i) ASSERT_EQ(iopCommandRegister(2, nullptr, 0), 1);
        ASSERT_EQ(VantorEeIopTest::CommandOffset(), 504);
        const uint32_t word = 0x10;
        // Without payload the entry ends at 508 and fits. With 4 bytes it would end at 512, where
        // no room is left for the closing word, so it is refused and the offset stays at 504.
        EXPECT_EQ(iopCommandRegister(IC_CD_MODE, &word, payload), payload == 0 ? 1 : 0) << payload;
        EXPECT_EQ(VantorEeIopTest::CommandOffset(), payload == 0 ? 508 : 504);
        // Kept before the frame, because sending the list sets the offset back to 0.
        const int end = VantorEeIopTest::CommandOffset();
        TestSound::Frame();
        uint32_t closing;
        std::memcpy(&closing, VantorEeIopTest::CommandList() + end, 4);
        EXPECT_EQ(closing, 0u);
        EXPECT_EQ(VantorEeIopTest::CommandOffset(), 0);
    }
    // Payloads are 0 to 60 bytes in whole words.
    const uint8_t bytes[64] = {};
    // In turn: negative, not whole words, past 60 and not whole words, and whole words but past
    // 60.
    for (const int length : {-4, 6, 61, 64}) EXPECT_EQ(iopCommandRegister(IC_CD_MODE, bytes, length), 0) << length;
    EXPECT_EQ(iopCommandRegister(IC_STREAM_START, bytes, 60), 1);
    // Drops the stream start just accepted, so that TearDown's first frame does not send it with
    // its empty payload.
    iopCommandFrameInit();
}

TEST_F(Channel, IdsWithoutHandlerAreSkippedAndTheReplyComesAFrameLate) {
    // Two ids without handler stand before the loop command; its address arrives only if the
    // reader steps over them and goes on.
    ASSERT_EQ(iopCommandRegister(2, nullptr, 0), 1);
    ASSERT_EQ(iopCommandRegister(19, nullptr, 0), 1);
    const IOP_VOICE_LOOP loop{0, 5, 0x12340};
    ASSERT_EQ(iopCommandRegister(IC_VOICE_LOOP, &loop, sizeof loop), 1);
    TestSound::Frame();
    EXPECT_EQ(iop_ret.lsax[5], kStopBlock);  // the reply of the frame before
    TestSound::Frame();
    EXPECT_EQ(iop_ret.lsax[5], 0x12340u);
    // The end-point bit follows the loop address: once that has left the stop block the voice no
    // longer counts as ended.
    EXPECT_EQ(iop_ret.end_point[0] & (1u << 5), 0u);
    // The voice comes first here and the core second, the reverse of IOP_VOICE_LOOP above.
    const IOP_VOICE_STOP stop{5, 0};
    ASSERT_EQ(iopCommandRegister(IC_VOICE_STOP, &stop, sizeof stop), 1);
    TestSound::Frame();
    TestSound::Frame();
    EXPECT_EQ(iop_ret.lsax[5], kStopBlock);
}

TEST_F(Channel, VolumesRiseBy150AndFallBy400ATick) {
    // Sets the volume at once, without the ramp, so that the climb is counted from exactly 0.
    VolSetDirect(0, 3, 0);
    VolSet(0, 3, 0x3FFF3FFF);
    int ticks = 0;
    while (Volume(0, 3) != 0x3FFF && ticks < 1000) {
        VantorIopSndTest::Tick();
        ++ticks;
        if (ticks == 109) {
            EXPECT_EQ(Volume(0, 3), 109 * 150);
        }
    }
    // 0x3FFF is 16383: after 109 ticks the volume is 16350, and tick 110 adds just the 33 that
    // remain.
    EXPECT_EQ(ticks, 110);
    VolSet(0, 3, 0);
    for (ticks = 0; Volume(0, 3) != 0 && ticks < 1000; ++ticks) VantorIopSndTest::Tick();
    // 40 ticks take off 16000, and the last one ends at 0 instead of going below.
    EXPECT_EQ(ticks, 41);
}

TEST_F(Channel, AKeyOnAndAKeyOffInOneListCancelEachOther) {
    // Play then stop: neither reaches the chip.
    Play(0, 4, kLoopSample, true);
    VoiceCommand(IC_BUF_STOP, 0, 4);
    TestSound::Frame();
    TestSound::Render(256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 4), 0);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_KON) & (1u << 4), 0u);

    Play(0, 4, kLoopSample, true);
    TestSound::Frame();
    TestSound::Render(256);
    ASSERT_EQ(Vantor_VoiceIsPlaying(0, 4), 1);
    // Stop then play: the voice plays on, without a new key-on or a release.
    const uint32_t kon = sceSdGetSwitch(SD_CORE_0 | SD_S_KON);
    // The switch keeps the bits last written, so it is cleared here; any bit found in it
    // afterwards would come from a new key-on.
    sceSdSetSwitch(SD_CORE_0 | SD_S_KON, 0);
    VoiceCommand(IC_BUF_STOP, 0, 4);
    Play(0, 4, kLoopSample, true);
    TestSound::Frame();
    TestSound::Render(256);
    EXPECT_EQ(Vantor_VoiceIsPlaying(0, 4), 1);
    // Phase 4 is the envelope's release, which a key-off would have started.
    EXPECT_NE(VantorVoice::EnvelopePhase(0, 4), 4);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_KON), 0u);
    // Shows that the first key-on did appear in the switch, without which the zero above would
    // prove nothing.
    EXPECT_NE(kon & (1u << 4), 0u);
    VoiceCommand(IC_BUF_STOP, 0, 4);
    TestSound::Frame();
}

TEST_F(Channel, PauseFadesOutAndRestartPlaysOnFromTheSavedAddress) {
    Play(1, 2, kLoopSample, true);
    TestSound::Frame();
    // More than the 110 ticks a climb from 0 to full volume takes.
    for (int i = 0; i < 120; ++i) VantorIopSndTest::Tick();
    // Moves the voice on from the sample's first block, so that a restart from the saved address
    // can be told from a restart at the beginning.
    TestSound::Render(300);
    ASSERT_EQ(Volume(1, 2), 0x3FFF);

    // Pause and restart in one list: the fade is abandoned.
    VoiceCommand(IC_BUF_PAUSE, 1, 2);
    VoiceCommand(IC_BUF_RESTART, 1, 2);
    TestSound::Frame();
    // Phase 0 is normal play, 1 fading out, 2 paused, and 3 a restart that waits for its tick.
    EXPECT_EQ(VantorIopSndTest::Phase(1, 2), 0);
    VantorIopSndTest::Tick();
    EXPECT_EQ(Volume(1, 2), 0x3FFF);

    VoiceCommand(IC_BUF_PAUSE, 1, 2);
    TestSound::Frame();
    EXPECT_EQ(VantorIopSndTest::Phase(1, 2), 1);
    int ticks = 0;
    for (; VantorIopSndTest::Phase(1, 2) == 1 && ticks < 100; ++ticks) VantorIopSndTest::Tick();
    // The same 41 ticks as a fall from full volume to 0, 400 at a time.
    EXPECT_EQ(ticks, 41);
    EXPECT_EQ(VantorIopSndTest::Phase(1, 2), 2);
    TestSound::Frame();  // the key-off goes out
    // The key-off only starts the release; the voice counts as playing until the envelope has run
    // out.
    TestSound::Render(2048);
    EXPECT_EQ(Vantor_VoiceIsPlaying(1, 2), 0);

    VoiceCommand(IC_BUF_RESTART, 1, 2);
    TestSound::Frame();
    EXPECT_EQ(VantorIopSndTest::Phase(1, 2), 3);
    VantorIopSndTest::Tick();
    EXPECT_EQ(VantorIopSndTest::Phase(1, 2), 0);
    EXPECT_EQ(Volume(1, 2), 150);  // fading in from 0
    TestSound::Frame();
    const uint32_t start = sceSdGetAddr(SD_CORE_1 | SD_VOICE(2) | SD_VA_SSA);
    EXPECT_GT(start, kLoopSample);  // where it was paused, not the sample's start
    // The sample is 8 blocks of 16 bytes, so an address inside it lies less than 128 above its
    // start.
    EXPECT_LT(start, kLoopSample + 128);
    EXPECT_EQ(Vantor_VoiceIsPlaying(1, 2), 1);
    VoiceCommand(IC_BUF_STOP, 1, 2);
    TestSound::Frame();
}

TEST_F(Channel, AFinishedOneShotIsReportedInTheStopBlockAndKeepsItsAddressOnPause) {
    Play(0, 5, kShortSample, false);
    TestSound::Frame();
    TestSound::Frame();
    // The list that keyed it on still saw it in the stop block.
    EXPECT_TRUE(CheckEndPointThrough(0, 5));
    TestSound::Frame();
    EXPECT_FALSE(CheckEndPointThrough(0, 5));
    // Far more than the 56 samples of the one-shot, so it ends within this block and the voice
    // goes to the stop block.
    TestSound::Render(512);
    ASSERT_EQ(Vantor_VoiceIsPlaying(0, 5), 0);
    TestSound::Frame();
    EXPECT_FALSE(CheckEndPointThrough(0, 5));  // the reply is a frame behind
    TestSound::Frame();
    EXPECT_TRUE(CheckEndPointThrough(0, 5));

    // Paused in the stop block, the voice keeps the sample's address for a restart.
    VoiceCommand(IC_BUF_PAUSE, 0, 5);
    TestSound::Frame();
    while (VantorIopSndTest::Phase(0, 5) == 1) VantorIopSndTest::Tick();
    VoiceCommand(IC_BUF_RESTART, 0, 5);
    TestSound::Frame();
    // The restart command alone does not key the voice on: the tick handles it, and the next frame
    // sends the key-on with its start address.
    VantorIopSndTest::Tick();
    TestSound::Frame();
    EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_VOICE(5) | SD_VA_SSA), kShortSample);
}

TEST_F(Channel, TheEffectCommandSwitchesReverbAndChangesOnlyTheDepthForTheSameMode) {
    IOP_SND_EFFECT e{};
    e.core = 0;
    e.end_addr = 0x1FFFFF;
    e.attr.core = 0;
    e.attr.mode = 3;
    e.attr.depth_l = e.attr.depth_r = 0x2000;
    ASSERT_EQ(iopCommandRegister(IC_SND_EFFECT, &e, sizeof e), 1);
    TestSound::Frame();
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_EVOLL), 0x2000);
    e.attr.depth_l = e.attr.depth_r = 0x1000;
    // A mode change would use this address; the reverb staying on at the new depth shows that it
    // was passed over.
    e.end_addr = 0x1000;  // not looked at for the same mode
    ASSERT_EQ(iopCommandRegister(IC_SND_EFFECT, &e, sizeof e), 1);
    TestSound::Frame();
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_EVOLR), 0x1000);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);

    e.attr.mode = 0;
    ASSERT_EQ(iopCommandRegister(IC_SND_EFFECT, &e, sizeof e), 1);
    TestSound::Frame();
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);
    EXPECT_NE(TestSound::LogText().find("effect off"), std::string::npos);
}

TEST_F(Channel, NumbersOutsideTheChipAreIgnored) {
    IOP_BUF_PLAY p{};
    // A real sample address, so that the voice number alone is what keeps these from playing.
    p.addr = kShortSample;
    for (const uint32_t voice : {24u, 31u, 0xFFFFFFFFu}) {
        p.voice = voice;
        // The list accepts the command, since it checks length and room but not content; the
        // number is turned down on the sound side.
        ASSERT_EQ(iopCommandRegister(IC_BUF_PLAY, &p, sizeof p), 1);
    }
    VoiceCommand(IC_BUF_STOP, 7, 30);
    VoiceCommand(IC_BUF_PAUSE, 0, 255);
    VoiceCommand(IC_BUF_RESTART, 2, 0);
    const IOP_BUF_VOL vol{0x1000, 99, 0, 0};
    iopCommandRegister(IC_BUF_VOL, &vol, sizeof vol);
    const IOP_BUF_PITCH pitch{0x800, 24, 1};
    iopCommandRegister(IC_BUF_PITCH, &pitch, sizeof pitch);
    const IOP_VOICE_STOP stop{500, 3};
    iopCommandRegister(IC_VOICE_STOP, &stop, sizeof stop);
    const IOP_VOICE_LOOP loop{-1, 30, 0x2000};
    iopCommandRegister(IC_VOICE_LOOP, &loop, sizeof loop);
    for (const int32_t stream : {-1, 2, 1000})
        for (const uint32_t id : {IC_STREAM_STOP, IC_STREAM_ABORT, IC_STREAM_PAUSE, IC_STREAM_RESTART, IC_PCM_INIT,
                                  IC_PCM_STOP, IC_PCM_PAUSE, IC_PCM_RESTART})
            iopCommandRegister(id, &stream, 4);
    TestSound::Frame();
    TestSound::Frame();
    TestSound::Render(256);
    // A voice started by one of these commands would have left the stop block and lost its bit.
    EXPECT_EQ(iop_ret.end_point[0], kAllVoices);
    EXPECT_EQ(iop_ret.end_point[1], kAllVoices);
}

TEST_F(Channel, TransferChannelsAreGrantedOneAtATime) {
    int a = -1, b = -1, c = -1;
    ReqQuerySPUTransCoreGet(&a);
    ReqQuerySPUTransCoreGet(&b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ReqQuerySPUTransCoreRelease(0);
    ReqQuerySPUTransCoreGet(&c);
    // The channel given back is handed out again while the other is still held.
    EXPECT_EQ(c, 0);
    // Both are returned, because the grants outlast the case and a later one would find the
    // channels taken.
    ReqQuerySPUTransCoreRelease(0);
    ReqQuerySPUTransCoreRelease(1);
    ReqQuerySPUTransCoreRelease(7);  // not a channel: nothing
}

}  // namespace
