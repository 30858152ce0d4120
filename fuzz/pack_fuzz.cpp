// Feeds arbitrary bytes to the PK2, PK4 and ECB accessors as one pack of
// exactly that size. The sized forms must never read outside it; once a
// Check function accepts the pack, the unsized forms must not either, and
// every address handed out must lie inside.
#include "game/file/pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

const uint8_t* g_begin;
const uint8_t* g_end;

// An address handed out must lie inside the pack, and `length` bytes from it.
void Inside(const void* p, size_t length) {
    if (p == nullptr) return;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    if (b < g_begin || b > g_end || length > static_cast<size_t>(g_end - b)) std::abort();
}

// Indices worth asking for: the first few, the edges of the count, and the
// extremes.
template <typename F>
void ForIndices(int32_t count, F&& f) {
    for (int i = 0; i < 8; ++i) f(i);
    for (int64_t i : {int64_t{count} - 1, int64_t{count}, int64_t{-1}, int64_t{INT32_MIN}, int64_t{INT32_MAX}})
        f(static_cast<int>(i));
}

int32_t Count(const uint8_t* p, uint32_t size, uint32_t at) {
    if (size < at + 4) return 0;
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

void Pk2(const uint8_t* p, uint32_t size) {
    ForIndices(Count(p, size, 0), [&](int i) { Inside(Pk2GetData(p, i, size), 1); });
    if (!Pk2Check(p, size)) return;
    const int32_t count = Count(p, size, 0);
    for (int i = 0; i < count && i < 4096; ++i) Inside(Pk2GetData(p, i), 1);
}

void Pk4(const uint8_t* p, uint32_t size) {
    // With entry headers an entry's data may be empty and end the pack;
    // without them an entry must begin inside it.
    const bool headers = Count(p, size, 4) > 0;
    ForIndices(Count(p, size, 8), [&](int i) {
        Inside(Pk4GetData(p, i, size), headers ? Pk4GetSize(p, i, size) : 1);
        Pk4GetHeadSize(p, i, size);
        if (const char* name = Pk4GetName(p, i, size)) Inside(name, std::strlen(name) + 1);
    });
    if (!Pk4Check(p, size)) return;
    const int32_t count = Count(p, size, 8);
    for (int i = 0; i < count && i < 4096; ++i) {
        Inside(Pk4GetData(p, i), headers ? Pk4GetSize(p, i) : 1);
        Pk4GetOffset(p, i);
        Pk4GetHeadSize(p, i);
        if (const char* name = Pk4GetName(p, i)) Inside(name, std::strlen(name) + 1);
    }
}

void Ecb(const uint8_t* p, uint32_t size) {
    EcbGetNum(p, size);
    EcbGetFileSize(p, size);
    const int record = EcbGetSize(p, size);
    // An item offset from bytes the header leaves unused, as a caller would
    // take one from a record.
    const int from_bytes = size >= 28 ? static_cast<int>(Get4Byte(p + 24)) : 0;
    ForIndices(EcbGetNum(p, size), [&](int i) {
        Inside(EcbGetData(p, i, size), record > 0 ? static_cast<size_t>(record) : 0);
        for (int o : {i, static_cast<int>(4u * static_cast<unsigned>(i)), from_bytes}) {
            Inside(EcbGetExt(p, o, size), 4);
            Inside(EcbGetExtData(p, o, size), 0);
            EcbGetExtNum(p, o, size);
        }
    });
    if (!EcbCheck(p, size)) return;
    const int count = EcbGetNum(p);
    for (int i = 0; i < count && i < 4096; ++i) Inside(EcbGetData(p, i), static_cast<size_t>(EcbGetSize(p)));
    if (EcbGetExt(p, 0) != nullptr) {
        Inside(EcbGetExt(p, 0), 4);
        EcbGetExtNum(p, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libFuzzer hands over a heap copy of exactly this size: a read one byte
    // past the end is caught.
    if (size > 0xFFFFFFFFu) return 0;
    g_begin = data;
    g_end = data + size;
    const uint32_t n = static_cast<uint32_t>(size);
    Pk2(data, n);
    Pk4(data, n);
    Ecb(data, n);
    return 0;
}
