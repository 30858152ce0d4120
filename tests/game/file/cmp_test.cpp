#include "game/file/cmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The stream format exactly as written down: a 4096-byte ring, byte by byte.
Bytes ReferenceDecode(const Bytes& in) {
    uint8_t ring[4096] = {};
    unsigned r = 4078;
    Bytes out;
    size_t i = 0;
    while (i < in.size()) {
        unsigned flags = in[i++];
        for (int b = 0; b < 8 && i < in.size(); ++b, flags >>= 1) {
            if (flags & 1) {
                const uint8_t c = in[i++];
                out.push_back(c);
                ring[r] = c;
                r = (r + 1) & 4095;
                continue;
            }
            if (i + 1 >= in.size()) return out;
            const unsigned pos = in[i] | ((in[i + 1] & 0xF0) << 4);
            const unsigned len = (in[i + 1] & 0x0F) + 3;
            i += 2;
            for (unsigned k = 0; k < len; ++k) {
                const uint8_t c = ring[(pos + k) & 4095];
                out.push_back(c);
                ring[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return out;
}

Bytes Encode(const Bytes& in) {
    Bytes out(in.size() + in.size() / 8 + 1);
    out.resize(static_cast<size_t>(SlideEncode(in.data(), out.data(), static_cast<int>(in.size()))));
    return out;
}

// Decodes into a buffer of exactly capacity bytes on the heap, so that any
// write outside it is caught by AddressSanitizer.
struct Decoded {
    int result;
    Bytes data;
};

Decoded Decode(const Bytes& packed, uint32_t capacity) {
    std::unique_ptr<uint8_t[]> buf(new uint8_t[capacity + 1]);
    std::memset(buf.get(), 0xCD, capacity);
    const int n = SlideDecode(packed.data(), buf.get(), static_cast<int>(packed.size()), capacity);
    return {n, Bytes(buf.get(), buf.get() + capacity)};
}

Bytes GameLike(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    const char* words[] = {"the ", "ghost ", "camera ", "room ", "door ", "\x01\x02", "Ysa ", "0000"};
    while (out.size() < size) {
        switch (rng() % 3) {
            case 0:
                for (int i = 0; i < 40; ++i)
                    for (const char* w = words[rng() % 8]; *w; ++w) out.push_back(static_cast<uint8_t>(*w));
                break;
            case 1:
                for (int i = 0; i < 64; ++i) {
                    const uint32_t v = (rng() % 16) * 256;
                    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
                }
                break;
            default:
                for (int i = 0; i < 256; ++i) out.push_back(static_cast<uint8_t>(i / 8 + (rng() % 3)));
        }
    }
    out.resize(size);
    return out;
}

TEST(Lzss, RoundTripsAndMatchesTheReference) {
    std::mt19937 rng(7);
    std::vector<Bytes> inputs;
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(17), size_t(18), size_t(19), size_t(4096),
                     size_t(70000)}) {
        Bytes random(n);
        for (auto& b : random) b = static_cast<uint8_t>(rng());
        inputs.push_back(random);
        inputs.push_back(Bytes(n, 0));
        inputs.push_back(GameLike(n, static_cast<uint32_t>(n)));
    }
    for (const Bytes& in : inputs) {
        const Bytes packed = Encode(in);
        ASSERT_LE(packed.size(), in.size() + in.size() / 8 + 1);
        EXPECT_EQ(ReferenceDecode(packed), in) << in.size();
        // Exact capacity, and room to spare that must stay untouched.
        for (uint32_t extra : {0u, 200u}) {
            const Decoded d = Decode(packed, static_cast<uint32_t>(in.size()) + extra);
            ASSERT_EQ(d.result, static_cast<int>(in.size()));
            EXPECT_TRUE(std::equal(in.begin(), in.end(), d.data.begin()));
            for (size_t i = in.size(); i < d.data.size(); ++i) ASSERT_EQ(d.data[i], 0xCD) << i;
        }
    }
    const Bytes big = GameLike(300000, 1);
    EXPECT_LT(Encode(big).size(), big.size() / 2);
}

TEST(Lzss, KnownStreams) {
    // 18 equal bytes: one literal, then a match of 17 on the byte just written.
    EXPECT_EQ(Encode(Bytes(18, 'A')), (Bytes{0x01, 'A', 0xEE, 0xFE}));

    // A match into the initial window yields its zeros.
    Decoded d = Decode(Bytes{0x00, 0xEB, 0xF0}, 3);
    EXPECT_EQ(d.result, 3);
    EXPECT_EQ(d.data, (Bytes{0, 0, 0}));

    // A match at the byte just written repeats it 18 times.
    d = Decode(Bytes{0x01, 'x', 0xEE, 0xFF}, 19);
    EXPECT_EQ(d.result, 19);
    EXPECT_EQ(d.data, Bytes(19, 'x'));

    // Overlapping match of period 3, then a match missing its second byte ends it.
    d = Decode(Bytes{0x07, 'a', 'b', 'c', 0xEE, 0xF6, 0x12}, 20);
    EXPECT_EQ(d.result, 12);
    EXPECT_EQ(Bytes(d.data.begin(), d.data.begin() + 12), (Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}));
}

TEST(Lzss, RandomStreamsDecodeLikeTheReferenceWithinCapacity) {
    // Arbitrary bytes as a stream: the fast decoder must agree with the
    // reference, refuse what exceeds the capacity and never write past the
    // output it produced.
    std::mt19937 rng(99);
    for (int round = 0; round < 400; ++round) {
        Bytes packed(rng() % 3000);
        for (auto& b : packed) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng());
        const Bytes expected = ReferenceDecode(packed);
        const uint32_t capacity = round % 2 ? static_cast<uint32_t>(expected.size() + rng() % 64)
                                            : static_cast<uint32_t>(rng() % (expected.size() + 1));
        const Decoded d = Decode(packed, capacity);
        if (expected.size() > capacity) {
            EXPECT_EQ(d.result, CMP_ERR_STREAM);
            continue;
        }
        ASSERT_EQ(d.result, static_cast<int>(expected.size()));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), d.data.begin()));
        for (size_t i = expected.size(); i < capacity; ++i) ASSERT_EQ(d.data[i], 0xCD);
    }
}

struct Block {
    uint16_t method;
    Bytes data;  // packed bytes
};

Bytes BuildContainer(int32_t decoded, int32_t block_size, const std::vector<Block>& blocks) {
    const int32_t table = 32;
    const int32_t data = (table + 4 * static_cast<int32_t>(blocks.size()) + 15) & ~15;
    Bytes out(static_cast<size_t>(data));
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(&out[at], &v, 4); };
    put32(0, decoded);
    put32(8, block_size);
    put32(12, static_cast<int32_t>(blocks.size()));
    put32(16, data);
    put32(20, table);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const uint16_t e[2] = {blocks[i].method, static_cast<uint16_t>(blocks[i].data.size())};
        std::memcpy(&out[table + 4 * i], e, 4);
        if (i > 0) out.resize((out.size() + 15) & ~size_t(15));
        out.insert(out.end(), blocks[i].data.begin(), blocks[i].data.end());
    }
    return out;
}

// A file cut into blocks of block_size, each packed, the odd ones stored.
Bytes Containerise(const Bytes& file, int32_t block_size) {
    std::vector<Block> blocks;
    for (size_t at = 0, i = 0; at < file.size(); at += block_size, ++i) {
        const Bytes part(file.begin() + at, file.begin() + std::min(file.size(), at + block_size));
        blocks.push_back(i % 2 ? Block{0, part} : Block{CMP_METHOD_LZSS, Encode(part)});
    }
    return BuildContainer(static_cast<int32_t>(file.size()), block_size, blocks);
}

int DecodeInto(Bytes container, uint32_t capacity, Bytes* out) {
    std::unique_ptr<uint8_t[]> buf(new uint8_t[capacity]);
    std::memset(buf.get(), 0xCD, capacity);
    // The container also lives in a buffer of exactly its size.
    std::unique_ptr<uint8_t[]> stored(new uint8_t[container.size()]);
    std::memcpy(stored.get(), container.data(), container.size());
    const int n = CMP_Decode(stored.get(), static_cast<uint32_t>(container.size()), buf.get(), capacity);
    out->assign(buf.get(), buf.get() + capacity);
    return n;
}

TEST(CmpContainer, DecodesBlocksInPlace) {
    const Bytes file = GameLike(5 * 8192 + 1000, 3);
    Bytes container = Containerise(file, 8192);
    Bytes out;
    // Room beyond the decoded size stays untouched: the short last block
    // writes only what its stream gives.
    ASSERT_EQ(DecodeInto(container, static_cast<uint32_t>(file.size() + 64), &out), static_cast<int>(file.size()));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), out.begin()));
    for (size_t i = file.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xCD);
    EXPECT_EQ(CMP_Check(container.data(), static_cast<uint32_t>(container.size()), static_cast<uint32_t>(file.size())),
              static_cast<int>(file.size()));

    // The decoder marks the container initialised.
    EXPECT_EQ(container[24], 0);
    CMP_Init(container.data());
    EXPECT_EQ(container[24], 1);

    // One block from a source of its own.
    const Bytes second(file.begin() + 8192, file.begin() + 16384);
    const Bytes third_packed = Encode(Bytes(file.begin() + 16384, file.begin() + 24576));
    Bytes one(8192, 0);
    EXPECT_EQ(CMP_DecodeOne(container.data(), static_cast<uint32_t>(container.size()), 2, third_packed.data(),
                            static_cast<uint32_t>(third_packed.size()), one.data(), 8192),
              8192);
    EXPECT_TRUE(std::equal(one.begin(), one.end(), file.begin() + 16384));
    EXPECT_EQ(CMP_DecodeOne(container.data(), static_cast<uint32_t>(container.size()), 6, third_packed.data(),
                            static_cast<uint32_t>(third_packed.size()), one.data(), 8192),
              CMP_ERR_ARGUMENT);
}

TEST(CmpContainer, StoredBlockAndAlignment) {
    const Bytes a = {1, 2, 3, 4, 5};
    const Bytes b = {9, 8, 7};
    const Bytes container = BuildContainer(8, 5, {{0, a}, {0, b}});
    EXPECT_EQ(container.size(), 48u + 16u + 3u);  // the second block starts at the next multiple of 16
    Bytes out;
    ASSERT_EQ(DecodeInto(container, 10, &out), 8);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), (Bytes{1, 2, 3, 4, 5, 9, 8, 7}));
    EXPECT_EQ(out[8], 0xCD);
}

TEST(CmpContainer, LyingContainersAreRefused) {
    const Bytes file = GameLike(3 * 4096, 5);
    const Bytes good = Containerise(file, 4096);
    const uint32_t cap = static_cast<uint32_t>(file.size());
    auto with = [&](size_t at, int32_t v) {
        Bytes c = good;
        std::memcpy(&c[at], &v, 4);
        return c;
    };
    auto with16 = [&](size_t at, uint16_t v) {
        Bytes c = good;
        std::memcpy(&c[at], &v, 2);
        return c;
    };
    struct Case {
        const char* what;
        Bytes container;
        uint32_t capacity;
        int expected;
    };
    const Case cases[] = {
        {"header cut short", Bytes(good.begin(), good.begin() + 20), cap, CMP_ERR_HEADER},
        {"negative decoded size", with(0, -1), cap, CMP_ERR_HEADER},
        {"zero block size", with(8, 0), cap, CMP_ERR_HEADER},
        {"zero blocks", with(12, 0), cap, CMP_ERR_HEADER},
        {"zero data offset", with(16, 0), cap, CMP_ERR_HEADER},
        {"block table past the end", with(20, static_cast<int32_t>(good.size()) - 4), cap, CMP_ERR_TABLE},
        {"block count past the table", with(12, 0x7FFFFFFF), cap, CMP_ERR_TABLE},
        {"truncated data", Bytes(good.begin(), good.end() - 1), cap, CMP_ERR_RANGE},
        {"packed size past the end", with16(32 + 4 * 2 + 2, 0xFFFF), cap, CMP_ERR_RANGE},
        {"data offset past the end", with(16, 0x7FFFFFF0), cap, CMP_ERR_RANGE},
        {"decoded size over the capacity", good, cap - 1, CMP_ERR_CAPACITY},
        {"blocks larger than claimed", with(8, 1000), cap, CMP_ERR_STREAM},
        {"stored block over its block size", BuildContainer(5, 4, {{0, {1, 2, 3, 4, 5}}}), cap, CMP_ERR_STREAM},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_EQ(DecodeInto(c.container, c.capacity, &out), c.expected) << c.what;
    }
    // A stream that is fine for its block but runs past a small capacity.
    Bytes out;
    EXPECT_EQ(DecodeInto(with(0, 100), 100, &out), CMP_ERR_CAPACITY);

    // A block table over the header's initialised flag: setting the flag
    // turns block 0's packed size from 0 into 1, which moves block 1 past
    // the end. The decoder must check the table as it will read it.
    Bytes overlap(49, 0);
    const int32_t header[] = {168, 0, 128, 2, 48, 22, 0};
    std::memcpy(overlap.data(), header, sizeof header);
    overlap[28] = 1;  // block 1 (at 26): stored, packed size 1
    EXPECT_EQ(DecodeInto(overlap, 168, &out), CMP_ERR_RANGE);
}

TEST(CmpDecodeThread, RecordsJobsOnly) {
    EXPECT_EQ(cmp_eeiopGetWrkSize(), 96256);
    std::vector<uint8_t> area(96256);
    EXPECT_EQ(cmp_eeiopInit(area.data()), area.data() + area.size());
    int dest = 0;
    const CMP_EEIOP_JOB job = cmp_eeiopCreateDecodeThread(5000, &dest, 1234, 10);
    EXPECT_EQ(job.type, 2);
    EXPECT_EQ(job.work, area.data());
    EXPECT_EQ(job.destination, &dest);
    EXPECT_EQ(job.sector, 1234);
    EXPECT_EQ(job.size, 5000);
    cmp_eeiopWaitSema();
    cmp_eeiopChangePriority(20);
    cmp_eeiopCancel();
}

}  // namespace
