// Event jumps: a chapter start, a jump to an event (a new game in its
// chapter, what it waits on settled, then the player walked down the chain
// of events that leads to it) and a teleport to where an event happens. One
// job, stepped once a frame; a status line tells what it does and each
// change of it is logged. Forced state changes asked for while the overlay
// draws wait for the next frame step. VANTOR_EVENT queues jobs at start.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>

#include "game/2d/fade.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/map_rectangle.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/pad_wrk.h"
#include "port/debug/vantor_events_internal.h"
#include "vantor/vantor_log.h"

namespace VantorEvents {

// The single job slot. Stage 0 means idle; Step runs the function of the current stage once a
// frame. A chapter start goes through 1 and ends in 2. A jump goes through 1 and 2 when its target
// has no place to load into, or 3 and 4 when it has one, then swings between 5 (choose the next
// hop) and 6 (wait for the move) until the target starts. A teleport enters at 5 and ends there or
// in 6. Finish puts back a fresh Job, so no flag carries over to the next request.
Job g_job;

namespace {

constexpr const char* kFirstStatus = "Pick an Hour or an event.";
// Limits in frames, compared with stageFrames, which Step counts up and SetStage clears. Stage 5
// has no limit: a jump waits there until its event starts, its path is blocked or the job is
// cancelled.
constexpr int kStartTimeout = 3000;
constexpr int kOpenTimeout = 1500;
constexpr int kMoveTimeout = 3000;
constexpr int kQuietFrames = 25;

std::string g_status = kFirstStatus;
// The last status written to the log. Step compares it with g_status, so a status that stays the
// same for many frames is logged once.
std::string g_logged;
std::vector<std::function<void()>> g_commands;
std::deque<std::pair<std::string, int>> g_env;
bool g_env_read = false;

// The arrival area of each world: the dream, the real world (any other value).
constexpr int kWorldArea[2] = {1, 47};

int WorldArea(int world) { return kWorldArea[world == 0 ? 0 : 1]; }

std::string Label(int chapter) { return chapter >= 0 && chapter <= 14 ? kChapterNames[chapter] : "chapter ?"; }

bool GameRuns() { return Vantor_WarpInGame() != 0; }

// Relies on the numeric order of the EV_STATE values: whatever lies from OPEN to CLOSE counts as
// opened.
bool Opened(int state) { return state >= EV_STATE_OPEN && state <= EV_STATE_CLOSE; }

// An event can already be in EV_STATE_END while its script still executes, so the waits in this
// file ask this as well as the state.
bool ScriptRuns(int event) { return CheckEventExeEntry(event) == 1; }

// Unchecked lookup: the catalogue must be built and the id in range before this is called.
const Event& Ev(int event) { return g_catalogue.events[size_t(event)]; }

// Starts from a fresh Job so that held states, the last hop and the proceed flag of an earlier job
// cannot leak in.
void Begin(int kind, int chapter, int target, int stage) {
    g_job = Job{};
    g_job.kind = kind;
    g_job.chapter = chapter;
    g_job.target = target;
    g_job.stage = stage;
    g_status = "Starting " + Label(chapter) + "...";
}

// Ends the job for success, failure and cancelling alike; the text is the one trace of which it
// was, as it stays in g_status after the job is cleared.
void Finish(const std::string& text) {
    g_status = text;
    g_job = Job{};
}

// Clears the frame count, so each stage gets its full time limit, and the holding flag, so Proceed
// is not offered for a wait that is over. The other job fields survive the change of stage.
void SetStage(int stage) {
    g_job.stage = stage;
    g_job.stageFrames = 0;
    g_job.holding = false;
}

void Heading() {
    SetStage(5);
    g_status = Format("Heading for ev%d...", g_job.target);
}

// The first sub-event of a chapter's root, -1 none.
int ChapterStartOf(int chapter) {
    if (!g_catalogue_valid || chapter < 0 || chapter > 14) return -1;
    // The root's children are in file order, so the front one is the chapter's start. A root
    // without children gives -1, and callers then skip the wait or the replay.
    const int root = g_catalogue.chapterRoot[chapter];
    if (root < 0 || Ev(root).children.empty()) return -1;
    return Ev(root).children.front();
}

void Teleport(const Place& place) {
    g_job.place = place;
    const VantorWarpSpot spot = SpotOf(place);
    Vantor_WarpGoTo(&spot);
    SetStage(6);
    g_status = "Going to " + PlaceText(place) + "...";
}

// An event opening, running or ending its script.
bool AnyBusy() {
    for (int e = 0; e < kEventCount; ++e) {
        const int s = GetEvState(e);
        if (s == EV_STATE_OPEN || s == EV_STATE_RUN || (s == EV_STATE_END && ScriptRuns(e))) return true;
    }
    return false;
}

// Serves stages 1 and 3. The first frame hands the warp to the engine, later frames wait for it to
// go idle, and then the stage moves on by one: 1 to 2, or 3 to 4. The chapter number is checked as
// well, because an idle engine alone does not prove that the wanted game came up.
void StageNewGame() {
    const std::string label = Label(g_job.chapter);
    if (!g_job.warpIssued) {
        if (g_job.stage == 1) {
            Vantor_WarpChapter(g_job.chapter);
        } else {
            const Place& go = Ev(g_job.target).goPlace;
            const VantorWarpSpot spot = SpotOf(go);
            // Day (0) unless the target or an ancestor asks for a side; the first one found in the
            // order of AncestorsAndSelf decides.
            int side = 0;
            for (int e : AncestorsAndSelf(g_job.target)) {
                if (Ev(e).side >= 0) {
                    side = Ev(e).side;
                    break;
                }
            }
            Vantor_WarpJump(g_job.chapter, &spot, side, SettleJump);
        }
        g_job.warpIssued = true;
        // Leave the idle test to the next frame, so the engine is not judged in the same step that
        // gave it the work.
        return;
    }
    if (!Vantor_WarpIdle()) {
        g_status = g_job.stage == 1
                       ? "Starting " + label + ": " + Vantor_WarpStatus()
                       : Format("Loading %s for ev%d: ", PlaceText(Ev(g_job.target).goPlace).c_str(), g_job.target) +
                             Vantor_WarpStatus();
        return;
    }
    if (GameRuns() && ingame_wrk.chapter == g_job.chapter)
        SetStage(g_job.stage + 1);
    else
        Finish("The new game did not start in " + label + ": " + Vantor_WarpStatus());
}

// Lets the chapter's start event play out for real. A chapter job is done then; a jump without a
// loading place works out here which events to settle, since SettleJump is not used on this route.
void StageChapterStart() {
    const std::string label = Label(g_job.chapter);
    if (!GameRuns()) return Finish("The game ended before the chapter came up.");
    if (GetCatalogue() == nullptr) {
        g_status = "Starting " + label + ": waiting for play...";
        return;
    }
    const int s = ChapterStartOf(g_job.chapter);
    if (s >= 0) {
        const int state = GetEvState(s);
        // The start event is over when it is in END or LOCK and its script has stopped too. In END
        // with the script still executing it keeps the stage waiting.
        if ((state != EV_STATE_END && state != EV_STATE_LOCK) || ScriptRuns(s)) {
            g_status = Format("Waiting for ev%d, the start of %s, to end...", s, label.c_str());
            if (g_job.stageFrames > kStartTimeout)
                Finish(Format("ev%d, the start of %s, never ended (%s).", s, label.c_str(), StateName(state)));
            return;
        }
    }
    if (g_job.kind == kKindChapter) return Finish(label + " started.");
    g_job.held = FastForward(g_job.target, g_job.chapter);
    Heading();
}

// Follows a direct load. Ready means normal play, an opened chapter root, and the other children
// of the setup root past DORMANT with their scripts finished, so that setup work does not run on
// top of the replay below.
void StageChapterOpen() {
    const std::string label = Label(g_job.chapter);
    if (!GameRuns()) return Finish("The game ended before the chapter came up.");
    const int root = g_catalogue_valid && g_job.chapter >= 0 && g_job.chapter <= 14
                         ? g_catalogue.chapterRoot[g_job.chapter]
                         : -1;
    bool ready = g_catalogue_valid && Vantor_WarpInPlay() && root >= 0 && Opened(GetEvState(root));
    if (ready) {
        for (int child : Ev(kSetupRoot).children) {
            bool is_root = false;
            // Chapter roots are siblings of the setup events under the same parent. They are left
            // out of the test, as the roots of other chapters need not have opened.
            for (int r : g_catalogue.chapterRoot) is_root |= r == child;
            if (!is_root && (GetEvState(child) <= EV_STATE_DORMANT || ScriptRuns(child))) ready = false;
        }
    }
    if (!ready) {
        g_status = Format("Waiting for ev%d, %s, to open...", root, label.c_str());
        if (g_job.stageFrames > kOpenTimeout) Finish(Format("ev%d, %s, never opened.", root, label.c_str()));
        return;
    }
    const int s = ChapterStartOf(g_job.chapter);
    // SettleJump forced the start event to its end instead of playing it, so its commands are
    // replayed here, for the world the target's area belongs to. Heading leaves this stage in the
    // same frame, which keeps the replay to one run.
    if (s >= 0) Replay(s, Vantor_WarpWorldOf(Ev(g_job.target).goPlace.area));
    Heading();
}

void StageTeleport() {
    if (!Vantor_WarpInPlay()) {
        g_status = "Waiting for normal play...";
        return;
    }
    // Nothing moves while an event or a message holds the player, unless Proceed was given; that
    // permission is used up on the next line.
    if (HeldByEvents()) return;
    g_job.proceed = false;
    if (Here(g_job.place))
        Finish("Already at " + PlaceText(g_job.place) + ".");
    else
        Teleport(g_job.place);
}

// Lifts the locks and the black screen a skipped event may have left, once
// nothing has happened for a while; true while it holds the frame.
bool ReleaseLeftovers() {
    const PLYR_WRK* p = ingame_wrk.plyr;
    const bool locked = p != nullptr && ((p->flags & 1u) != 0 || IsPadLocked(0));
    const bool black = fade_ctrl.mode == 0 && fade_ctrl.alpha != 0;
    // Any sign of activity restarts the count: the release needs kQuietFrames frames in a row with
    // a lock or black screen, normal play, no busy event and no waiting message.
    if ((!locked && !black) || !Vantor_WarpInPlay() || AnyBusy() || GetEvWrkWaitFlg()) {
        g_job.quietFrames = 0;
        return false;
    }
    // Frames 1 to 24 hold the jump back without acting; frame 25 releases. The count then starts
    // again, so a lock that remains is tried again after another 25 frames.
    if (++g_job.quietFrames < kQuietFrames) return true;
    g_job.quietFrames = 0;
    if (locked) {
        // The two commands take opposite values: 0 for PLYR_LOCK and 1 for PLYR_PAD both give
        // control back.
        const int32_t lift[16] = {0};
        const int32_t unlock[16] = {1};
        RunCommand(g_job.target, OpcodeOf("PLYR_LOCK"), nullptr, lift);
        RunCommand(g_job.target, OpcodeOf("PLYR_PAD"), nullptr, unlock);
    }
    if (black) FadeInReq(0, 0, 0, 30);
    Vantor_LogPrintf("[events] released what a skipped event would have (locked %d, black %d)\n", locked ? 1 : 0,
                     black ? 1 : 0);
    return true;
}

// Conditions within a group must hold together, while groups are alternatives joined by "or". A
// failed condition is written in capitals so that it stands out in the log; a question mark means
// it was not judged.
std::string VerdictText(const std::vector<std::vector<LiveCond>>& groups) {
    std::string text;
    for (const auto& group : groups) {
        if (group.empty()) continue;
        std::string line;
        for (const LiveCond& c : group)
            Append(line, c.text + (c.verdict == 1 ? " yes" : c.verdict == 0 ? " NO" : " ?"));
        if (!text.empty()) text += " | or ";
        text += line;
    }
    return text;
}

void LogVerdict() {
    const PLYR_WRK* p = ingame_wrk.plyr;
    const std::string verdict = VerdictText(JudgeConditions(g_job.target, kOpen));
    // Facing is turned from radians to degrees: a rot[1] of 1.5707964 is logged as 90. Without a
    // player the numbers fall back to -1 or 0.
    Vantor_LogPrintf("[events] ev%d now: %s (area %d, floor %d, mh %d, at %.1f %.1f %.1f, facing %.0f)\n", g_job.target,
                     verdict.c_str(), GetPlyrAreaNo(), p ? int(p->floor) : -1, p ? int(p->mh_no) : -1,
                     p ? double(p->pos[0]) : 0.0, p ? double(p->pos[1]) : 0.0, p ? double(p->pos[2]) : 0.0,
                     p ? double(180.0f * p->rot[1] / 3.1415927f) : 0.0);
}

// Chooses afresh each frame from the live event states, with no stored position on the path.
// Events that open by themselves are therefore passed over, and coming back from a move needs no
// bookkeeping.
void StageJump() {
    const int target = g_job.target;
    if (GetEvState(target) != EV_STATE_IDLE && GetEvState(target) != EV_STATE_DORMANT)
        return Finish(Format("ev%d has started.", target));
    if (ReleaseLeftovers()) return;
    if (!Vantor_WarpInPlay()) {
        g_status = "Waiting for normal play...";
        return;
    }
    const std::vector<int> path = PathBelowChapter(target);
    size_t at = path.size();
    // Finds the first event on the path that has not started. With states RUN, IDLE, IDLE the
    // index is 1, so the second event is the one to open next and the third waits its turn.
    for (size_t i = 0; i < path.size() && at == path.size(); ++i) {
        const int s = GetEvState(path[i]);
        if (s == EV_STATE_IDLE || s == EV_STATE_DORMANT) at = i;
    }
    if (at == path.size()) return;
    const int n = path[at];
    const int parent = Ev(n).parent;
    // A child cannot open under a parent that is not open itself, so waiting on would never end;
    // the job stops and names the parent.
    if (parent >= 0 && !Opened(GetEvState(parent)))
        return Finish(Format("ev%d cannot open: ev%d, its parent, is %s.", n, parent, StateName(GetEvState(parent))));
    if (GetEvState(n) == EV_STATE_DORMANT) return Finish(Format("ev%d was parked when its part ended.", n));
    const int world_now = GameRuns() ? int(ingame_wrk.world) : -1;

    if (n != target) {
        Place place = Ev(n).place;
        bool wait = false;
        if (place.area < 0) {
            const int world = Ev(n).world;
            // No area is named, and the event asks for no world or for the one the player is in.
            // There is nowhere better to go, so just wait for its other conditions.
            if (world == -1 || world == world_now) {
                wait = true;
            } else {
                const Place& go = Ev(target).goPlace;
                // The event needs the other world. Prefer the target's own place if it lies there,
                // which saves a later hop; otherwise use that world's arrival area. For example,
                // world 0 with a target in the real world leads to area 1.
                if (go.area >= 0 && Vantor_WarpWorldOf(go.area) == (world != 0 ? 1 : 0)) {
                    place = go;
                } else {
                    place = Place{};
                    place.area = WorldArea(world);
                }
            }
        }
        // lastHop limits the job to one move for the same event in a row. Without it a player who
        // walks off, or who lands beside the rectangle, would be pulled back again and again.
        if (!wait && !Here(place) && n != g_job.lastHop) {
            if (HeldByEvents()) return;
            g_job.proceed = false;
            Place hop = place;
            // Looks down the rest of the path for rectangles in the same area; the last one found
            // wins. If this event names only area 12 and a later one a rectangle in area 12, the
            // player lands at that rectangle.
            for (size_t i = at; i < path.size(); ++i) {
                const Place& p = Ev(path[i]).place;
                if (p.rect >= 0 && p.area == place.area) hop = p;
            }
            g_job.lastHop = n;
            return Teleport(hop);
        }
        g_status = Format("Waiting for ev%d to open: %s.", n, Ev(n).summary.c_str());
        return;
    }

    if (!g_job.targetPlaced) {
        // Every earlier event on the path has started, so the player now goes to the target's own
        // place, or to the arrival area if it names just a world the player is not in.
        Place place = Ev(target).goPlace;
        if (place.area < 0 && Ev(target).world >= 0 && Ev(target).world != world_now) {
            place = Place{};
            place.area = WorldArea(Ev(target).world);
        }
        if (place.area < 0 || Here(place)) {
            g_job.targetPlaced = true;
        } else {
            if (HeldByEvents()) return;
            g_job.proceed = false;
            // Set before the move, because stage 6 returns to stage 5 and this function runs
            // again; the target is placed once and the player may then walk freely.
            g_job.targetPlaced = true;
            return Teleport(place);
        }
    }
    // States kept back by FastForward are applied only now that the player is in place, and once
    // per job. Events that have started by themselves meanwhile keep their state.
    if (!g_job.heldForced) {
        for (const auto& [e, state] : g_job.held) {
            const int now = GetEvState(e);
            if (now == EV_STATE_IDLE || now == EV_STATE_DORMANT) Force(e, state);
        }
        g_job.heldForced = true;
    }
    g_status = Format("At ev%d -- waiting for it: %s.", target, Ev(target).summary.c_str());
    ++g_job.judgeLogs;
    // Logs the judged conditions on the first waiting frame and again on the 50th, when those that
    // needed some frames to come true have had time to.
    if (g_job.judgeLogs == 1 || g_job.judgeLogs == 50) LogVerdict();
}

// A teleport ends here and reports whether the player really arrived. A jump goes back to stage 5
// without that check, and StageJump decides what comes next.
void StageMove() {
    const std::string where = PlaceText(g_job.place);
    if (!Vantor_WarpIdle() || !Vantor_WarpInPlay()) {
        g_status = "Going to " + where + ": " + Vantor_WarpStatus();
        if (g_job.stageFrames > kMoveTimeout) Finish(std::string("The move did not finish: ") + Vantor_WarpStatus());
        return;
    }
    if (g_job.kind == kKindTeleport) {
        if (Here(g_job.place))
            Finish("Moved to " + where + ".");
        else
            Finish("Moved near " + where + ": " + Vantor_WarpStatus());
        return;
    }
    SetStage(5);
}

// Splits the value at commas into verb and number, with "jump" where no verb is given.
// "chapter:3,go:412,77" queues chapter 3, go 412 and jump 77. Text that is not a number reads as
// 0.
void ReadEnvironment() {
    g_env_read = true;
    const char* value = std::getenv("VANTOR_EVENT");
    if (value == nullptr) return;
    const std::string text = value;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t colon = piece.find(':');
        if (colon == std::string::npos)
            g_env.emplace_back("jump", int(std::strtol(piece.c_str(), nullptr, 10)));
        else
            g_env.emplace_back(piece.substr(0, colon), int(std::strtol(piece.c_str() + colon + 1, nullptr, 10)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void RunEnvironment() {
    // Entries run strictly in order: the front one waits until the job before it has ended and the
    // warp engine is idle.
    if (g_env.empty() || Busy() || !Vantor_WarpIdle()) return;
    const auto& [verb, number] = g_env.front();
    bool called = false;
    if (verb == "chapter" && CanStartChapter(nullptr)) {
        StartChapter(number);
        // Jump and go also wait for the catalogue, since JumpToEvent and TeleportToEvent return
        // without a word when there is none and the entry would be lost.
        called = true;
    } else if (verb == "jump" && GetCatalogue() != nullptr && CanStartChapter(nullptr)) {
        JumpToEvent(number);
        called = true;
    } else if (verb == "go" && GetCatalogue() != nullptr && CanTeleport(nullptr) && Vantor_WarpInPlay()) {
        TeleportToEvent(number);
        called = true;
    }
    if (!called) return;
    // verb and number are references into the front entry, so they must be used before pop_front
    // destroys it.
    Vantor_LogPrintf("[events] VANTOR_EVENT: %s %d\n", verb.c_str(), number);
    g_env.pop_front();
}

}  // namespace

VantorWarpSpot SpotOf(const Place& place) {
    VantorWarpSpot spot{place.area, place.rect, -1, -32768, 0, place.facing, 0, 0, 0};
    // Without a rectangle the area's scripted spot replaces the whole spot. Failing that, the
    // rectangle of the area's lowest event is used as the label.
    if (place.rect < 0) {
        const auto scripted = g_spawn.find(place.area);
        if (scripted != g_spawn.end()) {
            spot = scripted->second;
        } else {
            const auto rect = g_area_label.find(place.area);
            if (rect != g_area_label.end()) spot.rect_label = rect->second;
        }
    }
    // The point to look at counts only when the place gives no facing of its own; -1000 marks
    // that.
    if (place.hasSightPoint && place.facing == -1000) {
        spot.face_point = 1;
        spot.look_x = place.sightX;
        spot.look_z = place.sightZ;
    }
    return spot;
}

bool Here(const Place& place) {
    const PLYR_WRK* p = ingame_wrk.plyr;
    if (p == nullptr || GetPlyrAreaNo() != place.area) return false;
    // A place without a rectangle is reached as soon as the area matches; with one, the player's
    // position and floor must lie inside it.
    if (place.rect < 0) return true;
    return MrecIsInEvent(p->pos, place.rect, p->floor) != 0;
}

// True keeps the caller from teleporting this frame. It also sets holding, which lets CanProceed
// offer the override. Callers clear proceed once they get past, so one Proceed covers one
// teleport.
bool HeldByEvents() {
    for (int e = 0; e < kEventCount; ++e) {
        const int s = GetEvState(e);
        if (!(s == EV_STATE_OPEN || s == EV_STATE_RUN || (s == EV_STATE_END && ScriptRuns(e)))) continue;
        if (g_job.proceed) {
            g_job.holding = false;
            return false;
        }
        g_job.holding = true;
        g_status = Format("Waiting for ev%d to finish before teleporting.", e);
        return true;
    }
    if (GetEvWrkWaitFlg() && !g_job.proceed) {
        g_job.holding = true;
        g_status = "Waiting for a message to close before teleporting.";
        return true;
    }
    g_job.holding = false;
    return false;
}

// Passed to Vantor_WarpJump as a callback, so it reads the target and chapter from g_job. The
// start event is ended before FastForward runs, and what FastForward returns stays in the job
// until StageJump has placed the player.
void SettleJump() {
    const int s = ChapterStartOf(g_job.chapter);
    if (s >= 0) CompulsionSetEventState(s, EV_STATE_END);
    g_job.held = FastForward(g_job.target, g_job.chapter);
}

void Step() {
    std::vector<std::function<void()>> commands;
    // Swapped out before running, so a command that queues another one cannot disturb this loop;
    // the new one waits for the next frame.
    commands.swap(g_commands);
    for (auto& command : commands) command();
    if (!g_env_read) ReadEnvironment();
    RunEnvironment();
    // Logged before the stage runs, so a status set by a stage appears in the log one frame later,
    // and one replaced within the same frame does not appear.
    if (g_status != g_logged) {
        Vantor_LogPrintf("[events] %s\n", g_status.c_str());
        g_logged = g_status;
    }
    if (g_job.stage == 0) return;
    if (g_job.target >= 0 && !g_catalogue_valid) return;  // a target needs the catalogue its job began on
    ++g_job.stageFrames;
    switch (g_job.stage) {
    case 1:
    case 3: StageNewGame(); break;
    case 2: StageChapterStart(); break;
    case 4: StageChapterOpen(); break;
    case 5: g_job.kind == kKindTeleport ? StageTeleport() : StageJump(); break;
    case 6: StageMove(); break;
    default: Finish("Cancelled."); break;
    }
}

void ResetJumps() {
    g_job = Job{};
    g_status = kFirstStatus;
    g_logged.clear();
    g_commands.clear();
    g_env.clear();
    g_env_read = false;
}

bool CanStartChapter(const char** reason) {
    const char* why = nullptr;
    if (Busy())
        why = "A jump is already under way.";
    else if (!Vantor_WarpIdle())
        why = "The start point window is busy.";
    else if (!GameRuns() && !Vantor_WarpAtTitle())
        why = "Only from the title screen or a game.";
    // reason may be null when the caller wants just the answer; otherwise it is set to null if the
    // start is possible.
    if (reason) *reason = why;
    return why == nullptr;
}

bool CanTeleport(const char** reason) {
    const char* why = nullptr;
    if (Busy())
        why = "A jump is already under way.";
    else if (!Vantor_WarpIdle())
        why = "The start point window is busy.";
    else if (!GameRuns())
        why = "Only in a game.";
    if (reason) *reason = why;
    return why == nullptr;
}

void StartChapter(int chapter) {
    if (chapter < 0 || chapter > 14 || !CanStartChapter(nullptr)) return;
    Begin(kKindChapter, chapter, -1, 1);
}

void JumpToEvent(int event) {
    const Catalogue* c = GetCatalogue();
    if (c == nullptr || !ValidId(event) || !CanStartChapter(nullptr)) return;
    const Event& ev = c->events[size_t(event)];
    if (ev.chapter < 0) {
        g_status = Format("ev%d is in no chapter's tree; Go takes the player to it.", event);
        return;
    }
    // The chapter's root and its start event are reached by simply starting the chapter, so no
    // path has to be walked.
    if (c->chapterRoot[ev.chapter] == event || ev.isChapterStart)
        Begin(kKindChapter, ev.chapter, -1, 1);
    else
        Begin(kKindJump, ev.chapter, event, ev.goPlace.area >= 0 ? 3 : 1);
}

void TeleportToEvent(int event) {
    const Catalogue* c = GetCatalogue();
    if (c == nullptr || !ValidId(event) || !CanTeleport(nullptr)) return;
    const Place& go = c->events[size_t(event)].goPlace;
    if (go.area < 0) {
        g_status = Format("ev%d names no place to go to.", event);
        return;
    }
    // Filled by hand instead of through Begin, whose status speaks of starting a chapter; chapter
    // stays -1 here.
    g_job = Job{};
    g_job.kind = kKindTeleport;
    g_job.stage = 5;
    g_job.target = event;
    g_job.place = go;
    g_status = "Going to " + PlaceText(go) + "...";
}

bool Busy() { return g_job.stage != 0; }

const std::string& Status() { return g_status; }

bool CanProceed() { return Busy() && g_job.holding && !g_job.proceed; }

void Proceed() { g_job.proceed = true; }

// Drops the job only. Forced states already queued in g_commands still run at the next step.
void Cancel() {
    if (Busy()) Finish("Cancelled.");
}

void ForceStart(int event) {
    if (!GameRuns() || !ValidId(event)) return;
    g_commands.emplace_back([event] { Req_CompulsionSetEventState(event, event, EV_STATE_OPEN); });
    g_status = Format("ev%d will start in the next event pass.", event);
}

void Rearm(int event) {
    if (!GameRuns() || !ValidId(event)) return;
    g_commands.emplace_back([event] { Req_CompulsionSetEventState(event, event, EV_STATE_IDLE); });
    g_status = Format("ev%d will be waiting again from the next event pass.", event);
}

void ForceEnd(int event) {
    if (!GameRuns() || GetCatalogue() == nullptr || !ValidId(event)) return;
    // The status is set inside the command, because only Force can tell whether the event was
    // ended or left alone as running.
    g_commands.emplace_back([event] {
        g_status = Force(event, EV_STATE_END) ? Format("ev%d marked as ended.", event)
                                              : Format("ev%d is running; it was left alone.", event);
    });
}

}  // namespace VantorEvents

void Vantor_EventsFrame() { VantorEvents::Step(); }
