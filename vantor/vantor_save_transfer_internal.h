// Inside the save storages and transfers: the guarded file reader, the slot
// file names, the failure they throw, and the seam every file operation of a
// transfer passes, where tests fail or stop one.
#pragma once

#include "vantor/vantor_save_transfer.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace VantorSave {

struct TransferError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] inline void Fail(const std::string& sentence) { throw TransferError(sentence); }

constexpr size_t kFolderFileLimit = 1048576;
constexpr size_t kCardFileLimit = 8650752;

std::string Name(int slot);
// A regular file's bytes, opened without following a link, at most `limit`.
Bytes Read(const std::filesystem::path& path, size_t limit);

// Before each file operation of a transfer the seam is asked; an answer other
// than 0 fails the operation with that errno. Null (the default) lets all pass.
using FileSeam = int (*)(const char* operation, const std::filesystem::path& path);
void SetFileSeam(FileSeam seam);
int SeamStep(const char* operation, const std::filesystem::path& path);

// The clock's nanoseconds since the epoch, '-', and a per-process counter.
std::string Unique();
// Creates the file exclusively without following a link, writes, fsyncs and
// closes it; without `exclusive` an entry already under the name is removed
// first. A failure removes the file and throws its sentence.
void Write(const std::filesystem::path& path, const Bytes& bytes, bool exclusive);
// Fsyncs a directory; file systems that cannot (EINVAL, EOPNOTSUPP) pass.
void SyncDirectory(const std::filesystem::path& path);

// System calls behind the seam: 0, or -1 with errno.
int Unlink(const std::filesystem::path& path);
int Rename(const std::filesystem::path& from, const std::filesystem::path& to, unsigned flags);
int Link(const std::filesystem::path& from, const std::filesystem::path& to);
int MakeDirectory(const std::filesystem::path& path);
// Behind the seam too; throw the file-system library's error.
void MakeParents(const std::filesystem::path& path);
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);
// False when anything could not be removed.
bool RemoveAll(const std::filesystem::path& path);

}  // namespace VantorSave
