// Gameplay slot fixtures: slots of random bytes made valid, in the native or
// the European console layout, and field access by block.
#pragma once

#include "vantor/vantor_save_codec.h"

#include <cstdint>

namespace TestSave {

using VantorSave::Bytes;

// Offset of a block in a slot of that layout.
size_t At(const Bytes& slot, size_t block);
bool IsNative(const Bytes& slot);

// Random bytes that pass validation: no running events or condition
// watches, fields in range, sealed.
Bytes Valid(bool native, uint32_t seed);
// Valid, and also free of everything a regional conversion checks or maps:
// no forced changes, sleep events, priorities, file numbers, streams or
// companion scripts; unlock slots and mission times in range. Sealed.
Bytes Convertible(bool native, uint32_t seed);

// A running event slot (block 7) or condition watch (block 8) record k.
void SetRunning(Bytes& slot, size_t k, int32_t event, uint32_t cursor, uint32_t countdown = 0);
void SetWatch(Bytes& slot, size_t k, int16_t event, uint16_t condition, uint32_t cursor);
// Byte 0 of an event's entry in block 11.
void SetState(Bytes& slot, int event, uint8_t state);

}  // namespace TestSave
