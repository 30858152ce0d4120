// CodeBreaker archives: a 296-byte header, then the body (a 64-byte record
// and the data of each file) compressed by zlib and enciphered with an RC4
// keystream from the format's fixed state.
#include "vantor/vantor_save_archive_internal.h"

#include <zlib.h>

#include <cstring>
#include <utility>

namespace VantorSave {

namespace {

constexpr size_t kCbsHeader = 296;
constexpr size_t kCbsRecord = 64;
// Reaches to the end of the second name field, which WriteCbs stores at 92: 92 + 32 = 124.
constexpr uint32_t kCbsSmallestHeader = 124;

// The cipher's initial state: two lower-case hexadecimal digits an entry.
constexpr char kCbsState[] =
    "5f1f856f31aa3b1821b9ce1c074c9cb481b8ef9859aef926e380a3292d7351627c6446f4341af6e1ba3a0d82790a5c1671498eac8c9f351945943f560c91000b"
    "d7b0dd3966a176521357f3bb4ee5dcf06584b2d6df153c631d8914bdd236feb1ca8ba4c69e674737426d6a039270057d962f4090c4f13e3d01f7681ec3fc72b5"
    "54cfe741e44d835512220978fadea7060823bf0fccc19761c54ae6a011c2ea740287d5d19db77e386053958d2577105e9b7fd86edaa22e204fcd8fcbbe5ae0ed"
    "2c9ad4e2afd0a9e8ad7abca8f2eeebf5a69928246c2b755df8d38617fbc07bb358dbc74bff0450e98869c92aabfd5b1b8ad9ec27440e33c86b933248b63043a5";
// 256 entries of two digits are 512 characters, and the literal's terminating zero makes 513.
static_assert(sizeof(kCbsState) == 513);

constexpr uint8_t CbsHexDigit(char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10); }

}  // namespace

const std::array<uint8_t, 256>& CbsInitialState() {
    // Decoded on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::array<uint8_t, 256> state = [] {
        std::array<uint8_t, 256> s{};
        for (size_t i = 0; i < 256; ++i)
            s[i] = static_cast<uint8_t>(CbsHexDigit(kCbsState[2 * i]) << 4 | CbsHexDigit(kCbsState[2 * i + 1]));
        return s;
    }();
    return state;
}

void CbsCrypt(Bytes& bytes) {
    // Works on a copy, so each call starts the keystream from its beginning. The packed body
    // therefore has to pass through in one call; split over two, the second part would get the
    // wrong keystream.
    std::array<uint8_t, 256> s = CbsInitialState();
    uint8_t i = 0, j = 0;
    for (uint8_t& b : bytes) {
        // The index steps before its first use, so the first byte draws on s[1]; the casts make
        // both indices wrap from 255 to 0.
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        b ^= s[static_cast<uint8_t>(s[i] + s[j])];
    }
}

Bytes WriteCbs(const std::string& directoryName, const FileMap& files) {
    Bytes body;
    for (const auto& [name, data] : files) {
        const size_t at = body.size();
        // The zero-filled record takes two time stamps at 0 and 8, the data size at 16, the mode
        // at 20 and the name at 32. ReadCbs uses the last three.
        body.resize(at + kCbsRecord, 0);
        PutStamp(body, at);
        std::memcpy(body.data() + at + 8, body.data() + at, 8);
        PutU32(body, at + 16, static_cast<uint32_t>(data.size()));
        PutU32(body, at + 20, kArchiveFileMode);
        WriteNameField(body, at + 32, name);
        body.insert(body.end(), data.begin(), data.end());
    }
    if (body.size() > kArchiveLimit) Refuse("Save archive is too large.");
    // compressBound gives room for the worst case; compress2 then replaces packed_length with the
    // real length, and the buffer is cut to it before it is enciphered.
    uLongf packed_length = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(packed_length);
    if (compress2(packed.data(), &packed_length, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
        Refuse("CBS compression failed.");
    packed.resize(packed_length);
    CbsCrypt(packed);

    // Built for its two time stamps, at 8 and 24, which go into the header below.
    const Bytes dir = Entry(kArchiveDirMode, static_cast<uint32_t>(files.size() + 2), directoryName);
    Bytes out(kCbsHeader, 0);
    std::memcpy(out.data(), "CFU\0", 4);
    PutU32(out, 4, 8000);
    PutU32(out, 8, kCbsHeader);
    PutU32(out, 12, static_cast<uint32_t>(body.size()));
    // Counts the header too: 1,000 packed bytes are stored as 1,296. ReadCbs accepts this form and
    // also the packed size alone.
    PutU32(out, 16, static_cast<uint32_t>(kCbsHeader + packed.size()));
    WriteNameField(out, 20, directoryName);
    std::memcpy(out.data() + 52, dir.data() + 8, 8);
    std::memcpy(out.data() + 60, dir.data() + 24, 8);
    PutU32(out, 76, kArchiveDirMode);
    WriteNameField(out, 92, directoryName);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

void ReadCbs(const Bytes& bytes, std::string& directoryName, FileMap& files) {
    const uint32_t header = Get(bytes, 8);
    const uint32_t expanded = Get(bytes, 12);
    const uint32_t packed_size = Get(bytes, 16);
    // Once header is known not to exceed the archive, the subtraction and the iterator offset
    // below stay in range.
    if (header < kCbsSmallestHeader || header > bytes.size()) Refuse("Invalid CBS header size.");
    if (expanded < kCbsRecord || expanded > kArchiveLimit) Refuse("Invalid CBS expanded size.");
    if (packed_size != bytes.size() && packed_size != bytes.size() - header) Refuse("Invalid CBS compressed size.");
    directoryName = ReadNameField(bytes, 20);

    Bytes packed(bytes.begin() + header, bytes.end());
    CbsCrypt(packed);
    Bytes body(expanded);
    uLongf body_length = expanded;
    uLong packed_length = static_cast<uLong>(packed.size());
    const int rc = uncompress2(body.data(), &body_length, packed.data(), &packed_length);
    // uncompress2 sets packed_length to the bytes it consumed, so data left over after the zlib
    // stream is refused as well as a body of the wrong length.
    if (rc != Z_OK || body_length != expanded || packed_length != packed.size())
        Refuse("Invalid or corrupt CBS compressed data.");

    size_t at = 0;
    for (size_t count = 0; at < body.size(); ++count) {
        // count is the number of files already taken, so bytes remaining after the 64th file are
        // refused.
        if (body.size() - at < kCbsRecord || count == kArchiveMaxFiles) Refuse("Invalid CBS file table.");
        if ((GetU32(body, at + 20) & 0x30) != 0x10) Refuse("Unsupported CBS subdirectory.");
        const std::string name = ReadNameField(body, at + 32);
        const size_t size = GetU32(body, at + 16);
        AddFile(files, name, body, at + kCbsRecord, size);
        // AddFile has checked that the data ends inside the body, so at can reach the end but not
        // pass it, and the loop stops there.
        at += kCbsRecord + size;
    }
}

}  // namespace VantorSave
