// The register interface, driven with the mixer running detached (no device,
// no thread) so that nothing moves unless a test renders.
#include "ps2/libsd.h"

#include "ps2/iop_voice.h"
#include "ps2/spu2_reverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Exercises the sound library's registers, interrupts, transfers and remote commands, and checks
// the results by reading back registers, sound memory and playback positions. Handlers record
// their calls in two shared counters, which the fixture clears before each test along with the
// interrupt handler. Transfer handlers are not cleared there, so the tests that install one remove
// it themselves. Playback advances only when a test calls Render, which keeps positions exact.
struct Calls {
    int count = 0;
    int last_core = -1;
    void* last_arg = nullptr;
};
Calls trans_calls, irq_calls;

int OnTransfer(int core, void* arg) {
    ++trans_calls.count;
    trans_calls.last_core = core;
    trans_calls.last_arg = arg;
    return 0;
}

// Receives a mask and not an index: core 0 arrives as 1 and core 1 as 2, so last_core holds
// different things for the two handlers.
int OnIrq(int core_mask, void* arg) {
    ++irq_calls.count;
    irq_calls.last_core = core_mask;
    irq_calls.last_arg = arg;
    return 0;
}

class LibSd : public ::testing::Test {
protected:
    void SetUp() override {
        VantorVoice::InitDetached();
        sceSdInit(0);
        sceSdSetSpu2IntrHandler(nullptr, nullptr);
        // Cleared after the setup calls, so that anything those calls trigger is not counted in
        // the test.
        trans_calls = {};
        irq_calls = {};
    }
};

// Sound memory is 0x200000 bytes. 0x1FFFF0 + 16 ends exactly at the limit and is accepted, one
// byte more is not. The start must lie inside even for a length of 0, and 0xFFFFFFFF + 2, which
// wraps to 1 in 32 bits, must not pass as a low address.
TEST_F(LibSd, SoundMemoryPointerBounds) {
    EXPECT_NE(Vantor_SpuRamPointer(0x1FFFF0, 16), nullptr);
    EXPECT_EQ(Vantor_SpuRamPointer(0x1FFFF0, 17), nullptr);
    EXPECT_EQ(Vantor_SpuRamPointer(0x200000, 0), nullptr);
    EXPECT_EQ(Vantor_SpuRamPointer(0, 0x200000), Vantor_SpuRamPointer(0, 1));
    EXPECT_EQ(Vantor_SpuRamPointer(0xFFFFFFFF, 2), nullptr);
}

TEST_F(LibSd, ParametersReadBackAndOutOfRangeVoicesAreIgnored) {
    sceSdSetParam(SD_CORE_1 | SD_VOICE(23) | SD_VP_PITCH, 0x1234);
    EXPECT_EQ(sceSdGetParam(SD_CORE_1 | SD_VOICE(23) | SD_VP_PITCH), 0x1234);
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_VOICE(23) | SD_VP_PITCH), 0);
    sceSdSetParam(SD_CORE_0 | SD_VP_ENVX, 0x4444);  // never touched by the mixer
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_VP_ENVX), 0x4444);
    // A core has voices 0 to 23. Numbers 24 to 31 must neither store a value nor spill into
    // another register, and they read back as 0.
    for (int v = 24; v < 32; ++v) {
        sceSdSetParam(SD_CORE_0 | SD_VOICE(v) | SD_VP_VOLL, 0x7777);
        EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_VOICE(v) | SD_VP_VOLL), 0);
        sceSdSetAddr(SD_CORE_0 | SD_VOICE(v) | SD_VA_SSA, 0x1000);
        EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_VOICE(v) | SD_VA_SSA), 0u);
    }
    sceSdSetParam(SD_CORE_0 | SD_P_MMIX, 0xFF0);
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_MMIX), 0xFF0);
    sceSdSetParam(SD_CORE_1 | SD_P_EVOLL, 0x100);
    EXPECT_EQ(sceSdGetParam(SD_CORE_1 | SD_P_EVOLL), 0x100);
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_EVOLL), 0);
}

TEST_F(LibSd, KeyOnClearsTheEndFlag) {
    Vantor_SdSetVoiceEnd(0, 5);
    Vantor_SdSetVoiceEnd(0, 6);
    // Neither voice 24 nor core 2 exists, so these two calls must leave the flags of voices 5 and
    // 6 as the only ones set.
    Vantor_SdSetVoiceEnd(0, 24);  // no such voice
    Vantor_SdSetVoiceEnd(2, 0);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX), (1u << 5) | (1u << 6));
    sceSdSetAddr(SD_CORE_0 | SD_VOICE(5) | SD_VA_SSA, 0x3000);
    // Keying on voice 5 clears its own end bit and leaves voice 6's alone; the written mask can be
    // read back.
    sceSdSetSwitch(SD_CORE_0 | SD_S_KON, 1u << 5);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_ENDX), 1u << 6);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_KON), 1u << 5);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_1 | SD_S_ENDX), 0u);
    // Bits above voice 23 are dropped from the mask, leaving 24 ones.
    sceSdSetSwitch(SD_CORE_0 | SD_S_KOFF, 0xFFFFFFFF);
    EXPECT_EQ(sceSdGetSwitch(SD_CORE_0 | SD_S_KOFF), 0xFFFFFFu);
}

TEST_F(LibSd, CurrentAddressOfAStoppedVoiceIsItsLoopAddress) {
    sceSdSetAddr(SD_CORE_1 | SD_VOICE(3) | SD_VA_LSAX, 0x8000);
    // Writing the current address has no effect: the voice is stopped, so the read gives the loop
    // address 0x8000, and the loop address itself is unchanged.
    sceSdSetAddr(SD_CORE_1 | SD_VOICE(3) | SD_VA_NAX, 0x9000);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_1 | SD_VOICE(3) | SD_VA_NAX), 0x8000u);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_1 | SD_VOICE(3) | SD_VA_LSAX), 0x8000u);
    // The effect end address reads back as 0 even after a write, unlike the interrupt address
    // below.
    sceSdSetAddr(SD_CORE_0 | SD_A_EEA, 0x1FFFFF);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_A_EEA), 0u);
    sceSdSetAddr(SD_CORE_0 | SD_A_IRQA, 0x4000);
    EXPECT_EQ(sceSdGetAddr(SD_CORE_0 | SD_A_IRQA), 0x4000u);
}

TEST_F(LibSd, InterruptFiresOnlyForTheBlockAtItsAddress) {
    int arg = 0;
    sceSdSetSpu2IntrHandler(OnIrq, &arg);
    sceSdSetAddr(SD_CORE_0 | SD_A_IRQA, 0x1000);
    Vantor_SdVoiceReachedAddress(0, 0x1000);
    EXPECT_EQ(irq_calls.count, 0);  // not enabled yet
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_IRQ_ENABLE, 1);
    // The serial counts interrupts raised and is compared relative to this value, since its
    // starting point is not assumed.
    const uint32_t serial = Vantor_SdIrqSerial();
    // The match covers a 16-byte block, not one address: with 0x1000 set, 0x1000 to 0x100F fire,
    // and the bytes just before and after do not.
    struct Case {
        uint32_t address;
        bool fires;
    } cases[] = {{0x0FFF, false}, {0x1000, true}, {0x100F, true}, {0x1010, false}};
    for (const Case& c : cases) {
        const int before = irq_calls.count;
        Vantor_SdVoiceReachedAddress(0, c.address);
        EXPECT_EQ(irq_calls.count - before, c.fires ? 1 : 0) << std::hex << c.address;
    }
    EXPECT_EQ(Vantor_SdIrqSerial(), serial + 2);
    EXPECT_EQ(irq_calls.last_core, 1);
    EXPECT_EQ(irq_calls.last_arg, &arg);

    // A voice on the other core that reaches core 0's block still raises core 0's interrupt.
    Vantor_SdVoiceReachedAddress(1, 0x1008);
    EXPECT_EQ(irq_calls.last_core, 1);
    EXPECT_EQ(Vantor_SdIrqSerial(), serial + 3);
    // Both cores' blocks now contain 0x1008, yet the voice on core 1 raises a single interrupt,
    // for its own core: mask 2 and one step of the serial. The call for core 2 adds nothing.
    sceSdSetAddr(SD_CORE_1 | SD_A_IRQA, 0x1008);
    sceSdSetCoreAttr(SD_CORE_1 | SD_C_IRQ_ENABLE, 1);
    Vantor_SdVoiceReachedAddress(1, 0x1008);
    EXPECT_EQ(irq_calls.last_core, 2);
    Vantor_SdVoiceReachedAddress(2, 0x1000);
    EXPECT_EQ(Vantor_SdIrqSerial(), serial + 4);
    // Removing the handler returns the previous one. The enabled address no longer moves the
    // serial either, so the serial counts only interrupts that had a handler.
    EXPECT_EQ(sceSdSetSpu2IntrHandler(nullptr, nullptr), &OnIrq);
    Vantor_SdVoiceReachedAddress(0, 0x1000);
    EXPECT_EQ(Vantor_SdIrqSerial(), serial + 4);
}

TEST_F(LibSd, CoreAttributesBeyondTheTableAreIgnored) {
    sceSdSetCoreAttr(SD_CORE_0 | (20 << 1), 1);
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_EFFECT_ENABLE, 1);
    // The end address is inclusive: 0x1FFFFF is the last byte of sound memory, so the work area
    // ends at 0x200000 and begins 0x1F40 below it, at 0x1FE0C0.
    sceSdSetAddr(SD_CORE_0 | SD_A_EEA, 0x1FFFFF);
    SdEffectAttr attr{0, 2, 0x2000, 0x1000, 0, 0};
    EXPECT_EQ(sceSdSetEffectAttr(0, &attr), 0);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 1);
    // The two depths in the effect attributes land in the core's left and right effect volume
    // registers.
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_EVOLL), 0x2000);
    EXPECT_EQ(sceSdGetParam(SD_CORE_0 | SD_P_EVOLR), 0x1000);
    EXPECT_EQ(VantorReverb::WorkAreaAddress(0), int32_t(0x200000 - 0x1F40));
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_EFFECT_ENABLE, 0);
    EXPECT_EQ(Vantor_ReverbIsActive(0), 0);
    EXPECT_EQ(sceSdSetEffectAttr(2, &attr), -1);
    EXPECT_EQ(sceSdSetEffectAttr(1, nullptr), -1);
    EXPECT_EQ(sceSdClearEffectWorkArea(0, 0, 0), 0);
}

TEST_F(LibSd, VoiceTransferCopiesClipsAndAlwaysCallsTheHandler) {
    int arg = 0;
    EXPECT_EQ(sceSdSetTransIntrHandler(1, OnTransfer, &arg), nullptr);
    // Core 2 does not exist, so nothing is installed and there is no previous handler to return.
    EXPECT_EQ(sceSdSetTransIntrHandler(2, OnTransfer, &arg), nullptr);
    std::vector<uint8_t> src(64);
    // Starting at 1 keeps every source byte non-zero, so copied data cannot be mistaken for
    // cleared memory.
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i + 1);
    EXPECT_EQ(sceSdVoiceTrans(1, 0, src.data(), 0x2000, 64), 0);
    EXPECT_EQ(std::memcmp(Vantor_SpuRamPointer(0x2000, 64), src.data(), 64), 0);
    EXPECT_EQ(trans_calls.count, 1);
    EXPECT_EQ(trans_calls.last_core, 1);
    EXPECT_EQ(trans_calls.last_arg, &arg);
    EXPECT_EQ(sceSdVoiceTransStatus(1, 1), 1);

    // Past the end: the part inside sound memory arrives.
    std::memset(Vantor_SpuRamPointer(0x1FFFE0, 32), 0, 32);
    // Only 16 of the 64 bytes fit between 0x1FFFF0 and the end. The next transfer starts at the
    // end itself and copies nothing, but still calls the handler, since a game waiting for
    // completion would otherwise hang.
    sceSdVoiceTrans(1, 0, src.data(), 0x1FFFF0, 64);
    EXPECT_EQ(std::memcmp(Vantor_SpuRamPointer(0x1FFFF0, 16), src.data(), 16), 0);
    EXPECT_EQ(*Vantor_SpuRamPointer(0x1FFFEF, 1), 0);
    sceSdVoiceTrans(1, 0, src.data(), 0x200000, 64);
    EXPECT_EQ(trans_calls.count, 3);

    // A console-style offset is not host memory: dropped, the handler still runs.
    *Vantor_SpuRamPointer(0x3000, 1) = 0xEE;
    sceSdVoiceTrans(1, 0, reinterpret_cast<uint8_t*>(uintptr_t(0x1000)), 0x3000, 16);
    sceSdVoiceTrans(1, 0, nullptr, 0x3000, 16);
    EXPECT_EQ(*Vantor_SpuRamPointer(0x3000, 1), 0xEE);
    EXPECT_EQ(trans_calls.count, 5);
    // The handler was given the address of a local variable, so it has to be gone before this test
    // returns.
    EXPECT_EQ(sceSdSetTransIntrHandler(1, nullptr, nullptr), &OnTransfer);
}

TEST_F(LibSd, BlockTransferStartStatusAndStop) {
    EXPECT_EQ(sceSdBlockTrans(0, SD_TRANS_MODE_STOP, nullptr, 0), 0);  // never started: the stored base, 0
    sceSdSetTransIntrHandler(0, OnTransfer, nullptr);
    // Static because the transfer keeps reading from the buffer after the call that starts it.
    static uint8_t ring[4096];
    EXPECT_EQ(sceSdBlockTrans(0, 0x10, ring, sizeof ring), 0);
    EXPECT_EQ(trans_calls.count, 1);
    // Positions are reported as 32-bit values, so only the low half of a 64-bit host address is
    // compared.
    const uint32_t base = uint32_t(uintptr_t(ring));
    EXPECT_EQ(sceSdBlockTransStatus(0, 0), base);
    EXPECT_EQ(sceSdBlockTransStatus(0, 1), 0u);
    EXPECT_EQ(Vantor_VoiceAutoDmaGetOffset(0), 0u);

    // The start position is rounded down to a 1024-byte block: 2100 becomes 2048. Rendering 256
    // stereo frames of 16-bit samples then uses 256 * 2 * 2 = 1024 bytes and moves it to 3072.
    EXPECT_EQ(sceSdBlockTrans(0, SD_BLOCK_TRANS_LOOP_FROM, ring, sizeof ring, ring + 2100), 0);
    EXPECT_EQ(sceSdBlockTransStatus(0, 0), base + 2048);
    std::vector<int16_t> out(256 * 2);
    VantorVoice::Render(out.data(), 256);  // one 1024-byte block heard
    EXPECT_EQ(sceSdBlockTransStatus(0, 0), base + 3072);
    // Stopping returns the position reached, so a caller can resume from there.
    EXPECT_EQ(uint32_t(sceSdBlockTrans(0, SD_TRANS_MODE_STOP, nullptr, 0)), base + 3072);
    EXPECT_EQ(trans_calls.count, 2);  // stopping calls no handler
    VantorVoice::Render(out.data(), 256);
    EXPECT_EQ(sceSdBlockTransStatus(0, 0), base + 3072);  // stopped: no longer moves
    sceSdSetTransIntrHandler(0, nullptr, nullptr);
}

TEST_F(LibSd, RemoteCommands) {
    EXPECT_EQ(sceSdRemoteInit(), 0);
    // The arguments after the command are variadic, so the register word and value are passed as
    // unsigned; the effect is the same as a direct sceSdSetParam.
    EXPECT_EQ(sceSdRemote(1, 0x8010, unsigned(SD_CORE_1 | SD_VOICE(2) | SD_VP_ADSR1), 0xABCDu), 0);
    EXPECT_EQ(sceSdGetParam(SD_CORE_1 | SD_VOICE(2) | SD_VP_ADSR1), 0xABCD);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sceSdRemote(1, 0x8110, 1, 2, 3), 0);
    // Command 0x8100 gives the same answer as asking for core 1's block transfer status directly.
    EXPECT_EQ(sceSdRemote(1, 0x8100, 1u), int(sceSdBlockTransStatus(1, 0)));
}

}  // namespace
