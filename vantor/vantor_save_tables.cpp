/*
 * Translates script positions and file numbers between releases by row lookup and keeps no state
 * between calls. Cursor and Conditions use binary search, so their rows must stay sorted by event
 * and then by table or kind; NpcCursor and MapFileNumber scan linearly. A lookup without a
 * matching row throws, except in Conditions, which returns an empty span.
 */
#include "vantor/vantor_save_tables.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace VantorSave {

uint32_t Cursor(uint32_t value, int event, int table, uint32_t& countdown, CursorWay way,
                std::span<const CursorMap> rows) {
    const auto key = std::make_tuple(event, table);
    auto row = std::lower_bound(rows.begin(), rows.end(), key, [](const CursorMap& r, const auto& k) {
        return std::make_tuple(int(r.event), int(r.table)) < k;
    });
    const bool out = way == CursorWay::kExport;
    bool found = false;
    uint32_t result = 0;
    uint32_t new_countdown = countdown;
    for (; row != rows.end() && row->event == event && row->table == table; ++row) {
        if ((out ? row->eu_cursor : row->region_cursor) != value) continue;
        const uint32_t destination = out ? row->region_cursor : row->eu_cursor;
        if (found && destination != result) throw std::runtime_error("Ambiguous regional event position.");
        const uint64_t from_total = out ? row->eu_wait : row->region_wait;
        const uint64_t to_total = out ? row->region_wait : row->eu_wait;
        if (countdown != 0 && from_total != 0) {
            if (to_total == 0 || from_total < countdown) throw std::runtime_error("Invalid active event countdown.");
            // Multiplies in 64 bits and rounds to nearest: exporting 20 left of a 37 wait to a 45
            // wait gives (900 + 18) / 37 = 24.
            new_countdown = static_cast<uint32_t>((countdown * to_total + from_total / 2) / from_total);
        }
        found = true;
        result = destination;
    }
    if (!found)
        throw std::runtime_error("This active script position differs between regions. Save after the scene finishes.");
    // Written only after the whole scan, so a throw leaves the caller's countdown untouched.
    countdown = new_countdown;
    return result;
}

std::span<const ConditionRow> Conditions(int event, int kind, int region, const RegionTables& tables) {
    if (region < 0 || region > 2) throw std::runtime_error("Unknown save region.");
    const auto rows = tables.conditions[region];
    const auto key = std::make_tuple(event, kind);
    const auto less = [](const ConditionRow& r, const auto& k) { return std::make_tuple(int(r.event), int(r.kind)) < k; };
    const auto first = std::lower_bound(rows.begin(), rows.end(), key, less);
    auto last = first;
    while (last != rows.end() && last->event == event && last->kind == kind) ++last;
    // A view into the caller's table, not a copy; European event 4 with kind 0 yields two rows,
    // cursors 0 and 28.
    return rows.subspan(size_t(first - rows.begin()), size_t(last - first));
}

uint32_t NpcCursor(uint32_t position, int from, int to, bool exact, std::span<const NpcSpan> spans) {
    const bool towards = to == 2;
    // With Japan on both sides or on neither, the position passes through without a span check.
    if ((from == 2) == towards) return position;
    bool found = false;
    uint32_t result = 0;
    for (const NpcSpan& span : spans) {
        const uint64_t start = towards ? span.eu : span.jp;
        // Both ends count, so Japanese 92 ends the span from 91 and starts the one for European
        // 98: ambiguous unless `exact` admits only the start, giving 98.
        if (position < start || position > start + span.length || (exact && position != start)) continue;
        const uint32_t candidate = (towards ? span.jp : span.eu) + uint32_t(position - start);
        if (found && candidate != result) throw std::runtime_error("Ambiguous regional NPC script position.");
        found = true;
        result = candidate;
    }
    if (!found)
        throw std::runtime_error("This active NPC action differs in Japan. Save after the conversation finishes.");
    return result;
}

int32_t MapFileNumber(int32_t number, int from, int to, std::span<const FileRow> rows) {
    // `from` and `to` index the row directly and must be 0 to 2.
    for (const FileRow& row : rows)
        if (row.number[from] == number) return row.number[to];
    throw std::runtime_error("A saved audio resource has no verified regional equivalent.");
}

}  // namespace VantorSave
