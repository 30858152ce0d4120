// The story event catalogue: the copy of the game's script file, its build
// into one entry per event (tree, chapters, places, summaries, tags) with
// the scripted spots and area rects beside it, the freshness rule that
// follows the loaded event data, and the live questions about the game.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "port/debug/vantor_events_internal.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace VantorEvents {

Catalogue g_catalogue;
// Separate from the catalogue's live flag: a built catalogue stays valid, and is still returned,
// after the game's script has left memory.
bool g_catalogue_valid = false;
// The first scripted arrival spot found for each area, by area number.
std::map<int, VantorWarpSpot> g_spawn;
// For each area, the rect of the first event that is placed in it by a rect.
std::map<int, int> g_area_label;

// Tags come out in this order, and Tags drops one whose text is already contained in the result.
// MOVIE_PLAY therefore has to stay ahead of the two longer movie tags, or "movie" would vanish
// beside them. The row count is repeated in TagOpcodes.
const Tag kTags[44] = {
    {"MOVIE_PLAY", "movie"},
    {"WAKEUP_MOVIE_PLAY", "wake-up movie"},
    {"SLEEP_MOVIE_PLAY", "sleep movie"},
    {"EV_CAM", "cutscene"},
    {"MSG_DISP", "message"},
    {"MSG_DISP_SEL", "message"},
    {"MSG_CHOICE", "choice"},
    {"GHOST_APPEAR", "ghost"},
    {"GHOST_REGIST", "ghost"},
    {"PUZZLE_START", "puzzle"},
    {"ITEM_GET", "item"},
    {"FILE_GET", "file"},
    {"LEVELGEM_GET", "gem"},
    {"CAM_SPECIALSHOT_GET", "camera upgrade"},
    {"CAM_EQUIP_FUNCTION_GET", "camera upgrade"},
    {"MEMO_UPDATE", "memo"},
    {"CHAPTER_DISP_START", "chapter title"},
    {"SUBTITLE_DISP_REQ", "voice"},
    {"SUBTITLE3D_OBJ_DISP_REQ", "voice"},
    {"SUBTITLE3D_POS_DISP_REQ", "voice"},
    {"STREAM_PLAY", "stream"},
    {"STREAM3D_OBJ_PLAY", "stream"},
    {"STREAM3D_POS_PLAY", "stream"},
    {"TEL_START", "phone"},
    {"TEL_TALK_START", "phone"},
    {"TAPE_START", "tape"},
    {"CINE_FILM_PLAY", "projector"},
    {"PEEPING_REQUEST", "peeping"},
    {"RESEARCH_START", "research"},
    {"DEVELOP_REQUEST", "develop"},
    {"SET_BUTTERFLY", "butterfly"},
    {"SYNCHRO_MODE_START", "synchro"},
    {"NPC_ACTIVE_FLG", "NPC"},
    {"GO_DREAM_WORLD", "to the dream"},
    {"GO_REAL_WORLD", "wakes up"},
    {"AREA_CHANGE", "room change"},
    {"CHANGE_CHAPTER", "chapter change"},
    {"PRIVATE_DOOR_LOCK", "door lock"},
    {"PRIVATE_DOOR_UNLOCK", "door lock"},
    {"SET_GHOST_SEAL_DOOR", "seals door"},
    {"GAME_DATA_SAVE", "save"},
    {"GAMEOVER_REQUEST", "game over"},
    {"GAME_CLEAR_", "game clear"},
    {"EV_MISSION_START", "mission"},
};

namespace {

constexpr int kMaxSubs = 50;
constexpr int kMaxInheritSteps = 64;

// False for every event while no catalogue is built, because the event list is empty then.
bool ValidEvent(int event) { return ValidId(event) && size_t(event) < g_catalogue.events.size(); }

// The sub-event list of an event into `subs`: ids above the last event are
// skipped but count toward the list's limit.
void SubEvents(int event, std::vector<int>& subs) {
    subs.clear();
    const uint8_t* list = Stream(kSubs, event);
    if (list == nullptr) return;
    // Back to an offset, so that each read can be checked against the end of the copy. A list ends
    // at 0xFFFFFFFF, after 50 entries or at the end of the file.
    size_t pos = size_t(list - g_pak.data());
    for (int n = 0; n < kMaxSubs && pos + 4 <= g_pak.size(); ++n, pos += 4) {
        uint32_t id;
        std::memcpy(&id, g_pak.data() + pos, 4);
        if (id == 0xFFFFFFFFu) break;
        if (id > uint32_t(kEventCount - 1)) continue;
        subs.push_back(int(id));
    }
}

// The scripted arrival spots of one event's programs, run as one list.
void CollectSpots(const std::vector<Op>& ops) {
    int area = -1;
    int floor = -1;
    int pending = -1;  // the area whose spot a facing may still set
    int32_t a[8];
    for (const Op& op : ops) {
        switch (op.opcode) {
        // An area change arms the search, the next position set uses it up, and a facing after
        // that completes the spot. Area change (12, 1), position (100, 200), facing 90 gives area
        // 12, floor 1, that position and facing 90. Further position sets are ignored until the
        // next area change.
        case kOpAreaChange:
            OpArgs(op, a);
            area = a[0];
            floor = a[1];
            pending = -1;
            break;
        case kOpFloorChange:
            if (area >= 0) {
                OpArgs(op, a);
                floor = a[0];
            }
            break;
        case kOpPosSet: {
            if (area < 0) break;
            OpArgs(op, a);
            auto found = g_spawn.find(area);
            // An area's first spot stays; later arrivals elsewhere in it do not replace it.
            if (found == g_spawn.end())
                found = g_spawn.emplace(area, VantorWarpSpot{area, -1, floor, a[0], a[1], -1000, 0, 0, 0}).first;
            // A facing is accepted only for the recorded coordinates, otherwise it would turn a
            // spot it does not belong to.
            pending = found->second.x == a[0] && found->second.z == a[1] ? area : -1;
            area = -1;
            break;
        }
        case kOpRotSet:
            if (pending >= 0) {
                OpArgs(op, a);
                g_spawn[pending].facing = a[0];
                pending = -1;
            }
            break;
        default: break;
        }
    }
}

// The opcode of each tag row's command in the game's table (-1 none).
const std::array<int, 44>& TagOpcodes() {
    // Resolved by name on the first call and kept from then on, since Tags needs it for every
    // event of a build.
    static const std::array<int, 44> opcodes = [] {
        std::array<int, 44> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = -1;
            for (int op = 0; op < kOpCount && out[i] < 0; ++op)
                if (std::strcmp(OpName(op), kTags[i].command) == 0) out[i] = op;
        }
        return out;
    }();
    return opcodes;
}

// The tags of the commands into `tags`.
void Tags(const std::vector<Op>& ops, std::string& tags) {
    tags.clear();
    if (ops.empty()) return;
    // Marking opcodes first makes the tags follow the order of kTags and not that of the program.
    // Each opcode must be below kOpCount.
    std::array<bool, kOpCount> used{};
    for (const Op& op : ops) used[size_t(op.opcode)] = true;
    for (size_t i = 0; i < TagOpcodes().size(); ++i) {
        const int op = TagOpcodes()[i];
        if (op >= 0 && used[size_t(op)] && tags.find(kTags[i].tag) == std::string::npos) Append(tags, kTags[i].tag);
    }
}

// The script file starts with seven known table offsets. Comparing them tells whether the file is
// loaded at that address before anything else is read from it.
bool HeaderMatches(const uint8_t* memory) {
    for (int i = 0; i < 7; ++i) {
        uint32_t word;
        std::memcpy(&word, memory + 4 * i, 4);
        if (word != kTableOffsets[i]) return false;
    }
    return true;
}

// The script file in console memory, or null when it cannot be all there.
const uint8_t* ScriptInMemory() {
    uint64_t host = 0;
    if (!Vantor_TryGetHostPointer(kScriptAddress, &host) || host == 0) return nullptr;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(host);
    // Enough bytes must follow the address, because callers compare and copy up to kPakSize from
    // it.
    return Vantor_Ps2BytesFrom(at) >= kPakSize ? at : nullptr;
}

// At most one walk over every event: parent links from broken data may
// form a loop.
template <typename Visit>
void ClimbParents(int event, Visit visit) {
    // The climb starts with the event itself and ends when the visitor returns false or a parent
    // is no valid event, as with the negative parent of a root.
    for (int steps = 0; ValidEvent(event) && steps <= kEventCount; ++steps) {
        if (!visit(event)) return;
        event = g_catalogue.events[size_t(event)].parent;
    }
}

std::vector<std::pair<int, int>> RefsOf(const Group& first) {
    std::vector<std::pair<int, int>> refs;
    int32_t a[8];
    for (const Cond& c : first) {
        if (c.code != kCondEvState) continue;
        CondArgs(c, a);
        // Arguments are state, then event; the pair holds them the other way round, event first.
        // Other states are not followed as references.
        if ((a[0] == 5 || a[0] == 6) && ValidId(a[1])) refs.emplace_back(a[1], a[0]);
    }
    return refs;
}

// The open references of every event while the catalogue is built; empty
// otherwise, when each call decodes them.
std::vector<std::vector<std::pair<int, int>>> g_build_refs;

std::vector<int> RefIds(int event) {
    std::vector<int> ids;
    const auto refs = g_build_refs.empty() ? OpenRefs(event) : g_build_refs[size_t(event)];
    for (const auto& ref : refs) ids.push_back(ref.first);
    return ids;
}

// The first group of an event's open condition: the build keeps no groups
// for an event without an open record, which reads as one empty group.
const Group& FirstGroup(const std::vector<Group>& groups) {
    static const Group kNone;
    return groups.empty() ? kNone : groups.front();
}

// Empties the catalogue but keeps its events' storage for the next build:
// 1,781 events take a fresh mapping of some 400 KiB otherwise.
void ClearCatalogue() {
    std::vector<Event> events = std::move(g_catalogue.events);
    events.clear();
    g_catalogue = Catalogue{};
    g_catalogue.events = std::move(events);
}

}  // namespace

// Works in passes that build on each other: each event alone, parent links, chapter roots, the
// walk that hands chapter and area down, start and setup marks, and last the places to go to.
// g_pak must already hold the script copy, as GetCatalogue sees to.
void Build() {
    ClearCatalogue();
    g_catalogue.events.assign(kEventCount, Event{});
    g_spawn.clear();
    g_area_label.clear();
    std::vector<Event>& events = g_catalogue.events;
    // Most events lack some records: the open conditions of those without
    // one stay empty, and the lists of one event at a time are worked on in
    // buffers of the build and copied out at their size, so that an event
    // costs no allocation that it does not keep.
    std::vector<std::vector<Group>> open(kEventCount);
    std::vector<int> subs;
    std::vector<Op> all;  // init, main and end as one list
    std::string tags;

    for (int e = 0; e < kEventCount; ++e) {
        Event& ev = events[size_t(e)];
        SubEvents(e, subs);
        ev.children = subs;
        if (const uint8_t* conds = Stream(kOpen, e)) open[size_t(e)] = ParseConds(conds);
        const std::vector<Group>& groups = open[size_t(e)];
        // The first group that names a rect or an area decides the place; later alternatives are
        // not looked at.
        for (const Group& g : groups) {
            const Place p = PlaceOfGroup(g);
            if (p.rect >= 0 || p.area >= 0) {
                ev.place = p;
                break;
            }
        }
        int32_t a[8];
        // World and side come from the first group only. Any value but 0 becomes 1, and the last
        // matching condition wins.
        for (const Cond& c : FirstGroup(groups)) {
            if (c.code != kCondGameWorld && c.code != kCondDayFlag) continue;
            CondArgs(c, a);
            (c.code == kCondGameWorld ? ev.world : ev.side) = a[0] == 0 ? 0 : 1;
        }
        all.clear();
        // The programs share one list so that an area change in one can pair with a position set
        // in another. The end program adds spots and tags but does not count toward hasPrograms.
        const size_t init_main = AppendProgram(Stream(kInit, e), all) + AppendProgram(Stream(kMain, e), all);
        AppendProgram(Stream(kEnd, e), all);
        ev.hasPrograms = init_main > 0;
        CollectSpots(all);
        ev.summary = Summarise(FirstGroup(groups));
        // Three groups read as the first one's summary with "(+2 more)".
        if (groups.size() >= 2) ev.summary += Format(" (+%d more)", int(groups.size()) - 1);
        Tags(all, tags);
        ev.tags = tags;
    }

    // An event listed under several parents keeps the highest-numbered one, as later assignments
    // overwrite earlier ones.
    for (int e = 0; e < kEventCount; ++e)
        for (int child : events[size_t(e)].children) events[size_t(child)].parent = e;

    for (int child : events[0].children)
        if (child != kSetupRoot && child != kRoomRoot) g_catalogue.topLevel.push_back(child);

    // A chapter's root is the child of the setup root whose first group tests for that chapter. If
    // two claim the same chapter, the later one is kept.
    for (int root : events[kSetupRoot].children) {
        int32_t a[8];
        for (const Cond& c : FirstGroup(open[size_t(root)])) {
            if (c.code != kCondNowChapter) continue;
            CondArgs(c, a);
            if (a[1] == 10 && a[0] >= 0 && a[0] <= 14) g_catalogue.chapterRoot[a[0]] = root;
        }
    }

    struct Entry {
        int event, chapter, area;
    };
    // A depth-first walk from event 0 on an explicit stack. `seen` lets each event be handled
    // once, so loops in broken data end; events not reachable from event 0 get no chapter or area
    // here.
    std::vector<Entry> stack{{0, -1, -1}};
    std::vector<bool> seen(kEventCount, false);
    while (!stack.empty()) {
        Entry at = stack.back();
        stack.pop_back();
        if (seen[size_t(at.event)]) continue;
        seen[size_t(at.event)] = true;
        // A chapter root switches the chapter for itself and everything below it.
        for (int k = 0; k < 15; ++k)
            if (g_catalogue.chapterRoot[k] == at.event) at.chapter = k;
        const std::vector<Group>& groups = open[size_t(at.event)];
        // Only a condition made of nothing but one room test hands its area down. With further
        // conditions or alternatives the event keeps the area it inherited.
        if (groups.size() == 1 && groups[0].size() == 1 && groups[0][0].code == kCondRoomIn) {
            int32_t a[8];
            CondArgs(groups[0][0], a);
            at.area = a[0];
        }
        Event& ev = events[size_t(at.event)];
        ev.chapter = at.chapter;
        ev.inheritedArea = at.area;
        for (int child : ev.children) stack.push_back({child, at.chapter, at.area});
    }

    // The first child of a chapter root starts the chapter. These marks must be complete before
    // the next pass, which looks them up through references to any event.
    for (int root : g_catalogue.chapterRoot)
        if (root >= 0 && !events[size_t(root)].children.empty())
            events[size_t(events[size_t(root)].children.front())].isChapterStart = true;

    for (int e = 0; e < kEventCount; ++e) {
        Event& ev = events[size_t(e)];
        const Group& first = FirstGroup(open[size_t(e)]);
        // A childless event that opens first of all on the state of a chapter start is taken as
        // part of that chapter's setup.
        if (ev.children.empty() && !first.empty() && first.front().code == kCondEvState) {
            int32_t a[8];
            CondArgs(first.front(), a);
            ev.isChapterSetup = ValidId(a[1]) && events[size_t(a[1])].isChapterStart;
        }
        // A rect alone does not name its area, so the area handed down by the walk above fills it
        // in.
        if (ev.place.rect >= 0) {
            if (ev.place.area < 0) ev.place.area = ev.inheritedArea;
            if (ev.place.area >= 0 && !g_area_label.count(ev.place.area)) g_area_label[ev.place.area] = ev.place.rect;
        }
        const std::string id = std::to_string(e);
        std::string& text = ev.searchText;
        text.reserve(2 + id.size() + 1 + ev.summary.size() + 1 + ev.tags.size());
        text.append("ev").append(id).append(" ").append(ev.summary).append(" ").append(ev.tags);
        // Lower case throughout, so a lower-case query matches whatever the case. The cast is
        // needed because tolower is undefined for negative char values.
        for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    }

    g_build_refs.assign(kEventCount, {});
    for (int e = 0; e < kEventCount; ++e) g_build_refs[size_t(e)] = RefsOf(FirstGroup(open[size_t(e)]));
    // InheritedPlace reads the `place` of other events, so this has to follow the pass that filled
    // in their areas. The result goes to goPlace, which it does not read, so the order of events
    // does not matter.
    for (int e = 0; e < kEventCount; ++e) {
        Event& ev = events[size_t(e)];
        ev.goPlace = ev.place.area >= 0 ? ev.place : InheritedPlace(e);
    }
    g_build_refs.clear();

    int chapters = 0;
    for (int root : g_catalogue.chapterRoot) chapters += root >= 0 ? 1 : 0;
    Vantor_LogPrintf("[events] catalogue: %d events, %d chapters, %d areas with a scripted spot\n", kEventCount,
                     chapters, int(g_spawn.size()));
}

void ResetCatalogue() {
    ClearCatalogue();
    g_catalogue_valid = false;
    g_spawn.clear();
    g_area_label.clear();
    g_pak.clear();
}

// The result points at the one shared catalogue, which a later call may rebuild, so references
// into it should not be kept across calls. It is null until a first build has succeeded.
const Catalogue* GetCatalogue() {
    const uint8_t* memory = Vantor_WarpInGame() ? ScriptInMemory() : nullptr;
    if (memory != nullptr && HeaderMatches(memory)) {
        // Only the first kRecordStart bytes are compared; a difference behind them alone does not
        // cause a rebuild.
        const bool stale = !g_catalogue_valid || g_pak.size() != kPakSize ||
                           std::memcmp(memory, g_pak.data(), kRecordStart) != 0;
        // Outside play a stale catalogue is left as it is and the rebuild waits.
        if (Vantor_WarpInPlay() && stale) {
            // The copy must be replaced before Build, which decodes g_pak and not the console
            // memory.
            g_pak.assign(memory, memory + kPakSize);
            Build();
            g_catalogue_valid = true;
        }
        g_catalogue.live = true;
    } else {
        g_catalogue.live = false;
    }
    return g_catalogue_valid ? &g_catalogue : nullptr;
}

int StateOf(int event) { return Vantor_WarpInGame() && ValidId(event) ? int(GetEvState(event)) : -1; }

int RunCount(int event) {
    return Vantor_WarpInGame() && ValidId(event) ? int(int8_t(GetEvExeCount(event))) : -1;
}

// Armed means not yet begun (state 0) under a parent in state 1 to 3. An event without a parent
// needs only the first half.
bool IsArmed(int event) {
    if (!g_catalogue_valid || !Vantor_WarpInGame() || !ValidEvent(event)) return false;
    if (GetEvState(event) != 0) return false;
    const int parent = g_catalogue.events[size_t(event)].parent;
    if (parent < 0) return true;
    const int state = GetEvState(parent);
    return state >= 1 && state <= 3;
}

int CurrentChapter() { return Vantor_WarpInGame() ? int(ingame_wrk.chapter) : -1; }

int CurrentWorld() { return Vantor_WarpInGame() ? int(ingame_wrk.world) : -1; }

Place PlayerPlace() {
    Place place;
    if (Vantor_WarpInGame() && ingame_wrk.plyr != nullptr) place.area = GetPlyrAreaNo();
    return place;
}

// Takes the first group without a test, so it relies on ParseConds returning at least one group
// even for an event without an open record.
std::vector<std::pair<int, int>> OpenRefs(int event) { return RefsOf(ParseConds(Stream(kOpen, event)).front()); }

std::vector<int> AncestorsAndSelf(int event) {
    std::vector<int> chain;
    ClimbParents(event, [&](int e) {
        chain.push_back(e);
        return true;
    });
    return chain;
}

// Runs from the top down and leaves out the chapter root: with root 40 above 41 above 57, event 57
// gives 41, 57. Without a chapter no event matches the root, so the path starts at the topmost
// ancestor.
std::vector<int> PathBelowChapter(int event) {
    std::vector<int> path;
    if (!ValidEvent(event)) return path;
    const int chapter = g_catalogue.events[size_t(event)].chapter;
    const int root = chapter >= 0 && chapter <= 14 ? g_catalogue.chapterRoot[chapter] : -1;
    if (event == root) return path;
    ClimbParents(event, [&](int e) {
        if (e == root) return false;
        path.push_back(e);
        return true;
    });
    std::reverse(path.begin(), path.end());
    return path;
}

Place InheritedPlace(int event) {
    if (!ValidEvent(event)) return Place{};
    // At most one visit for each step besides the event itself.
    std::array<int, kMaxInheritSteps + 1> visited{event};
    // The unused entries of `visited` are 0, so searches must stop at `visits` or event 0 would
    // seem visited.
    size_t visits = 1;
    std::vector<int> queue = RefIds(event);
    // Breadth-first over the open references, so the nearest placed event wins. The loop goes by
    // index because the insert below may move the queue's storage. Duplicates count toward the 64
    // steps too.
    for (size_t i = 0; i < queue.size() && i < size_t(kMaxInheritSteps); ++i) {
        const int e = queue[i];
        if (std::find(visited.begin(), visited.begin() + visits, e) != visited.begin() + visits) continue;
        visited[visits++] = e;
        const Event& ev = g_catalogue.events[size_t(e)];
        // Neither the place of a chapter start nor its own references are used.
        if (ev.isChapterStart) continue;
        if (ev.place.area >= 0) return ev.place;
        const std::vector<int> more = RefIds(e);
        queue.insert(queue.end(), more.begin(), more.end());
    }
    Place found;
    bool have = false;
    // With no placed reference, the nearest ancestor that has an area decides.
    ClimbParents(g_catalogue.events[size_t(event)].parent, [&](int e) {
        const Place& p = g_catalogue.events[size_t(e)].place;
        if (p.area < 0) return true;
        found = p;
        have = true;
        return false;
    });
    if (have) return found;
    // Last resort: just the area handed down by the walk in Build, without a rect, and possibly
    // still negative.
    Place own;
    own.area = g_catalogue.events[size_t(event)].inheritedArea;
    return own;
}

}  // namespace VantorEvents
