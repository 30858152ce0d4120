// Gameplay slot files: the native layout of this program's saves and the
// console layout of the European release. Only what the game's card loading
// needs is here so far: the native size, a conversion from the console
// layout that carries every block whose record has the same size in both
// layouts (blocks whose records differ arrive as 0 until their record table
// is in place), and the check before a converted save is applied. The
// native layout is the game's own block list, handed in at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VantorSave {

// Takes the native layout: the byte sizes of a play file's blocks in file
// order. A list that does not hold the console layout's 60 blocks is refused,
// leaving no native layout.
bool SetNativeBlocks(const std::vector<size_t>& sizes);

// Bytes of a play file in the native layout: its 60 blocks and the checksum;
// 0 while there is no native layout.
size_t NativeSize();

// Checks a 63,470-byte console-layout slot and widens it into out (sealed).
// False with one sentence in error (always without a native layout); out is
// then unchanged.
bool ToNative(const std::vector<uint8_t>& slot, std::vector<uint8_t>& out, std::string& error);

// Checks a native slot before it is applied to the game, against the event
// script the game has loaded; the slot may be adjusted in place. False with
// one sentence in error, the slot then unchanged.
bool PrepareLoaded(std::vector<uint8_t>& slot, const void* event_data, size_t event_data_size, std::string& error);

}  // namespace VantorSave
