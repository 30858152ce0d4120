/*
 * Round-trip, layout and damage tests for the save archive formats, driven through
 * WriteSaveArchive and ReadSaveArchive. Write and WriteError wrap the writer, ExpectReads and
 * ReadError the reader, and the two failure wrappers also check that a refused call leaves its
 * results as they were. MakeCbs, CbsRecord and MakeMax assemble archives by hand, so a test can
 * present bodies and header conventions that differ from what the writer gives. The save clock is
 * shared state that one test replaces, and the fixture clears it after each test.
 */
#include "vantor/vantor_save_archive.h"
#include "vantor/vantor_save_archive_internal.h"
#include "vantor/vantor_save_clock.h"
#include "vantor/vantor_save_lzari.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>

namespace VantorSaveArchiveCases {

using namespace VantorSave;
using Format = SaveArchiveFormat;
using VantorSave::GetU16;
using VantorSave::GetU32;
using VantorSave::PutU16;
using VantorSave::PutU32;

// The shared loops take their formats from here, so a format missing from this list gets no
// round-trip or refusal checks.
const Format kFormats[] = {Format::Psu, Format::Max, Format::XPort, Format::Cbs};
const char* const kDir = "BESLES-71942MURA-BD";

// Mixes runs with noise: bytes 0, 7, 14 and so on come from the generator and the others are i /
// 13, so bytes 1 to 6 are 0 and byte 15 is 1. The compressing formats thus meet both repeats and
// literals. A fixed seed gives the same bytes on each run, and n = 0 gives an empty buffer.
Bytes Pattern(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i % 7 == 0 ? rng() : i / 13);
    return b;
}

// Each entry sits on an edge: an empty file, a file of one byte, a length that is no multiple of
// 1,024, a name of 31 bytes (32 is refused) and a UTF-8 name whose bytes above 0x7F must not count
// as control characters.
FileMap Directory() {
    return {{"icon.sys", Pattern(964, 1)},
            {"Mura3Play0", Pattern(3000, 2)},
            {"empty", {}},
            {std::string(31, 'n'), Pattern(1, 3)},
            {"\xC3\xA9t\xC3\xA9", Pattern(17, 4)}};
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// write the caller goes on with whatever out holds.
Bytes Write(const FileMap& files, Format format, const std::string& dir = kDir) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(WriteSaveArchive(dir, files, format, out, error)) << error;
    EXPECT_TRUE(error.empty());
    return out;
}

// out starts filled and error starts stale, so a refusal must leave the buffer alone and still
// replace the message, which the callers compare.
std::string WriteError(const FileMap& files, Format format, const std::string& dir = kDir) {
    Bytes out{1, 2, 3};
    std::string error = "stale";
    EXPECT_FALSE(WriteSaveArchive(dir, files, format, out, error));
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    return error;
}

// Both results go in filled, so a reader that stored the directory name or added files before it
// noticed the damage would be caught here.
std::string ReadError(const Bytes& bytes) {
    std::string dir = "kept";
    FileMap files{{"kept", {9}}};
    std::string error;
    EXPECT_FALSE(ReadSaveArchive(bytes, dir, files, error));
    EXPECT_EQ(dir, "kept");
    EXPECT_EQ(files.size(), 1u);
    return error;
}

// The maps are compared whole, so the stale entry must be gone after a successful read, and the
// stale error text must be cleared. The function returns void so that ASSERT can stop before the
// results of a failed read are compared.
void ExpectReads(const Bytes& bytes, const FileMap& files, const std::string& dir = kDir) {
    std::string read_dir, error = "stale";
    FileMap read{{"stale", {}}};
    ASSERT_TRUE(ReadSaveArchive(bytes, read_dir, read, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(read_dir, dir);
    EXPECT_EQ(read, files);
}

// Bitwise CRC-32 (reflected 0xEDB88320).
uint32_t ReferenceCrc(const Bytes& b) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t x : b) {
        c ^= x;
        // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied just when a 1 is shifted out. Both uses of c read the value from before the
        // shift.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A CodeBreaker archive around a hand-made body.
Bytes MakeCbs(const Bytes& body, uint32_t header_size = 296, bool whole_length = true, uint32_t expanded = 0) {
    // n goes in as the capacity and comes back as the real length. Without the resize below, the
    // unused tail would be encrypted, appended and counted in the compressed size.
    uLongf n = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(n);
    EXPECT_EQ(compress2(packed.data(), &n, body.data(), static_cast<uLong>(body.size()), 9), Z_OK);
    packed.resize(n);
    CbsCrypt(packed);
    Bytes out(header_size, 0);
    std::memcpy(out.data(), "CFU\0", 4);
    PutU32(out, 8, header_size);
    // An expanded argument of 0 selects the real body size, so a caller can state a wrong size but
    // not a size of 0.
    PutU32(out, 12, expanded ? expanded : static_cast<uint32_t>(body.size()));
    // The field follows one of two conventions: with a 296-byte header and a 100-byte stream it
    // holds 396 when the header is counted and 100 when it is not.
    PutU32(out, 16, static_cast<uint32_t>(packed.size() + (whole_length ? header_size : 0)));
    WriteNameField(out, 20, kDir);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// A record is a 64-byte header followed at once by the data, with no padding before the next
// record. The default mode marks a file; 0x8427 marks a directory, which the reader refuses inside
// a body.
Bytes CbsRecord(const std::string& name, const Bytes& data, uint32_t mode = 0x8497) {
    Bytes r(64, 0);
    PutU32(r, 16, static_cast<uint32_t>(data.size()));
    PutU32(r, 20, mode);
    WriteNameField(r, 32, name);
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

// A MAX archive around a hand-made body.
Bytes MakeMax(const Bytes& body, uint32_t count) {
    // The checksum field at 12 stays 0, which the reader accepts without checking, so a body can
    // be changed without computing a CRC. count is passed separately so that it can disagree with
    // the body.
    Bytes out(92, 0);
    std::memcpy(out.data(), "Ps2PowerSave", 12);
    WriteNameField(out, 16, kDir);
    const Bytes stream = Lzari::Encode(body);
    // The stored size is 4 more than the stream itself, so a 10-byte stream is recorded as 14.
    // LayoutFigures finds the same relation in written archives.
    PutU32(out, 80, static_cast<uint32_t>(stream.size() + 4));
    PutU32(out, 84, count);
    PutU32(out, 88, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

class SaveArchive : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a fixed or failing clock cannot reach
    // the next test.
    void TearDown() override { SetSaveClock(nullptr); }
};

TEST_F(SaveArchive, EveryFormatWritesAndReadsBackTheDirectory) {
    const FileMap files = Directory();
    for (Format f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        ExpectReads(Write(files, f), files);
        // The smallest directory, one empty file, is combined with the longest directory name
        // accepted, 31 bytes.
        ExpectReads(Write({{"a", {}}}, f, std::string(31, 'd')), {{"a", {}}}, std::string(31, 'd'));
    }
    FileMap many;
    // 64 files is the most a directory may hold. Their sizes run from 0 to 63 * 37 = 2,331 bytes,
    // so the files end at many different distances from an alignment boundary.
    for (int i = 0; i < 64; ++i) many["f" + std::to_string(i)] = Pattern(static_cast<size_t>(i * 37), i);
    for (Format f : kFormats) ExpectReads(Write(many, f), many);
}

TEST_F(SaveArchive, LayoutFigures) {
    // PSU data is padded to a multiple of 1,024.
    EXPECT_EQ(Write({{"a", Bytes(1024, 7)}}, Format::Psu).size(), 1536u + 512 + 1024);
    // The 1,536 bytes are three 512-byte entries: the directory itself, "." and "..". A file then
    // takes one more entry and its padded data, so 1 byte and 1,024 bytes of data give the same
    // archive size.
    const Bytes one = Write({{"a", {7}}}, Format::Psu);
    ASSERT_EQ(one.size(), 1536u + 512 + 1024);
    // The file's data starts at 1536 + 512 and is one byte long, so padding begins at 1536 + 513
    // and fills the remaining 1,023 bytes.
    EXPECT_EQ(Bytes(one.begin() + 1536 + 513, one.end()), Bytes(1023, 0));
    EXPECT_EQ(GetU16(one, 0), 0x8427);
    // The count includes "." and "..", so one file gives 3.
    EXPECT_EQ(GetU32(one, 4), 3u);
    EXPECT_EQ(GetU16(one, 1536), 0x8497);

    // A MAX body for one empty file: 36-byte record and 4 bytes of padding.
    const Bytes max = Write({{"a", {}}}, Format::Max);
    EXPECT_EQ(GetU32(max, 88), 40u);
    EXPECT_EQ(GetU32(max, 80), max.size() - 92 + 4);
    EXPECT_EQ(GetU32(max, 84), 1u);

    // The MAX checksum is the CRC-32 with its own four bytes as 0.
    EXPECT_EQ(ReferenceCrc({'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xCBF43926u);
    Bytes zeroed = max;
    PutU32(zeroed, 12, 0);
    EXPECT_EQ(GetU32(max, 12), ReferenceCrc(zeroed));

    // X-Port: one descriptor of 250 bytes a file, the directory name as the
    // first description, the mode big-endian.
    const Bytes xps = Write({{"a", {1, 2}}}, Format::XPort);
    // The sum is 21 bytes of magic and type, the directory name with its 4-byte length, two empty
    // strings of 4 bytes each and the body length: 21 + 23 + 8 + 4 = 56. The body length is
    // therefore the word just before the body.
    const size_t body = 21 + 4 + std::strlen(kDir) + 4 + 4 + 4;
    // The directory has a descriptor of its own, so one file of 2 bytes makes 250 + 250 + 2 = 502.
    // The checksum after the body is not part of this length.
    EXPECT_EQ(GetU32(xps, body - 4), 250u * 2 + 2);
    EXPECT_EQ(xps.size(), body + 502 + 4);
    EXPECT_EQ(xps[body + 78], 0x84);
    EXPECT_EQ(xps[body + 79], 0x27);
    // As in a PSU, the directory's length is the number of files plus 2.
    EXPECT_EQ(GetU32(xps, body + 66), 3u);
    EXPECT_EQ(xps[body + 250 + 79], 0x97);
    EXPECT_EQ(GetU32(xps, xps.size() - 4), XPortChecksum(xps.data() + body, 502));
    // Three equal bytes weigh 1, 2 and 8, giving 11 where a plain sum would give 3, so the
    // position of a byte matters to the checksum.
    EXPECT_EQ(XPortChecksum(Bytes{1, 1, 1}.data(), 3), 1u + (1u << 1) + (1u << 3));

    // CodeBreaker: 296-byte header, whole length in the compressed size.
    const Bytes cbs = Write({{"a", {}}}, Format::Cbs);
    EXPECT_EQ(GetU32(cbs, 8), 296u);
    // An empty file leaves just its 64-byte record in the body.
    EXPECT_EQ(GetU32(cbs, 12), 64u);
    EXPECT_EQ(GetU32(cbs, 16), cbs.size());
    EXPECT_EQ(GetU32(cbs, 76), 0x8427u);
}

TEST_F(SaveArchive, StampsUseTheSaveClock) {
    SetSaveClock([](std::time_t* now) {
        *now = 1700000000;
        return true;
    });
    // The expected fields come from localtime_r, so the test holds in whatever time zone it runs.
    std::tm t{};
    const std::time_t when = 1700000000;
    ASSERT_NE(localtime_r(&when, &t), nullptr);
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. The year is stored low byte
    // first: 2000 is 0x07D0 and becomes 0xD0, 0x07.
    const Bytes stamp = {0,
                         static_cast<uint8_t>(t.tm_sec),
                         static_cast<uint8_t>(t.tm_min),
                         static_cast<uint8_t>(t.tm_hour),
                         static_cast<uint8_t>(t.tm_mday),
                         static_cast<uint8_t>(t.tm_mon + 1),
                         static_cast<uint8_t>((t.tm_year + 1900) & 0xFF),
                         static_cast<uint8_t>((t.tm_year + 1900) >> 8)};
    const Bytes psu = Write({{"a", {}}}, Format::Psu);
    // A PSU entry holds two stamps, at 8 and 24. The directory entry at 0 and the first file entry
    // at 1536 are both checked.
    for (size_t at : {8, 24, 1536 + 8, 1536 + 24}) EXPECT_EQ(Bytes(psu.begin() + at, psu.begin() + at + 8), stamp) << at;
    const Bytes cbs = Write({{"a", {}}}, Format::Cbs);
    EXPECT_EQ(Bytes(cbs.begin() + 52, cbs.begin() + 60), stamp);

    // MAX archives carry no stamps; the others refuse a clock that fails.
    SetSaveClock([](std::time_t*) { return false; });
    for (Format f : {Format::Psu, Format::XPort, Format::Cbs}) EXPECT_EQ(WriteError({{"a", {}}}, f), "Cannot timestamp save archive.");
    // This clock succeeds, but with a 64-bit time_t the largest value lies in a year that tm_year
    // cannot hold, so the conversion to local time is what fails.
    SetSaveClock([](std::time_t* now) {
        *now = std::numeric_limits<std::time_t>::max();
        return true;
    });
    EXPECT_EQ(WriteError({{"a", {}}}, Format::Psu), "Cannot timestamp save archive.");
}

TEST_F(SaveArchive, WritingRefusesBadDirectories) {
    FileMap many;
    for (int i = 0; i < 65; ++i) many["f" + std::to_string(i)] = {};
    // Neither file is over 8 MiB alone; together they are one byte past it, so the limit has to be
    // applied to the sum.
    const FileMap big = {{"a", Bytes(4 << 20, 0)}, {"b", Bytes((4 << 20) + 1, 0)}};
    EXPECT_EQ(WriteError(Directory(), static_cast<Format>(0)), "Choose a supported save archive format.");
    EXPECT_EQ(WriteError(Directory(), static_cast<Format>(5)), "Choose a supported save archive format.");
    for (Format f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        EXPECT_EQ(WriteError({}, f), "Invalid archive file count.");
        EXPECT_EQ(WriteError(many, f), "Invalid archive file count.");
        EXPECT_EQ(WriteError(big, f), "Save archive is too large.");
        EXPECT_EQ(WriteError({{std::string(32, 'n'), {}}}, f), "Archive filename is too long.");
        EXPECT_EQ(WriteError({{"a", {}}}, f, std::string(32, 'd')), "Archive filename is too long.");
        EXPECT_EQ(WriteError({{"", {}}}, f), "Invalid archive filename.");
        // The explicit length keeps the NUL inside the name. Built from the literal alone, the
        // string would end at "a" and be valid.
        EXPECT_EQ(WriteError({{std::string("a\0b", 3), {}}}, f), "Invalid archive filename.");
        EXPECT_EQ(WriteError({{"tab\t", {}}}, f), "Invalid archive filename.");
        for (const char* unsafe : {"a\\b", "a:b", "a/b", ".", ".."}) {
            EXPECT_EQ(WriteError({{unsafe, {}}}, f), "Unsafe archive filename.") << unsafe;
            EXPECT_EQ(WriteError({{"a", {}}}, f, unsafe), "Unsafe archive filename.") << unsafe;
        }
    }
    // The largest directory allowed still fits a PSU... but not its headers.
    EXPECT_EQ(WriteError({{"a", Bytes(8u << 20, 0)}}, Format::Psu), "Save archive is too large.");
}

TEST_F(SaveArchive, DetectionAndLimits) {
    // Four bytes of magic are enough to choose the CodeBreaker reader, but the header size
    // occupies bytes 8 to 11, so a buffer of 4 to 11 bytes cannot supply it.
    for (size_t n = 4; n <= 11; ++n) {
        Bytes b(n, 0);
        std::memcpy(b.data(), "CFU\0", 4);
        EXPECT_EQ(ReadError(b), "Truncated save archive.") << n;
    }
    // The limit comes before detection: 2,000 zero bytes below are called unsupported, while this
    // longer run of zeros is called too large.
    EXPECT_EQ(ReadError(Bytes((8u << 20) + 1, 0)), "Save archive is too large.");
    EXPECT_EQ(ReadError({}), "Not a supported PS2 save archive.");
    EXPECT_EQ(ReadError({'C', 'F', 'U'}), "Not a supported PS2 save archive.");
    EXPECT_EQ(ReadError(Bytes(16, 0x27)), "Not a supported PS2 save archive.");
    EXPECT_EQ(ReadError(Bytes(2000, 0)), "Not a supported PS2 save archive.");
    Bytes psu = Write({{"a", {}}}, Format::Psu);
    // One byte less than the three leading entries, which is too short to be recognised as a PSU
    // at all, so the message is not one about truncation.
    psu.resize(1535);
    EXPECT_EQ(ReadError(psu), "Not a supported PS2 save archive.");
    EXPECT_EQ(ReadError(Bytes{'P', 's', '2', 'P', 'o', 'w', 'e', 'r', 'S', 'a', 'v', 'e'}), "Truncated MAX header.");
}

// Damage done to a written archive, and the sentence its reading gives.
struct Damage {
    Format format;
    const char* what;
    std::function<void(Bytes&)> harm;
    const char* sentence;
};

// Clears the whole 32-byte field first, so no tail of the old name survives behind a shorter one.
// length must not exceed 32.
void SetName(Bytes& b, size_t at, const char* name, size_t length) {
    std::memset(b.data() + at, 0, 32);
    std::memcpy(b.data() + at, name, length);
}

// PSU offsets of a written two-file directory {"a": 1 byte, "b": 1 byte}.
constexpr size_t kPsuB = 1536 + 1536;
// X-Port: the body starts after the magic, type, three strings and length.
const size_t kXpsBody = 21 + 4 + std::strlen(kDir) + 12;

TEST_F(SaveArchive, ReadersRefuseDamagedArchives) {
    // In a PSU each of these files takes 512 + 1,024 bytes, which puts the entry of "b" at 3072,
    // the value of kPsuB.
    const FileMap two = {{"a", {1}}, {"b", {2}}};
    // Edits meant to get past a MAX or X-Port checksum also set it to 0, or drop it, because a
    // mismatch could otherwise be reported in place of the intended sentence. PSU counts include
    // the two dot entries, so 2 means no files and 67 means 65. For X-Port, a directory length of
    // 3 admits one file: the reader uses 250 + 250 + 1 = 501 of the 752 body bytes, and the other
    // 251 are the mismatch.
    const Damage cases[] = {
        {Format::Psu, "file count", [](Bytes& b) { PutU32(b, 4, 2); }, "Invalid PSU file count."},
        {Format::Psu, "file count high", [](Bytes& b) { PutU32(b, 4, 67); }, "Invalid PSU file count."},
        {Format::Psu, "dot entry", [](Bytes& b) { b[512 + 64] = 'x'; }, "Invalid PSU directory entries."},
        {Format::Psu, "dotdot mode", [](Bytes& b) { PutU16(b, 1024, 0x8497); }, "Invalid PSU directory entries."},
        {Format::Psu, "file mode", [](Bytes& b) { PutU16(b, 1536, 0x8427); }, "Unsupported PSU directory or file mode."},
        {Format::Psu, "padding", [](Bytes& b) { b.resize(b.size() - 1); }, "Truncated PSU padding."},
        {Format::Psu, "trailing", [](Bytes& b) { b.push_back(0); }, "Unexpected PSU trailing data."},
        {Format::Psu, "size", [](Bytes& b) { PutU32(b, kPsuB + 4, 0xFFFFFFFFu); }, "Truncated archive file."},
        {Format::Psu, "full name", [](Bytes& b) { std::memset(b.data() + 1536 + 64, 'n', 32); },
         "Invalid archive filename."},
        {Format::Psu, "empty name", [](Bytes& b) { SetName(b, 1536 + 64, "", 0); }, "Invalid archive filename."},
        {Format::Psu, "control byte", [](Bytes& b) { SetName(b, 1536 + 64, "a\x7F", 2); }, "Invalid archive filename."},
        {Format::Psu, "colon", [](Bytes& b) { SetName(b, 1536 + 64, "a:", 2); }, "Unsafe archive filename."},
        {Format::Psu, "backslash", [](Bytes& b) { SetName(b, 64, "x\\y", 3); }, "Unsafe archive filename."},
        {Format::Psu, "dotdot", [](Bytes& b) { SetName(b, kPsuB + 64, "..", 2); }, "Unsafe archive filename."},
        {Format::Psu, "duplicate", [](Bytes& b) { SetName(b, kPsuB + 64, "a", 1); }, "Duplicate archive filename."},
        {Format::Max, "checksum", [](Bytes& b) { b[12] ^= 1; }, "MAX checksum mismatch."},
        {Format::Max, "count", [](Bytes& b) { PutU32(b, 84, 0), PutU32(b, 12, 0); }, "Invalid MAX file count."},
        {Format::Max, "count high", [](Bytes& b) { PutU32(b, 84, 65), PutU32(b, 12, 0); }, "Invalid MAX file count."},
        {Format::Max, "fewer files", [](Bytes& b) { PutU32(b, 84, 1), PutU32(b, 12, 0); },
         "Unexpected MAX trailing data."},
        {Format::Max, "more files", [](Bytes& b) { PutU32(b, 84, 3), PutU32(b, 12, 0); }, "Truncated save archive."},
        {Format::Max, "compressed size", [](Bytes& b) { PutU32(b, 80, 3), PutU32(b, 12, 0); },
         "Invalid MAX compressed size."},
        {Format::Max, "expanded size", [](Bytes& b) { PutU32(b, 88, 0), PutU32(b, 80, 0), PutU32(b, 12, 0); },
         "Invalid MAX expanded size."},
        {Format::Max, "expanded size high", [](Bytes& b) { PutU32(b, 88, (8u << 20) + 1), PutU32(b, 12, 0); },
         "Invalid MAX expanded size."},
        {Format::Max, "longer body", [](Bytes& b) { PutU32(b, 88, 200), PutU32(b, 12, 0); },
         "Truncated MAX compressed stream."},
        {Format::XPort, "type", [](Bytes& b) { b[17] = 1; }, "Unsupported X-Port save type."},
        {Format::XPort, "description", [](Bytes& b) { PutU32(b, 21, 0x7FFFFFFF); }, "Truncated X-Port description."},
        {Format::XPort, "body", [](Bytes& b) { PutU32(b, kXpsBody - 4, 0x7FFFFFFF); }, "Truncated X-Port body."},
        {Format::XPort, "checksum", [](Bytes& b) { b.back() ^= 1; }, "X-Port checksum mismatch."},
        {Format::XPort, "descriptor", [](Bytes& b) { b.erase(b.begin() + kXpsBody + 90, b.end()), PutU32(b, kXpsBody - 4, 90); },
         "Truncated X-Port descriptor."},
        {Format::XPort, "descriptor size", [](Bytes& b) { PutU16(b, kXpsBody, 97), PutU32(b, b.size() - 4, 0); },
         "Invalid X-Port descriptor size."},
        {Format::XPort, "descriptor past body", [](Bytes& b) { PutU16(b, kXpsBody + 251, 300), PutU32(b, b.size() - 4, 0); },
         "Invalid X-Port descriptor size."},
        {Format::XPort, "directory mode", [](Bytes& b) { b[kXpsBody + 79] = 0x97, PutU32(b, b.size() - 4, 0); },
         "Invalid X-Port save directory."},
        {Format::XPort, "directory length", [](Bytes& b) { PutU32(b, kXpsBody + 66, 2), PutU32(b, b.size() - 4, 0); },
         "Invalid X-Port save directory."},
        {Format::XPort, "subdirectory", [](Bytes& b) { b[kXpsBody + 250 + 79] = 0x27, PutU32(b, b.size() - 4, 0); },
         "Unsupported X-Port subdirectory."},
        {Format::XPort, "file", [](Bytes& b) { PutU32(b, kXpsBody + 250 + 66, 500), PutU32(b, b.size() - 4, 0); },
         "Truncated X-Port file."},
        {Format::XPort, "fewer files", [](Bytes& b) { PutU32(b, kXpsBody + 66, 3), PutU32(b, b.size() - 4, 0); },
         "X-Port body size does not match its files."},
        {Format::Cbs, "header size", [](Bytes& b) { PutU32(b, 8, 123); }, "Invalid CBS header size."},
        {Format::Cbs, "header past end", [](Bytes& b) { PutU32(b, 8, static_cast<uint32_t>(b.size() + 1)); },
         "Invalid CBS header size."},
        {Format::Cbs, "expanded size", [](Bytes& b) { PutU32(b, 12, 63); }, "Invalid CBS expanded size."},
        {Format::Cbs, "expanded size high", [](Bytes& b) { PutU32(b, 12, (8u << 20) + 1); }, "Invalid CBS expanded size."},
        {Format::Cbs, "compressed size", [](Bytes& b) { PutU32(b, 16, 7); }, "Invalid CBS compressed size."},
        {Format::Cbs, "wrong expanded size", [](Bytes& b) { PutU32(b, 12, GetU32(b, 12) + 1); },
         "Invalid or corrupt CBS compressed data."},
        {Format::Cbs, "damaged data", [](Bytes& b) { b[300] ^= 0xFF; }, "Invalid or corrupt CBS compressed data."},
        {Format::Cbs, "data left over", [](Bytes& b) { b.push_back(0), PutU32(b, 16, static_cast<uint32_t>(b.size())); },
         "Invalid or corrupt CBS compressed data."},
        {Format::Cbs, "name", [](Bytes& b) { SetName(b, 20, "a:b", 3); }, "Unsafe archive filename."},
    };
    for (const Damage& d : cases) {
        // Each case damages a newly written archive, so one edit never adds to another and the
        // order of the table does not matter.
        Bytes b = Write(two, d.format);
        d.harm(b);
        EXPECT_EQ(ReadError(b), d.sentence) << d.what;
    }
}

TEST_F(SaveArchive, StoredChecksumsAndSizeConventions) {
    const FileMap files = Directory();
    // MAX: a stored checksum of 0 is not checked; the compressed size may
    // hold the expanded size.
    Bytes max = Write(files, Format::Max);
    PutU32(max, 12, 0);
    ExpectReads(max, files);
    // The checksum is still 0 from the step above, so this header change needs no new CRC. Setting
    // it to 1 afterwards turns the check on again.
    PutU32(max, 80, GetU32(max, 88));
    ExpectReads(max, files);
    PutU32(max, 12, 1);
    EXPECT_EQ(ReadError(max), "MAX checksum mismatch.");

    // A MAX body whose last file is not followed by its alignment.
    Bytes body(36, 0);
    PutU32(body, 0, 1);
    WriteNameField(body, 4, "a");
    body.push_back(7);
    EXPECT_EQ(ReadError(MakeMax(body, 1)), "Truncated MAX alignment.");
    body.resize(40, 0);
    ExpectReads(MakeMax(body, 1), {{"a", {7}}});

    // X-Port: no checksum at all, or a checksum of 0, is accepted; other
    // trailing lengths are not.
    const Bytes xps = Write(files, Format::XPort);
    Bytes bare(xps.begin(), xps.end() - 4);
    ExpectReads(bare, files);
    Bytes zero = xps;
    PutU32(zero, zero.size() - 4, 0);
    ExpectReads(zero, files);
    // Four extra bytes are left out because they would be read as a checksum, and 0 because that
    // is the bare archive accepted above.
    for (size_t extra : {1, 2, 3, 5}) {
        Bytes b = bare;
        b.resize(b.size() + extra, 0);
        EXPECT_EQ(ReadError(b), "Unexpected X-Port trailing data.") << extra;
    }
}

TEST_F(SaveArchive, CodeBreakerBodies) {
    // "b" is stored before "a", so the comparison does not depend on the order of records in the
    // body.
    Bytes two = CbsRecord("b", {1, 2, 3});
    const Bytes a = CbsRecord("a", {});
    two.insert(two.end(), a.begin(), a.end());
    const FileMap expected = {{"a", {}}, {"b", {1, 2, 3}}};
    // Any header size from 124 on, and both compressed-size conventions;
    // files come back ordered by name.
    for (uint32_t header : {124u, 296u, 400u})
        for (bool whole : {true, false}) ExpectReads(MakeCbs(two, header, whole), expected);

    // One empty file is the smallest body.
    ExpectReads(MakeCbs(CbsRecord("a", {})), {{"a", {}}});
    EXPECT_EQ(ReadError(MakeCbs(Bytes(63, 0))), "Invalid CBS expanded size.");

    Bytes many;
    for (int i = 0; i < 65; ++i) {
        const Bytes r = CbsRecord("f" + std::to_string(i), {});
        many.insert(many.end(), r.begin(), r.end());
    }
    EXPECT_EQ(ReadError(MakeCbs(many)), "Invalid CBS file table.");
    // The first 64 is the number of records kept and the second the size of each, as all of these
    // files are empty. Dropping the 65th record is enough to make the table valid.
    ExpectReads(MakeCbs(Bytes(many.begin(), many.begin() + 64 * 64)), [] {
        FileMap m;
        for (int i = 0; i < 64; ++i) m["f" + std::to_string(i)] = {};
        return m;
    }());

    Bytes cut = two;
    // Ten bytes are left after the last record, too few for another 64-byte header, so the table
    // cannot end cleanly.
    cut.resize(cut.size() + 10, 0);
    EXPECT_EQ(ReadError(MakeCbs(cut)), "Invalid CBS file table.");
    EXPECT_EQ(ReadError(MakeCbs(CbsRecord("d", {}, 0x8427))), "Unsupported CBS subdirectory.");
    Bytes long_file = CbsRecord("a", {});
    // The header now promises one byte of data while the body ends right after the header.
    PutU32(long_file, 16, 1);
    EXPECT_EQ(ReadError(MakeCbs(long_file)), "Truncated archive file.");
    Bytes twice = CbsRecord("a", {});
    twice.insert(twice.end(), twice.begin(), twice.end());
    EXPECT_EQ(ReadError(MakeCbs(twice)), "Duplicate archive filename.");
}

TEST_F(SaveArchive, CodeBreakerCipher) {
    const auto& state = CbsInitialState();
    // 256 distinct values in 256 places means that each byte value occurs exactly once. A mistyped
    // entry would repeat one value and lose another.
    EXPECT_EQ(std::set<uint8_t>(state.begin(), state.end()).size(), 256u);
    EXPECT_EQ(state[0], 0x5F);
    EXPECT_EQ(state[255], 0xA5);

    // The keystream of a fresh state, pinned once.
    Bytes keystream(8, 0);
    CbsCrypt(keystream);
    EXPECT_EQ(keystream, (Bytes{0xCF, 0x46, 0x18, 0x61, 0x5B, 0xF1, 0xAD, 0xD0}));

    const Bytes plain = Pattern(1000, 9);
    Bytes b = plain;
    CbsCrypt(b);
    EXPECT_NE(b, plain);
    // The same call encrypts and decrypts. That works because each call starts from the initial
    // state; a state carried over from the first call would give other bytes.
    CbsCrypt(b);
    EXPECT_EQ(b, plain);

    // A written archive's body is zlib's stream under that keystream.
    const Bytes cbs = Write({{"a", {}}}, Format::Cbs);
    // XOR with the keystream undoes the cipher for the first two body bytes. 0x78, 0xDA is the
    // zlib header written at the highest compression level.
    EXPECT_EQ(cbs[296] ^ keystream[0], 0x78);
    EXPECT_EQ(cbs[297] ^ keystream[1], 0xDA);
}

}  // namespace VantorSaveArchiveCases
