/*
 * Decodes block containers and LZSS streams within given bounds, and packs bytes into the same
 * stream format. CMP_Decode has CMP_Check validate the header, table and packed ranges, then walks
 * the same offsets and passes each block to DecodeBlock, which copies it or runs SlideDecode.
 * Blocks share no decoding state, so CMP_DecodeOne can decode one alone. The decoder keeps no ring
 * buffer: it turns ring positions into distances back through its own output. The encoder does
 * keep a ring, with search trees over it in g_slide, and SlideEncode resets them before use.
 */
#include "game/file/cmp.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kRingSize = 4096;
constexpr int kRingStart = 4078;  // write position of a fresh window
constexpr int kMaxMatch = 18;

// The fast loop decodes whole groups (a flag byte and 8 items) without
// per-item checks. It runs only while a group cannot reach the end of the
// input or the output: 17 bytes in and 144 out at most, plus the 24 bytes a
// match copy may touch. Its copies may write up to 21 bytes past a match;
// the 32 further input bytes it also demands decode to at least 27 more
// output bytes, which overwrite them, so no byte past the stream's own
// output is left changed.
constexpr ptrdiff_t kFastIn = 17 + 32;
constexpr ptrdiff_t kFastOut = 8 * kMaxMatch + 24;

inline void Copy8(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 8); }

// Bytes of a match that lie before the stream's first output come from the
// initial window, which is all 0.
inline void CopyFromWindow(uint8_t* dst, uint8_t* op, size_t dist, unsigned len) {
    const ptrdiff_t n = op - dst;
    for (unsigned k = 0; k < len; ++k) {
        // A negative index lies before the output and reads as 0. With 2 bytes written, distance 4
        // and length 5, the indices are -2 to 2: two zeros, then dst[0], dst[1] and dst[2], the
        // last being the first zero just written. Byte order matters because the copy may read
        // what it wrote.
        const ptrdiff_t from = n + static_cast<ptrdiff_t>(k) - static_cast<ptrdiff_t>(dist);
        op[k] = from < 0 ? 0 : dst[from];
    }
}

// Distance back from the write position to the match's first byte. A match
// that starts at the write position itself reads the byte written 4096 bytes
// earlier.
inline size_t MatchDistance(size_t written, unsigned pos) {
    // The subtraction may wrap below zero, but the mask still gives the right distance because the
    // ring size is a power of two. With 10 bytes written, position 4078 gives 10; with none
    // written, position 4090 gives 4084, which is before the output.
    const size_t d = (kRingStart + written - pos) & (kRingSize - 1);
    return d == 0 ? kRingSize : d;
}

bool ReadHeader(const void* container, uint32_t stored_size, CMP_HEADER* h, int* error) {
    if (container == nullptr) {
        *error = CMP_ERR_ARGUMENT;
        return false;
    }
    if (stored_size < sizeof(CMP_HEADER)) {
        *error = CMP_ERR_HEADER;
        return false;
    }
    std::memcpy(h, container, sizeof(*h));
    // A decoded size of 0 and a table at offset 0 pass; the block size, block count and data
    // offset must be positive. Later casts to unsigned types rely on these signs.
    if (h->decoded_size < 0 || h->block_size <= 0 || h->block_count <= 0 || h->data_offset <= 0 ||
        h->table_offset < 0) {
        *error = CMP_ERR_HEADER;
        return false;
    }
    // Summed in 64 bits, so a huge block count cannot wrap round and pass the comparison.
    const uint64_t table_end = static_cast<uint64_t>(h->table_offset) + 4ull * static_cast<uint64_t>(h->block_count);
    if (table_end > stored_size) {
        *error = CMP_ERR_TABLE;
        return false;
    }
    return true;
}

struct BlockEntry {
    uint16_t method;
    uint16_t packed;
};

// Needs a header that ReadHeader accepted and i below its block count. The fields are put together
// from single bytes, so the table may start at an odd address.
inline BlockEntry ReadBlock(const void* container, const CMP_HEADER& h, int i) {
    const uint8_t* e = static_cast<const uint8_t*>(container) + h.table_offset + 4 * static_cast<size_t>(i);
    return {static_cast<uint16_t>(e[0] | (e[1] << 8)), static_cast<uint16_t>(e[2] | (e[3] << 8))};
}

// Bytes block i may write: its block size, cut at the capacity.
inline uint32_t BlockLimit(const CMP_HEADER& h, int i, uint32_t capacity) {
    // The product is 64-bit to avoid overflow. With block size 4096 and capacity 10240, block 2
    // starts at 8192 and may write 2048 bytes, while block 3 starts past the end and gets 0.
    const uint64_t start = static_cast<uint64_t>(i) * static_cast<uint64_t>(h.block_size);
    if (start >= capacity) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(h.block_size), capacity - start));
}

int DecodeBlock(const CMP_HEADER& h, BlockEntry b, const uint8_t* src, uint8_t* dst, uint32_t limit) {
    if (b.method == CMP_METHOD_LZSS) {
        const int n = SlideDecode(src, dst, b.packed, limit);
        // The error tells who is at fault: if the capacity had cut the limit below a block, the
        // destination counts as too small; with a full block allowed, the stream itself is too
        // long.
        if (n < 0) return limit < static_cast<uint32_t>(h.block_size) ? CMP_ERR_CAPACITY : CMP_ERR_STREAM;
        return n;
    }
    // For a stored block, packed is also the decoded size. With block size 4096 and limit 1000,
    // 3000 bytes is a capacity error, but 5000 is a stream error, since no full block could hold
    // it.
    if (b.packed > limit) return b.packed > h.block_size ? CMP_ERR_STREAM : CMP_ERR_CAPACITY;
    std::memcpy(dst, src, b.packed);
    return b.packed;
}

}  // namespace

void CMP_Init(void* container) {
    uint8_t* flag = static_cast<uint8_t*>(container) + offsetof(CMP_HEADER, initialised);
    uint32_t v;
    // Copied through memcpy because the container need not be aligned. A flag that is already
    // nonzero keeps its value.
    std::memcpy(&v, flag, sizeof(v));
    if (v == 0) {
        v = 1;
        std::memcpy(flag, &v, sizeof(v));
    }
}

int CMP_Check(const void* container, uint32_t stored_size, uint32_t capacity) {
    CMP_HEADER h;
    int error = 0;
    if (!ReadHeader(container, stored_size, &h, &error)) return error;
    if (static_cast<uint32_t>(h.decoded_size) > capacity) return CMP_ERR_CAPACITY;
    uint64_t offset = static_cast<uint64_t>(h.data_offset);
    for (int i = 0; i < h.block_count; ++i) {
        const BlockEntry b = ReadBlock(container, h, i);
        // Tested before the rounding below, so the last block may end the file without its
        // padding.
        if (offset + b.packed > stored_size) return CMP_ERR_RANGE;
        // Each packed block takes a multiple of 16 bytes, counted from data_offset: 17 packed
        // bytes advance the offset by 32. CMP_Decode must step in the same way, or it would read
        // ranges that were not checked here.
        offset += (b.packed + 15u) & ~15u;
    }
    return h.decoded_size;
}

int CMP_Decode(void* container, uint32_t stored_size, void* destination, uint32_t capacity) {
    if (destination == nullptr) return CMP_ERR_ARGUMENT;
    // The flag is set before the check: a block table that overlaps the
    // header is then checked as the decode reads it.
    if (container != nullptr && stored_size >= sizeof(CMP_HEADER)) CMP_Init(container);
    const int checked = CMP_Check(container, stored_size, capacity);
    if (checked < 0) return checked;
    CMP_HEADER h;
    std::memcpy(&h, container, sizeof(h));
    const uint8_t* base = static_cast<const uint8_t*>(container);
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t offset = static_cast<size_t>(h.data_offset);
    for (int i = 0; i < h.block_count; ++i) {
        const BlockEntry b = ReadBlock(container, h, i);
        const uint32_t limit = BlockLimit(h, i, capacity);
        // A block starting at or past the capacity gets the destination's start instead of a
        // pointer beyond it. Its limit of 0 lets nothing be written, so an empty block passes and
        // one that yields bytes fails.
        uint8_t* target = limit == 0 ? out : out + static_cast<size_t>(i) * static_cast<size_t>(h.block_size);
        const int n = DecodeBlock(h, b, base + offset, target, limit);
        if (n < 0) return n;
        offset += (b.packed + 15u) & ~15u;
    }
    return h.decoded_size;
}

int CMP_DecodeOne(void* container, uint32_t stored_size, int i, const void* source, uint32_t source_size,
                  void* destination, uint32_t capacity) {
    CMP_HEADER h;
    int error = 0;
    if (source == nullptr || destination == nullptr) return CMP_ERR_ARGUMENT;
    if (!ReadHeader(container, stored_size, &h, &error)) return error;
    if (i < 0 || i >= h.block_count) return CMP_ERR_ARGUMENT;
    const BlockEntry b = ReadBlock(container, h, i);
    if (b.packed > source_size) return CMP_ERR_RANGE;
    // The destination is where this block itself begins, so the capacity is not reduced by i
    // blocks as in BlockLimit. Here stored_size only has to cover the header and table, as the
    // packed bytes come from source.
    const uint32_t limit = std::min<uint32_t>(static_cast<uint32_t>(h.block_size), capacity);
    return DecodeBlock(h, b, static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), limit);
}

int SlideDecode(const void* source, void* destination, int packed_size, uint32_t capacity) {
    if (packed_size <= 0) return 0;
    if (source == nullptr || destination == nullptr) return CMP_ERR_ARGUMENT;
    const uint8_t* ip = static_cast<const uint8_t*>(source);
    const uint8_t* const in_end = ip + packed_size;
    uint8_t* const dst = static_cast<uint8_t*>(destination);
    uint8_t* op = dst;
    uint8_t* const out_end = dst + capacity;

    while (in_end - ip >= kFastIn && out_end - op >= kFastOut) {
        // Flag bits are used from the lowest up: 1 is a literal byte, 0 a two-byte match.
        unsigned flags = *ip++;
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                *op++ = *ip++;
                continue;
            }
            const unsigned b0 = ip[0], b1 = ip[1];
            ip += 2;
            const unsigned len = (b1 & 0x0F) + 3;
            const size_t written = static_cast<size_t>(op - dst);
            const size_t dist = MatchDistance(written, b0 | ((b1 & 0xF0) << 4));
            // At distance 8 or more, no 8-byte copy overlaps its own source, and a later one may
            // read what an earlier one wrote. Three of them cover the longest match of 18 bytes;
            // op then advances by len alone, so the surplus is overwritten.
            if (dist >= 8 && dist <= written) {
                const uint8_t* from = op - dist;
                Copy8(op, from);
                Copy8(op + 8, from + 8);
                Copy8(op + 16, from + 16);
            } else if (dist <= written) {
                const uint8_t* from = op - dist;
                // Nearer matches overlap themselves and must go byte by byte: distance 1 repeats
                // the last byte len times.
                for (unsigned k = 0; k < len; ++k) op[k] = from[k];
            } else {
                CopyFromWindow(dst, op, dist, len);
            }
            op += len;
        }
    }

    // The last groups, checked item by item. A match missing its second
    // byte ends the stream.
    while (ip < in_end) {
        unsigned flags = *ip++;
        // The input is tested before each item because the last group may hold fewer than 8; its
        // leftover flag bits are then ignored.
        for (int item = 0; item < 8 && ip < in_end; ++item, flags >>= 1) {
            if (flags & 1) {
                if (op == out_end) return CMP_ERR_STREAM;
                *op++ = *ip++;
                continue;
            }
            if (in_end - ip < 2) return static_cast<int>(op - dst);
            const unsigned b0 = ip[0], b1 = ip[1];
            ip += 2;
            const unsigned len = (b1 & 0x0F) + 3;
            if (static_cast<size_t>(out_end - op) < len) return CMP_ERR_STREAM;
            const size_t written = static_cast<size_t>(op - dst);
            const size_t dist = MatchDistance(written, b0 | ((b1 & 0xF0) << 4));
            if (dist <= written) {
                const uint8_t* from = op - dist;
                // Copies exactly len bytes, with no surplus, because the output may end right
                // after the match.
                for (unsigned k = 0; k < len; ++k) op[k] = from[k];
            } else {
                CopyFromWindow(dst, op, dist, len);
            }
            op += len;
        }
    }
    return static_cast<int>(op - dst);
}

// ---------------------------------------------------------------------------
// Encoder: LZSS with one binary search tree per first byte.

namespace {

constexpr int kNil = kRingSize;  // no node
constexpr int kThreshold = 2;    // longest match still sent as literals

// Nodes are ring positions. The extra 17 bytes of text repeat the ring's start, so a comparison
// can run past the end without wrapping. rson entries 4097 to 4352 are the tree roots, one per
// first byte. Entry kNil of dad takes harmless writes when a missing child is relinked.
// match_position and match_length hold the result of the latest InsertNode.
struct SlideTrees {
    uint8_t text[kRingSize + kMaxMatch - 1];
    int lson[kRingSize + 1];
    int rson[kRingSize + 257];
    int dad[kRingSize + 1];
    int match_position;
    int match_length;
};

SlideTrees g_slide;

// A dad of kNil marks a position as being in no tree, which DeleteNode tests. Child links need no
// reset, since InsertNode clears them for each node it adds.
void InitTree(SlideTrees& t) {
    for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) t.rson[i] = kNil;
    for (int i = 0; i < kRingSize; ++i) t.dad[i] = kNil;
}

// Adds the string at r to its tree and, on the way down, records the longest match met. Equal
// lengths keep the first one found. The search ends at a free child or at a full 18-byte match.
void InsertNode(SlideTrees& t, int r) {
    // Starting at 1 sends the first step to the right, the only child a root has.
    int cmp = 1;
    const uint8_t* key = &t.text[r];
    int p = kRingSize + 1 + key[0];
    t.rson[r] = t.lson[r] = kNil;
    t.match_length = 0;
    for (;;) {
        if (cmp >= 0) {
            if (t.rson[p] != kNil) {
                p = t.rson[p];
            } else {
                t.rson[p] = r;
                t.dad[r] = p;
                return;
            }
        } else {
            if (t.lson[p] != kNil) {
                p = t.lson[p];
            } else {
                t.lson[p] = r;
                t.dad[r] = p;
                return;
            }
        }
        int i;
        // Starts at 1 because strings in one tree share their first byte.
        for (i = 1; i < kMaxMatch; ++i)
            if ((cmp = key[i] - t.text[p + i]) != 0) break;
        if (i > t.match_length) {
            t.match_position = p;
            if ((t.match_length = i) >= kMaxMatch) break;
        }
    }
    // A full match: the new position takes the old node's place.
    t.dad[r] = t.dad[p];
    t.lson[r] = t.lson[p];
    t.rson[r] = t.rson[p];
    t.dad[t.lson[p]] = r;
    t.dad[t.rson[p]] = r;
    if (t.rson[t.dad[p]] == p) t.rson[t.dad[p]] = r;
    else t.lson[t.dad[p]] = r;
    t.dad[p] = kNil;
}

void DeleteNode(SlideTrees& t, int p) {
    if (t.dad[p] == kNil) return;
    int q;
    if (t.rson[p] == kNil) {
        q = t.lson[p];
    } else if (t.lson[p] == kNil) {
        q = t.rson[p];
    } else {
        // With two children, the replacement is the largest node of the left subtree, which keeps
        // the order. If that is not the left child itself, its own left subtree first moves up
        // into its place.
        q = t.lson[p];
        if (t.rson[q] != kNil) {
            do {
                q = t.rson[q];
            } while (t.rson[q] != kNil);
            t.rson[t.dad[q]] = t.lson[q];
            t.dad[t.lson[q]] = t.dad[q];
            t.lson[q] = t.lson[p];
            t.dad[t.lson[p]] = q;
        }
        t.rson[q] = t.rson[p];
        t.dad[t.rson[p]] = q;
    }
    t.dad[q] = t.dad[p];
    if (t.rson[t.dad[p]] == p) t.rson[t.dad[p]] = q;
    else t.lson[t.dad[p]] = q;
    t.dad[p] = kNil;
}

}  // namespace

int SlideEncode(const void* source, void* destination, int length) {
    if (length <= 0) return 0;
    SlideTrees& t = g_slide;
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const uint8_t* const in_end = in + length;
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint8_t* const out_start = out;

    InitTree(t);
    // Room for one full group: the flag byte and eight matches of two bytes.
    uint8_t code[17];
    code[0] = 0;
    int code_ptr = 1;
    uint8_t mask = 1;
    // s is the next position to be overwritten and r the start of the bytes still to be coded. s
    // stays 18 ahead of r round the ring: 4078 + 18 wraps to 0.
    int s = 0;
    int r = kRingSize - kMaxMatch;
    std::memset(t.text, 0, sizeof(t.text));
    int len = 0;
    while (len < kMaxMatch && in < in_end) t.text[r + len++] = *in++;
    // Enters 18 positions of the zero window, so that leading zeros can match at once. r goes in
    // last because the loop below needs its match result.
    for (int i = 1; i <= kMaxMatch; ++i) InsertNode(t, r - i);
    InsertNode(t, r);
    do {
        // Near the end of the input, a comparison may have run over ring bytes beyond the last
        // real one.
        if (t.match_length > len) t.match_length = len;
        // A match of 1 or 2 bytes would save nothing over its two-byte code, so one literal is
        // sent and the window moves by one.
        if (t.match_length <= kThreshold) {
            t.match_length = 1;
            code[0] |= mask;
            code[code_ptr++] = t.text[r];
        } else {
            // The low 8 position bits come first, then the high 4 bits above length - 3. Position
            // 0x123 with length 5 gives 0x23, 0x12.
            code[code_ptr++] = static_cast<uint8_t>(t.match_position);
            code[code_ptr++] = static_cast<uint8_t>(((t.match_position >> 4) & 0xF0) |
                                                    (t.match_length - (kThreshold + 1)));
        }
        mask = static_cast<uint8_t>(mask << 1);
        if (mask == 0) {
            std::memcpy(out, code, static_cast<size_t>(code_ptr));
            out += code_ptr;
            code[0] = 0;
            code_ptr = 1;
            mask = 1;
        }
        // Saved because each InsertNode below overwrites match_length.
        const int last_match_length = t.match_length;
        int i;
        for (i = 0; i < last_match_length && in < in_end; ++i) {
            const uint8_t c = *in++;
            // The old string at s must leave its tree before its text changes, or later searches
            // would compare against bytes that no longer fit its place.
            DeleteNode(t, s);
            t.text[s] = c;
            if (s < kMaxMatch - 1) t.text[s + kRingSize] = c;
            s = (s + 1) & (kRingSize - 1);
            r = (r + 1) & (kRingSize - 1);
            InsertNode(t, r);
        }
        // With the input used up, the window still moves over the rest of the match while len
        // shrinks. If 5 bytes were matched and 2 replaced, this runs 3 times. Nothing is inserted
        // once len reaches 0.
        while (i++ < last_match_length) {
            DeleteNode(t, s);
            s = (s + 1) & (kRingSize - 1);
            r = (r + 1) & (kRingSize - 1);
            if (--len) InsertNode(t, r);
        }
    } while (len > 0);
    // Sends a last group of fewer than 8 items; a code_ptr of 1 means that only the empty flag
    // byte is there.
    if (code_ptr > 1) {
        std::memcpy(out, code, static_cast<size_t>(code_ptr));
        out += code_ptr;
    }
    return static_cast<int>(out - out_start);
}
