// Settling what an event jump skips: forcing single events, settling the
// events a target waits on, and replaying the lasting commands of a
// chapter's start event with the state of the world the target lies in.
// Commands run through the game's own handlers on made-up script slots.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "game/2d/fade.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "port/debug/vantor_events_internal.h"
#include "vantor/vantor_log.h"

namespace VantorEvents {

// Replay compares these with the game's command names letter by letter. The odd spellings, such as
// "SET_MEMO_OPEN_FALG", must stay, since a changed name would no longer match that spelling in the
// command table.
const char* const kReplayed[26] = {
    "ITEM_RESET",        "ITEM_GET",          "ITEM_LOST",          "ITEM_TABLE_CHANGE_", "PHOTO_LOCK",
    "PHOTO_UNLOCK",      "MENU_LOCK",         "MENU_UNLOCK",        "PAUSE_LOCK",         "PAUSE_UNLOCK",
    "SET_MEMO_OPEN_FALG", "NPC_ACTIVE_FLG",   "SET_OBJ_VISIBLE",    "SET_OBJ_ALPHA",      "SET_OBJ_REQ_ACTION",
    "SET_OBJ_ACTIONTYPE", "SET_OBJ_HITCHECK", "SET_EVENT_REC_HIT",  "PRIVATE_DOOR_LOCK",  "PRIVATE_DOOR_UNLOCK",
    "CHANGE_CHAPTER",    "EV_SET_STATE",      "SET_DREAM_PLAYER",   "CHANGE_TATTOO_LEVEL", "SET_EFF_VISIBLE",
    "GHOST_REGIST",
};

// Row 0 is the dream and row 1 the real world. Each entry is a command name with its first two
// arguments, and Replay runs a row from left to right.
const WorldCommand kWorldState[2][3] = {
    {{"SET_REAL_CAMERA", 0, 0}, {"EV_SET_SCREEN_EFFECT", 0, 0}, {"SET_RADIO_LOCK_FLG", 0, 0}},
    {{"SET_RADIO_LOCK_FLG", 1, 0}, {"SET_REAL_CAMERA", 1, 0}, {"EV_SET_SCREEN_EFFECT", 0, 4}},
};

namespace {

// How often RunCommand calls a handler that has not yet reported that it is finished.
constexpr int kRunTries = 4;

// Zeros for a command run without bytes: as long as the longest record a
// handler may read.
const uint8_t* ZeroRecord() {
    // Built on the first call and kept from then on, so the pointer stays valid after the function
    // returns.
    static const std::vector<uint8_t> zeros = [] {
        size_t longest = 16;
        for (int op = 0; op < kOpCount; ++op) longest = std::max(longest, size_t(std::max(0, EvMacroGetWrk(op)->length)));
        return std::vector<uint8_t>(longest, 0);
    }();
    return zeros.data();
}

bool Replayed(const char* name) {
    for (const char* r : kReplayed)
        if (std::strcmp(r, name) == 0) return true;
    return false;
}

const Event* EventOf(int event) {
    return g_catalogue_valid && event >= 0 && size_t(event) < g_catalogue.events.size()
               ? &g_catalogue.events[size_t(event)]
               : nullptr;
}

}  // namespace

// Returns -1 for a name the command table lacks; callers must test for it before using the result
// as an opcode.
int OpcodeOf(const char* name) {
    for (int op = 0; op < kOpCount; ++op)
        if (std::strcmp(OpName(op), name) == 0) return op;
    return -1;
}

// Returns 1 once the handler reports completion and 0 if it never does or does not exist. When
// args is given it must point to sixteen values, because the whole array is copied; the eight that
// OpArgs fills are not enough.
int RunCommand(int event, int opcode, const uint8_t* data, const int32_t* args) {
    EV_EXE_WRK* row = EvMacroGetWrk(opcode);
    if (row == nullptr || row->func == nullptr) return 0;
    int32_t values[16] = {};
    if (args) std::memcpy(values, args, sizeof values);
    EV_EXE_CTRL slot{};
    slot.event = event;
    slot.pos = reinterpret_cast<uint64_t>(data ? data : ZeroRecord());
    slot.args = values;
    // The same slot goes into every try, so whatever a handler notes there on one call is still
    // present on the next.
    for (int i = 0; i < kRunTries; ++i)
        if (row->func(&slot) == 1) return 1;
    return 0;
}

// Returns whether the event now counts as settled, not whether it was changed. An event under way,
// from open to close, is refused. One already ended or locked is left alone and reported as true,
// even if the other of these two states was asked for.
bool Force(int event, unsigned char state) {
    if (event < 0 || event >= kEventCount) return false;
    const int now = GetEvState(event);
    if (now >= EV_STATE_OPEN && now <= EV_STATE_CLOSE) return false;
    if (now == EV_STATE_END || now == EV_STATE_LOCK) return true;
    CompulsionSetEventState(event, state);
    const Event* ev = EventOf(event);
    // An event with children also needs their states brought into line once it is forced to its
    // end.
    if (state == EV_STATE_END && ev && !ev->children.empty()) EventEnd_SubStateChange(event);
    return true;
}

// Settles what the target depends on, directly or through other events. The events that the
// target's own open conditions name are returned instead of forced, so the caller has to settle
// them once the player is placed.
std::vector<std::pair<int, unsigned char>> FastForward(int target, int chapter) {
    std::vector<std::pair<int, unsigned char>> held;
    if (EventOf(target) == nullptr) return held;
    const std::vector<int> ancestors = AncestorsAndSelf(target);
    const std::set<int> keep(ancestors.begin(), ancestors.end());
    std::map<int, unsigned char> required;
    std::vector<bool> visited(kEventCount, false);
    std::vector<int> stack = PathBelowChapter(target);
    while (!stack.empty()) {
        const int e = stack.back();
        stack.pop_back();
        // Events can wait on one another in a circle or be reached by several ways; this mark
        // makes the search end.
        if (visited[size_t(e)]) continue;
        visited[size_t(e)] = true;
        for (const auto& [ref, state] : OpenRefs(e)) {
            const Event& ev = g_catalogue.events[size_t(ref)];
            // The target, its ancestors and the events that start or set up a chapter are never
            // settled as prerequisites.
            if (keep.count(ref) || ev.isChapterStart || ev.isChapterSetup) continue;
            // An event of another chapter is followed only if it has no children.
            if (ev.chapter != chapter && !ev.children.empty()) continue;
            // If two events ask for different states of the same one, emplace keeps the state
            // found first.
            required.emplace(ref, (unsigned char)state);
            stack.push_back(ref);
        }
    }
    if (!required.empty())
        for (const auto& [ref, state] : OpenRefs(target))
            if (required.count(ref)) held.emplace_back(ref, (unsigned char)state);
    int settled = 0;
    // The map is sorted, so events are forced by rising number and not in the order in which they
    // depend on each other.
    for (const auto& [e, state] : required) {
        const bool is_held = std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.first == e; });
        if (!is_held && Force(e, state)) ++settled;
    }
    Vantor_LogPrintf("[events] ev%d: %d prerequisite(s) settled, %d held until the player is placed\n", target, settled,
                     int(held.size()));
    return held;
}

// Runs the listed commands of the init, main and end programs in that order, then the row for the
// world. Programs are read as flat lists, so IF conditions are not evaluated. The result counts
// the event's own commands, whatever their handlers returned, and leaves out the world's.
int Replay(int event, int world) {
    int count = 0;
    for (int kind : {kInit, kMain, kEnd}) {
        for (const Op& op : ParseProgram(Stream(kind, event))) {
            if (!Replayed(OpName(op.opcode))) continue;
            // Sixteen slots although OpArgs fills eight, because RunCommand copies sixteen.
            int32_t args[16] = {};
            OpArgs(op, args);
            RunCommand(event, op.opcode, op.data, args);
            ++count;
        }
    }
    for (const WorldCommand& row : kWorldState[world != 0 ? 1 : 0]) {
        const int opcode = OpcodeOf(row.command);
        // A name missing from the command table skips this one entry and the rest of the row still
        // runs.
        if (opcode < 0) continue;
        const int32_t args[16] = {row.a0, row.a1};
        RunCommand(event, opcode, nullptr, args);
    }
    FadeInReq(0, 0, 0, 30);
    Vantor_LogPrintf("[events] ev%d skipped: %d of its commands replayed, then the %s's state\n", event, count,
                     world != 0 ? "real world" : "dream");
    return count;
}

}  // namespace VantorEvents
