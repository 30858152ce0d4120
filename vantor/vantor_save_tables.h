// Constant tables that relate the European release to the US and Japanese
// ones, and the lookups over them that the regional conversion uses. Every
// lookup takes the tables as an argument; BuiltInTables() are the program's
// own. Lookups refuse with a std::runtime_error carrying a fixed sentence.
#pragma once

#include <cstdint>
#include <span>

namespace VantorSave {

// One script position in the European and a regional event script, with the
// length of the wait there (0 when the position is no wait).
struct CursorMap {
    uint16_t event;  // European number
    uint8_t table;   // program table 1, 2 or 4
    uint8_t zero;
    uint32_t eu_cursor;
    uint32_t region_cursor;
    uint32_t eu_wait;
    uint32_t region_wait;
};
static_assert(sizeof(CursorMap) == 20);

// A condition watch that an event registers: kind 3 for an event in state 3,
// else 0; the cursor lies in the event's condition program.
struct ConditionRow {
    uint16_t event;  // European number
    uint8_t kind;
    uint8_t condition;
    int32_t cursor;
};
static_assert(sizeof(ConditionRow) == 8);

// Positions of the companion action script: European start, Japanese start,
// length (both ends included).
struct NpcSpan {
    uint32_t eu, jp, length;
};

// The European, US and Japanese numbers of one game file.
struct FileRow {
    int32_t number[3];
};

struct RegionTables {
    std::span<const CursorMap> cursors[3];       // by region; Europe has none
    std::span<const ConditionRow> conditions[3];  // by region
    std::span<const NpcSpan> npc_spans;
    std::span<const FileRow> files;
    std::span<const int> timed_missions;
    uint32_t player_bases[3];  // console address of the first character record
};

const RegionTables& BuiltInTables();

enum class CursorWay { kExport, kImport };  // European to regional, or back

// Maps a script position of an event and program table; a wait countdown
// that is not 0 is rescaled in place to the other script's wait.
uint32_t Cursor(uint32_t value, int event, int table, uint32_t& countdown, CursorWay way,
                std::span<const CursorMap> rows);

// The rows of a region's condition table for an event and kind, in order.
std::span<const ConditionRow> Conditions(int event, int kind, int region, const RegionTables& tables);

// Maps a companion script position between regions (only Japan differs).
uint32_t NpcCursor(uint32_t position, int from, int to, bool exact, std::span<const NpcSpan> spans);

// Another release's number of a game file (from and to are regions).
int32_t MapFileNumber(int32_t number, int from, int to, std::span<const FileRow> rows);

}  // namespace VantorSave
