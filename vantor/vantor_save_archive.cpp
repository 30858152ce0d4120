/*
 * Reads and writes save archives by picking the reader or writer of a layout, and supplies the
 * bounded field helpers that those share. ReadSaveArchive goes through ReadDetectedArchive, which
 * chooses a reader from the first bytes; WriteSaveArchive goes through WriteCheckedArchive, which
 * checks the directory before a writer runs. Refusals travel up as exceptions and become false and
 * a sentence in these two public functions.
 */
#include "vantor/vantor_save_archive.h"

#include "vantor/vantor_save_archive_internal.h"
#include "vantor/vantor_save_clock.h"

#include <cstring>
#include <exception>

namespace VantorSave {

uint32_t Get(const Bytes& bytes, size_t at) {
    // Testing the offset first keeps the subtraction from wrapping when it lies past the end.
    if (at > bytes.size() || bytes.size() - at < 4) Refuse("Truncated save archive.");
    return GetU32(bytes, at);
}

void Append32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::string ReadNameField(const Bytes& bytes, size_t at) {
    if (at > bytes.size() || bytes.size() - at < kNameField) Refuse("Truncated archive filename.");
    const uint8_t* field = bytes.data() + at;
    // The terminator has to fall inside the field, so a name holds 1 to 31 bytes.
    const void* zero = std::memchr(field, 0, kNameField);
    if (!zero || zero == field) Refuse("Invalid archive filename.");
    const std::string name(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(zero) - field);
    if (name == "." || name == ".." || name.find_first_of("/:\\") != std::string::npos)
        Refuse("Unsafe archive filename.");
    for (const char c : name) {
        // Compared as unsigned, so bytes from 0x80 up pass rather than count as negative and fall
        // below 0x20.
        const uint8_t b = static_cast<uint8_t>(c);
        if (b < 0x20 || b == 0x7F) Refuse("Invalid archive filename.");
    }
    return name;
}

void WriteNameField(Bytes& out, size_t at, const std::string& name) {
    if (name.size() >= kNameField) Refuse("Archive filename is too long.");
    if (name.empty()) Refuse("Invalid archive filename.");
    std::memset(out.data() + at, 0, kNameField);
    std::memcpy(out.data() + at, name.data(), name.size());
    // Reading back catches what the length tests miss: a name with a zero byte inside comes back
    // shorter and is refused.
    if (ReadNameField(out, at) != name) Refuse("Invalid archive filename.");
}

void PutStamp(Bytes& out, size_t at) {
    std::tm t{};
    const long year = SaveLocalTime(t) ? 1900L + t.tm_year : -1;
    if (year < 0 || year > 0xFFFF) Refuse("Cannot timestamp save archive.");
    out[at] = 0;
    out[at + 1] = static_cast<uint8_t>(t.tm_sec);
    out[at + 2] = static_cast<uint8_t>(t.tm_min);
    out[at + 3] = static_cast<uint8_t>(t.tm_hour);
    out[at + 4] = static_cast<uint8_t>(t.tm_mday);
    out[at + 5] = static_cast<uint8_t>(t.tm_mon + 1);
    PutU16(out, at + 6, static_cast<uint32_t>(year));
}

Bytes Entry(uint16_t mode, uint32_t length, const std::string& name, bool dot_entry) {
    Bytes e(kPsuEntry, 0);
    PutU16(e, 0, mode);
    PutU32(e, 4, length);
    PutStamp(e, 8);
    // Copied, not stamped again, so both times in the entry are equal even if the clock ticks in
    // between.
    std::memcpy(e.data() + 24, e.data() + 8, 8);
    // WriteNameField would refuse "." and "..", so these are copied directly; the zero-filled
    // entry already supplies the terminator.
    if (dot_entry) std::memcpy(e.data() + 64, name.data(), name.size());
    else WriteNameField(e, 64, name);
    return e;
}

Bytes XpsDescriptor(const Bytes& entry) {
    Bytes d(kXpsDescriptor, 0);
    PutU16(d, 0, kXpsDescriptor);
    for (const size_t at : {size_t{2}, size_t{114}, size_t{178}}) std::memcpy(d.data() + at, entry.data() + 64, kNameField);
    std::memcpy(d.data() + 66, entry.data() + 4, 4);
    // The mode bytes change places here, as ReadXpsItem takes the byte at 78 as the high one.
    d[78] = entry[1];
    d[79] = entry[0];
    std::memcpy(d.data() + 82, entry.data() + 8, 8);
    std::memcpy(d.data() + 90, entry.data() + 24, 8);
    return d;
}

void AddFile(FileMap& files, const std::string& name, const Bytes& bytes, size_t at, size_t length) {
    if (at > bytes.size() || length > bytes.size() - at) Refuse("Truncated archive file.");
    // emplace would silently keep the first of two equal names, so a repeat is refused beforehand.
    if (files.count(name)) Refuse("Duplicate archive filename.");
    files.emplace(name, Bytes(bytes.begin() + static_cast<ptrdiff_t>(at),
                              bytes.begin() + static_cast<ptrdiff_t>(at + length)));
}

namespace {

bool ArchiveStartsWith(const Bytes& bytes, const char* text, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

void ReadDetectedArchive(const Bytes& bytes, std::string& directoryName, FileMap& files) {
    if (bytes.size() > kArchiveLimit) Refuse("Save archive is too large.");
    const bool cfu = ArchiveStartsWith(bytes, "CFU\0", 4);
    if (bytes.size() < 12) {
        // A CFU archive this short still goes to ReadCbs, whose first read needs bytes 8 to 11 and
        // reports it as truncated.
        if (cfu) return ReadCbs(bytes, directoryName, files);
        Refuse("Not a supported PS2 save archive.");
    }
    if (ArchiveStartsWith(bytes, "Ps2PowerSave", 12)) return ReadMax(bytes, directoryName, files);
    if (cfu) return ReadCbs(bytes, directoryName, files);
    // The X-Port test below reads bytes 4 to 16, so it needs at least 17.
    if (bytes.size() <= 16) Refuse("Not a supported PS2 save archive.");
    if (GetU32(bytes, 0) == 13 && std::memcmp(bytes.data() + 4, "SharkPortSave", 13) == 0)
        return ReadXPort(bytes, directoryName, files);
    // PSU has no magic text and is tried last: it takes three entries' worth of bytes (1,536) and
    // both 0x8020 bits in the first word.
    if (bytes.size() < 3 * kPsuEntry || (GetU32(bytes, 0) & 0x8020) != 0x8020)
        Refuse("Not a supported PS2 save archive.");
    ReadPsu(bytes, directoryName, files);
}

Bytes WriteCheckedArchive(const std::string& directoryName, const FileMap& files, SaveArchiveFormat format) {
    const int f = static_cast<int>(format);
    // A value cast from outside the enum would match no case below and yield an empty archive.
    if (f < 1 || f > 4) Refuse("Choose a supported save archive format.");
    if (files.empty() || files.size() > kArchiveMaxFiles) Refuse("Invalid archive file count.");
    size_t total = 0;
    for (const auto& [name, data] : files) {
        // total never exceeds the limit, so the difference cannot wrap.
        if (data.size() > kArchiveLimit - total) Refuse("Save archive is too large.");
        total += data.size();
    }
    Bytes out;
    switch (format) {
    case SaveArchiveFormat::Psu: out = WritePsu(directoryName, files); break;
    case SaveArchiveFormat::Max: out = WriteMax(directoryName, files); break;
    case SaveArchiveFormat::XPort: out = WriteXPort(directoryName, files); break;
    case SaveArchiveFormat::Cbs: out = WriteCbs(directoryName, files); break;
    }
    // Headers and padding come on top of the file data summed above, so the finished archive is
    // measured again.
    if (out.size() > kArchiveLimit) Refuse("Save archive is too large.");
    return out;
}

}  // namespace

bool ReadSaveArchive(const Bytes& bytes, std::string& directoryName, FileMap& files, std::string& error) {
    try {
        std::string name;
        FileMap read;
        // Filled into locals, so a refusal halfway through the files leaves the caller's name and
        // map as they were.
        ReadDetectedArchive(bytes, name, read);
        directoryName = std::move(name);
        files = std::move(read);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool WriteSaveArchive(const std::string& directoryName, const FileMap& files, SaveArchiveFormat format, Bytes& out,
                      std::string& error) {
    try {
        out = WriteCheckedArchive(directoryName, files, format);
        error.clear();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace VantorSave
