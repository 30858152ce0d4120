// Feeds arbitrary bytes to the compression container (check, whole decode and
// block-by-block decode) and to the LZSS coder: decoding must match a plain
// byte-at-a-time decoder, never write past its capacity nor leave bytes past
// its output changed, and encoding then decoding must give the input back.
#include "game/file/cmp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMaxCapacity = 1u << 16;
constexpr uint8_t kUnwritten = 0xA5;

// The stream as the format describes it: a 4096-byte ring of zeros written
// from 4078, flag bytes with literals for set bits and 2-byte matches for
// clear ones, copied one byte at a time.
std::vector<uint8_t> PlainDecode(const uint8_t* in, size_t n) {
    std::vector<uint8_t> out;
    uint8_t ring[4096] = {};
    unsigned r = 4078;
    auto put = [&](uint8_t c) {
        out.push_back(c);
        ring[r] = c;
        r = (r + 1) & 4095;
    };
    size_t i = 0;
    while (i < n) {
        unsigned flags = in[i++];
        for (int item = 0; item < 8 && i < n; ++item, flags >>= 1) {
            if (flags & 1) {
                put(in[i++]);
                continue;
            }
            if (n - i < 2) return out;
            const unsigned pos = in[i] | ((in[i + 1] & 0xF0u) << 4);
            const unsigned len = (in[i + 1] & 0x0Fu) + 3;
            i += 2;
            for (unsigned k = 0; k < len; ++k) put(ring[(pos + k) & 4095]);
        }
    }
    return out;
}

void Require(bool ok) {
    if (!ok) std::abort();
}

// One raw stream: against the plain decoder with room to spare (nothing past
// the output may change), with exactly the room it needs, and one byte less.
void Stream(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> want = PlainDecode(data, size);
    const int packed = static_cast<int>(size);
    std::vector<uint8_t> roomy(want.size() + 256, kUnwritten);
    const int n = SlideDecode(data, roomy.data(), packed, static_cast<uint32_t>(roomy.size()));
    Require(n == static_cast<int>(want.size()));
    Require(want.empty() || std::memcmp(roomy.data(), want.data(), want.size()) == 0);
    for (size_t i = want.size(); i < roomy.size(); ++i) Require(roomy[i] == kUnwritten);

    // Heap blocks of exactly the capacity: a write past it is caught.
    const uint32_t exact = static_cast<uint32_t>(want.size());
    std::unique_ptr<uint8_t[]> fits(new uint8_t[exact]);
    Require(SlideDecode(data, fits.get(), packed, exact) == static_cast<int>(exact));
    if (exact > 0) {
        std::unique_ptr<uint8_t[]> short_by_one(new uint8_t[exact - 1]);
        Require(SlideDecode(data, short_by_one.get(), packed, exact - 1) == CMP_ERR_STREAM);
    }
}

void RoundTrip(const uint8_t* data, size_t size) {
    const int length = static_cast<int>(size);
    std::unique_ptr<uint8_t[]> packed(new uint8_t[size + size / 8 + 1]);
    const int p = SlideEncode(data, packed.get(), length);
    Require(p >= 0 && static_cast<size_t>(p) <= size + size / 8 + 1);
    std::unique_ptr<uint8_t[]> back(new uint8_t[size]);
    Require(SlideDecode(packed.get(), back.get(), p, static_cast<uint32_t>(size)) == length);
    Require(size == 0 || std::memcmp(back.get(), data, size) == 0);
}

void Container(const uint8_t* data, size_t size) {
    const uint32_t stored = static_cast<uint32_t>(size);
    // The decoder writes the initialised flag into the container: work on a
    // copy of exactly the input's size.
    std::vector<uint8_t> c(data, data + size);
    int32_t decoded = 0;
    if (size >= 4) std::memcpy(&decoded, data, 4);
    const uint32_t capacity =
        decoded >= 0 && static_cast<uint32_t>(decoded) <= kMaxCapacity ? static_cast<uint32_t>(decoded) : kMaxCapacity;
    const int checked = CMP_Check(c.data(), stored, capacity);
    std::unique_ptr<uint8_t[]> out(new uint8_t[capacity]);
    const int n = CMP_Decode(c.data(), stored, out.get(), capacity);
    Require(checked < 0 ? n == checked : (n == checked || n < 0));

    if (size < sizeof(CMP_HEADER)) return;
    CMP_HEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.block_size <= 0 || h.data_offset <= 0) return;
    const uint32_t block = static_cast<uint32_t>(h.block_size) < kMaxCapacity ? h.block_size : kMaxCapacity;
    const uint32_t at = static_cast<uint32_t>(h.data_offset) < stored ? h.data_offset : stored;
    std::unique_ptr<uint8_t[]> one(new uint8_t[block]);
    for (int64_t i : {int64_t{0}, int64_t{1}, int64_t{h.block_count} - 1, int64_t{h.block_count}}) {
        if (i < INT32_MIN || i > INT32_MAX) continue;
        const int r = CMP_DecodeOne(c.data(), stored, static_cast<int>(i), data + at, stored - at, one.get(), block);
        Require(r <= static_cast<int>(block));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxCapacity) return 0;
    Stream(data, size);
    RoundTrip(data, size);
    Container(data, size);
    return 0;
}
