// Checks the room files that arrive as outside data (collision, region and
// height files) before anything in them is followed or rewritten: every
// table named by a word of the file must lie inside the file's bytes, and
// the parts that preparation rewrites must not share bytes with any other
// part, so that nothing checked changes under the rewriting.
#pragma once

#include <cstdint>
#include <vector>

class MapFileCheck {
public:
    // A file of `size` bytes. Table words are offsets once `base` is
    // subtracted (0 for a file not prepared yet, its console address for a
    // prepared one).
    MapFileCheck(const void* file, uint32_t size, uint32_t base = 0);

    // The file lies wholly in console memory on a 4-byte boundary.
    bool InMemory() const;

    // `count` entries of `each` bytes from `offset` (4-byte boundary) lie
    // inside the file; nothing is recorded.
    bool Fits(uint32_t offset, int64_t count, uint32_t each) const;

    // The table that `word` names: `count` entries of `each` bytes from a
    // 4-byte boundary, wholly inside the file. Records it (as rewritten or
    // only read) and sets *offset; false for a table that does not fit.
    bool Table(uint32_t word, int64_t count, uint32_t each, bool rewritten, uint32_t* offset = nullptr);
    // The same for a part given by its offset from the file's start.
    bool Part(uint32_t offset, int64_t count, uint32_t each, bool rewritten);

    // No rewritten part shares a byte with any other recorded part.
    bool Apart() const;

    const uint8_t* At(uint32_t offset) const { return bytes_ + offset; }
    uint32_t size() const { return size_; }
    uint32_t address() const { return address_; }

private:
    struct Span {
        uint64_t begin, end;
        bool rewritten;
    };
    const uint8_t* bytes_;
    uint32_t size_;
    uint32_t base_;
    uint32_t address_;
    std::vector<Span> spans_;
};
