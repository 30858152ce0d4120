/*
 * Keys one voice through libsd with the SPU2 interrupt armed and passes core 0's interrupts on to
 * the caller's semaphore. The handler finds that semaphore through an atomic pointer, which is set
 * before the handler is registered and cleared after it is taken out.
 */
#include "support/mixer_voice.h"

#include "ps2/libsd.h"

#include <atomic>

namespace TestMixer {

namespace {

std::atomic<Vantor_Sema*> interrupt_seen{nullptr};

int OnInterrupt(int core_mask, void*) {
    if (core_mask == 1) Vantor_SemaSignal(interrupt_seen.load());
    return 0;
}

}  // namespace

void KeyVoiceWithInterrupt(uint32_t start, uint32_t loop, uint32_t irq_address, Vantor_Sema* seen) {
    interrupt_seen = seen;
    sceSdSetSpu2IntrHandler(OnInterrupt, nullptr);
    sceSdSetAddr(SD_CORE_0 | SD_A_IRQA, irq_address);
    sceSdSetCoreAttr(SD_CORE_0 | SD_C_IRQ_ENABLE, 1);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(0) | SD_VP_VOLL, 0x2000);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(0) | SD_VP_VOLR, 0x2000);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(0) | SD_VP_PITCH, 0x1000);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(0) | SD_VP_ADSR1, 0x00FF);
    sceSdSetParam(SD_CORE_0 | SD_VOICE(0) | SD_VP_ADSR2, 0x1FC0);
    sceSdSetAddr(SD_CORE_0 | SD_VOICE(0) | SD_VA_SSA, start);
    if (loop != 0) sceSdSetAddr(SD_CORE_0 | SD_VOICE(0) | SD_VA_LSAX, loop);
    // Key-on comes last, once addresses, volume, pitch and envelope are set, so the voice starts
    // with them.
    sceSdSetSwitch(SD_CORE_0 | SD_S_KON, 1);
}

void RemoveInterrupt() {
    sceSdSetSpu2IntrHandler(nullptr, nullptr);
    interrupt_seen = nullptr;
}

}  // namespace TestMixer
