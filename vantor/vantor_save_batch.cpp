// Transfer batches: the whole destination save directory after the mapped
// slots were converted and copied into it, built in memory and inspected.
#include "vantor/vantor_save_transfer.h"

#include "vantor/vantor_save_guard.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace VantorSave {

namespace {

// Room for 5 slot records of 36 bytes (180) plus the 4-byte checksum that Seal writes at the end,
// 184 in all.
constexpr size_t kHeaderSize = 184;
constexpr size_t kRecordSize = 36;
constexpr size_t kIconSysSize = 964;
constexpr int64_t kIconLimit = 1048576;

// Callbacks that reach the icon assets. Each one may be unset, so the functions below test it
// before the call and let a missing one fail like a bad answer.
GameIcons g_icons;

// Inspects a side's files; its folder problem fails the batch.
Folder Reinspect(const FileMap& files, bool native) {
    // Two kinds of failure meet here: files that cannot be inspected at all, and an inspected
    // folder that reports a problem. Either one ends the batch through the exception that Guarded
    // turns into false.
    Folder folder;
    std::string error;
    if (!InspectFiles(files, native, folder, error)) Fail(error);
    if (!folder.problem.empty()) Fail(folder.problem);
    return folder;
}

// The size is compared first, so memcmp never reads past a short record.
bool IsIconRecord(const Bytes& record) {
    return record.size() == kIconSysSize && std::memcmp(record.data(), "PS2D", 4) == 0;
}

// A missing callback gives file -1, count 0 or size -1, and each of these fails the range test
// that follows it.
Bytes GameIconModel() {
    const int file = g_icons.iconFile ? g_icons.iconFile() : -1;
    const int count = g_icons.fileCount ? g_icons.fileCount() : 0;
    if (file < 0 || file >= count) Fail("PS2 browser icon asset is unavailable.");
    const int64_t size = g_icons.fileSize ? g_icons.fileSize(file) : -1;
    if (size <= 0 || size > kIconLimit) Fail("Invalid PS2 browser icon asset size.");
    Bytes model;
    // The starting values differ on purpose: a reader that reports success without filling in both
    // sizes is still refused.
    int64_t stored = -1;
    int64_t expected = 0;
    if (!g_icons.readFile || !g_icons.readFile(file, model, stored, expected) || stored != expected) {
        Fail("Cannot read PS2 browser icon from the game assets.");
    }
    return model;
}

Bytes GameIconRecord() {
    Bytes record = g_icons.iconRecord ? g_icons.iconRecord() : Bytes();
    if (record.size() != kIconSysSize) Fail("PS2 browser icon asset is unavailable.");
    return record;
}

// Builds a destination that has no files yet: five never-written slots, a zeroed header and the
// source's own system file. The source's icon files are kept when they look usable, and the game's
// assets are asked for only when they do not.
FileMap FreshDirectory(const FileMap& source, int region, bool exporting) {
    FileMap files;
    files["Mura3System"] = source.at("Mura3System");
    auto icon = source.find("icon.sys");
    files["icon.sys"] = icon != source.end() && IsIconRecord(icon->second) ? icon->second : GameIconRecord();
    auto model = source.find("mura-b-game.ico");
    files["mura-b-game.ico"] = model != source.end() && !model->second.empty() ? model->second : GameIconModel();
    Bytes header(kHeaderSize, 0);
    Seal(header);
    files[RegionFolder(region)] = header;
    // Exports use the chosen region's slot size, imports the native one, so the empty slots match
    // the converted ones placed among them.
    const size_t slot_size = exporting ? RegionalSize(region) : NativeSize();
    for (int i = 0; i < kSaveSlots; ++i) files[Name(i)] = EmptySlot(slot_size);
    return files;
}

// Inspects the source, starts from the target's files or a fresh directory, converts each mapped
// slot into it, then seals the header and inspects the result. Slots that no mapping names keep
// what the target held.
Folder Build(const Folder& source_found, const Folder* target, const std::vector<SlotMapping>& mappings,
             bool exporting, const RegionOptions& options) {
    if (mappings.empty() || mappings.size() > kSaveSlots) Fail("Select between one and five saves.");
    const int region = exporting ? options.region : kEurope;
    // Exporting reads a native source and writes a console directory, importing the reverse, hence
    // the opposite flags for source and target.
    const Folder source = Reinspect(source_found.files, exporting);
    FileMap files;
    if (target) {
        const Folder found = Reinspect(target->files, !exporting);
        if (found.region != region) Fail("Destination region differs from the selected output region.");
        files = found.files;
    } else {
        files = FreshDirectory(source.files, region, exporting);
    }
    const std::string header_name = RegionFolder(region);
    // A reference into files: the records copied below and the final Seal land directly in the
    // output.
    Bytes& header = files.at(header_name);
    const Bytes& source_header = source.files.at(RegionFolder(source.region));
    std::set<uint32_t> sources;
    std::set<uint32_t> destinations;
    for (const SlotMapping& mapping : mappings) {
        // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
        // above 4.
        const uint32_t from = static_cast<uint32_t>(mapping.source);
        const uint32_t to = static_cast<uint32_t>(mapping.destination);
        if (from > 4 || to > 4) Fail("Assign a destination slot to each selected save.");
        if (!sources.insert(from).second || !destinations.insert(to).second) {
            Fail("Each source and destination slot can be used only once.");
        }
        const SlotInfo& slot = source.slots[from];
        if (!slot.used) Fail("Cannot transfer an empty slot.");
        if (!slot.problem.empty()) Fail(slot.problem);
        // A nonzero rate in the options overrides the one found in the slot.
        const int rate = static_cast<int>(options.sourceRate ? options.sourceRate : slot.rate);
        Bytes converted;
        std::string error;
        // Each slot goes through the native layout first. An import stops there, while an export
        // converts it once more for the output region.
        if (!ImportRegion(source.files.at(Name(static_cast<int>(from))), source.region, converted, error, rate)) {
            Fail(error);
        }
        if (exporting &&
            !ExportRegion(converted, region, converted, error, static_cast<int>(options.targetRate))) {
            Fail(error);
        }
        files[Name(static_cast<int>(to))] = std::move(converted);
        // The header record moves along with its slot: source 3 to destination 1 copies bytes 108
        // to 143 onto bytes 36 to 71.
        std::copy_n(source_header.begin() + static_cast<std::ptrdiff_t>(kRecordSize * from), kRecordSize,
                    header.begin() + static_cast<std::ptrdiff_t>(kRecordSize * to));
    }
    // Has to follow the last record copy, because the checksum covers all the records.
    Seal(header);
    Folder out;
    std::string error;
    if (!InspectFiles(files, !exporting, out, error)) Fail(error);
    if (!out.problem.empty()) Fail(out.problem);
    // Only the mapped destinations are held to this test. The cast cannot go wrong, as the loop
    // above refused numbers outside 0 to 4.
    for (const SlotMapping& mapping : mappings) {
        const SlotInfo& slot = out.slots[static_cast<size_t>(mapping.destination)];
        if (!slot.problem.empty()) Fail(slot.problem);
    }
    return out;
}

}  // namespace

void SetGameIcons(const GameIcons& icons) { g_icons = icons; }

// A null target asks for a fresh directory. Otherwise the target's files are copied and the
// caller's folder stays as it was.
bool BuildBatch(const Folder& source, const Folder* target, const std::vector<SlotMapping>& mappings, bool exporting,
                Folder& out, std::string& error, const RegionOptions& options) {
    return Guarded<Folder>([&] { return Build(source, target, mappings, exporting, options); }, out, error);
}

}  // namespace VantorSave
