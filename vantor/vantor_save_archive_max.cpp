// Action Replay MAX archives: a 92-byte header with a CRC-32, then the body
// (each file's size, name field and data, aligned) as an LZARI stream.
#include "vantor/vantor_save_archive_internal.h"
#include "vantor/vantor_save_lzari.h"

#include <zlib.h>

#include <cstring>

namespace VantorSave {

namespace {

constexpr size_t kMaxHeader = 92;

// The body offset after a file's data ending at `end`: X + 8 a multiple of 16.
uint64_t MaxAligned(uint64_t end) { return ((end + 23) & ~uint64_t{15}) - 8; }

// CRC-32 of the whole archive with the checksum field, bytes 12 to 15, taken as four zeros. The
// result is thus the same before and after the field is filled in. The archive must hold at least
// 16 bytes; ReadMax tests for the full header first.
uint32_t MaxCrc(const Bytes& bytes) {
    static const uint8_t zero[4] = {};
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), 12);
    crc = crc32(crc, zero, 4);
    crc = crc32(crc, bytes.data() + 16, static_cast<uInt>(bytes.size() - 16));
    return static_cast<uint32_t>(crc);
}

}  // namespace

Bytes WriteMax(const std::string& directoryName, const FileMap& files) {
    Bytes body;
    for (const auto& [name, data] : files) {
        const size_t at = body.size();
        body.resize(at + 4 + kNameField, 0);
        PutU32(body, at, static_cast<uint32_t>(data.size()));
        WriteNameField(body, at + 4, name);
        body.insert(body.end(), data.begin(), data.end());
        // Pads with zeros to the next aligned offset. A 10-byte first file ends at 4 + 32 + 10 =
        // 46 and is padded to 56, as 56 + 8 = 64; a file already ending at 56 gets no padding.
        body.resize(MaxAligned(body.size()), 0);
        if (body.size() > kArchiveLimit) Refuse("Save archive is too large.");
    }
    const Bytes stream = Lzari::Encode(body);
    Bytes out(kMaxHeader, 0);
    std::memcpy(out.data(), "Ps2PowerSave", 12);
    WriteNameField(out, 16, directoryName);
    WriteNameField(out, 48, directoryName);
    // The stored size is 4 more than the stream's, which ReadMax takes off again.
    PutU32(out, 80, static_cast<uint32_t>(stream.size() + 4));
    PutU32(out, 84, static_cast<uint32_t>(files.size()));
    PutU32(out, 88, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    // Written last, because the sum covers the other header fields and the stream.
    PutU32(out, 12, MaxCrc(out));
    return out;
}

void ReadMax(const Bytes& bytes, std::string& directoryName, FileMap& files) {
    if (bytes.size() < kMaxHeader) Refuse("Truncated MAX header.");
    const uint32_t stored = Get(bytes, 12);
    // A stored 0 means no checksum, and the comparison is skipped.
    if (stored != 0 && stored != MaxCrc(bytes)) Refuse("MAX checksum mismatch.");
    directoryName = ReadNameField(bytes, 16);
    const uint32_t count = Get(bytes, 84);
    if (count < 1 || count > kArchiveMaxFiles) Refuse("Invalid MAX file count.");
    const uint32_t packed = Get(bytes, 80);
    const uint32_t expanded = Get(bytes, 88);
    // A packed size equal to the expanded one is accepted whatever the real length. Otherwise a
    // 100-byte stream has to be stored as 104; testing for less than 4 first keeps the subtraction
    // from wrapping.
    if (packed != expanded && (packed < 4 || packed - 4 != bytes.size() - kMaxHeader))
        Refuse("Invalid MAX compressed size.");
    if (expanded < 1 || expanded > kArchiveLimit) Refuse("Invalid MAX expanded size.");
    const Bytes body = Lzari::Decode(bytes.data() + kMaxHeader, bytes.size() - kMaxHeader, expanded);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t size = Get(body, at);
        const std::string name = ReadNameField(body, at + 4);
        AddFile(files, name, body, at + 4 + kNameField, size);
        const uint64_t next = MaxAligned(at + 4 + kNameField + size);
        // Keeps at within the body for the next file; the padding after the last file has to be
        // present too.
        if (next > body.size()) Refuse("Truncated MAX alignment.");
        at = static_cast<size_t>(next);
    }
    // The files counted in the header must use up the body exactly.
    if (at != body.size()) Refuse("Unexpected MAX trailing data.");
}

}  // namespace VantorSave
