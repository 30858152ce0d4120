// Records of the event tools' copy of the script file: finding a record,
// walking condition blocks and programs within the copy, decoding their
// arguments through the game's tables, places of condition groups and the
// one-line summaries.
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_open.h"
#include "port/debug/vantor_events_internal.h"

namespace VantorEvents {

// Every Cond and Op built here holds a pointer into this buffer, so resizing or replacing it
// leaves them dangling. While it is empty, PositionOf rejects every pointer.
std::vector<uint8_t> g_pak;

// The tables lie 7124 bytes apart, which at 4 bytes an entry is room for 1781 entries each. The
// first starts at 28, right behind seven 4-byte words. Stream takes a table's position from the
// copy's own header, not from this list.
const uint32_t kTableOffsets[7] = {28, 7152, 14276, 21400, 28524, 35648, 42772};

// Each Hour's label and, after ": ", a title naming where it starts; the
// summaries use the part before the colon.
const char* const kChapterNames[15] = {
    "Prologue",
    "Hour I: Into the Manor",
    "Hour II: Ysa Wakes",
    "Hour III: Ysa's Bedroom",
    "Hour IV: The Bed to the Dream",
    "Hour V: The Cat and the Memo",
    "Hour VI: Down to Area 13",
    "Hour VII: Down to Area 16",
    "Hour VIII: Night in the House",
    "Hour IX: The Bedroom Again",
    "Hour X: The Bed Again",
    "Hour XI: Another Night",
    "Hour XII: The Last Night",
    "Hour XIII: The Last Waking",
    "Final Hour: The Manor's Depths",
};

// The area of each rect group (rect / 1000); -1 none.
const int8_t kLabelArea[122] = {
    47, 48, 48, 48, 49, 50, 51, 52, 50, 52,          // 0-9
    1,  2,  3,  3,  3,  3,  3,  4,  4,  4,           // 10-19
    5,  5,  6,  6,  6,  -1, -1, -1, -1, -1,          // 20-29
    7,  7,  8,  8,  8,  8,  8,  9,  10, 10,          // 30-39
    10, 11, 11, -1, 12, 13, 14, 15, 15, 15,          // 40-49
    15, 16, 16, 17, 17, 17, 18, 19, -1, -1,          // 50-59
    20, 27, 27, 27, 21, 22, 22, 22, 23, 24,          // 60-69
    25, 25, 25, 26, 26, 26, -1, -1, -1, -1,          // 70-79
    28, 28, 28, 29, 30, 30, 30, 30, 30, 31,          // 80-89
    32, 33, 34, -1, 35, 36, -1, -1, -1, -1,          // 90-99
    38, 39, 40, 40, 40, 40, 40, 41, 42, 42,          // 100-109
    42, 42, 42, 42, 42, 42, 42, 43, 44, 46,          // 110-119
    46, 46,                                          // 120-121
};

namespace {

// Bounds one walk over a condition block. The separators between groups count towards it as well
// as the conditions.
constexpr size_t kMaxCondRecords = 256;
// Bounds one walk over a program, so a damaged program without an end still stops.
constexpr size_t kMaxCommands = 2048;

// Copies the bytes instead of casting the pointer, since a record need not be aligned. Nothing is
// checked here: the caller must make sure that at + 4 does not pass the end of the copy.
uint32_t ReadWord(size_t at) {
    uint32_t v;
    std::memcpy(&v, g_pak.data() + at, 4);
    return v;
}

// Position of a pointer inside the copy, or false.
bool PositionOf(const uint8_t* data, size_t* pos) {
    if (data == nullptr || g_pak.empty()) return false;
    const uint8_t* begin = g_pak.data();
    // One past the end is refused too, so a position handed out is always below the size and its
    // first byte can be read. Callers also rely on this when they subtract the position from the
    // size.
    if (data < begin || data >= begin + g_pak.size()) return false;
    *pos = size_t(data - begin);
    return true;
}

// Decodes by a table format when every byte it reads lies inside the copy.
int Args(const uint8_t* data, const char* format, int32_t values[8]) {
    // Cleared before any check can fail, because callers such as PlaceOfGroup and Summarise ignore
    // the count and read the values directly. An argument that could not be decoded therefore
    // reads as 0.
    for (int i = 0; i < 8; ++i) values[i] = 0;
    if (format == nullptr || format[0] < '0' || format[0] > '9') return 0;
    size_t pos;
    if (!PositionOf(data, &pos)) return 0;
    // The first digit counts the bytes ahead of the arguments and each later digit is one
    // argument's width. "214" thus needs 2 + 1 + 4 = 7 bytes and yields two arguments.
    size_t need = size_t(format[0] - '0');
    int count = 0;
    for (const char* f = format + 1; *f != '\0'; ++f, ++count) {
        if (*f != '1' && *f != '2' && *f != '4') return 0;
        need += size_t(*f - '0');
    }
    // The output has eight slots, so a longer format is refused before the game's decoder can
    // write past them. A record may end exactly at the end of the copy.
    if (count > 8 || pos + need > g_pak.size()) return 0;
    return EvGetCmdArgs(values, data, format);
}

// A code outside the table gives 0, which the walk in ParseConds takes as the end of the block.
int CondLength(int code) { return code >= 0 && code < kCondCount ? GetEvCondWrk(code)->length : 0; }

// Hands each command of the program at `start` to take(opcode, position)
// and returns their count.
template <typename Take>
size_t WalkProgram(size_t start, Take take) {
    size_t count = 0;
    for (size_t pos = start; pos < g_pak.size() && count < kMaxCommands; ++count) {
        const int opcode = g_pak[pos];
        // 0xFF ends a program. An opcode outside the command table ends it as well, since its
        // length could not be looked up.
        if (opcode == 0xFF || opcode >= kOpCount) break;
        int64_t length = EvMacroGetWrk(opcode)->length;
        // A length of zero would keep the walk on the same command until the count limit.
        if (length <= 0) break;
        // IF and ELSE IF carry a whole condition record from their fifth byte on, which the
        // table's length leaves out. A command of 4 bytes with a condition of 8 therefore takes
        // 12. Without this the walk would read the condition's bytes as commands. The size test
        // comes first so that the fifth byte exists.
        if ((opcode == kOpIf || opcode == kOpElseIf) && g_pak.size() - pos >= 5 && g_pak[pos + 4] < kCondCount)
            length += CondLength(g_pak[pos + 4]);
        // A command cut off by the end of the copy is not handed on, so take() only sees commands
        // that lie wholly inside it.
        if (pos + size_t(length) > g_pak.size()) break;
        take(opcode, pos);
        pos += size_t(length);
    }
    return count;
}

}  // namespace

// Follows two steps: the header word for the kind gives a table, and the table's word for the
// event gives the record. With a table at 14276, event 10 has its entry at 14276 + 40 = 14316. A
// null result needs no check before parsing: ParseConds turns it into one empty group and
// ParseProgram into no commands.
const uint8_t* Stream(int kind, int event) {
    if (g_pak.size() < kPakSize || kind < 0 || event < 0) return nullptr;
    // The sums are kept in 64 bits so that a large table position plus the event's share cannot
    // wrap around and pass the range check below.
    const uint64_t header_at = 4ull * uint64_t(kind);
    const uint64_t table = header_at > kPakSize - 4 ? 0 : ReadWord(size_t(header_at));
    const uint64_t entry = table + 4ull * uint64_t(event);
    if (entry > kPakSize - 4) return nullptr;
    const uint32_t offset = ReadWord(size_t(entry));
    // Only a position in the record area is accepted; one that points into the header or past the
    // end gives null.
    if (offset < kRecordStart || offset > kPakSize - 1) return nullptr;
    return g_pak.data() + offset;
}

// The groups are alternatives, and the conditions within one group belong together. The result
// holds at least one group, even for null data; an empty group is what the texts show as "at
// once".
std::vector<Group> ParseConds(const uint8_t* data) {
    std::vector<Group> groups(1);
    size_t start;
    if (!PositionOf(data, &start)) return groups;
    // Walked twice, to count each group's conditions and then to take them,
    // so that each group is allocated once.
    auto walk = [start](auto group, auto take) {
        size_t taken = 0;
        for (size_t pos = start; pos < g_pak.size() && taken < kMaxCondRecords; ++taken) {
            const int code = g_pak[pos];
            // The separator takes 4 bytes and opens the next group. Two in a row, or one at the
            // end, leave an empty group behind.
            if (code == kCondOr) {
                group();
                pos += 4;
                continue;
            }
            // Any code outside the table ends the block, so no particular end marker is looked
            // for.
            if (code >= kCondCount) break;
            const int length = CondLength(code);
            if (length <= 0 || pos + size_t(length) > g_pak.size()) break;
            take(code, pos);
            pos += size_t(length);
        }
    };
    std::array<uint16_t, kMaxCondRecords + 1> sizes{};  // a group more than the records at most
    size_t count = 1;
    // For the block A, B, or, C this ends with a count of 2 and sizes of 2 and 1.
    walk([&count] { ++count; }, [&sizes, &count](int, size_t) { ++sizes[count - 1]; });
    groups.resize(count);
    for (size_t g = 0; g < count; ++g) groups[g].reserve(sizes[g]);
    size_t at = 0;
    // This walk reads the same bytes under the same limits as the first, so its index stays below
    // the count the groups were resized to. Changing the stop rules for one walk only would break
    // that.
    walk([&at] { ++at; }, [&groups, &at](int code, size_t pos) { groups[at].push_back(Cond{code, g_pak.data() + pos}); });
    return groups;
}

// The list is flat: commands inside a branch follow their IF in file order, and nothing is
// evaluated. Data outside the copy gives an empty list.
std::vector<Op> ParseProgram(const uint8_t* data) {
    std::vector<Op> ops;
    size_t start;
    if (!PositionOf(data, &start)) return ops;
    // Walked twice, to count the commands and then to take them, so that a
    // long program is allocated once.
    ops.reserve(WalkProgram(start, [](int, size_t) {}));
    AppendProgram(data, ops);
    return ops;
}

// Adds behind what the list already holds and returns only the number added, so one list can
// collect several programs.
size_t AppendProgram(const uint8_t* data, std::vector<Op>& ops) {
    size_t start;
    if (!PositionOf(data, &start)) return 0;
    return WalkProgram(start, [&ops](int opcode, size_t pos) { ops.push_back(Op{opcode, g_pak.data() + pos}); });
}

// An unknown code has no format, which makes Args return 0 with all eight values zeroed.
int CondArgs(const Cond& cond, int32_t values[8]) {
    const char* format = cond.code >= 0 && cond.code < kCondCount ? GetEvCondWrk(cond.code)->format : nullptr;
    return Args(cond.data, format, values);
}

int OpArgs(const Op& op, int32_t values[8]) {
    const EV_EXE_WRK* row = EvMacroGetWrk(op.opcode);
    return Args(op.data, row ? row->format : nullptr, values);
}

// Applies the same tests as WalkProgram, so a condition is reported exactly where the walk allowed
// for its length. The result is written only on success and points into the same copy, 4 bytes
// behind the command.
bool InlineCond(const Op& op, Cond* cond) {
    size_t pos;
    if (op.opcode != kOpIf && op.opcode != kOpElseIf) return false;
    if (!PositionOf(op.data, &pos) || g_pak.size() - pos < 5 || g_pak[pos + 4] >= kCondCount) return false;
    *cond = Cond{g_pak[pos + 4], op.data + 4};
    return true;
}

const char* CondName(int code) { return code >= 0 && code < kCondCount ? GetEvCondWrk(code)->name : "?"; }

const char* OpName(int opcode) {
    const EV_EXE_WRK* row = EvMacroGetWrk(opcode);
    return row ? row->name : "?";
}

// The upper bound matches the table's 122 entries. Rect 61005 falls into group 61, which is area
// 27. Negative numbers must be caught first, as -5 / 1000 is 0 and would pass for group 0.
int RectGroupArea(int rect) { return rect < 0 || rect > 121999 ? -1 : kLabelArea[rect / 1000]; }

// Condenses a group to one spot. The first rect and the first room count, while for the facing and
// the sight point the last condition wins.
Place PlaceOfGroup(const Group& group) {
    Place place;
    bool rect_set = false;
    bool room_set = false;
    int room = -1;
    int32_t a[8];
    for (const Cond& c : group) {
        switch (c.code) {
        case kCondAreaIn:
        case kCondAreaInDef:
            // The flag is needed besides the value, since a first rect that decodes to 0 must
            // still keep later ones out.
            if (!rect_set) {
                CondArgs(c, a);
                place.rect = a[2];
                rect_set = true;
            }
            break;
        case kCondRoomIn:
            if (!room_set) {
                CondArgs(c, a);
                room = a[0];
                room_set = true;
            }
            break;
        case kCondRot:
            CondArgs(c, a);
            place.facing = a[0];
            break;
        case kCondIntoSight:
            CondArgs(c, a);
            place.hasSightPoint = true;
            place.sightX = a[0];
            place.sightZ = a[2];
            break;
        default: break;
        }
    }
    // A room condition names the area outright, so it takes precedence over the area looked up
    // from the rect.
    if (room >= 0) {
        place.area = room;
    } else if (place.rect >= 0) {
        place.area = RectGroupArea(place.rect);
    }
    // A facing or a sight point alone does not make a place, so both are dropped when there is
    // neither rect nor room.
    if (place.rect < 0 && room < 0) return Place{};
    return place;
}

std::string AreaText(int area) { return Format(Vantor_WarpWorldOf(area) == 1 ? "area %d (house)" : "area %d", area); }

// Gives "rect 61005, area 27" when both are known, the known half when one is missing, and an
// empty text when neither is. Summarise tests for that empty text.
std::string PlaceText(const Place& place) {
    const std::string area = place.area >= 0 ? AreaText(place.area) : std::string();
    if (place.rect < 0) return area;
    if (place.area < 0) return Format("rect %d", place.rect);
    return Format("rect %d, ", place.rect) + area;
}

std::string DescribePlace(const Place& place) { return PlaceText(place); }

// Builds one line in a fixed order: verb, place, details, then the events waited for. Room and
// rect conditions add no detail of their own, as PlaceOfGroup reads them from the same group.
std::string Summarise(const Group& group) {
    if (group.empty()) return "at once";
    std::string verb;
    std::vector<std::string> details;
    std::string awaited;
    int awaited_count = 0;
    int32_t a[8];
    for (const Cond& c : group) {
        CondArgs(c, a);
        const char* detail = nullptr;
        switch (c.code) {
        // There is one verb for the line, so if a group holds several such conditions the last one
        // is shown.
        case 23: verb = "examine"; break;
        case 29: verb = "photograph"; break;
        case 2:
        case 3: details.push_back(Format("leave rect %d", a[2])); break;
        case 5: details.push_back(Format("leave area %d", a[0])); break;
        case 7:
        case 21:
        case 33: detail = "in sight"; break;
        case 13: detail = "door"; break;
        case 14: detail = "ghost present"; break;
        case 15: detail = "ghost gone"; break;
        case 16: detail = "ghost released"; break;
        case 19:
        case 20:
        case 22: detail = "NPC"; break;
        case 24: detail = "use item"; break;
        case 25: detail = "carrying item"; break;
        case kCondEvState:
            // 5 and 6 are the states StateName calls "done" and "sealed"; waits for other states
            // are left out of the line. Only the first two events are named but all are counted,
            // so ev12, ev15 and ev20 become "after ev12, ev15, ...".
            if (a[0] == 5 || a[0] == 6) {
                if (awaited_count < 2) Append(awaited, Format("ev%d", a[1]));
                ++awaited_count;
            }
            break;
        case 28: detail = "random"; break;
        case 31:
        case 32: detail = "camera raised"; break;
        case 34: detail = "after a fight"; break;
        case 35: detail = "in a fight"; break;
        case 36: detail = "chapter loaded"; break;
        case 37: detail = "never"; break;
        case 39: detail = "puzzle solved"; break;
        case kCondNowChapter: {
            // The second argument is a comparison: 8 means at least, 9 at most, and anything else
            // equal. CondText reads it the same way.
            const char* how = a[1] == 8 ? "from " : a[1] == 9 ? "up to " : "in ";
            std::string label = a[0] >= 0 && a[0] <= 14 ? kChapterNames[a[0]] : "chapter ?";
            // Cuts the title off, so "Hour V: The Cat and the Memo" becomes "Hour V". "Prologue"
            // has no colon and stays whole.
            const size_t colon = label.find(':');
            if (colon != std::string::npos) label.resize(colon);
            details.push_back(how + label);
            break;
        }
        case 42: detail = "without item"; break;
        case kCondGameWorld: detail = a[0] == 0 ? "dream" : "real world"; break;
        case 52: detail = "choice"; break;
        case 53: detail = "after peeping"; break;
        case 54:
        case 55: detail = "phone"; break;
        case 56: detail = "tape"; break;
        case 58:
        case 59: detail = "projector"; break;
        case kCondDayFlag: detail = a[0] == 0 ? "day side" : "night side"; break;
        default: break;
        }
        // Cases that format their own text push it themselves and leave this null, which keeps
        // them from being added twice.
        if (detail) details.push_back(detail);
    }
    std::string out = verb;
    const std::string where = PlaceText(PlaceOfGroup(group));
    if (!where.empty()) Append(out, where);
    for (const std::string& d : details) Append(out, d);
    if (awaited_count > 0) Append(out, "after " + awaited + (awaited_count >= 3 ? ", ..." : ""));
    // Here the group does have conditions, but none of them produced any text.
    return out.empty() ? "gated" : out;
}

// A state outside 0 to 8 gives an empty text rather than null, so the result can go straight to a
// "%s".
const char* StateName(int state) {
    static const char* const kNames[9] = {"waiting", "starting", "running", "closing", "parked",
                                          "done",    "sealed",   "until waking", "until the dream"};
    return state >= 0 && state <= 8 ? kNames[state] : "";
}

const char* ChapterLabel(int chapter) { return chapter >= 0 && chapter <= 14 ? kChapterNames[chapter] : "?"; }

// Only the list is tested for being empty. An empty text would still add its comma, so callers
// must leave such texts out, as Summarise does with the place.
void Append(std::string& list, const std::string& text) {
    if (!list.empty()) list += ", ";
    list += text;
}

// The result is cut at 255 characters, so long or unbounded texts should be joined as strings
// instead.
std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

// Writes to the end of the text without a temporary string. A piece is cut at 255 characters, and
// if formatting fails the text stays as it was.
void AppendFormat(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n >= 0) out += buffer;
}

}  // namespace VantorEvents
