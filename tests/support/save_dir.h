// Save directory fixtures: a whole save directory of the game as a file map
// (header records matching their slots, system file, icons), written to a
// folder when needed.
#pragma once

#include "vantor/vantor_save_transfer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace TestSaveDir {

using VantorSave::Bytes;
using VantorSave::FileMap;

// A convertible native slot whose character, difficulty and area are set.
Bytes NativeSlot(uint32_t seed, uint8_t character = 0, uint32_t difficulty = 1, int32_t area = 7);

// A directory of `region` whose listed slots hold saves made from native
// slots (converted to the region's console layout unless `native`), the
// others never written. Header records match their slots.
FileMap Directory(int region, const std::vector<int>& used, bool native = false, uint32_t seed = 1);

// The 36-byte play-data record of a slot in the header.
size_t RecordAt(int slot);
// Rewrites the record of a slot from its file and reseals the header.
void MatchRecord(FileMap& files, int region, int slot);

// Writes every file of the map into the folder (made when missing).
void WriteFolder(const std::filesystem::path& folder, const FileMap& files);
// Every regular file of a folder by name.
FileMap ReadFolder(const std::filesystem::path& folder);

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes ReadBytes(const std::filesystem::path& path);
// A storage read that the test expects to succeed.
VantorSave::Storage Open(const std::filesystem::path& path, VantorSave::StorageKind kind, bool native);

}  // namespace TestSaveDir
