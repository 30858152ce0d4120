// Conversion between the European console layout and the native layout.
// Blocks of one size in both layouts are copied whole; the blocks whose
// records are wider here are converted record by record over the byte
// ranges both records carry, every other byte of the output left 0.
#include "vantor/vantor_save_codec.h"

#include <cstring>
#include <initializer_list>

namespace VantorSave {

namespace {

struct Range {
    size_t console_begin, console_end, native_begin;
};

struct RecordBlock {
    size_t block;
    size_t records;
    size_t head;  // bytes before the records, the same in both layouts
    size_t console_record, native_record;
    std::initializer_list<Range> carried;
};

const RecordBlock kRecordBlocks[] = {
    {7, 150, 0, 24, 32, {{0, 8, 0}, {16, 24, 24}}},
    {8, 450, 0, 8, 16, {{0, 4, 0}}},
    {27, 1, 0, 76, 88, {{0, 44, 0}, {48, 76, 56}}},
    {28, 3, 0, 848, 880, {{0, 620, 0}, {640, 736, 664}, {740, 836, 768}, {840, 848, 872}}},
    {30, 4, 0, 80, 96, {}},
    {51, 32, 0, 304, 320, {{0, 288, 0}, {292, 304, 296}}},
    {54, 2, 16, 336, 368, {{0, 92, 0}, {112, 336, 144}}},
    {55, 1, 0, 192, 208, {{0, 52, 0}, {64, 192, 80}}},
};

constexpr uint32_t kEuropeCharacterBase = 0x0032F4A0;

const RecordBlock* RecordsOf(size_t block) {
    for (const RecordBlock& r : kRecordBlocks)
        if (r.block == block) return &r;
    return nullptr;
}

// The event cursor of a running slot (7) or condition watch (8): where it
// lies in each layout and whether the record's event is in use.
struct CursorField {
    size_t event_at;
    int event_bytes;
    size_t console_at;
};

void ConvertRecord(const RecordBlock& r, const Bytes& from, size_t from_at, Bytes& to, size_t to_at, bool to_native) {
    for (const Range& range : r.carried) {
        const size_t console = range.console_begin;
        const size_t native = range.native_begin;
        const size_t length = range.console_end - range.console_begin;
        std::memcpy(to.data() + to_at + (to_native ? native : console), from.data() + from_at + (to_native ? console : native),
                    length);
    }
    if (r.block == 7 || r.block == 8) {
        const CursorField c = r.block == 7 ? CursorField{0, 4, 8} : CursorField{2, 2, 4};
        const auto event = static_cast<int64_t>(
            GetLe(from.data() + from_at + c.event_at, c.event_bytes) << (64 - 8 * c.event_bytes));
        if (event < 0) return;
        if (to_native)
            PutU64(to, to_at + 8, GetU32(from, from_at + c.console_at));
        else
            PutU32(to, to_at + c.console_at, static_cast<uint32_t>(GetU64(from, from_at + 8)));
    } else if (r.block == 27 && !to_native) {
        PutU32(to, to_at + 44, kEuropeCharacterBase + 848u * from[from_at]);
    } else if (r.block == 30) {
        PutI32(to, to_at, -1);
    }
}

void ConvertBlock(size_t block, const Bytes& from, Bytes& to, bool to_native) {
    const size_t from_at = BlockOffset(block, !to_native);
    const size_t to_at = BlockOffset(block, to_native);
    const RecordBlock* r = RecordsOf(block);
    if (!r) {
        std::memcpy(to.data() + to_at, from.data() + from_at, NativeBlockSize(block));
        return;
    }
    std::memcpy(to.data() + to_at, from.data() + from_at, r->head);
    const size_t from_record = to_native ? r->console_record : r->native_record;
    const size_t to_record = to_native ? r->native_record : r->console_record;
    for (size_t k = 0; k < r->records; ++k)
        ConvertRecord(*r, from, from_at + r->head + k * from_record, to, to_at + r->head + k * to_record, to_native);
}

bool Convert(const Bytes& slot, Bytes& out, std::string& error, bool to_native) {
    if (!Validate(slot, error)) return false;
    if ((slot.size() == NativeSize()) == to_native) {
        out = slot;
        return true;
    }
    Bytes result(to_native ? NativeSize() : kConsoleSlotSize, 0);
    for (size_t block = 0; block < kSlotBlocks; ++block) ConvertBlock(block, slot, result, to_native);
    Seal(result);
    out = std::move(result);
    return true;
}

}  // namespace

bool ToNative(const Bytes& slot, Bytes& out, std::string& error) { return Convert(slot, out, error, true); }

bool ToPs2(const Bytes& slot, Bytes& out, std::string& error) { return Convert(slot, out, error, false); }

}  // namespace VantorSave
