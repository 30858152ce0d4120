// The snapshot file's pure parts: reading one from bytes, the layout hash
// and the skip list. Nothing of the running game is touched, so that the
// reader can be fuzzed alone.
#include <climits>
#include <cstring>

#include "port/debug/vantor_warp_snap.h"
#include "game/system/mc_save.h"

namespace VantorWarp {

// FNV-1a over the block sizes alone, each fed as four bytes from the lowest up, so the value does
// not depend on the host's byte order. The order of the blocks counts, and an empty list gives
// 0x811C9DC5.
uint32_t LayoutHash(const std::vector<SaveBlock>& blocks) {
    uint32_t hash = 0x811C9DC5u;
    for (const SaveBlock& block : blocks) {
        const uint32_t size = uint32_t(block.size);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (size >> shift) & 0xFFu;
            hash *= 0x01000193u;
        }
    }
    return hash;
}

// Blocks of size 0 or less add nothing: sizes 16, 0 and 8 give 4 + 24 = 28. No blocks give 4, the
// smallest length ParseSnapshot accepts.
uint64_t ImageLength(const std::vector<SaveBlock>& blocks) {
    uint64_t length = 4;
    for (const SaveBlock& block : blocks)
        if (block.size > 0) length += uint64_t(block.size);
    return length;
}

bool SnapMagicOk(const uint8_t* first8) {
    return std::memcmp(first8, kSnapMagic, 6) == 0 && first8[6] == 0 && first8[7] == kSnapVersion;
}

SnapParse ParseSnapshot(const uint8_t* data, size_t size, SnapFile* out) {
    if (!data || size < kSnapHeadSize) return SnapParse::kUnreadable;
    SnapHead head;
    std::memcpy(&head, data, kSnapHeadSize);
    const uint64_t length = head.image_length;
    // The INT_MAX limit is tested before the sum, so the sum cannot wrap and the later cast to int
    // is exact. Bytes after the extra block are allowed.
    if (!SnapMagicOk(data) || head.head_size != kSnapHeadSize || head.extra_size != kSnapExtraSize ||
        length <= 3 || length > uint64_t(INT_MAX) || uint64_t(size) < length + kSnapHeadSize + kSnapExtraSize) {
        return SnapParse::kNotSnapshot;
    }
    SnapExtra extra;
    std::memcpy(&extra, data + kSnapHeadSize + length, kSnapExtraSize);
    if (extra.player > 2 || extra.floor < 0 || extra.floor > 15) return SnapParse::kNotSnapshot;
    const uint8_t* image = data + kSnapHeadSize;
    // A zero result is the failure here, whatever the function's name suggests.
    if (!MemoryCardCheckFileBroken(image, int(length))) return SnapParse::kChecksum;
    // Written only once all checks have passed; out may be null to validate alone.
    if (out) {
        out->head = head;
        out->image.assign(image, image + length);
        out->extra = extra;
    }
    return SnapParse::kOk;
}

std::vector<int> ParseSnapSkip(const char* text) {
    std::vector<int> list;
    if (!text) return list;
    for (const char* p = text; *p;) {
        if (*p < '0' || *p > '9') {
            ++p;
            continue;
        }
        long value = 0;
        // Digits are dropped once value reaches INT_MAX / 10, so the cast to int fits: 9999999999
        // becomes 999999999.
        for (; *p >= '0' && *p <= '9'; ++p)
            if (value < INT_MAX / 10) value = value * 10 + (*p - '0');
        list.push_back(int(value));
    }
    return list;
}

}  // namespace VantorWarp
