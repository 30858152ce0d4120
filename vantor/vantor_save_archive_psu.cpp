// PSU archives: a run of 512-byte entries, the directory, "." and "..", then
// each file's entry followed by its data padded to a multiple of 1,024.
#include "vantor/vantor_save_archive_internal.h"

#include <cstring>

namespace VantorSave {

namespace {

// The outer remainder turns a full 1,024 into 0: 1,500 bytes need 548 more, while 1,024 or 0 need
// none.
size_t PsuPadding(size_t size) { return (1024 - size % 1024) % 1024; }

// Comparing length + 1 bytes takes in the terminator, so "." does not match "..". Nothing here
// tests bounds; ReadPsu first makes sure that three whole entries are present.
bool PsuDotEntry(const Bytes& bytes, size_t at, const char* name, size_t length) {
    return (GetU16(bytes, at) & 0x8030) == 0x8020 && std::memcmp(bytes.data() + at + 64, name, length + 1) == 0;
}

}  // namespace

Bytes WritePsu(const std::string& directoryName, const FileMap& files) {
    // The count includes "." and "..", so 3 files are stored as 5.
    const uint32_t entries = static_cast<uint32_t>(files.size() + 2);
    Bytes out = Entry(kArchiveDirMode, entries, directoryName);
    for (const char* dot : {".", ".."}) {
        const Bytes e = Entry(kArchiveDirMode, entries, dot, true);
        out.insert(out.end(), e.begin(), e.end());
    }
    for (const auto& [name, data] : files) {
        const Bytes e = Entry(kArchiveFileMode, static_cast<uint32_t>(data.size()), name);
        out.insert(out.end(), e.begin(), e.end());
        out.insert(out.end(), data.begin(), data.end());
        // The padding follows from the data's own length, not from its offset in the archive.
        out.resize(out.size() + PsuPadding(data.size()), 0);
    }
    return out;
}

void ReadPsu(const Bytes& bytes, std::string& directoryName, FileMap& files) {
    if (bytes.size() < 3 * kPsuEntry) Refuse("Truncated save archive.");
    directoryName = ReadNameField(bytes, 64);
    const uint32_t entries = Get(bytes, 4);
    // At least one file is required besides the two dot entries, which also keeps entries - 2 from
    // wrapping.
    if (entries < 3 || entries > kArchiveMaxFiles + 2) Refuse("Invalid PSU file count.");
    if (!PsuDotEntry(bytes, kPsuEntry, ".", 1) || !PsuDotEntry(bytes, 2 * kPsuEntry, "..", 2))
        Refuse("Invalid PSU directory entries.");
    size_t at = 3 * kPsuEntry;
    for (uint32_t i = 0; i < entries - 2; ++i) {
        if ((Get(bytes, at) & 0x8030) != 0x8010) Refuse("Unsupported PSU directory or file mode.");
        const size_t size = Get(bytes, at + 4);
        const std::string name = ReadNameField(bytes, at + 64);
        AddFile(files, name, bytes, at + kPsuEntry, size);
        at += kPsuEntry + size;
        // AddFile has shown that the data ends inside the archive, so this subtraction cannot
        // wrap. The last file needs its padding as well.
        if (PsuPadding(size) > bytes.size() - at) Refuse("Truncated PSU padding.");
        at += PsuPadding(size);
    }
    if (at != bytes.size()) Refuse("Unexpected PSU trailing data.");
}

}  // namespace VantorSave
