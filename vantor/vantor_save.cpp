/*
 * Checks gameplay slots and converts console-layout slots to the native layout block by block.
 * SetNativeBlocks has to run first, because the sizes it keeps in the namespace's globals decide
 * which slot lengths Check accepts and where ToNative writes. A slot is a run of 60 blocks
 * followed by a 4-byte little-endian checksum, which Checksum computes, Trailer reads and Seal
 * writes.
 */
#include "vantor/vantor_save.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace VantorSave {

namespace {

constexpr size_t kBlocks = 60;
constexpr size_t kConsoleSize = 63470;

// Block sizes in file order: the European console layout.
constexpr std::array<uint16_t, kBlocks> kConsoleBlock = {
    414, 66,  8,  164, 80,  360, 5040, 3600, 3600, 2400, 484, 7136, 96,  508,   8,    6,    8,    20,   16,  16,
    132, 434, 16, 16,  44,  448, 64,   76,   2544, 24,  320, 780,  224, 462,   8,    112,  1,    1,    8,   12,
    11,  28,  12, 480, 20,  8,   12,   2560, 12288, 1028, 3604, 9728, 768, 2048, 688, 192, 7,   200,  16,  12,
};

constexpr size_t Total(const std::array<uint16_t, kBlocks>& sizes) {
    size_t total = 4;
    for (uint16_t s : sizes) total += s;
    return total;
}
static_assert(Total(kConsoleBlock) == kConsoleSize);

// The native layout's block sizes, as the game's are handed in; its total is 0
// until then.
std::array<size_t, kBlocks> g_native_block{};
size_t g_native_size = 0;

// Adds the bytes as signed values, leaving out the last 4, which hold the checksum itself. Body
// bytes 0x02 and 0xFF give 2 - 1 = 1.
uint32_t Checksum(const std::vector<uint8_t>& slot) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 < slot.size(); ++i)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(slot[i])));
    return sum;
}

uint32_t Trailer(const std::vector<uint8_t>& slot) {
    const uint8_t* p = slot.data() + slot.size() - 4;
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void Seal(std::vector<uint8_t>& slot) {
    const uint32_t sum = Checksum(slot);
    for (int i = 0; i < 4; ++i) slot[slot.size() - 4 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

bool Empty(const std::vector<uint8_t>& slot) {
    if (Trailer(slot) != 0xFFFFFFFFu) return false;
    for (size_t i = 0; i + 4 < slot.size(); ++i)
        if (slot[i] != 0) return false;
    return true;
}

// Size, checksum and emptiness of a slot of one of the two sizes.
bool Check(const std::vector<uint8_t>& slot, std::string& error) {
    // The size test has to come first: Trailer subtracts 4 from the slot's size, and only the two
    // known sizes may reach it.
    if (NativeSize() == 0 || (slot.size() != kConsoleSize && slot.size() != NativeSize())) {
        error = "Unknown gameplay save size/version.";
        return false;
    }
    if (Trailer(slot) != Checksum(slot) || Empty(slot)) {
        error = "Invalid checksum or empty gameplay slot.";
        return false;
    }
    return true;
}

}  // namespace

bool SetNativeBlocks(const std::vector<size_t>& sizes) {
    // Cleared before the count is tested, so a refused list also drops a layout accepted earlier.
    g_native_size = 0;
    if (sizes.size() != kBlocks) return false;
    std::copy(sizes.begin(), sizes.end(), g_native_block.begin());
    g_native_size = 4;
    for (size_t s : sizes) g_native_size += s;
    return true;
}

size_t NativeSize() { return g_native_size; }

bool ToNative(const std::vector<uint8_t>& slot, std::vector<uint8_t>& out, std::string& error) {
    if (!Check(slot, error)) return false;
    if (slot.size() == NativeSize()) {
        out = slot;
        return true;
    }
    std::vector<uint8_t> native(NativeSize(), 0);
    size_t from = 0, to = 0;
    for (size_t b = 0; b < kBlocks; ++b) {
        // A block that differs in size keeps the zeros native was created with, but both offsets
        // still advance. With 66 console bytes against 72 native ones, from moves by 66 and to by
        // 72, so the next block lines up on both sides.
        if (kConsoleBlock[b] == g_native_block[b]) std::memcpy(native.data() + to, slot.data() + from, kConsoleBlock[b]);
        from += kConsoleBlock[b];
        to += g_native_block[b];
    }
    // The sum is computed afresh, since zeroed blocks and bytes left out change it.
    Seal(native);
    out = std::move(native);
    return true;
}

bool PrepareLoaded(std::vector<uint8_t>& slot, const void*, size_t, std::string& error) {
    if (!Check(slot, error)) return false;
    return slot.size() == NativeSize();
}

}  // namespace VantorSave
