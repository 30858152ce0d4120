/*
 * Checks the readers for three container layouts, Pk2, Pk4 and Ecb, and the small byte getters
 * beneath them. Each case writes a container word by word with Put32, usually copies it into an
 * Exact block, and compares the returned pointers with offsets worked out by hand. Many accessors
 * are called both with and without the container's size; the damaged containers go mainly to the
 * sized form, which must answer null or 0. The Check functions judge a container as a whole,
 * whereas a sized getter can still serve a good entry beside a bad one.
 */
#include "game/file/pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Grows the buffer with zeros when the word lies past its end, so containers can be written front
// to back. The bytes go in host order, which matches the files' little-endian layout only on a
// little-endian host.
void Put32(Bytes& b, size_t at, int32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    std::memcpy(&b[at], &v, 4);
}

// A copy in a heap block of exactly the pack's size, so that reads outside
// it are caught by AddressSanitizer.
struct Exact {
    // The vector itself would not do, since its capacity may exceed its size and hide a read just
    // past the end.
    explicit Exact(const Bytes& b) : size(static_cast<uint32_t>(b.size())), data(new uint8_t[b.size()]) {
        std::memcpy(data.get(), b.data(), b.size());
    }
    const uint8_t* p() const { return data.get(); }
    uint32_t size;
    std::unique_ptr<uint8_t[]> data;
};

TEST(Pk2, EntriesByIndexAndOffsetChecks) {
    Bytes b(40, 0);
    // The count is at byte 0 and the offsets, taken from the start of the pack, begin at byte 16.
    // Three of them end at 28, where entry 0 starts.
    Put32(b, 0, 3);
    Put32(b, 16, 28);
    Put32(b, 20, 30);
    // 39 is the last byte of the 40, the highest offset an entry may have.
    Put32(b, 24, 39);
    const Exact pack(b);
    EXPECT_EQ(Pk2GetData(pack.p(), 0), pack.p() + 28);
    EXPECT_EQ(Pk2GetData(pack.p(), 2), pack.p() + 39);
    EXPECT_EQ(Pk2GetData(pack.p(), 3), nullptr);
    EXPECT_EQ(Pk2GetData(pack.p(), -1), nullptr);
    EXPECT_EQ(Pk2GetData(nullptr, 0), nullptr);
    EXPECT_EQ(Pk2GetData(pack.p(), 2, pack.size), pack.p() + 39);
    EXPECT_EQ(Pk2Check(pack.p(), pack.size), 1);

    Bytes lie = b;
    Put32(lie, 24, 40);  // starts at the end
    const Exact bad(lie);
    EXPECT_EQ(Pk2GetData(bad.p(), 2, bad.size), nullptr);
    // The sized getter tests only the entry asked for, so entry 1 is still served while Pk2Check
    // refuses the whole pack.
    EXPECT_EQ(Pk2GetData(bad.p(), 1, bad.size), bad.p() + 30);
    EXPECT_EQ(Pk2Check(bad.p(), bad.size), 0);

    Bytes huge(16, 0);
    // 1000 offsets would need 16 + 4000 bytes, and the pack has 16.
    Put32(huge, 0, 1000);  // a count whose table lies past the end
    const Exact cut(huge);
    EXPECT_EQ(Pk2GetData(cut.p(), 0, cut.size), nullptr);
    EXPECT_EQ(Pk2Check(cut.p(), cut.size), 0);

    Bytes empty(16, 0);
    EXPECT_EQ(Pk2GetData(empty.data(), 0), nullptr);
}

Bytes Pk4WithHeaders() {
    // Two entries: "first" with 4 data bytes, "b" with 2.
    Bytes b(24, 0);
    // Word 4 says that entries carry headers, word 8 is the count, and the entry offsets start at
    // 16.
    Put32(b, 4, 1);
    Put32(b, 8, 2);
    Put32(b, 16, 24);
    Put32(b, 20, 48);
    // An entry header holds its own size, the data size, then the name. Entry 0 starts at 24, so
    // its name is at 32 and its data at 24 + 16 = 40.
    Put32(b, 24, 16);  // header size
    Put32(b, 28, 4);   // data size
    b.resize(40);
    std::memcpy(&b[32], "first", 6);
    Put32(b, 40, 0x11223344);
    b.resize(48);
    // Entry 1 starts at 48 with a 12-byte header: name at 56, data at 60, and the pack ends at 62.
    Put32(b, 48, 12);
    Put32(b, 52, 2);
    b.push_back('b');
    b.push_back(0);
    b.push_back(0);
    b.push_back(0);
    b.push_back(7);
    b.push_back(8);
    return b;
}

TEST(Pk4, HeadersNamesAndData) {
    const Exact pack(Pk4WithHeaders());
    // A size of 0 only tells the lambdas below to call the overloads without a size; both forms
    // must agree.
    for (uint32_t size : {0u, pack.size}) {
        auto data = [&](int i) { return size ? Pk4GetData(pack.p(), i, size) : Pk4GetData(pack.p(), i); };
        auto name = [&](int i) { return size ? Pk4GetName(pack.p(), i, size) : Pk4GetName(pack.p(), i); };
        EXPECT_EQ(data(0), pack.p() + 40);
        EXPECT_EQ(data(1), pack.p() + 60);
        EXPECT_STREQ(name(0), "first");
        EXPECT_STREQ(name(1), "b");
        EXPECT_EQ(data(2), nullptr);
        EXPECT_EQ(name(-1), nullptr);
    }
    EXPECT_EQ(Pk4GetOffset(pack.p(), 1), 48);
    EXPECT_EQ(Pk4GetHeadSize(pack.p(), 0), 16u);
    EXPECT_EQ(Pk4GetSize(pack.p(), 1, pack.size), 2u);
    EXPECT_EQ(Pk4GetSize(pack.p(), 2), 0u);
    EXPECT_EQ(Pk4Check(pack.p(), pack.size), 1);
}

TEST(Pk4, WithoutHeadersAndLyingEntries) {
    Bytes plain(32, 0);
    // Word 4 stays 0, so each offset leads straight to the data, and name, header size and data
    // size have nothing to report.
    Put32(plain, 8, 2);
    Put32(plain, 16, 24);
    Put32(plain, 20, 28);
    const Exact p(plain);
    EXPECT_EQ(Pk4GetData(p.p(), 1), p.p() + 28);
    EXPECT_EQ(Pk4GetData(p.p(), 1, p.size), p.p() + 28);
    EXPECT_EQ(Pk4GetName(p.p(), 0), nullptr);
    EXPECT_EQ(Pk4GetHeadSize(p.p(), 0), 0u);
    EXPECT_EQ(Pk4GetSize(p.p(), 0), 0u);
    EXPECT_EQ(Pk4Check(p.p(), p.size), 1);

    const Bytes good = Pk4WithHeaders();
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Byte 20 is the offset of entry 1, and 48 and 52 are its header and data sizes. The cut
    // header starts at 58, where only 4 of its first 8 bytes remain.
    const Case cases[] = {
        {"entry past the end", 20, 1000},
        {"entry header cut by the end", 20, static_cast<int32_t>(good.size()) - 4},
        {"header size past the end", 48, 5000},
        {"data size past the end", 52, 100},
        {"negative offset", 16, -8},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        Put32(b, c.at, c.value);
        const Exact bad(b);
        // Byte 16 is the offset of entry 0; every other case damages entry 1.
        const int i = c.at == 16 ? 0 : 1;
        EXPECT_EQ(Pk4GetData(bad.p(), i, bad.size), nullptr) << c.what;
        EXPECT_EQ(Pk4GetSize(bad.p(), i, bad.size), 0u) << c.what;
        EXPECT_EQ(Pk4Check(bad.p(), bad.size), 0) << c.what;
    }
    // A name that runs to the end without its terminator.
    Bytes b = good;
    b.resize(57);
    Put32(b, 52, 0);
    b[56] = 'b';
    const Exact unterminated(b);
    EXPECT_EQ(Pk4GetName(unterminated.p(), 1, unterminated.size), nullptr);
    EXPECT_EQ(Pk4Check(unterminated.p(), unterminated.size), 0);
}

TEST(Ecb, RecordsAndExtension) {
    Bytes b(32 + 3 * 6, 0);
    // Word 8 is the record count and word 12 the record size. Records start at 32, so record 2 is
    // at 32 + 2 * 6 = 44 and the extension follows at 50.
    Put32(b, 8, 3);
    Put32(b, 12, 6);
    Put32(b, 20, 60);
    Put32(b, 16, static_cast<int32_t>(b.size()));
    b.insert(b.end(), {0xAA, 0xBB, 0xFE, 0xFF, 1, 2});  // count -2 at byte 2
    const Exact ecb(b);
    EXPECT_EQ(EcbGetNum(ecb.p()), 3);
    EXPECT_EQ(EcbGetSize(ecb.p(), ecb.size), 6);
    // The stored word is returned as it stands: it says 60 although the buffer has 56 bytes, and
    // EcbCheck still passes.
    EXPECT_EQ(EcbGetFileSize(ecb.p()), 60);
    EXPECT_EQ(EcbGetData(ecb.p(), 0), ecb.p() + 32);
    EXPECT_EQ(EcbGetData(ecb.p(), 2, ecb.size), ecb.p() + 44);
    EXPECT_EQ(EcbGetData(ecb.p(), 3), nullptr);
    EXPECT_EQ(EcbGetData(nullptr, 0), nullptr);
    EXPECT_EQ(EcbGetNum(nullptr), 0);
    EXPECT_EQ(EcbGetExt(ecb.p(), 0), ecb.p() + 50);
    // Item data begins after the 4-byte item head, at 50 + 4.
    EXPECT_EQ(EcbGetExtData(ecb.p(), 0, ecb.size), ecb.p() + 54);
    EXPECT_EQ(EcbGetExtNum(ecb.p(), 0), -2);
    EXPECT_EQ(EcbGetExtNum(ecb.p(), 0, ecb.size), -2);
    EXPECT_EQ(EcbGetExt(ecb.p(), 4, ecb.size), nullptr);  // item head past the end
    EXPECT_EQ(EcbGetExtNum(ecb.p(), -100, ecb.size), 0);
    EXPECT_EQ(EcbCheck(ecb.p(), ecb.size), 1);

    Bytes lie = b;
    Put32(lie, 12, 1000);  // records past the end
    const Exact bad(lie);
    EXPECT_EQ(EcbGetData(bad.p(), 0, bad.size), nullptr);
    EXPECT_EQ(EcbCheck(bad.p(), bad.size), 0);
    EXPECT_EQ(EcbGetNum(bad.p(), 20), 0);  // header cut short

    Bytes none = b;
    // An extension offset of 0 means there is no extension.
    Put32(none, 16, 0);
    EXPECT_EQ(EcbGetExt(none.data(), 0), nullptr);
    EXPECT_EQ(EcbGetExtData(none.data(), 0), nullptr);
    EXPECT_EQ(EcbGetExtNum(none.data(), 0), 0);
}

TEST(Ecb, CheckWantsTheFirstExtensionItemHeadInside) {
    // Once the check passes, the unsized accessors read the item head at the
    // extension offset: all 4 of its bytes must lie inside the file.
    Bytes b(32 + 8, 0);
    Put32(b, 8, 2);
    Put32(b, 12, 4);
    const int32_t size = static_cast<int32_t>(b.size());
    struct Case {
        int32_t ext;
        int ok;
    } cases[] = {{0, 1}, {size - 4, 1}, {size - 3, 0}, {size - 2, 0}, {size, 0}, {-4, 0}};
    for (const Case& c : cases) {
        Bytes e = b;
        Put32(e, 16, c.ext);
        const Exact ecb(e);
        EXPECT_EQ(EcbCheck(ecb.p(), ecb.size), c.ok) << c.ext;
        if (EcbCheck(ecb.p(), ecb.size) && c.ext != 0) {
            EXPECT_EQ(EcbGetExtNum(ecb.p(), 0), 0) << c.ext;
        }
    }
}

TEST(ByteGetters, UnalignedLittleEndian) {
    const uint8_t b[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Reading from b + 1 shows that no alignment is needed; the lowest address gives the lowest
    // byte.
    EXPECT_EQ(Get1Byte(b + 1), 0x11u);
    EXPECT_EQ(Get2Byte(b + 1), 0x2211u);
    EXPECT_EQ(Get4Byte(b + 1), 0x44332211u);
}

}  // namespace
