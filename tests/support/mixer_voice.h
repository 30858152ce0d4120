// A voice of the real mixer for the cases of its output thread, with and
// without a device: voice 0 of core 0 keyed on a sample in sound memory at
// 48000 Hz with a sustaining envelope, and the SPU2 interrupt of core 0
// armed at an address, signalling a semaphore each time a voice reaches it.
#pragma once

#include "vantor/vantor_prim.h"

#include <cstdint>

namespace TestMixer {

// `loop` is the address the driver parks the voice at once its sample ends
// (0: the sample's own loop start).
void KeyVoiceWithInterrupt(uint32_t start, uint32_t loop, uint32_t irq_address, Vantor_Sema* seen);
// The interrupt handler taken out again.
void RemoveInterrupt();

}  // namespace TestMixer
