// Opening save storages and judging the save directory found in them.
#include "vantor/vantor_save_transfer.h"

#include "vantor/vantor_save_guard.h"
#include "vantor/vantor_save_region.h"
#include "vantor/vantor_save_transfer_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace VantorSave {

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderSize = 184;
// One slot's record in the header file; five of them fill 180 of its 184 bytes.
constexpr size_t kRecordSize = 36;
constexpr size_t kSystemSize = 20;
constexpr size_t kIconSysSize = 964;
constexpr size_t kRawCard = 8388608;
constexpr const char* kSystemFile = "Mura3System";
constexpr const char* kIconSys = "icon.sys";
constexpr const char* kIconModel = "mura-b-game.ico";
const char* const kCharacters[] = {"Ysa", "Lessa", "Ivo"};

std::string LastName(const fs::path& path) { return PathUtf8(path.filename()); }

// Closes the descriptor on every way out of Read, including the exceptions thrown by Fail.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

std::string CharacterName(unsigned number) { return number < 3 ? kCharacters[number] : std::string(); }

// Reads the five slots of a sound directory (steps 3 to 6); throws on a
// folder-level fault.
void JudgeSlots(Folder& folder, bool native) {
    const FileMap& files = folder.files;
    const std::string header_name = RegionFolder(folder.region);
    auto header = files.find(header_name);
    auto system = files.find(kSystemFile);
    if (system == files.end()) Fail(std::string("Missing game file: ") + kSystemFile);
    if (header == files.end()) Fail("Missing game file: " + header_name);
    const Bytes& head = header->second;
    const Bytes& sys = system->second;
    // The system file may also be entirely empty, while the header must always carry a good
    // checksum.
    if (head.size() != kHeaderSize || !Checksum(head) || sys.size() != kSystemSize || !(Checksum(sys) || Empty(sys))) {
        Fail("Invalid save header or system file checksum/layout.");
    }
    // The icon files belong to the console's save format, so a native folder may lack them.
    if (!native) {
        auto icon = files.find(kIconSys);
        auto model = files.find(kIconModel);
        if (icon == files.end() || model == files.end()) Fail("Missing PS2 save icons.");
        const Bytes& record = icon->second;
        if (record.size() != kIconSysSize || record[0] != 'P' || record[1] != 'S' || record[2] != '2' ||
            record[3] != 'D' || model->second.empty()) {
            Fail("Missing or invalid PS2 save icons.");
        }
    }
    const size_t block27 = BlockOffset(27, true);
    const size_t block34 = BlockOffset(34, true);
    for (int i = 0; i < kSaveSlots; ++i) {
        SlotInfo& slot = folder.slots[static_cast<size_t>(i)];
        const size_t r = kRecordSize * static_cast<size_t>(i);
        const uint8_t used = head[r + 33];
        const uint8_t character = head[r + 30];
        slot.used = used != 0;
        slot.hours = GetU32(head, r);
        slot.minutes = GetU32(head, r + 4);
        slot.seconds = GetU32(head, r + 8);
        slot.savedChapter = GetU32(head, r + 20);
        slot.room = GetI32(head, r + 24);
        slot.extras = head[r + 32] != 0;
        if (used > 1 || character > 2 || slot.minutes > 59 || slot.seconds > 59) {
            slot.problem = "Invalid slot metadata or availability flag.";
        }
        // From here on a fault belongs to one slot: it is noted in slot.problem and the other
        // slots are still judged.
        auto file = files.find(Name(i));
        if (file == files.end()) {
            slot.problem = "Missing gameplay slot file.";
            slot.title = "Unavailable save";
            continue;
        }
        const Bytes& data = file->second;
        // Native-size slots are accepted only in a European folder opened as native; cards and
        // archives must hold console-size ones.
        if (data.size() != RegionalSize(folder.region) &&
            !(native && folder.region == kEurope && data.size() == NativeSize())) {
            slot.problem = "Unsupported slot size for the declared region.";
        }
        if (!slot.used) {
            if (!Empty(data)) slot.problem = "Empty slot metadata does not match its gameplay file.";
            slot.title = "Empty";
            continue;
        }
        if (slot.problem.empty()) {
            Bytes scratch;
            // The rate matters only to European console slots. Reading at 25 rescales the mission
            // times and refuses one that is negative or grows past 32 bits; at 30 nothing is
            // rescaled, so a slot that fails the first try can pass the second, and slot.rate
            // records that.
            if (!ImportRegion(data, folder.region, scratch, slot.problem, 25) && folder.region == kEurope) {
                if (ImportRegion(data, folder.region, scratch, slot.problem, 30)) slot.rate = 30;
            }
            if (slot.problem.empty()) {
                // The header repeats the character, the room and one more value from the gameplay
                // data. A disagreement means that header and slot file do not belong together.
                if (scratch[block27] != character ||
                    GetU32(scratch, block27 + 32) != head[r + 31] || GetI32(scratch, block34) != slot.room) {
                    slot.problem = "Slot metadata does not match gameplay data.";
                }
                slot.owner = CharacterName(scratch[block27]);
                slot.chapter = scratch[block27 + 1];
            }
        }
        slot.notice = RegionNotice(folder.region, kEurope);
        if (!slot.problem.empty()) {
            slot.title = "Unavailable save";
        } else {
            slot.title = slot.owner + " | chapter " + std::to_string(slot.chapter) + " | room " +
                         std::to_string(slot.room);
        }
    }
}

Folder InspectMap(const FileMap& files, bool native) {
    int regions = 0;
    SaveRegion region = kEurope;
    for (int r = kEurope; r <= kJapan; ++r) {
        if (files.count(RegionFolder(r))) {
            ++regions;
            region = static_cast<SaveRegion>(r);
        }
    }
    // The header file is named after the region, so its name alone tells the region. With none or
    // several present there is no telling which to use, and this throws instead of returning a
    // damaged folder.
    if (regions != 1) Fail("Choose a save with one supported Nocturne Lens III region.");
    Folder folder;
    folder.region = region;
    folder.files = files;
    try {
        JudgeSlots(folder, native);
    } catch (const std::exception& e) {
        // A folder-level fault still gives a folder, with its region and files, so the caller can
        // show it. The header cannot be relied on here, so a slot counts as used when its own file
        // has content, and each slot carries the folder's problem.
        Folder damaged;
        damaged.region = region;
        damaged.problem = e.what();
        damaged.files = files;
        damaged.slots = folder.slots;
        for (int i = 0; i < kSaveSlots; ++i) {
            SlotInfo& slot = damaged.slots[static_cast<size_t>(i)];
            auto file = files.find(Name(i));
            slot.used = file != files.end() && !file->second.empty() && !Empty(file->second);
            slot.problem = damaged.problem;
            slot.title = "Unavailable save";
        }
        return damaged;
    }
    return folder;
}

Folder InspectPath(const fs::path& path, bool native) {
    std::error_code ec;
    // symlink_status looks at the path itself, so a link to a folder is refused even if its target
    // is a folder.
    const fs::file_status own = fs::symlink_status(path, ec);
    if (ec || fs::is_symlink(own) || !fs::is_directory(own)) Fail("Choose an extracted Nocturne Lens III save folder.");
    static const char* const kCandidates[] = {"BASLUS-63107MURA-BD", "BESLES-71942MURA-BD", "BISLPS-48216MURA-BD",
                                              "Mura3Play0",          "Mura3Play1",          "Mura3Play2",
                                              "Mura3Play3",          "Mura3Play4",          "Mura3System",
                                              "icon.sys",            "mura-b-game.ico"};
    FileMap files;
    // Only these names are looked up; other files in the folder are ignored and do not enter the
    // map.
    for (const char* name : kCandidates) {
        const fs::path file = path / name;
        std::error_code seen;
        // exists follows links, so a dangling link counts as absent, while a link to a real file
        // goes on to Read and is refused there.
        if (!fs::exists(file, seen)) continue;
        files[name] = Read(file, kFolderFileLimit);
    }
    return InspectMap(files, native);
}

// The card's or archive's save directory, if any, as a file map.
bool FileDirectory(const Bytes& bytes, FileMap& files) {
    // The size alone decides: these two are memory-card images, and anything else is taken for a
    // save archive.
    if (bytes.size() == kRawCard || bytes.size() == kCardFileLimit) {
        bool any = false;
        for (int r = kEurope; r <= kJapan; ++r) {
            FileMap map;
            bool found = false;
            std::string error;
            if (!ReadMemoryCard(bytes, map, found, error, RegionFolder(r))) Fail(error);
            if (!found) continue;
            // Each region is looked up even after a hit, so that a card holding two of them is
            // refused instead of silently giving the first.
            if (any) Fail("This card has saves for multiple NL3 regions. Open an extracted regional folder/archive.");
            any = true;
            files = std::move(map);
        }
        return any;
    }
    std::string name;
    std::string error;
    if (!ReadSaveArchive(bytes, name, files, error)) Fail(error);
    return true;
}

Storage OpenStorage(const fs::path& path, StorageKind kind, bool native) {
    Storage storage;
    storage.kind = kind;
    storage.path = path;
    // A new file has nothing to read yet, so the disk is not consulted.
    if (kind == StorageKind::NewFile) return storage;
    std::error_code ec;
    // The link itself is examined, so a dangling link counts as present and fails later, instead
    // of passing for a free path.
    const bool present = fs::exists(fs::symlink_status(path, ec));
    if (!present) {
        // A missing directory is no error; it comes back with exists still false.
        if (kind == StorageKind::ExistingFile) Fail("Choose an existing memory-card file.");
        return storage;
    }
    storage.exists = true;
    if (kind == StorageKind::Directory) {
        storage.folder = InspectPath(path, native);
        storage.found = true;
        return storage;
    }
    Bytes bytes = Read(path, kCardFileLimit);
    FileMap files;
    // A card without a save directory is still a valid storage: it stays exists without found, and
    // its bytes are kept.
    if (FileDirectory(bytes, files)) {
        storage.folder = InspectMap(files, false);
        storage.found = true;
    }
    storage.bytes = std::move(bytes);
    return storage;
}

}  // namespace

std::string PathUtf8(const fs::path& path) {
    // u8string yields char8_t text, which has to be copied byte by byte into a std::string.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string Name(int slot) { return "Mura3Play" + std::to_string(slot); }

Bytes Read(const fs::path& path, size_t limit) {
    const std::string name = LastName(path);
    Fd file;
    // O_NOFOLLOW makes a link as the last path component fail with ELOOP. O_NONBLOCK keeps the
    // open from hanging on a pipe without a writer, which the regular-file test below then
    // refuses.
    file.fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0) {
        if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR) Fail("Missing or unsafe save file: " + name);
        Fail("Cannot read save file: " + name);
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so type and size belong to the file being read even
    // if the path is replaced meanwhile.
    if (fstat(file.fd, &info) != 0) Fail("Cannot read save file: " + name);
    if (!S_ISREG(info.st_mode)) Fail("Missing or unsafe save file: " + name);
    if (static_cast<uint64_t>(info.st_size) > limit) Fail("Save file is too large: " + name);
    // Room for the size the file had, and one byte more to see it grow while
    // it is read; the limit itself (megabytes for a card) would be cleared
    // for every small file of a folder.
    Bytes bytes(static_cast<size_t>(info.st_size) + 1);
    size_t have = 0;
    // read may return less than asked or be interrupted, so it repeats until the end of the file
    // or a full buffer.
    while (have < bytes.size()) {
        const ssize_t got = read(file.fd, bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read save file: " + name);
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    if (have > limit) Fail("Save file is too large: " + name);
    // The file must have kept its size while it was read. If it had 100 bytes, 101 means that it
    // grew and 99 that it shrank; either way the content may be a mixture of two states.
    if (have != static_cast<uint64_t>(info.st_size)) Fail("Cannot read save file: " + name);
    bytes.resize(have);
    return bytes;
}

bool Inspect(const fs::path& path, bool native, Folder& folder, std::string& error) {
    return Guarded<Folder>([&] { return InspectPath(path, native); }, folder, error);
}

bool InspectFiles(const FileMap& files, bool native, Folder& folder, std::string& error) {
    return Guarded<Folder>([&] { return InspectMap(files, native); }, folder, error);
}

bool ReadStorage(const fs::path& path, StorageKind kind, bool native, Storage& storage, std::string& error) {
    return Guarded<Storage>([&] { return OpenStorage(path, kind, native); }, storage, error);
}

// Opens the storage again and compares it with what was read before, so a caller can notice a
// change on disk. A directory leaves bytes empty on both sides, so there the file maps decide. If
// the storage can no longer be read, the answer is false with the reason in error.
bool SameStorage(const Storage& storage, bool native, std::string& error) {
    error.clear();
    if (storage.kind == StorageKind::NewFile) return true;
    Storage fresh;
    if (!ReadStorage(storage.path, storage.kind, native, fresh, error)) return false;
    return fresh.exists == storage.exists && fresh.found == storage.found && fresh.bytes == storage.bytes &&
           fresh.folder.files == storage.folder.files;
}

}  // namespace VantorSave
