/*
 * Makes gameplay slots from seeded pseudo-random bytes, then overwrites the fields that need
 * particular values. The layout is told from the buffer's size alone, and At turns it into block
 * offsets, so the same helpers serve both layouts. Convertible starts from a Valid slot, narrows
 * it further and seals it again. SetRunning, SetWatch and SetState edit in place without sealing,
 * so a caller that needs a sealed slot must call Seal after them.
 */
#include "support/save_slot.h"

#include <cstring>

namespace TestSave {

using namespace VantorSave;

// A buffer of any other size is treated as the console layout, without a check.
bool IsNative(const Bytes& slot) { return slot.size() == NativeSize(); }

size_t At(const Bytes& slot, size_t block) { return BlockOffset(block, IsNative(slot)); }

namespace {

// A block's size is the distance to the next block's offset, so the codec must know an offset for
// block + 1 too.
size_t Size(const Bytes& slot, size_t block) { return At(slot, block + 1) - At(slot, block); }

void Fill(Bytes& slot, size_t block, uint8_t value) { std::memset(slot.data() + At(slot, block), value, Size(slot, block)); }

void PutFloat(Bytes& slot, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(slot, at, bits);
}

}  // namespace

Bytes Valid(bool native, uint32_t seed) {
    Bytes slot(native ? NativeSize() : kConsoleSlotSize);
    // The same seed gives the same bytes. Bits 16 to 23 are taken below because the low bits of
    // such a generator repeat after a few steps.
    uint32_t x = seed * 2654435761u + 7;
    for (uint8_t& b : slot) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    // Free running slots and condition watches, as the game leaves them.
    Fill(slot, 7, 0xFF);
    Fill(slot, 8, 0xFF);
    // Only the condition word becomes 0; the rest of each record keeps 0xFF, so its event number
    // reads as -1.
    for (size_t k = 0; k < 450; ++k) PutU16(slot, At(slot, 8) + k * (native ? 16 : 8), 0);
    const size_t ingame = At(slot, 27);
    slot[ingame] = static_cast<uint8_t>(seed % 3);
    slot[ingame + 1] = 7;
    slot[ingame + 3] = 1;
    PutU32(slot, ingame + 32, 2);
    PutU32(slot, At(slot, 34), 12);
    PutU32(slot, At(slot, 34) + 4, 1);
    const size_t character = native ? 880 : 848;
    for (size_t c = 0; c < 3; ++c) {
        const size_t record = At(slot, 28) + c * character;
        slot[record + 324] = 1;
        // Random bytes could form a NaN or an infinity, so these floats get plain values: 0.5, 1.5
        // and 2.5 for the three characters.
        for (size_t field : {16, 20, 24, 28, 80, 84, 88, 92}) PutFloat(slot, record + field, float(c) + 0.5f);
    }
    Seal(slot);
    return slot;
}

Bytes Convertible(bool native, uint32_t seed) {
    Bytes slot = Valid(native, seed);
    Fill(slot, 5, 0xFF);   // no forced changes
    Fill(slot, 9, 0xFF);   // no event sound files
    Fill(slot, 12, 0);     // no streams
    Fill(slot, 13, 0xFF);  // no area music
    Fill(slot, 26, 0);     // no pending sleep events
    Fill(slot, 50, 0);     // no priorities
    // The block was just zeroed; the second word of each 8-byte entry becomes -1 and the first
    // stays 0.
    for (size_t at = At(slot, 50) + 4; at < At(slot, 51); at += 8) PutI32(slot, at, -1);
    PutI32(slot, At(slot, 11) + 4, -1);
    for (int event : {85, 87, 150}) SetState(slot, event, 0);
    // The values cycle through 0, 1 and 2. They follow the offset in the slot, so the first word
    // need not be 0.
    for (size_t at = At(slot, 20); at < At(slot, 21); at += 4) PutU32(slot, at, (at / 4) % 3);
    // Each entry gets its own value, such as 2007 for entry 2, so entries that change places can
    // be noticed.
    for (size_t m = 0; m < 56; ++m) PutI32(slot, At(slot, 25) + 8 * m + 4, int32_t(m * 1000 + 7));
    const size_t companion = native ? 368 : 336;
    for (size_t k = 0; k < 2; ++k) PutU32(slot, At(slot, 54) + 16 + k * companion + 4, 0);
    Seal(slot);
    return slot;
}

void SetRunning(Bytes& slot, size_t k, int32_t event, uint32_t cursor, uint32_t countdown) {
    const bool native = IsNative(slot);
    // The cursor stands at byte 8 in both layouts but is 64 bits wide in the native one. Bytes not
    // written here keep their old content.
    const size_t record = At(slot, 7) + k * (native ? 32 : 24);
    PutI32(slot, record, event);
    PutU32(slot, record + 4, countdown);
    if (native)
        PutU64(slot, record + 8, cursor);
    else
        PutU32(slot, record + 8, cursor);
}

void SetWatch(Bytes& slot, size_t k, int16_t event, uint16_t condition, uint32_t cursor) {
    const bool native = IsNative(slot);
    // Unlike in a running slot, the cursor's place differs too: byte 8 in a native record, byte 4
    // in a console one.
    const size_t record = At(slot, 8) + k * (native ? 16 : 8);
    PutU16(slot, record, condition);
    PutU16(slot, record + 2, uint16_t(event));
    if (native)
        PutU64(slot, record + 8, cursor);
    else
        PutU32(slot, record + 4, cursor);
}

// Event 85, for example, has its state at 8 + 4 * 85 = 348 bytes into the block.
void SetState(Bytes& slot, int event, uint8_t state) { slot[At(slot, 11) + 8 + 4 * size_t(event)] = state; }

}  // namespace TestSave
