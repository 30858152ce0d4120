// Gameplay slot files: one saved game, the 60 save blocks of the game's
// block list back to back and a 4-byte checksum. The same file exists in the
// console layouts of the European, US and Japanese releases and in this
// program's native layout, whose blocks are byte for byte the records the
// game's save getters hand out. These are pure functions over byte buffers;
// a refusal is false with one fixed sentence in the error text, and an
// output buffer is replaced only on success.
#pragma once

#include "vantor/vantor_save_bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace VantorSave {

// The release whose console layout a slot uses.
enum SaveRegion : int { kEurope = 0, kUsa = 1, kJapan = 2 };

constexpr size_t kSlotBlocks = 60;
constexpr size_t kConsoleSlotSize = 63470;  // Europe and Japan; the US adds 4

using SlotBlocks = std::array<Bytes, kSlotBlocks>;

// Bytes of a native slot file: 4 plus the native block sizes (69,034).
size_t NativeSize();

// Size of a block (0 to 59) in the native layout, or in the console layout
// of a region (0 to 2).
size_t NativeBlockSize(size_t block);
size_t ConsoleBlockSize(int region, size_t block);

// Offset of a block (0 to 60; 60 gives the body length) in the native layout
// (true) or the European console layout (false).
size_t BlockOffset(size_t block, bool native);

// At least 4 bytes, the last four FF and every other byte 0: never written.
bool Empty(const Bytes& slot);
// At least 4 bytes, and the trailer equals the checksum of the rest.
bool Checksum(const Bytes& slot);
// Writes the checksum of the body into the last 4 bytes (a buffer shorter
// than 4 bytes is left alone).
void Seal(Bytes& slot);
// A never-written slot of that many bytes (all 0 when shorter than 4).
Bytes EmptySlot(size_t size);

// Size, checksum and the fields the game relies on; false with the message.
bool Validate(const Bytes& slot, std::string& error);
// Validates and converts to the native layout (a native slot is copied).
bool ToNative(const Bytes& slot, Bytes& out, std::string& error);
// Validates and converts to the European console layout (a console slot is
// copied).
bool ToPs2(const Bytes& slot, Bytes& out, std::string& error);
// The blocks in order with a sealed trailer.
Bytes Join(const SlotBlocks& blocks);

// The address of the game's three character records, which a loaded slot's
// current character pointer is made from; null until the game hands it in.
void SetCharacterRecords(const void* records);

// Checks a native slot against the event script the game has loaded (every
// saved event position must lie inside its event's program), fills the
// current character pointer and reseals it. The slot changes only on true.
bool PrepareLoaded(Bytes& slot, const void* event_data, size_t event_data_length, std::string& error);

}  // namespace VantorSave
