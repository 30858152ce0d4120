/*
 * Describes the slot layouts as tables of block sizes and checks, seals and joins slots by them.
 * The European table is the base, the other layouts are written as changes to it, and block
 * offsets are running sums worked out at compile time. Validate runs every test in Check, size and
 * checksum first, so that the later field reads stay inside the buffer. The trailer is the last 4
 * bytes and is never part of its own sum.
 */
#include "vantor/vantor_save_codec.h"

#include <cmath>
#include <cstring>

namespace VantorSave {

namespace {

using Sizes = std::array<uint16_t, kSlotBlocks>;

// Block sizes in file order, European console layout.
constexpr Sizes kEuropeBlocks = {
    414, 66,  8,  164, 80, 360, 5040, 3600, 3600, 2400, 484, 7136, 96,  508,   8,    6,    8,    20,   16,  16,
    132, 434, 16, 16,  44, 448, 64,   76,   2544, 24,  320, 780,  224, 462,   8,    112,  1,    1,    8,   12,
    11,  28,  12, 480, 20, 8,   12,   2560, 12288, 1028, 3604, 9728, 768, 2048, 688, 192, 7,   200,  16,  12,
};

// Takes the table by value and returns the changed copy, so each variant lists only the blocks
// that differ.
constexpr Sizes With(Sizes sizes, std::initializer_list<std::pair<int, uint16_t>> changes) {
    for (const auto& [block, size] : changes) sizes[static_cast<size_t>(block)] = size;
    return sizes;
}

constexpr Sizes kUsaBlocks = With(kEuropeBlocks, {{20, 136}});
// Block 11 is 4 bytes shorter and block 20 is 4 longer than in Europe, so the total is equal and
// only blocks 12 to 20 start elsewhere, 4 bytes earlier.
constexpr Sizes kJapanBlocks = With(kEuropeBlocks, {{11, 7132}, {20, 136}});
// The records that are wider in this program: event cursors and the current
// character's address are 64 bits here.
constexpr Sizes kNativeBlocks =
    With(kEuropeBlocks, {{7, 4800}, {8, 7200}, {27, 88}, {28, 2640}, {30, 384}, {51, 10240}, {54, 752}, {55, 208}});

// Starts at 4 to count the checksum trailer.
constexpr size_t Total(const Sizes& sizes) {
    size_t total = 4;
    for (uint16_t s : sizes) total += s;
    return total;
}
// These stop the build when an edited block size no longer adds up to the slot size.
static_assert(Total(kEuropeBlocks) == kConsoleSlotSize);
static_assert(Total(kJapanBlocks) == kConsoleSlotSize);
static_assert(Total(kUsaBlocks) == kConsoleSlotSize + 4);
static_assert(Total(kNativeBlocks) == 69034);

// Running sums with one extra entry for the end of the body: block 0 is at 0, block 1 at 414,
// block 2 at 480.
constexpr std::array<size_t, kSlotBlocks + 1> Offsets(const Sizes& sizes) {
    std::array<size_t, kSlotBlocks + 1> at{};
    for (size_t b = 0; b < kSlotBlocks; ++b) at[b + 1] = at[b] + sizes[b];
    return at;
}
constexpr auto kEuropeOffsets = Offsets(kEuropeBlocks);
constexpr auto kNativeOffsets = Offsets(kNativeBlocks);

constexpr int kLastEvent = 1780;
constexpr uint64_t kLastCursor = 307199;

// Bytes are added as signed values, modulo 2^32: 0x01 adds 1 and 0xFF takes 1 away. Writing the
// limit as i + 4 leaves out the trailer and cannot underflow on a short buffer.
uint32_t Sum(const Bytes& slot) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 < slot.size(); ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(slot[i])));
    return sum;
}

// -1 passes because it marks an entry that is not in use.
bool ValidEvent(int32_t event) { return event >= -1 && event <= kLastEvent; }
// Cursors are multiples of 4, so the largest one accepted is 307196.
bool ValidCursor(uint64_t cursor) { return cursor <= kLastCursor && cursor % 4 == 0; }

float GetF32(const Bytes& slot, size_t at) {
    const uint32_t bits = GetU32(slot, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The first failed rule's message, or null.
const char* Check(const Bytes& slot) {
    const bool native = slot.size() == NativeSize();
    // A US slot is 4 bytes longer and is refused here. A Japanese slot passes the size test, and
    // the blocks read below lie at the same offsets in it as in a European one.
    if (!native && slot.size() != kConsoleSlotSize) return "Unknown gameplay save size/version.";
    if (!Checksum(slot) || Empty(slot)) return "Invalid checksum or empty gameplay slot.";
    const auto at = [native](size_t block) { return BlockOffset(block, native); };

    const size_t ingame = at(27);
    if (slot[ingame] > 2 || slot[ingame + 1] > 15 || slot[ingame + 3] > 1 || GetU32(slot, ingame + 32) > 3)
        return "Invalid player, chapter, world or difficulty.";
    const uint32_t room = GetU32(slot, at(34));
    if (room < 1 || room > 52 || GetU32(slot, at(34) + 4) > 1) return "Invalid saved room or side.";

    // Three records fill block 28 in both layouts: 3 * 880 = 2640 and 3 * 848 = 2544. The fields
    // tested below sit at the same place in either record.
    const size_t character = native ? 880 : 848;
    for (size_t c = 0; c < 3; ++c) {
        const size_t record = at(28) + c * character;
        if (slot[record + 324] == 5) return "Mid-ladder saves are not supported; save at a normal save point.";
        for (size_t field : {16, 20, 24, 28, 80, 84, 88, 92})
            if (!std::isfinite(GetF32(slot, record + field))) return "Invalid saved player transform.";
    }

    // Running event slots, then condition watches.
    for (size_t k = 0; k < 150; ++k) {
        const size_t record = at(7) + k * (native ? 32 : 24);
        const int32_t event = GetI32(slot, record);
        if (!ValidEvent(event)) return "Invalid saved event ID.";
        // An unused entry's cursor is not looked at, so leftover bytes there do not fail the slot.
        if (event == -1) continue;
        if (!ValidCursor(native ? GetU64(slot, record + 8) : GetU32(slot, record + 8)))
            return "Invalid saved event cursor.";
    }
    for (size_t k = 0; k < 450; ++k) {
        // Here the event is 16 bits wide at offset 2. The cursor follows at 4 in the console
        // record and at 8 in the wider native one.
        const size_t record = at(8) + k * (native ? 16 : 8);
        const int16_t event = GetI16(slot, record + 2);
        if (!ValidEvent(event)) return "Invalid saved event ID.";
        if (event == -1) continue;
        if (GetU16(slot, record) > 71) return "Invalid saved condition ID.";
        if (!ValidCursor(native ? GetU64(slot, record + 8) : GetU32(slot, record + 4)))
            return "Invalid saved event cursor.";
    }
    return nullptr;
}

}  // namespace

size_t NativeSize() { return Total(kNativeBlocks); }

size_t NativeBlockSize(size_t block) { return kNativeBlocks[block]; }

// Any region other than the US or Japan gets the European table. The block number is not checked
// and must be below 60.
size_t ConsoleBlockSize(int region, size_t block) {
    return (region == kUsa ? kUsaBlocks : region == kJapan ? kJapanBlocks : kEuropeBlocks)[block];
}

size_t BlockOffset(size_t block, bool native) { return (native ? kNativeOffsets : kEuropeOffsets)[block]; }

bool Empty(const Bytes& slot) {
    if (slot.size() < 4 || GetU32(slot, slot.size() - 4) != 0xFFFFFFFFu) return false;
    for (size_t i = 0; i + 4 < slot.size(); ++i)
        if (slot[i] != 0) return false;
    return true;
}

bool Checksum(const Bytes& slot) { return slot.size() >= 4 && GetU32(slot, slot.size() - 4) == Sum(slot); }

// Both are meant for buffers with room for the trailer; a shorter one is left
// as it is rather than written before its start.
void Seal(Bytes& slot) {
    if (slot.size() >= 4) PutU32(slot, slot.size() - 4, Sum(slot));
}

Bytes EmptySlot(size_t size) {
    Bytes slot(size, 0);
    // This trailer cannot match the sum of a zeroed body, which is 0, so a never-written slot also
    // fails Checksum.
    if (size >= 4) PutU32(slot, size - 4, 0xFFFFFFFFu);
    return slot;
}

bool Validate(const Bytes& slot, std::string& error) {
    if (const char* message = Check(slot)) {
        error = message;
        return false;
    }
    return true;
}

Bytes Join(const SlotBlocks& blocks) {
    Bytes slot;
    for (const Bytes& block : blocks) slot.insert(slot.end(), block.begin(), block.end());
    // The trailer's room must exist before Seal, which would otherwise overwrite the last 4 bytes
    // of the final block.
    slot.resize(slot.size() + 4, 0);
    Seal(slot);
    return slot;
}

}  // namespace VantorSave
