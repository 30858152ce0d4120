// Save storages and transfers: the places console saves of the game live in
// (an extracted or PC save folder, a card image or save archive, a new output
// file), the inspection of the save directory found there, the batch of
// converted slots a transfer writes, and the staged, verified transfer that
// writes it. Every public operation reports a refusal as false with one fixed
// sentence in `error` and replaces its output only on success.
#pragma once

#include "vantor/vantor_memory_card.h"
#include "vantor/vantor_save_archive.h"
#include "vantor/vantor_save_codec.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace VantorSave {

constexpr int kSaveSlots = 5;

struct SlotInfo {
    bool used = false;
    std::string title;
    std::string problem;
    std::string notice;
    uint32_t rate = 25;
    std::string owner;
    uint32_t chapter = 0;
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
    int32_t room = 0;
    uint32_t savedChapter = 0;
    bool extras = false;
};

struct Folder {
    SaveRegion region = kEurope;
    std::string problem;
    FileMap files;
    std::array<SlotInfo, kSaveSlots> slots;
};

enum class StorageKind : int32_t { Directory = 0, ExistingFile = 1, NewFile = 2 };

struct Storage {
    StorageKind kind = StorageKind::Directory;
    std::filesystem::path path;
    bool exists = false;
    bool found = false;
    Folder folder;
    Bytes bytes;
};

// The European save directory in the first card folder under the user folder.
std::filesystem::path PcFolder();
std::string PathUtf8(const std::filesystem::path& path);

bool Inspect(const std::filesystem::path& path, bool native, Folder& folder, std::string& error);
bool InspectFiles(const FileMap& files, bool native, Folder& folder, std::string& error);
bool ReadStorage(const std::filesystem::path& path, StorageKind kind, bool native, Storage& storage,
                 std::string& error);
bool SameStorage(const Storage& storage, bool native, std::string& error);

struct SlotMapping {
    int32_t source = 0;
    int32_t destination = -1;
};

struct RegionOptions {
    SaveRegion region = kEurope;
    uint32_t sourceRate = 0;
    uint32_t targetRate = 25;
};

// The whole destination directory after copying the mapped slots, inspected.
// `target` is null when the destination holds no save directory yet.
bool BuildBatch(const Folder& source, const Folder* target, const std::vector<SlotMapping>& mappings, bool exporting,
                Folder& out, std::string& error, const RegionOptions& options);

// Writes the batch the mappings make: to the new card or archive file
// `output` (format 0 a card image, with ECC when `ecc`, else that archive
// format) when the target is a file, else into the target folder, staged,
// verified and swapped in. True when the destination holds the new saves; a
// warning may then remain in `error`.
bool TransferBatch(const Storage& source, const Storage& target, const std::vector<SlotMapping>& mappings,
                   bool exporting, const std::filesystem::path& output, std::string& error, bool ecc,
                   SaveArchiveFormat format, const RegionOptions& options);

// What a new save directory takes from the game when the source has no
// icons: the browser icon record of the game save, and the icon model file
// from the game data. The port hands them in; without them the icon model is
// unavailable.
struct GameIcons {
    Bytes (*iconRecord)() = nullptr;      // 964 bytes
    int (*iconFile)() = nullptr;          // file number of the icon model
    int (*fileCount)() = nullptr;         // files in the game's table
    int64_t (*fileSize)(int) = nullptr;   // rounded size, -1 when unknown
    // Reads a file whole; the stored byte count it reports goes to `stored`.
    bool (*readFile)(int file, Bytes& out, int64_t& stored, int64_t& expected) = nullptr;
};
void SetGameIcons(const GameIcons& icons);

}  // namespace VantorSave
