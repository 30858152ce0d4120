/*
 * Turns an index or offset into an address inside a PK2, PK4 or ECB pack, keeping no state between
 * calls. Where a lookup has a sized and an unsized form, both run the same internal routine and
 * differ only in the Bound they hand it, so a rule changed there changes both. PK2 and PK4 share
 * EntryOffset; PK4 then reads the entry's header on top of it. Positions are held in 64 bits, so
 * that sums of 32-bit words from the pack do not overflow before they are checked.
 */
#include "game/file/pack.h"

#include <cstring>

namespace {

// The pack's size when known; the unsized accessors check indices only.
struct Bound {
    bool known;
    uint64_t size;
    // Compares by subtraction, since offset + length could wrap for a huge length. With size 100,
    // offset 96 and length 4 pass because 4 <= 100 - 96, while offset 98 fails; offset 100 passes
    // only with length 0.
    bool Has(int64_t offset, uint64_t length) const {
        if (!known) return true;
        return offset >= 0 && static_cast<uint64_t>(offset) <= size && length <= size - static_cast<uint64_t>(offset);
    }
};

constexpr Bound kUnknown{false, 0};
Bound Sized(uint32_t size) { return Bound{true, size}; }

int32_t ReadI32(const void* base, int64_t offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(base) + offset, sizeof(v));
    return v;
}

uint32_t ReadU32(const void* base, int64_t offset) { return static_cast<uint32_t>(ReadI32(base, offset)); }

void* At(const void* base, int64_t offset) {
    return const_cast<uint8_t*>(static_cast<const uint8_t*>(base) + offset);
}

// Offset of entry i of a pack whose count lies at count_at. With a known
// size the entry must begin inside the pack.
bool EntryOffset(const void* pack, int i, int64_t count_at, Bound b, int64_t* out) {
    if (pack == nullptr || i < 0 || !b.Has(count_at, 4)) return false;
    if (i >= ReadI32(pack, count_at)) return false;
    // The offset table begins at byte 16 in both formats, so only count_at differs: entry 3 has
    // its word at 16 + 12 = 28.
    const int64_t slot = 16 + 4 * static_cast<int64_t>(i);
    if (!b.Has(slot, 4)) return false;
    const int64_t offset = ReadI32(pack, slot);
    if (!b.Has(offset, 1)) return false;
    *out = offset;
    return true;
}

void* Pk2Data(const void* pack, int i, Bound b) {
    int64_t o;
    return EntryOffset(pack, i, 0, b, &o) ? At(pack, o) : nullptr;
}

// A sized pack too short for this word counts as having no headers; Pk4Data then still fails,
// because EntryOffset needs the count word at 8.
bool Pk4HasHeaders(const void* pack, Bound b) { return b.Has(4, 4) && ReadI32(pack, 4) > 0; }

// A PK4 entry with its header: where it starts, its header size and its data
// size, with the header, the name's first byte and the data inside the pack.
struct Pk4Entry {
    int64_t at;
    uint32_t head;
    uint32_t data;
};

// Fails for a pack without headers. Callers may use *e only after true, since its fields are
// filled before the last check.
bool Pk4Head(const void* pack, int i, Bound b, Pk4Entry* e) {
    if (pack == nullptr || !Pk4HasHeaders(pack, b)) return false;
    if (!EntryOffset(pack, i, 8, b, &e->at) || !b.Has(e->at, 8)) return false;
    e->head = ReadU32(pack, e->at);
    e->data = ReadU32(pack, e->at + 4);
    // Data begins where the header ends: an entry at 64 with head 32 and data 100 needs bytes 64
    // to 95 and 96 to 195 inside the pack.
    return b.Has(e->at, e->head) && b.Has(e->at + e->head, e->data);
}

const char* Pk4Name(const void* pack, int i, Bound b) {
    Pk4Entry e;
    if (!Pk4Head(pack, i, b, &e)) return nullptr;
    const int64_t name = e.at + 8;
    if (b.known) {
        if (!b.Has(name, 1)) return nullptr;
        const size_t room = static_cast<size_t>(b.size - static_cast<uint64_t>(name));
        // The terminator is searched for up to the pack's end, not the header's, so reading the
        // returned name as a C string stays inside the pack.
        if (std::memchr(static_cast<const uint8_t*>(pack) + name, 0, room) == nullptr) return nullptr;
    }
    return static_cast<const char*>(At(pack, name));
}

void* Pk4Data(const void* pack, int i, Bound b) {
    if (pack == nullptr) return nullptr;
    // Without headers the entry offset points straight at the data; with them the header size is
    // added to skip it.
    if (!Pk4HasHeaders(pack, b)) {
        int64_t o;
        return EntryOffset(pack, i, 8, b, &o) ? At(pack, o) : nullptr;
    }
    Pk4Entry e;
    return Pk4Head(pack, i, b, &e) ? At(pack, e.at + e.head) : nullptr;
}

constexpr int64_t kEcbHeader = 32;

int EcbField(const void* ecb, int64_t at, Bound b) {
    if (ecb == nullptr || !b.Has(0, kEcbHeader)) return 0;
    return ReadI32(ecb, at);
}

void* EcbData(const void* ecb, int i, Bound b) {
    if (ecb == nullptr || i < 0 || !b.Has(0, kEcbHeader)) return nullptr;
    if (i >= ReadI32(ecb, 8)) return nullptr;
    const int64_t record = ReadI32(ecb, 12);
    const int64_t at = kEcbHeader + static_cast<int64_t>(i) * record;
    // A negative record size is refused before the cast, which would turn it into a huge length.
    if (b.known && (record < 0 || !b.Has(at, static_cast<uint64_t>(record)))) return nullptr;
    return At(ecb, at);
}

// Where the extension item at offset begins, with its 4-byte head inside.
bool EcbExt(const void* ecb, int offset, Bound b, int64_t* out) {
    // Item offsets count from the extension area, not from the pack: ext 200 and offset 8 give
    // 208. Use *out only after true, as it is set before the bounds check.
    if (ecb == nullptr || !b.Has(0, kEcbHeader)) return false;
    const int32_t ext = ReadI32(ecb, 16);
    if (ext == 0) return false;
    *out = static_cast<int64_t>(ext) + offset;
    return b.Has(*out, 4);
}

}  // namespace

void* Pk2GetData(const void* pack, int i) { return Pk2Data(pack, i, kUnknown); }
void* Pk2GetData(const void* pack, int i, uint32_t size) { return Pk2Data(pack, i, Sized(size)); }

int Pk2Check(const void* pack, uint32_t size) {
    if (pack == nullptr || size < 4) return 0;
    const int32_t count = ReadI32(pack, 0);
    if (count < 0) return 0;
    // A count far beyond the pack ends early: in 24 bytes only the slots at 16 and 20 fit, so
    // entry 2 fails at the latest.
    for (int i = 0; i < count; ++i)
        if (Pk2GetData(pack, i, size) == nullptr) return 0;
    return 1;
}

int Pk4GetOffset(const void* pack, int i) {
    int64_t o;
    return EntryOffset(pack, i, 8, kUnknown, &o) ? static_cast<int>(o) : 0;
}

uint32_t Pk4GetHeadSize(const void* pack, int i) {
    Pk4Entry e;
    return Pk4Head(pack, i, kUnknown, &e) ? e.head : 0;
}
uint32_t Pk4GetHeadSize(const void* pack, int i, uint32_t size) {
    Pk4Entry e;
    return Pk4Head(pack, i, Sized(size), &e) ? e.head : 0;
}

// Also 0 in a pack without headers, where no size is stored, although Pk4GetData still finds the
// data.
uint32_t Pk4GetSize(const void* pack, int i) {
    Pk4Entry e;
    return Pk4Head(pack, i, kUnknown, &e) ? e.data : 0;
}
uint32_t Pk4GetSize(const void* pack, int i, uint32_t size) {
    Pk4Entry e;
    return Pk4Head(pack, i, Sized(size), &e) ? e.data : 0;
}

const char* Pk4GetName(const void* pack, int i) { return Pk4Name(pack, i, kUnknown); }
const char* Pk4GetName(const void* pack, int i, uint32_t size) { return Pk4Name(pack, i, Sized(size)); }

void* Pk4GetData(const void* pack, int i) { return Pk4Data(pack, i, kUnknown); }
void* Pk4GetData(const void* pack, int i, uint32_t size) { return Pk4Data(pack, i, Sized(size)); }

int Pk4Check(const void* pack, uint32_t size) {
    if (pack == nullptr || size < 12) return 0;
    const int32_t count = ReadI32(pack, 8);
    if (count < 0) return 0;
    const bool headers = ReadI32(pack, 4) > 0;
    for (int i = 0; i < count; ++i) {
        if (Pk4GetData(pack, i, size) == nullptr) return 0;
        if (headers && Pk4GetName(pack, i, size) == nullptr) return 0;
    }
    return 1;
}

int EcbGetNum(const void* ecb) { return EcbField(ecb, 8, kUnknown); }
int EcbGetNum(const void* ecb, uint32_t size) { return EcbField(ecb, 8, Sized(size)); }
int EcbGetSize(const void* ecb) { return EcbField(ecb, 12, kUnknown); }
int EcbGetSize(const void* ecb, uint32_t size) { return EcbField(ecb, 12, Sized(size)); }
int EcbGetFileSize(const void* ecb) { return EcbField(ecb, 20, kUnknown); }
int EcbGetFileSize(const void* ecb, uint32_t size) { return EcbField(ecb, 20, Sized(size)); }

void* EcbGetData(const void* ecb, int i) { return EcbData(ecb, i, kUnknown); }
void* EcbGetData(const void* ecb, int i, uint32_t size) { return EcbData(ecb, i, Sized(size)); }

void* EcbGetExt(const void* ecb, int offset) {
    int64_t at;
    return EcbExt(ecb, offset, kUnknown, &at) ? At(ecb, at) : nullptr;
}
void* EcbGetExt(const void* ecb, int offset, uint32_t size) {
    int64_t at;
    return EcbExt(ecb, offset, Sized(size), &at) ? At(ecb, at) : nullptr;
}

void* EcbGetExtData(const void* ecb, int offset) {
    int64_t at;
    return EcbExt(ecb, offset, kUnknown, &at) ? At(ecb, at + 4) : nullptr;
}
void* EcbGetExtData(const void* ecb, int offset, uint32_t size) {
    int64_t at;
    return EcbExt(ecb, offset, Sized(size), &at) ? At(ecb, at + 4) : nullptr;
}

// The count is a signed 16-bit word and keeps its sign when widened; 0 also stands for a pack
// without an extension.
int EcbGetExtNum(const void* ecb, int offset) {
    int64_t at;
    if (!EcbExt(ecb, offset, kUnknown, &at)) return 0;
    int16_t n;
    std::memcpy(&n, static_cast<const uint8_t*>(ecb) + at + 2, sizeof(n));
    return n;
}
int EcbGetExtNum(const void* ecb, int offset, uint32_t size) {
    int64_t at;
    if (!EcbExt(ecb, offset, Sized(size), &at)) return 0;
    int16_t n;
    std::memcpy(&n, static_cast<const uint8_t*>(ecb) + at + 2, sizeof(n));
    return n;
}

int EcbCheck(const void* ecb, uint32_t size) {
    if (ecb == nullptr || size < kEcbHeader) return 0;
    const int32_t count = ReadI32(ecb, 8);
    const int32_t record = ReadI32(ecb, 12);
    if (count < 0 || record < 0) return 0;
    // Both factors are below 2^31, so the 64-bit product cannot wrap. 10 records of 24 bytes end
    // at 32 + 240 = 272, which size must reach.
    const uint64_t end = static_cast<uint64_t>(kEcbHeader) + static_cast<uint64_t>(count) * static_cast<uint64_t>(record);
    if (end > size) return 0;
    // The extension's first item head (4 bytes) must lie inside as well.
    const int32_t ext = ReadI32(ecb, 16);
    if (ext != 0 && !Sized(size).Has(ext, 4)) return 0;
    return 1;
}

uint32_t Get1Byte(const void* p) { return *static_cast<const uint8_t*>(p); }

uint32_t Get2Byte(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8);
}

// Built byte by byte, so neither alignment nor the host's byte order matters: 78 56 34 12 gives
// 0x12345678. Each byte is made unsigned 32-bit first, because a plain int shifted by 24 could
// reach the sign bit.
uint32_t Get4Byte(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}
