// Save archives: one console save directory (its name and its files) in a
// single file, in the PSU, Action Replay MAX, X-Port/SharkPort or CodeBreaker
// layout. Reading detects the format; writing takes it. Both work in memory,
// report a refusal as false with one fixed sentence in `error`, and change
// their outputs only on success.
#pragma once

#include "vantor/vantor_save_bytes.h"

#include <map>
#include <string>

namespace VantorSave {

enum class SaveArchiveFormat : int { Psu = 1, Max = 2, XPort = 3, Cbs = 4 };

// One save directory: file name to file bytes, ordered by byte comparison.
using FileMap = std::map<std::string, Bytes>;

// Largest archive, and largest sum of the file sizes of a directory written.
constexpr size_t kArchiveLimit = 8u << 20;
constexpr size_t kArchiveMaxFiles = 64;

bool ReadSaveArchive(const Bytes& bytes, std::string& directoryName, FileMap& files, std::string& error);
bool WriteSaveArchive(const std::string& directoryName, const FileMap& files, SaveArchiveFormat format, Bytes& out,
                      std::string& error);

}  // namespace VantorSave
