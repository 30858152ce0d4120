// X-Port / SharkPort archives: the magic, a save type, three description
// strings, then the body (descriptors of the directory and of each file with
// its data) and an optional checksum of the body.
#include "vantor/vantor_save_archive_internal.h"

#include <cstring>

namespace VantorSave {

namespace {

// The 4-byte length and the 13 characters of the magic: 4 + 13 = 17.
constexpr size_t kXpsMagicEnd = 17;
// Reaches to the end of the second time stamp, which XpsDescriptor stores at 90: 90 + 8 = 98.
constexpr size_t kXpsSmallest = 98;
constexpr char kXpsMagic[] = "SharkPortSave";

struct XpsItem {
    std::string name;
    uint32_t length;
    uint16_t mode;
    size_t next;  // where the item after the descriptor starts
};

// at must not lie past end, or the subtraction wraps; ReadXPort keeps to this by testing each
// file's length before it moves on. The descriptor's own size field sets next, so descriptors
// longer or shorter than the 250 bytes written here are read too.
XpsItem ReadXpsItem(const Bytes& bytes, size_t at, size_t end) {
    if (end - at < kXpsSmallest) Refuse("Truncated X-Port descriptor.");
    const size_t size = GetU16(bytes, at);
    if (size < kXpsSmallest || size > end - at) Refuse("Invalid X-Port descriptor size.");
    XpsItem item;
    item.name = ReadNameField(bytes, at + 2);
    item.length = GetU32(bytes, at + 66);
    item.mode = static_cast<uint16_t>(bytes[at + 78] << 8 | bytes[at + 79]);
    item.next = at + size;
    return item;
}

}  // namespace

uint32_t XPortChecksum(const uint8_t* body, size_t length) {
    uint32_t s = 0;
    // The shift, 0 to 23, comes from the sum so far, which makes the result depend on byte order:
    // 1, 2 gives 1 + (2 << 1) = 5, but 2, 1 gives 2 + (1 << 2) = 6.
    for (size_t i = 0; i < length; ++i) s += static_cast<uint32_t>(body[i]) << (s % 24);
    return s;
}

Bytes WriteXPort(const std::string& directoryName, const FileMap& files) {
    Bytes body = XpsDescriptor(Entry(kArchiveDirMode, static_cast<uint32_t>(files.size() + 2), directoryName));
    for (const auto& [name, data] : files) {
        const Bytes d = XpsDescriptor(Entry(kArchiveFileMode, static_cast<uint32_t>(data.size()), name));
        body.insert(body.end(), d.begin(), d.end());
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes out;
    Append32(out, 13);
    // The 1 taken off leaves out the literal's terminating zero.
    out.insert(out.end(), kXpsMagic, kXpsMagic + sizeof(kXpsMagic) - 1);
    Append32(out, 0);
    // The directory name serves as the first description string; the two zero lengths after it are
    // empty strings.
    Append32(out, static_cast<uint32_t>(directoryName.size()));
    out.insert(out.end(), directoryName.begin(), directoryName.end());
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    Append32(out, XPortChecksum(body.data(), body.size()));
    return out;
}

void ReadXPort(const Bytes& bytes, std::string& directoryName, FileMap& files) {
    if (Get(bytes, kXpsMagicEnd) != 0) Refuse("Unsupported X-Port save type.");
    size_t at = kXpsMagicEnd + 4;
    // The descriptions are stepped over unread, as the directory name is taken from its
    // descriptor.
    for (int i = 0; i < 3; ++i) {
        const uint32_t length = Get(bytes, at);
        at += 4;
        if (length > bytes.size() - at) Refuse("Truncated X-Port description.");
        at += length;
    }
    const uint32_t body_length = Get(bytes, at);
    at += 4;
    if (body_length > bytes.size() - at) Refuse("Truncated X-Port body.");
    const size_t body = at, end = at + body_length;
    const size_t trailing = bytes.size() - end;
    // The checksum may be absent altogether, or stored as 0, and is then not compared.
    if (trailing != 0 && trailing != 4) Refuse("Unexpected X-Port trailing data.");
    if (trailing == 4) {
        const uint32_t stored = GetU32(bytes, end);
        if (stored != 0 && stored != XPortChecksum(bytes.data() + body, body_length)) Refuse("X-Port checksum mismatch.");
    }
    const XpsItem dir = ReadXpsItem(bytes, body, end);
    // The length counts "." and ".." although the body has no descriptors for them, so 5 means 3
    // files follow.
    if ((dir.mode & 0x30) != 0x20 || dir.length < 3 || dir.length > kArchiveMaxFiles + 2)
        Refuse("Invalid X-Port save directory.");
    at = dir.next;
    for (uint32_t i = 0; i < dir.length - 2; ++i) {
        const XpsItem file = ReadXpsItem(bytes, at, end);
        if ((file.mode & 0x30) != 0x10) Refuse("Unsupported X-Port subdirectory.");
        if (file.length > end - file.next) Refuse("Truncated X-Port file.");
        AddFile(files, file.name, bytes, file.next, file.length);
        at = file.next + file.length;
    }
    // The directory's count and the file lengths together must end exactly where the body does.
    if (at != end) Refuse("X-Port body size does not match its files.");
    directoryName = dir.name;
}

}  // namespace VantorSave
