/*
 * Builds whole save directories in memory as maps from file name to bytes, and copies such maps to
 * and from folders on disk. Directory first lays down the system file, the header and five empty
 * slots, then replaces each used slot with a generated save and has MatchRecord carry its details
 * into the header. MatchRecord works from the map alone, so the header and the slot file must both
 * be in it before the call.
 */
#include "support/save_dir.h"

#include "support/save_slot.h"
#include "vantor/vantor_save_region.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace TestSaveDir {

namespace fs = std::filesystem;
using namespace VantorSave;

Bytes NativeSlot(uint32_t seed, uint8_t character, uint32_t difficulty, int32_t area) {
    Bytes slot = TestSave::Convertible(true, seed);
    const size_t block27 = BlockOffset(27, true);
    slot[block27] = character;
    PutU32(slot, block27 + 32, difficulty);
    PutI32(slot, BlockOffset(34, true), area);
    // Convertible sealed the slot before these fields were changed, so it has to be sealed again.
    Seal(slot);
    return slot;
}

// Slot 4 starts at 144 and ends at 180, so the five records fit the 184-byte header with 4 bytes
// left over.
size_t RecordAt(int slot) { return 36 * static_cast<size_t>(slot); }

void MatchRecord(FileMap& files, int region, int slot) {
    // at() throws when the directory has no header for this region, where operator[] would quietly
    // add an empty one.
    Bytes& header = files.at(RegionFolder(region));
    Bytes native;
    std::string error;
    // The fields below are read at native block offsets, so they come from the imported copy and
    // not from the slot file itself.
    if (!ImportRegion(files.at("Mura3Play" + std::to_string(slot)), region, native, error, 30)) {
        throw std::runtime_error(error);
    }
    const size_t r = RecordAt(slot);
    const size_t block27 = BlockOffset(27, true);
    PutU32(header, r, 12);
    PutU32(header, r + 4, 34);
    PutU32(header, r + 8, 56);
    PutU32(header, r + 20, 3);
    PutI32(header, r + 24, GetI32(native, BlockOffset(34, true)));
    header[r + 30] = native[block27];
    header[r + 31] = static_cast<uint8_t>(GetU32(native, block27 + 32));
    header[r + 33] = 1;
    Seal(header);
}

FileMap Directory(int region, const std::vector<int>& used, bool native, uint32_t seed) {
    FileMap files;
    Bytes system(20, 0);
    for (size_t i = 0; i < 16; ++i) system[i] = static_cast<uint8_t>(seed + i);
    Seal(system);
    files["Mura3System"] = system;
    if (!native) {
        Bytes icon(964, 0x11);
        icon[0] = 'P';
        icon[1] = 'S';
        icon[2] = '2';
        icon[3] = 'D';
        files["icon.sys"] = icon;
        files["mura-b-game.ico"] = Bytes(300, 0x22);
    }
    Bytes header(184, 0);
    Seal(header);
    files[RegionFolder(region)] = header;
    const size_t empty_size = native ? NativeSize() : RegionalSize(region);
    for (int i = 0; i < 5; ++i) files["Mura3Play" + std::to_string(i)] = EmptySlot(empty_size);
    for (int i : used) {
        // With seed 1, slot 4 is made from seed 14 with character 4 % 3 = 1 and area 9. The area
        // differs for each slot, which shows up a record matched to the wrong one.
        Bytes slot = NativeSlot(seed * 10 + static_cast<uint32_t>(i), static_cast<uint8_t>(i % 3), 1, 5 + i);
        std::string error;
        if (!native && !ExportRegion(slot, region, slot, error, 25)) throw std::runtime_error(error);
        files["Mura3Play" + std::to_string(i)] = slot;
        MatchRecord(files, region, i);
    }
    return files;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Storage Open(const fs::path& path, StorageKind kind, bool native) {
    Storage storage;
    std::string error;
    // The expectation does not stop the test: after a failed read the caller still gets the
    // storage as ReadStorage left it.
    EXPECT_TRUE(ReadStorage(path, kind, native, storage, error)) << error;
    return storage;
}

void WriteFolder(const fs::path& folder, const FileMap& files) {
    // Files already in the folder that the map does not name stay there.
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
}

FileMap ReadFolder(const fs::path& folder) {
    FileMap files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

}  // namespace TestSaveDir
