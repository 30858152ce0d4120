/*
 * Bounds-checks the tables of a file and notes each accepted byte range, so that overlaps can be
 * judged at the end. Table turns a file word into an offset and hands it to Part, which tests it
 * with Fits and records a span. Apart reads those spans, so it belongs after the last Table or
 * Part call.
 */
#include "game/map/map_file_check.h"

#include <algorithm>

#include "vantor/vantor_memory.h"

MapFileCheck::MapFileCheck(const void* file, uint32_t size, uint32_t base)
    : bytes_(static_cast<const uint8_t*>(file)),
      size_(size),
      base_(base),
      address_(static_cast<uint32_t>(Vantor_GetPs2Address(file))) {}

bool MapFileCheck::InMemory() const {
    return bytes_ != nullptr && address_ != 0 && address_ % 4 == 0 && Vantor_Ps2BytesFrom(bytes_) >= size_;
}

bool MapFileCheck::Table(uint32_t word, int64_t count, uint32_t each, bool rewritten, uint32_t* offset) {
    if (word < base_) return false;
    if (offset) *offset = word - base_;
    return Part(word - base_, count, each, rewritten);
}

bool MapFileCheck::Fits(uint32_t offset, int64_t count, uint32_t each) const {
    // offset <= size_ is tested before the subtraction, which therefore cannot wrap, and the
    // 64-bit product keeps a huge count from wrapping into range.
    return count >= 0 && offset % 4 == 0 && offset <= size_ && static_cast<uint64_t>(count) * each <= size_ - offset;
}

bool MapFileCheck::Part(uint32_t offset, int64_t count, uint32_t each, bool rewritten) {
    if (!Fits(offset, count, each)) return false;
    const uint64_t bytes = static_cast<uint64_t>(count) * each;
    if (bytes != 0) spans_.push_back({offset, offset + bytes, rewritten});
    return true;
}

bool MapFileCheck::Apart() const {
    std::vector<Span> spans = spans_;
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
    uint64_t anyEnd = 0, rewrittenEnd = 0;
    for (const Span& s : spans) {
        // Ends are exclusive: [0, 52) and [52, 60) do not clash. Two parts that are only read may
        // overlap.
        if (s.begin < rewrittenEnd || (s.rewritten && s.begin < anyEnd)) return false;
        anyEnd = std::max(anyEnd, s.end);
        if (s.rewritten) rewrittenEnd = std::max(rewrittenEnd, s.end);
    }
    return true;
}
