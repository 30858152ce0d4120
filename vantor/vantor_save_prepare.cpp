// The last check before a converted console save is applied to the game:
// every saved event position must lie inside the program it points into, in
// the event script the game has loaded.
#include "vantor/vantor_save_codec.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace VantorSave {

namespace {

// The script's smallest acceptable head: seven 4-byte table offsets.
constexpr size_t kHeadBytes = 28;
constexpr size_t kTables = 7;
constexpr size_t kEvents = 1781;
constexpr size_t kTableBytes = kEvents * 4;
constexpr size_t kLongestScript = 307200;
constexpr size_t kCharacterRecord = 880;

std::atomic<const void*> g_character_records{nullptr};

struct Script {
    const uint8_t* bytes;
    size_t length;
    size_t tables[kTables];
    std::vector<size_t> boundaries;  // every program start, then the length

    // Does no range check of its own; Read has checked the head and the tables before Holds relies
    // on it.
    uint32_t Word(size_t at) const { return static_cast<uint32_t>(GetLe(bytes + at, 4)); }

    // Whether a cursor lies inside event's program in a table.
    bool Holds(size_t table, size_t event, uint64_t cursor) const {
        // The cursor counts from the program's start. The program ends at the next larger
        // boundary, so events sharing one start share one range. With boundaries 100, 100, 160 a
        // program at 100 holds cursors 0 to 59. Comparing against the difference avoids adding to
        // a 64-bit cursor, which could wrap.
        const size_t start = Word(tables[table] + 4 * event);
        if (start >= length) return false;
        const auto next = std::upper_bound(boundaries.begin(), boundaries.end(), start);
        return next != boundaries.end() && cursor < *next - start;
    }
};

// The tables of the script, or a message.
const char* Read(Script& s) {
    // Null event data arrives with length 0 and is refused here, before a byte is read.
    if (s.length < kHeadBytes || s.length > kLongestScript)
        return "Event data is not ready for imported save restoration.";
    for (size_t t = 0; t < kTables; ++t) {
        const size_t at = s.Word(4 * t);
        // The first test keeps the subtraction in the second from wrapping.
        if (at > s.length || s.length - at < kTableBytes) return "Invalid event asset tables.";
        s.tables[t] = at;
        // An entry at or past the end of the script marks no program; it adds no boundary, and
        // Holds refuses it.
        for (size_t e = 0; e < kEvents; ++e)
            if (const uint32_t start = s.Word(at + 4 * e); start < s.length) s.boundaries.push_back(start);
    }
    s.boundaries.push_back(s.length);
    std::sort(s.boundaries.begin(), s.boundaries.end());
    return nullptr;
}

size_t EventState(const Bytes& slot, size_t event) { return slot[BlockOffset(11, true) + 8 + 4 * event]; }

bool CursorsFit(const Bytes& slot, const Script& s) {
    for (size_t k = 0; k < 150; ++k) {
        const size_t record = BlockOffset(7, true) + 32 * k;
        const int32_t event = GetI32(slot, record);
        if (event < 0) continue;
        const size_t state = EventState(slot, size_t(event));
        // The event's state picks the table its cursor belongs to, with the same choice as
        // RunningEvents makes in the regional conversion.
        const size_t table = state == 1 ? 1 : state == 5 ? 4 : 2;
        if (!s.Holds(table, size_t(event), GetU64(slot, record + 8))) return false;
    }
    for (size_t k = 0; k < 450; ++k) {
        const size_t record = BlockOffset(8, true) + 16 * k;
        const int16_t event = GetI16(slot, record + 2);
        if (event < 0) continue;
        const size_t table = EventState(slot, size_t(event)) == 3 ? 3 : 0;
        if (!s.Holds(table, size_t(event), GetU64(slot, record + 8))) return false;
    }
    return true;
}

}  // namespace

void SetCharacterRecords(const void* records) { g_character_records = records; }

bool PrepareLoaded(Bytes& slot, const void* event_data, size_t event_data_length, std::string& error) {
    if (!Validate(slot, error)) return false;
    if (slot.size() != NativeSize()) return false;
    Script script{static_cast<const uint8_t*>(event_data), event_data ? event_data_length : 0, {}, {}};
    if (const char* message = Read(script)) {
        error = message;
        return false;
    }
    if (!CursorsFit(slot, script)) {
        error = "Saved event cursor does not match the EU event assets.";
        return false;
    }
    const size_t ingame = BlockOffset(27, true);
    const auto* records = static_cast<const uint8_t*>(g_character_records.load());
    // An address stored in a save means nothing in this process, so the record's address is
    // computed anew: character 2 lies 1,760 bytes in. Without registered records it becomes 0.
    const uint64_t current = records ? reinterpret_cast<uintptr_t>(records + kCharacterRecord * slot[ingame]) : 0;
    PutU64(slot, ingame + 48, current);
    // The address changed the slot after Validate had passed it, so it is sealed again.
    Seal(slot);
    return true;
}

}  // namespace VantorSave
