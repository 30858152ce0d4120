// Building blocks of the save archive layouts: bounded fields, the name
// field, time stamps, PSU entries and X-Port descriptors, and the readers
// and writers of each layout. Every refusal throws ArchiveError.
#pragma once

#include "vantor/vantor_save_archive.h"
#include "vantor/vantor_save_archive_error.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace VantorSave {

constexpr uint16_t kArchiveDirMode = 0x8427;
constexpr uint16_t kArchiveFileMode = 0x8497;
constexpr size_t kNameField = 32;
constexpr size_t kPsuEntry = 512;
constexpr size_t kXpsDescriptor = 250;

// The 32-bit little-endian value at `at`; "Truncated save archive." when
// fewer than 4 bytes remain there.
uint32_t Get(const Bytes& bytes, size_t at);
void Append32(Bytes& out, uint32_t value);

// The name in the 32-byte field at `at`, checked by the name rules.
std::string ReadNameField(const Bytes& bytes, size_t at);
// Stores a name in the 32 bytes at `at` (which must lie inside `out`) and
// reads it back by the same rules.
void WriteNameField(Bytes& out, size_t at, const std::string& name);

// The 8-byte time stamp of the local time now.
void PutStamp(Bytes& out, size_t at);

// A 512-byte PSU entry stamped now. The names "." and ".." are stored as
// they are when `dot_entry` is set; every other name passes the name rules.
Bytes Entry(uint16_t mode, uint32_t length, const std::string& name, bool dot_entry = false);
// The 250-byte X-Port descriptor of a PSU entry.
Bytes XpsDescriptor(const Bytes& entry);

// Copies `length` bytes at `at` into the map under `name`.
void AddFile(FileMap& files, const std::string& name, const Bytes& bytes, size_t at, size_t length);

// The layouts. Readers are handed an archive their format was detected in;
// writers a directory whose file count and total size are checked.
void ReadPsu(const Bytes& bytes, std::string& directoryName, FileMap& files);
Bytes WritePsu(const std::string& directoryName, const FileMap& files);
void ReadMax(const Bytes& bytes, std::string& directoryName, FileMap& files);
Bytes WriteMax(const std::string& directoryName, const FileMap& files);
void ReadXPort(const Bytes& bytes, std::string& directoryName, FileMap& files);
Bytes WriteXPort(const std::string& directoryName, const FileMap& files);
void ReadCbs(const Bytes& bytes, std::string& directoryName, FileMap& files);
Bytes WriteCbs(const std::string& directoryName, const FileMap& files);

// The CodeBreaker keystream from its fixed start, XORed over `bytes`: the
// same call enciphers and deciphers.
void CbsCrypt(Bytes& bytes);
// The cipher's fixed initial state.
const std::array<uint8_t, 256>& CbsInitialState();

// The X-Port body checksum.
uint32_t XPortChecksum(const uint8_t* body, size_t length);

}  // namespace VantorSave
