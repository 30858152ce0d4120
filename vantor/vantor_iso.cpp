/*
 * Opens a disc image, finds its primary volume descriptor and resolves paths through the directory
 * records it leads to. Open must succeed first: it sets the block size and the root entry that
 * List and Find depend on. After a failed Open the root is not marked as a directory, so looking
 * up a name finds nothing. Find walks down from the root with one List call per path component,
 * and List fetches its bytes through Read, which checks the range.
 */
#include "vantor/vantor_iso.h"

#include <cstring>

namespace VantorIso9660 {

namespace {

// Sixteen sectors of 2048 bytes come before the first volume descriptor.
constexpr uint64_t kDescriptorStart = 32768;
constexpr uint64_t kSector = 2048;
constexpr uint64_t kMaxDirectoryBytes = 16u * 1024u * 1024u;
// 33 fixed bytes plus an identifier of at least one byte.
constexpr size_t kMinRecord = 34;

// ISO 9660 stores the fields read here in both byte orders, little-endian copy first, so reading
// from the start of a field is enough.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string LowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Names come from the image: one that holds a separator or a NUL, or that
// names the folder itself or its parent, could step outside the tree once it
// is joined to anything, so it is not listed at all.
bool SafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // string would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

std::string BareName(const std::string& identifier) {
    std::string name = identifier.substr(0, identifier.find(';'));
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

Image::~Image() { Vantor_FileCloseHandle(file_); }

int Image::Open(const std::string& path) {
    Vantor_FileCloseHandle(file_);
    file_ = nullptr;
    size_ = 0;
    block_size_ = 0;
    root_ = Entry{};
    path_ = path;
    file_ = Vantor_FileOpen(path.c_str(), "rb");
    if (!file_) return 1;
    const int64_t size = Vantor_FileStreamSize(file_);
    if (size < 0) return 1;
    size_ = static_cast<uint64_t>(size);
    if (size_ < kDescriptorStart + kSector) return 2;
    uint8_t desc[kSector];
    int i = 0;
    for (; i < 64; ++i) {
        if (!Read(kDescriptorStart + kSector * static_cast<uint64_t>(i), desc, sizeof desc)) break;
        if (std::memcmp(desc + 1, "CD001", 5) != 0) return 2;
        // Type 255 ends the descriptor list and type 1 is the primary descriptor; other types are
        // passed over.
        if (desc[0] == 255) return 2;
        if (desc[0] != 1) continue;
        const uint32_t block = U16(desc + 128);
        const uint8_t* root = desc + 156;
        const bool power_of_two = block >= 512 && block <= 2048 && (block & (block - 1)) == 0;
        if (!power_of_two || root[0] < kMinRecord) return 2;
        block_size_ = block;
        root_.name.clear();
        root_.offset = static_cast<uint64_t>(block) * U32(root + 2);
        root_.size = U32(root + 10);
        root_.directory = true;
        return 0;
    }
    if (i == 64) return 2;
    // The size check left room for the first descriptor, so failing there is a read error; failing
    // later means the image ended without a primary descriptor.
    return i == 0 ? 1 : 2;
}

bool Image::Read(uint64_t offset, void* buffer, size_t length) {
    if (!file_ || !buffer) return false;
    // Subtracting only after offset is known not to exceed size_ avoids the wraparound that offset
    // + length could have.
    if (offset > size_ || length > size_ - offset) return false;
    if (Vantor_FileSeek(file_, static_cast<int64_t>(offset), 0) != 0) return false;
    return Vantor_FileRead(file_, buffer, length) == length;
}

std::vector<Entry> Image::List(const Entry& directory) {
    std::vector<Entry> entries;
    if (!directory.directory || directory.size == 0 || directory.size > kMaxDirectoryBytes) return entries;
    // An extent that cannot be read whole is refused before its buffer is
    // made: a hostile image could otherwise cost 16 MiB at every lookup step.
    if (directory.offset > size_ || directory.size > size_ - directory.offset) return entries;
    std::vector<uint8_t> data(static_cast<size_t>(directory.size));
    if (!Read(directory.offset, data.data(), data.size())) return entries;
    const size_t size = data.size();
    size_t pos = 0;
    while (pos < size) {
        const size_t len = data[pos];
        // Records do not cross sectors, so a zero length is padding up to the next one: from pos
        // 2000 the scan goes on at (2000 / 2048 + 1) * 2048 = 2048.
        if (len == 0) {
            pos = (pos / kSector + 1) * kSector;
            continue;
        }
        if (len < kMinRecord || len > size - pos) break;
        const uint8_t* rec = data.data() + pos;
        const size_t id_len = rec[32];
        if (33 + id_len > len) break;
        // Advancing before the skips below keeps a skipped record from being read again forever.
        pos += len;
        // A single byte 0 or 1 stands for the directory itself or its parent.
        if (id_len == 1 && (rec[33] == 0 || rec[33] == 1)) continue;
        Entry e;
        e.name = BareName(std::string(reinterpret_cast<const char*>(rec + 33), id_len));
        if (!SafeName(e.name)) continue;
        e.offset = static_cast<uint64_t>(block_size_) * U32(rec + 2);
        e.size = U32(rec + 10);
        e.directory = (rec[25] & 2) != 0;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool Image::Find(const std::string& path, Entry* out) {
    Entry current = root_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        const std::string wanted = LowerAscii(BareName(component));
        // BareName has already taken one dot, so ".." arrives here as "." and "." as an empty
        // string; both are refused.
        if (wanted.empty() || wanted == "." || wanted == "..") return false;
        bool found = false;
        // A file in the middle of a path lists as empty, so the lookup fails there. Among names
        // differing only in case, the first on disc wins.
        for (Entry& e : List(current)) {
            if (LowerAscii(e.name) == wanted) {
                current = std::move(e);
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    if (out) *out = current;
    return true;
}

}  // namespace VantorIso9660
