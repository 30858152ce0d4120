// Deciding whether a place holds the game's data, finding it when nothing is
// configured, and testing a file table against the edition and the data
// image. Every offset, size and count read from a table or an image is
// checked against the bytes present before it is used.
#include "vantor/vantor_datacheck.h"

#include "vantor/vantor_file.h"
#include "vantor/vantor_path_internal.h"

#include <SDL3/SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace VantorPath {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Builds a little-endian value byte by byte, so neither the pointer's alignment nor the host's
// byte order matters: 01 02 00 00 gives 513.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) { return SDL_strcasecmp(a.c_str(), b) == 0; }

}  // namespace

std::string ParentOf(const std::string& path) {
    // Strips trailing separators, then the last name, then the separators before it:
    // "/games/vantor/" gives "/games". A bare name or a folder directly under "/" leaves nothing
    // and gives "".
    size_t n = path.size();
    while (n > 0 && IsSeparator(path[n - 1])) --n;
    if (n == 0) return {};
    while (n > 0 && !IsSeparator(path[n - 1])) --n;
    if (n == 0) return {};
    while (n > 0 && IsSeparator(path[n - 1])) --n;
    if (n == 0) return {};
    return path.substr(0, n);
}

std::vector<std::string> SearchRootsFrom(const char* base) {
    std::vector<std::string> list;
    if (base && *base && std::strncmp(base, "assets://", 9) != 0) {
        std::string t = base;
        // The base itself counts as one of the eight, and an empty parent ends the climb early:
        // "/opt/vantor/bin/" adds itself, "/opt/vantor" and "/opt".
        for (int i = 0; i < 8 && !t.empty(); ++i) {
            list.push_back(t);
            t = ParentOf(t);
        }
    }
    list.push_back(".");
    list.push_back("./..");
    list.push_back("./../..");
    list.push_back("./../../..");
    return list;
}

void AppendSearchRoots(std::vector<std::string>* list) {
    const std::vector<std::string> roots = SearchRootsFrom(SDL_GetBasePath());
    list->insert(list->end(), roots.begin(), roots.end());
}

bool DirExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no directory.
    return fs::is_directory(fs::status(path, ec));
}

bool IsRegularFile(const std::string& path) {
    SDL_PathInfo info;
    return !path.empty() && SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}

std::string ExistingIsoSpelling(const std::string& path) {
    // ";1" is the version suffix that ISO 9660 puts on file names, and files copied off a disc may
    // still carry it. The spelling that opened is returned, so callers can use it as it stands.
    for (const std::string& candidate : {path, path + ";1"}) {
        if (SDL_IOStream* io = SDL_IOFromFile(candidate.c_str(), "rb")) {
            SDL_CloseIO(io);
            return candidate;
        }
    }
    return {};
}

bool LooksLikeDataRoot(const std::string& folder) {
    // File names are joined straight on, which relies on FolderForm ending the path with a
    // separator.
    const std::string f = FolderForm(folder);
    if (ExistingIsoSpelling(f + "MURA3.FHD").empty()) return false;
    // The table is required either way. With IMG_BD.BIN beside it the folder is accepted; without
    // it, one of the loose data folders must exist. Contents are not examined here.
    if (!ExistingIsoSpelling(f + "IMG_BD.BIN").empty()) return true;
    return DirExists(f + "bin/data") || DirExists(f + "bin2/data");
}

std::vector<std::string> DataCandidatesFrom(const char* base) {
    std::vector<std::string> list = SearchRootsFrom(base);
    // The count is taken before the loop because the loop grows the list. All plain roots
    // therefore come before the first "data" folder.
    const size_t roots = list.size();
    for (size_t i = 0; i < roots; ++i) list.push_back(FolderForm(list[i]) + "data");
    return list;
}

std::string DiscoverDataDir() {
    for (const std::string& candidate : DataCandidatesFrom(SDL_GetBasePath())) {
        if (LooksLikeDataRoot(candidate)) return candidate;
    }
    return {};
}

int CheckFileTable(const uint8_t* table, size_t size, uint64_t image_size) {
    // 48 bytes cover the header fields read below, the last of which ends at byte 36.
    if (!table || size < 48) return kCheckBadTable;
    if (U32(table) != kTableMagic || U32(table + 12) != kTableFileCount) return kCheckBadTable;
    // Each of the three arrays has 7724 entries of 4 bytes, 30896 bytes in all.
    const uint64_t table_bytes = uint64_t{kTableFileCount} * 4;
    const uint64_t o_size = U32(table + 16);
    const uint64_t o_stored = U32(table + 24);
    const uint64_t o_sector = U32(table + 32);
    // The offsets were widened to 64 bits, so an offset near 4 GiB cannot wrap around and pass
    // this test.
    if (o_size + table_bytes > size || o_stored + table_bytes > size || o_sector + table_bytes > size) {
        return kCheckBadTable;
    }
    for (uint64_t i = 0; i < kTableFileCount; ++i) {
        const uint32_t file_size = U32(table + o_size + 4 * i);
        // This value marks an entry without a file, so its sector and stored size are not checked.
        if (file_size == 0xFFFFFFFFu) continue;
        // The start is in sectors of 2048 bytes, and the stored size is the field without its
        // lowest bit. Sector 10 with a field of 4096 ends at 20480 + 2048 = 22528.
        const uint64_t end = uint64_t{U32(table + o_sector + 4 * i)} * 2048 + (U32(table + o_stored + 4 * i) >> 1);
        if (end > image_size) return kCheckCutShort;
    }
    return kCheckOk;
}

int FindGameInImage(const std::string& path, std::vector<VantorIso9660::Entry>* entries) {
    VantorIso9660::Image image;
    const int opened = image.Open(path);
    // Open's own codes are passed on unchanged, so they have to agree with CheckResult.
    if (opened != 0) return opened;
    VantorIso9660::Entry data;
    VantorIso9660::Entry table;
    if (!image.Find("IMG_BD.BIN", &data) || data.directory) return kCheckMissingFiles;
    if (!image.Find("MURA3.FHD", &table) || table.directory) return kCheckMissingFiles;
    const uint64_t total = image.Size();
    for (const VantorIso9660::Entry* e : {&data, &table}) {
        // Testing the offset first keeps total - offset from going below zero, and subtracting
        // avoids a sum that could overflow.
        if (e->offset > total || e->size > total - e->offset) return kCheckCutShort;
    }
    // Refused before the allocation, so a bad directory entry cannot ask for a huge buffer.
    if (table.size > kMaxTableBytes) return kCheckBadTable;
    std::vector<uint8_t> bytes(static_cast<size_t>(table.size));
    if (!bytes.empty() && !image.Read(table.offset, bytes.data(), bytes.size())) return kCheckUnreadable;
    // Sectors in the table count from the start of IMG_BD.BIN, so the limit is that file's size
    // and not the image's.
    const int r = CheckFileTable(bytes.data(), bytes.size(), data.size);
    if (r != kCheckOk) return r;
    if (entries) {
        VantorIso9660::Entry root;
        *entries = image.Find("", &root) ? image.List(root) : std::vector<VantorIso9660::Entry>();
    }
    return kCheckOk;
}

int CheckPickedFile(const std::string& path, std::string* place) {
    if (!IsRegularFile(path)) return kCheckUnreadable;
    const std::string p = Slashes(path);
    const size_t slash = p.rfind('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    // The name alone, in whichever case, decides between the two checks: other names are treated
    // as disc images.
    if (!EqualsIgnoringCase(name, "IMG_BD.BIN") && !EqualsIgnoringCase(name, "IMG_BD.BIN;1")) {
        *place = p;
        // place is already set at this point even if the check fails, so it means something only
        // together with kCheckOk.
        return FindGameInImage(p, nullptr);
    }
    const std::string parent = ParentOf(p);
    // A bare "IMG_BD.BIN" has no parent, so the current folder is used.
    const std::string folder = parent.empty() ? "./" : FolderForm(parent);
    const std::string t = ExistingIsoSpelling(folder + "MURA3.FHD");
    if (t.empty()) return kCheckNoTableBeside;
    const int64_t image_size = Vantor_FileSize(p.c_str());
    const int64_t table_size = Vantor_FileSize(t.c_str());
    // Must come before the casts below, which would turn -1 into an enormous unsigned size.
    if (image_size < 0 || table_size < 0) return kCheckUnreadable;
    if (static_cast<uint64_t>(table_size) > kMaxTableBytes) return kCheckBadTable;
    std::vector<uint8_t> table(static_cast<size_t>(table_size));
    if (!table.empty() && !Vantor_FileReadAt(t.c_str(), 0, table.data(), table.size())) return kCheckUnreadable;
    *place = folder;
    return CheckFileTable(table.data(), table.size(), static_cast<uint64_t>(image_size));
}

}  // namespace VantorPath
