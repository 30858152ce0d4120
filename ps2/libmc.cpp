/*
 * Saves are host files reached through a table of eight slots whose index is the descriptor. The
 * card and file calls first check that sceMcInit has run and, where they name a card, the port and
 * slot; a failure there is returned directly and leaves the pending result alone. Past those
 * checks the outcome, good or bad, goes through Leave into one shared result that sceMcSync hands
 * over once. A second call made before the sync overwrites the first one's result.
 */
#include "ps2/libmc.h"

#include "ps2/libmc_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kOpenCount = 8;

struct OpenCard {
    FILE* file;         // null: free
    std::string path;   // the save as the game names it
    std::string temp;   // set for files opened with create: where the bytes go until close
};

OpenCard open_files[kOpenCount];
int sync_result;
// Kept apart from the result because 0 is also a valid outcome.
bool sync_pending;
bool init_done;

// The returned 0 means only that the call was accepted; opening a missing file, for example, still
// returns 0 and puts -4 in the next sync's result.
int Leave(int result) {
    sync_result = result;
    sync_pending = true;
    return 0;
}

int ErrnoToWriteResult(int err) { return err == ENOSPC || err == EDQUOT ? -3 : -8; }

// Finishes a file: a file opened with create replaces the save only now,
// after its bytes are on the disk, so the earlier save stays whole until then.
// One whose write failed never replaces it.
int CloseCard(OpenCard& c) {
    int result = 0;
    if (std::fflush(c.file) != 0) result = ErrnoToWriteResult(errno);
    // An earlier failed write leaves the stream's error flag set even when this flush succeeds, so
    // the flag is checked too.
    if (result == 0 && !c.temp.empty() && std::ferror(c.file)) result = -8;
    if (result == 0 && !c.temp.empty() && fsync(fileno(c.file)) != 0) result = ErrnoToWriteResult(errno);
    if (std::fclose(c.file) != 0 && result == 0) result = ErrnoToWriteResult(errno);
    if (!c.temp.empty()) {
        std::error_code ec;
        if (result == 0) {
            // Replaces an existing save in one step; a failed rename keeps the old one and drops
            // the temporary file.
            fs::rename(c.temp, c.path, ec);
            if (ec) result = -8;
        }
        if (result != 0) fs::remove(c.temp, ec);
    }
    c = OpenCard{};
    return result;
}

OpenCard* Lookup(int fd) {
    if (fd < 0 || fd >= kOpenCount || !open_files[fd].file) return nullptr;
    return &open_files[fd];
}

// Clusters a folder takes: one per directory and one per started KiB of file.
int CountClusters(const fs::path& folder) {
    int count = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (VantorMc::IsHiddenName(it->path().filename().string())) continue;
        // A file of 1024 bytes counts 1, one of 1025 counts 2 and an empty one 0.
        if (it->is_directory(ec))
            ++count;
        else if (it->is_regular_file(ec))
            count += static_cast<int>((it->file_size(ec) + 1023) / 1024);
    }
    return count;
}

}  // namespace

extern "C" {

int sceMcInit(void) {
    // Closing commits: files opened with create that are still open replace their saves here, and
    // their results are dropped.
    for (auto& c : open_files)
        if (c.file) CloseCard(c);
    sync_pending = false;
    init_done = true;
    return 0;
}

int sceMcSync(int, int* command, int* result) {
    if (command) *command = 0;
    if (!sync_pending) return -1;
    if (result) *result = sync_result;
    // The result is consumed even when the caller passes no pointer for it, so a second sync
    // returns -1.
    sync_pending = false;
    return 1;
}

int sceMcGetInfo(int port, int slot, int* type, int* free_clusters, int* format) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    const std::string root = VantorMc::CardRoot(port, slot);
    std::error_code ec;
    fs::create_directories(root, ec);
    int free = kMcFreeClustersEmpty;
    if (fs::is_directory(root, ec)) {
        // A card holding one directory with a 2500-byte file uses 1 + 3 clusters, which leaves
        // 8131.
        free = kMcFreeClustersEmpty - CountClusters(root);
        if (free < 0) free = 0;
    }
    if (type) *type = 2;
    if (format) *format = 1;
    if (free_clusters) *free_clusters = free;
    return Leave(0);
}

int sceMcFormat(int port, int slot) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    const std::string root = VantorMc::CardRoot(port, slot);
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    return Leave(fs::is_directory(root, ec) ? 0 : -5);
}

int sceMcMkdir(int port, int slot, const char* name) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    std::string path;
    if (VantorMc::ResolveCardName(port, slot, name, &path) != VantorMc::CardName::kInside) return Leave(-3);
    std::error_code ec;
    fs::create_directories(path, ec);
    return Leave(fs::is_directory(path, ec) ? 0 : -3);
}

int sceMcDelete(int port, int slot, const char* name) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    std::string path;
    switch (VantorMc::ResolveCardName(port, slot, name, &path)) {
    case VantorMc::CardName::kOutside: return Leave(-4);
    case VantorMc::CardName::kCardFolder: return Leave(-5);  // the card itself is never removed
    case VantorMc::CardName::kInside: break;
    }
    std::error_code ec;
    // A symbolic link is looked at itself, not followed, so deleting one leaves its target in
    // place.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) return Leave(-4);
    if (fs::is_directory(st)) {
        // Temporary files left by an interrupted save are not the game's.
        std::vector<fs::path> hidden;
        // Names are gathered first and removed after the scan, so a folder that holds a visible
        // entry fails with -6 before anything is deleted.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            if (!VantorMc::IsHiddenName(it->path().filename().string())) return Leave(-6);
            hidden.push_back(it->path());
        }
        for (const auto& h : hidden) fs::remove(h, ec);
    }
    return Leave(fs::remove(path, ec) && !ec ? 0 : -5);
}

int sceMcOpen(int port, int slot, const char* name, int mode) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    std::string path;
    if (VantorMc::ResolveCardName(port, slot, name, &path) != VantorMc::CardName::kInside) return Leave(-4);
    std::string temp;
    FILE* f = nullptr;
    if (mode & SCE_MC_CREAT) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        temp = VantorMc::TempPathFor(path);
        f = std::fopen(temp.c_str(), "w+b");
    } else {
        // Neither mode creates a file, so a missing save gives -4.
        f = std::fopen(path.c_str(), (mode & SCE_MC_WRONLY) ? "r+b" : "rb");
    }
    if (!f) return Leave(-4);
    for (int i = 0; i < kOpenCount; ++i) {
        if (open_files[i].file) continue;
        open_files[i] = {f, path, temp};
        return Leave(i);
    }
    // No slot was free, so the open is undone, including the temporary file it made.
    std::fclose(f);
    if (!temp.empty()) {
        std::error_code ec;
        fs::remove(temp, ec);
    }
    return Leave(-7);
}

int sceMcClose(int fd) {
    if (!init_done) return -100;
    OpenCard* c = Lookup(fd);
    if (!c) return Leave(-4);
    return Leave(CloseCard(*c));
}

int sceMcRead(int fd, void* buffer, int size) {
    if (!init_done) return -100;
    OpenCard* c = Lookup(fd);
    if (!c || !buffer || size < 0) return Leave(-4);
    // At the end of the file the count falls short of size, down to 0, and that is no error.
    return Leave(static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), c->file)));
}

int sceMcWrite(int fd, const void* data, int size) {
    if (!init_done) return -100;
    OpenCard* c = Lookup(fd);
    if (!c || !data || size < 0) return Leave(-4);
    // A read-write stream needs a seek between a read and a write.
    std::fseek(c->file, 0, SEEK_CUR);
    // Cleared so that an old ENOSPC is not taken for the cause of this failure.
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(size), c->file) != static_cast<size_t>(size))
        return Leave(ErrnoToWriteResult(errno));
    // Flushing now reports a full disk on this write instead of at close.
    if (std::fflush(c->file) != 0) return Leave(ErrnoToWriteResult(errno));
    return Leave(size);
}

int sceMcGetDir(int port, int slot, const char* name, unsigned, int max_entries, McDirEntry* table) {
    if (!init_done) return -100;
    if (!VantorMc::ValidCard(port, slot)) return -201;
    if (!table || max_entries < 1) return -210;
    std::memset(table, 0, sizeof(McDirEntry) * static_cast<size_t>(max_entries));
    const size_t given = name ? std::strlen(name) : 0;
    // Read from the raw name, because normalising strips the '*'.
    const bool wildcard = given > 0 && name[given - 1] == '*';
    // Listing the whole card is fine; nothing else may name it.
    std::string path;
    if (VantorMc::ResolveCardName(port, slot, name, &path) == VantorMc::CardName::kOutside) return Leave(-4);
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return Leave(wildcard ? -4 : 0);
    int count = 0;
    // Callers must first make sure of a free table entry and a name of at most 31 characters,
    // since 32 bytes hold the name and its terminator.
    auto add = [&](const std::string& entry, uint16_t attr, uint32_t size) {
        McDirEntry& e = table[count++];
        e.attrFile = attr;
        e.fileSizeByte = size;
        std::memcpy(e.entryName, entry.c_str(), entry.size() + 1);
    };
    add(".", 0x27, 0);
    if (count < max_entries) add("..", 0x27, 0);
    for (fs::directory_iterator it(path, ec), end; !ec && it != end && count < max_entries; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() > 31 || VantorMc::IsHiddenName(entry)) continue;
        // A file whose size cannot be read is still listed, with size 0.
        std::error_code kind;
        if (it->is_directory(kind)) {
            add(entry, 0x23, 0);
        } else {
            const uintmax_t size = it->file_size(kind);
            add(entry, 0x93, kind ? 0u : static_cast<uint32_t>(size));
        }
    }
    return Leave(count);
}

}  // extern "C"
