/*
 * Carries gameplay slots between the European layout and the US and Japanese ones. Export brings a
 * slot to native form, rescales its mission times, turns it into the European console layout,
 * splits that into blocks and lets Regional rewrite them in place before they are joined; import
 * takes the same path backwards. In between, Regional thinks in European event numbers and asks
 * the region tables for cursors, conditions, file numbers and player bases. Helpers throw on data
 * they cannot carry over, and the two public conversions run inside Guarded, which reports the
 * refusal through error.
 */
#include "vantor/vantor_save_region.h"

#include "vantor/vantor_save_guard.h"

#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

namespace VantorSave {

namespace {

struct RegionInfo {
    const char* folder;
    const char* label;
};
const RegionInfo kRegions[] = {
    {"BESLES-71942MURA-BD", "Europe"},
    {"BASLUS-63107MURA-BD", "USA"},
    {"BISLPS-48216MURA-BD", "Japan"},
};

const char* const kShopNotice =
    "US/Japan have an extra Trailer bonus-shop unlock absent from Europe/Vantor. Its separate state cannot be "
    "retained; exports leave it unobtained.";
const char* const kFlowNotice =
    " Regional interactions follow the target game; unsupported active scripts/conversations cannot be transferred.";

constexpr int kMissingInJapan = 87;  // the European event the Japanese release lacks
// Byte 356 of block 11: an 8-byte head, then 4 bytes for each event.
constexpr size_t kEvent87Entry = 8 + 4 * kMissingInJapan;
constexpr size_t kShopSlot = 104;   // the US and Japanese extra unlock slot in block 20
constexpr uint32_t kNpcBaseEurope = 0x012F7000;
constexpr uint32_t kNpcBaseJapan = 0x012D7000;

[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

void CheckRegion(int region) {
    if (region < 0 || region > 2) Fail("Unknown save region.");
}

SlotBlocks Split(const Bytes& slot, int region) {
    SlotBlocks blocks;
    size_t at = 0;
    for (size_t b = 0; b < kSlotBlocks; ++b) {
        const size_t size = ConsoleBlockSize(region, b);
        // Earlier blocks were checked the same way, so at cannot pass the end and the subtraction
        // cannot wrap.
        if (size > slot.size() - at) Fail("Truncated regional save.");
        blocks[b].assign(slot.begin() + long(at), slot.begin() + long(at + size));
        at += size;
    }
    // Exactly four bytes must remain after the last block; they go into no block.
    if (at + 4 != slot.size()) Fail("Invalid regional save layout.");
    return blocks;
}

// Turns the codec's false and message into an exception, so that conversions can be chained in one
// expression.
Bytes Converted(const Bytes& slot, bool to_native) {
    Bytes out;
    std::string error;
    if (!(to_native ? ToNative(slot, out, error) : ToPs2(slot, out, error))) throw std::runtime_error(error);
    return out;
}

// One conversion between the European console layout and a US or Japanese
// one, block by block. Exporting reads European numbers and writes the
// region's; importing the other way round.
class Regional {
public:
    Regional(SlotBlocks& blocks, int region, bool exporting, const RegionTables& tables)
        : b_(blocks), region_(region), out_(exporting), tables_(tables) {}

    // Common looks event states up by European number, so the entry of event 87 has to stay in
    // block 11 until Common is done. Removing it earlier would shift the state of each later event
    // by one.
    void Export() {
        if (Japan() && !StateIs(150, {0, 5})) Fail("An active interaction differs in Japan. Save after it finishes.");
        Common();
        if (Japan()) b_[11].erase(b_[11].begin() + kEvent87Entry, b_[11].begin() + kEvent87Entry + 4);
    }

    // The mirror of Export: the missing entry goes in first, so that the block is indexed by
    // European numbers before a state beyond event 86 is read.
    void Import() {
        if (Japan()) {
            b_[11].insert(b_[11].begin() + kEvent87Entry, 4, 0);
            if (!StateIs(150, {0, 5}))
                Fail("An active Japanese interaction cannot be reconstructed safely. Save after it finishes.");
            if (!StateIs(85, {0, 5})) Fail("The regional interaction flag is in an unsupported state.");
            // Japan saves no state for event 87, so it is derived from event 85 as its opposite: 5
            // gives 0, and 0 gives 5. Event 85 lies before the gap and has the same number on both
            // sides.
            b_[11][kEvent87Entry] = State(85) == 5 ? 0 : 5;
        }
        Common();
    }

private:
    bool Japan() const { return region_ == kJapan; }
    int SourceRegion() const { return out_ ? kEurope : region_; }
    int TargetRegion() const { return out_ ? region_ : kEurope; }
    // The highest event number of the side being read.
    int LastSourceEvent() const { return !out_ && Japan() ? 1779 : 1780; }

    // Takes a European number; on the Japanese side this holds only while block 11 has the entry
    // of event 87.
    uint8_t State(int event) const { return b_[11][8 + 4 * size_t(event)]; }
    bool StateIs(int event, std::initializer_list<int> states) const {
        for (int s : states)
            if (State(event) == s) return true;
        return false;
    }

    // A read event number checked against the source side: its European
    // number (−1 stays −1).
    int ReadEvent(int event) const {
        // Japanese numbers from 87 on lie one below the European ones: 86 stays 86, 87 becomes 88
        // and 1779 becomes 1780.
        if (event < -1 || event > LastSourceEvent()) Fail("Invalid regional event ID.");
        if (!out_ && Japan() && event >= kMissingInJapan) return event + 1;
        return event;
    }
    // The number written for a European event on the target side.
    int WriteEvent(int european) const {
        // The reverse step, 88 to 87. European 87 would come back unchanged and then name a
        // different Japanese event, so callers handle it through DroppedInJapan.
        if (out_ && Japan() && european > kMissingInJapan) return european - 1;
        return european;
    }
    bool DroppedInJapan(int european) const { return out_ && Japan() && european == kMissingInJapan; }

    // The steps work on separate blocks. EventHead does write to block 11, but only to bytes 4 to
    // 7, ahead of the states, so State gives the same answers throughout.
    void Common() {
        ForcedChanges();
        RunningEvents();
        ConditionWatches();
        EventHead();
        SleepEvents();
        Priorities();
        FileNumbers();
        if (Japan()) Companions();
        ShopSlots();
        Player();
    }

    void ForcedChanges() {
        Bytes& block = b_[5];
        for (size_t at = 0; at + 12 <= block.size(); at += 12) {
            const int32_t requester = GetI32(block, at);
            const int32_t target = GetI32(block, at + 4);
            // A negative target marks an unused record, which is left as it is.
            if (target < 0) continue;
            if (requester < -1 || requester > LastSourceEvent() || target > LastSourceEvent())
                Fail("Invalid regional event ID.");
            if (requester == -1) Fail("An active state change has no regional equivalent.");
            if (out_) {
                // A change that event 87 requests on another event would be lost in Japan, so it
                // is refused. One aimed at event 87 itself has nothing left to act on, and its
                // record is freed.
                if (DroppedInJapan(requester) && target != kMissingInJapan)
                    Fail("An active state change has no regional equivalent.");
                const bool free = DroppedInJapan(requester) || DroppedInJapan(target);
                PutI32(block, at, free ? -1 : WriteEvent(requester));
                PutU16(block, at + 4, free ? 0xFFFF : uint32_t(WriteEvent(target)));
                PutU16(block, at + 6, 0);
            } else {
                PutU16(block, at, uint32_t(ReadEvent(requester)));
                PutU16(block, at + 2, 0);
                PutU16(block, at + 4, uint32_t(ReadEvent(target)));
                PutU16(block, at + 6, 0);
            }
        }
    }

    // Rewrites the 150 running-event records. Each script cursor is translated with the table that
    // the event's state selects, and an event the target lacks stops the conversion, since a
    // running script cannot simply be dropped.
    void RunningEvents() {
        Bytes& block = b_[7];
        const CursorWay way = out_ ? CursorWay::kExport : CursorWay::kImport;
        for (size_t at = 0; at < 150 * 24; at += 24) {
            const int european = ReadEvent(GetI32(block, at));
            if (european == -1) continue;
            if (DroppedInJapan(european)) Fail("An active event is absent in the target region.");
            const uint8_t state = State(european);
            const int table = state == 1 ? 1 : state == 5 ? 4 : 2;
            uint32_t countdown = GetU32(block, at + 4);
            // The cursor table is that of the non-European region in both directions; way says
            // which side is being read.
            const uint32_t cursor =
                Cursor(GetU32(block, at + 8), european, table, countdown, way, tables_.cursors[region_]);
            PutU16(block, at, uint32_t(WriteEvent(european)));
            PutU16(block, at + 2, 0);
            PutU32(block, at + 4, countdown);
            PutU32(block, at + 8, cursor);
            PutU32(block, at + 12, 0);
        }
    }

    int ConditionKind(int european) const { return State(european) == 3 ? 3 : 0; }

    // Works in two passes, because the regions may have different conditions for one event. The
    // first checks each saved watch against the source script and groups the cursors by European
    // event; the second discards the old table and writes the target's full set of conditions for
    // each of those events.
    void ConditionWatches() {
        Bytes& block = b_[8];
        std::map<int, std::set<uint32_t>> saved;
        for (size_t at = 0; at < 450 * 8; at += 8) {
            const int european = ReadEvent(GetI16(block, at + 2));
            if (european == -1) continue;
            const uint32_t cursor = GetU32(block, at + 4);
            bool known = false;
            for (const ConditionRow& row : Conditions(european, ConditionKind(european), SourceRegion(), tables_))
                known = known || (uint32_t(row.cursor) == cursor && row.condition == GetU16(block, at));
            if (!known) Fail("A saved condition does not match its original regional script.");
            // A set, so a watch saved twice counts once in the completeness check below.
            saved[european].insert(cursor);
        }
        Bytes rebuilt(450 * 8, 0);
        // Event number 0xFFFF reads back as -1, which marks a free record.
        for (size_t at = 0; at < rebuilt.size(); at += 8) PutU16(rebuilt, at + 2, 0xFFFF);
        size_t next = 0;
        for (const auto& [european, cursors] : saved) {
            const int kind = ConditionKind(european);
            // Only whole groups can be exchanged for the target's rows. If the source script has
            // three conditions and two are saved, it is unknown which of the target's rows should
            // be active, and the save is refused.
            if (Conditions(european, kind, SourceRegion(), tables_).size() != cursors.size())
                Fail("Incomplete saved condition groups.");
            if (european < -1 || european > 1780) Fail("Invalid event ID.");
            if (DroppedInJapan(european)) continue;
            const auto rows = Conditions(european, kind, TargetRegion(), tables_);
            // The event waits on conditions here but has none in the target's script, so nothing
            // could wake it there.
            if (rows.empty())
                Fail("This active condition changes event flow between regions. Save after the scene finishes.");
            for (const ConditionRow& row : rows) {
                // The target may have more conditions for an event than the source, so a table
                // that fitted before can overflow its 450 records.
                if (next == 450) Fail("Regional condition table capacity exceeded.");
                const size_t at = 8 * next++;
                rebuilt[at] = row.condition;
                rebuilt[at + 1] = 0;
                PutU16(rebuilt, at + 2, uint32_t(WriteEvent(european)));
                PutI32(rebuilt, at + 4, row.cursor);
            }
        }
        block = std::move(rebuilt);
    }

    void EventHead() {
        Bytes& block = b_[11];
        int event = GetI32(block, 4);
        if (event < 0) return;
        if (out_) {
            if (event > 1780) Fail("Invalid regional event ID.");
            if (event != kMissingInJapan) event = WriteEvent(event);
        } else {
            event = ReadEvent(event);
        }
        PutU16(block, 4, uint32_t(event));
        PutU16(block, 6, 0);
    }

    void SleepEvents() {
        Bytes& block = b_[26];
        for (size_t at = 0; at < 16 * 4; at += 4) {
            // Only entries whose first half is 1 hold a pending event; the others are left alone.
            if (GetI16(block, at) != 1) continue;
            const int european = ReadEvent(GetI16(block, at + 2));
            if (european == -1 || DroppedInJapan(european))
                Fail("A pending regional sleep event cannot be converted safely.");
            PutU16(block, at + 2, uint32_t(WriteEvent(european)));
        }
    }

    // Compacts the list in place. The write position never runs ahead of the read position, so no
    // unread entry is overwritten: if the second of three entries is event 87, the third moves to
    // its place and the count becomes 2.
    void Priorities() {
        Bytes& block = b_[50];
        const uint32_t count = GetU32(block, 0);
        if (count > 450) Fail("Invalid saved event priority count.");
        uint32_t kept = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 4 + 8 * size_t(i);
            const int european = ReadEvent(GetI32(block, at));
            if (european == -1 || DroppedInJapan(european)) continue;
            const size_t to = 4 + 8 * size_t(kept++);
            const int32_t value = GetI32(block, at + 4);
            PutU16(block, to, uint32_t(WriteEvent(european)));
            PutU16(block, to + 2, 0);
            PutI32(block, to + 4, value);
        }
        PutU32(block, 0, kept);
        // Clears the tail, or the entries moved forward would leave stale copies behind the new
        // count.
        for (size_t to = 4 + 8 * size_t(kept); to + 8 <= block.size(); to += 8) {
            PutI32(block, to, -1);
            PutI32(block, to + 4, 0);
        }
    }

    void MapFile(Bytes& block, size_t at) const {
        const int32_t number = GetI32(block, at);
        // -1 stands for no file and has no counterpart to look up.
        if (number == -1) return;
        PutI32(block, at, MapFileNumber(number, SourceRegion(), TargetRegion(), tables_.files));
    }

    void FileNumbers() {
        for (size_t at = 0; at < 300 * 8; at += 8) MapFile(b_[9], at);
        for (size_t at = 0; at < 125 * 4; at += 4) MapFile(b_[13], at);
        Bytes& streams = b_[12];
        for (size_t at = 0; at < 2 * 48; at += 48) {
            if (streams[at] == 0) continue;
            MapFile(streams, at + 8);
            const int32_t kind = GetI32(streams, at + 16);
            // Only these two kinds carry an object number that shifts. Japan lacks object 55006,
            // so 55007 to 55011 move down to 55006 to 55010 on export and back up on import.
            if (!Japan() || (kind != 8 && kind != 9)) continue;
            const int32_t object = GetI32(streams, at + 20);
            if (out_ && object == 55006)
                Fail("An active target references an object absent in Japan. Save after the scene finishes.");
            if (out_ && object >= 55007 && object <= 55011) PutI32(streams, at + 20, object - 1);
            if (!out_ && object >= 55006 && object <= 55010) PutI32(streams, at + 20, object + 1);
        }
    }

    uint32_t Npc(uint32_t position, bool exact) const {
        return NpcCursor(position, SourceRegion(), TargetRegion(), exact, tables_.npc_spans);
    }

    // Moves two script records from one region's base address to the other's. Absolute addresses
    // are reduced to positions, mapped, and rebased: European 0x012F7100 is position 0x100, and if
    // that maps to itself the result is 0x012D7100.
    void Companions() {
        Bytes& block = b_[54];
        const uint32_t from_base = out_ ? kNpcBaseEurope : kNpcBaseJapan;
        const uint32_t to_base = out_ ? kNpcBaseJapan : kNpcBaseEurope;
        for (size_t at : {size_t(16), size_t(352)}) {
            const uint32_t position = GetU32(block, at + 4);
            // Position 0 means that no script is running, and the rest of the record is not looked
            // at.
            if (position == 0) continue;
            if (GetU32(block, at) != from_base) Fail("Invalid saved NPC script base.");
            PutU32(block, at, to_base);
            PutU32(block, at + 4, Npc(position, false));
            for (size_t field : {size_t(8), size_t(16)}) {
                const uint32_t address = GetU32(block, at + field);
                if (address == 0) continue;
                // An address below the base would wrap in the subtraction and turn into a huge
                // position.
                if (address < from_base) Fail("Invalid saved NPC script address.");
                const bool exact = field == 16 && block[at + 21] != 0;
                PutU32(block, at + field, to_base + Npc(address - from_base, exact));
            }
            if (const uint16_t short_position = GetU16(block, at + 28); short_position > 0)
                PutU16(block, at + 28, Npc(short_position, true));
        }
    }

    // The European block lacks the 4-byte slot at byte 104. Export inserts it as zero, that is,
    // not unlocked; import discards whatever it held, which is the loss that RegionNotice
    // announces. The range check runs after that, so it covers the slots that are kept.
    void ShopSlots() {
        Bytes& block = b_[20];
        if (out_)
            block.insert(block.begin() + kShopSlot, 4, 0);
        else
            block.erase(block.begin() + kShopSlot, block.begin() + kShopSlot + 4);
        for (size_t at = 0; at + 4 <= block.size(); at += 4)
            if (GetU32(block, at) > 2) Fail("Invalid bonus-shop unlock state.");
    }

    void Player() {
        Bytes& block = b_[27];
        if (block[0] > 2) Fail("Invalid saved player.");
        // The console save holds an absolute address that differs by region, so it is rebuilt from
        // the target's base; player 2 adds 1,696 bytes. The check above keeps the number within
        // the three players.
        PutU32(block, 44, tables_.player_bases[TargetRegion()] + 848u * block[0]);
    }

    SlotBlocks& b_;
    int region_;
    bool out_;
    const RegionTables& tables_;
};

}  // namespace

std::string RegionFolder(int region) {
    CheckRegion(region);
    return kRegions[region].folder;
}

std::string RegionLabel(int region) {
    CheckRegion(region);
    return kRegions[region].label;
}

size_t RegionalSize(int region) {
    CheckRegion(region);
    // The extra shop slot adds 4 bytes in both regions, but in Japan the absent entry of event 87
    // takes 4 away again, so only the US slot is larger.
    return region == kUsa ? kConsoleSlotSize + 4 : kConsoleSlotSize;
}

// The shop notice applies when one side is Europe, the flow notice when one side is Japan, and
// both apply between Europe and Japan.
std::string RegionNotice(int from, int to) {
    if (from == to) return "";
    const bool europe = from == kEurope || to == kEurope;
    const bool japan = from == kJapan || to == kJapan;
    if (europe && japan) return std::string(kShopNotice) + kFlowNotice;
    if (europe) return kShopNotice;
    return kFlowNotice;
}

void Timing(Bytes& native, int from_rate, int to_rate, const RegionTables& tables) {
    const auto valid = [](int rate) { return rate == 25 || rate == 30; };
    if (!valid(from_rate) || !valid(to_rate)) Fail("Choose 50 Hz PAL or 60 Hz timing.");
    // Equal rates leave the slot untouched, without checking its times or sealing it again.
    if (from_rate == to_rate) return;
    for (int mission : tables.timed_missions) {
        const size_t at = BlockOffset(25, true) + 8 * size_t(mission) + 4;
        const int32_t time = GetI32(native, at);
        // -1 means that the mission has no recorded time.
        if (time == -1) continue;
        if (time < 0) Fail("Invalid mission-record time.");
        // Rounds to the nearest frame by adding half the divisor. From 25 to 30, a time of 3 gives
        // (90 + 12) / 25 = 4. The product needs 64 bits, and going up to 30 can exceed the 32-bit
        // field, hence the check after it.
        const int64_t scaled = (int64_t{to_rate} * time + from_rate / 2) / from_rate;
        if (scaled > INT32_MAX) Fail("Invalid mission-record time.");
        PutI32(native, at, int32_t(scaled));
    }
    Seal(native);
}

bool ExportRegion(const Bytes& slot, int target, Bytes& out, std::string& error, int rate, const RegionTables& tables) {
    return Guarded(
        [&] {
            CheckRegion(target);
            Bytes native = Converted(slot, true);
            // Native times count 30 frames a second. Only a European target can run at another
            // rate, so rate is ignored for the US and Japan.
            Timing(native, 30, target == kEurope ? rate : 30, tables);
            SlotBlocks blocks = Split(Converted(native, false), kEurope);
            if (target != kEurope) Regional(blocks, target, true, tables).Export();
            return Join(blocks);
        },
        out, error);
}

bool ImportRegion(const Bytes& slot, int source, Bytes& out, std::string& error, int rate, const RegionTables& tables) {
    // A slot already in native layout has its times at 30 frames, so rate plays no part and no
    // rescaling follows.
    if (source == kEurope && slot.size() == NativeSize()) return ToNative(slot, out, error);
    return Guarded(
        [&] {
            CheckRegion(source);
            // Size and checksum are tested on the slot as it came, since the steps below take it
            // apart and rebuild it.
            if (slot.size() != RegionalSize(source) || !Checksum(slot) || Empty(slot))
                Fail("Invalid regional slot size or checksum.");
            SlotBlocks blocks = Split(slot, source);
            if (source != kEurope) Regional(blocks, source, false, tables).Import();
            // The blocks are in European console layout by now, whatever the source was, so one
            // conversion serves all three regions.
            Bytes native = Converted(Join(blocks), true);
            Timing(native, source == kEurope ? rate : 30, 30, tables);
            return native;
        },
        out, error);
}

bool ExportRegion(const Bytes& slot, int target, Bytes& out, std::string& error, int rate) {
    return ExportRegion(slot, target, out, error, rate, BuiltInTables());
}

bool ImportRegion(const Bytes& slot, int source, Bytes& out, std::string& error, int rate) {
    return ImportRegion(slot, source, out, error, rate, BuiltInTables());
}

}  // namespace VantorSave
