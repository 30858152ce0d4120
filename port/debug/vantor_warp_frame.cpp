// The per-frame entry and the start-up variables of the warp engine.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/effect/effect_mapsky.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/item.h"
#include "game/menu/memo.h"
#include "game/menu/puzzle.h"
#include "game/player/player.h"
#include "port/debug/vantor_warp_internal.h"
#include "port/debug/vantor_warp_window.h"
#include "vantor/vantor_log.h"

namespace VantorWarp {

namespace {

// Commands wait here until the next Vantor_WarpFrame, which runs them in the order they were
// queued.
std::vector<std::function<void()>> g_commands;
bool g_env_done = false;

// Counts a follow-up down in play; true on the frame it reaches 0.
bool CountDown(int& frames) {
    // Frames outside play do not count: a counter at 3 stays at 3 through a menu and goes on when
    // play resumes. 0 means not armed, so a finished counter gives true once and then stays quiet.
    if (frames <= 0 || !InPlay()) return false;
    return --frames == 0;
}

// Reads four floats from the source, then sets the fourth to 0 whatever it held.
void SkyRecord(const float* from) {
    std::memcpy(g_follow.sky_pos, from, sizeof g_follow.sky_pos);
    g_follow.sky_pos[3] = 0.0f;
}

void FollowUpSteps() {
    // A running countdown goes first in play: a save request made meanwhile waits and is cleared
    // by the countdown's own save, so the two give one snapshot. Out of play the request is taken
    // at once and SaveSnapshot answers it with a status text.
    if (g_follow.save_after > 0 && InPlay()) {
        if (--g_follow.save_after == 0) {
            SaveSnapshot();
            g_follow.save_request = false;
        }
    } else if (g_follow.save_request) {
        g_follow.save_request = false;
        SaveSnapshot();
    }
    if (CountDown(g_follow.fill_after)) {
        for (int item = 0; item <= 68; ++item) ItemSetNum(item, 3, 0);
        for (int memo = 0; memo <= 32; ++memo) MemoSetStatus(memo, 1);
        Vantor_LogPrintf("[warp] the full inventory\n");
    }
    if (CountDown(g_follow.phase_after)) {
        GPhaseCtrlRequest(int16_t(g_follow.phase_id), 0);
        Vantor_LogPrintf("[warp] phase %d\n", g_follow.phase_id);
    }
    if (CountDown(g_follow.puzzle_after)) {
        const WarpParams& p = g_follow.puzzle;
        // The default item of -1 leaves the inventory alone. The item and the board are set before
        // the puzzle phase is requested.
        if (p.item >= 0) ItemSetNum(p.item, 1, 0);
        PuzzleSet(p.puzzle, p.pidx);
        GPhaseCtrlRequest(kPhaseStoryPuzzle, 0);
        Vantor_LogPrintf("[warp] puzzle %d board %d (item %d)\n", p.puzzle, p.pidx, p.item);
    }
    if (CountDown(g_follow.clear_after)) {
        RunEventCommand(kCmdGameClearId, g_follow.clear_ending);
        Vantor_LogPrintf("[warp] game clear (ending %d)\n", g_follow.clear_ending);
    }
    if (CountDown(g_follow.sky_after)) {
        SkyRecord(g_follow.sky_mode == 2 ? gra3dcamGetPosition() : Player()->pos);
        EffMapSkyReq(g_follow.sky_pos);
        Vantor_LogPrintf("[warp] map sky at (%.0f, %.0f, %.0f)\n", g_follow.sky_pos[0], g_follow.sky_pos[1],
                         g_follow.sky_pos[2]);
    }
    // In mode 2 the record goes on following the camera on each frame of play after the countdown
    // has ended; in the other modes it keeps the player's position from the moment of the request.
    if (g_follow.sky_after == 0 && g_follow.sky_mode == 2 && InPlay()) SkyRecord(gra3dcamGetPosition());
}

// The number at the start of a value; 0 when there is none.
int ValueOf(const char* text) { return int(std::strtol(text, nullptr, 10)); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// The chapter is looked up before the list is walked, so its row only supplies defaults and an
// explicit area or world wins wherever it stands: "area=12,chapter=3" takes the world of row 3 but
// keeps area 12.
bool ParseWarpVariable(const char* text, WarpParams* out) {
    WarpParams p;
    p.area = 1;
    p.world = 0;
    p.chapter = 0;
    p.spawn_mode = 0;
    if (const char* chapter = std::strstr(text, "chapter=")) {
        p.chapter = ValueOf(chapter + 8);
        // Only the row index is clamped: "chapter=20" takes area and world from row 14 while the
        // chapter itself stays 20.
        const ChapterStart& row = kChapterStart[Clamp(p.chapter, 0, 14)];
        p.area = row.area;
        p.world = row.world;
    }
    bool requested = false;
    bool place = false;
    std::string items = text;
    size_t start = 0;
    // The last item ends at the text's size, which puts start one past it and ends the loop:
    // "area=3" has size 6, so start becomes 7. An empty item, as after a trailing comma, has no
    // "=" and is skipped.
    while (start <= items.size()) {
        size_t end = items.find(',', start);
        if (end == std::string::npos) end = items.size();
        const std::string item = items.substr(start, end - start);
        start = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = item.substr(0, eq);
        const int v = ValueOf(item.c_str() + eq + 1);
        // Handled before the request mark, so "cleared=2" alone sets the marking and starts no
        // warp.
        if (key == "cleared") {
            SetCleared(Clamp(v, 0, 3));
            continue;
        }
        requested = true;
        if (key == "area") p.area = v;
        else if (key == "side") p.side = v;
        else if (key == "world") p.world = v;
        else if (key == "chapter") p.chapter = v;
        else if (key == "player") p.player = v;
        else if (key == "db") p.db = v;
        else if (key == "stop") p.stop = v;
        else if (key == "cat") {
            // This item also sets the area, so order counts: "cat=2,area=5" ends in area 5, while
            // "area=5,cat=2" ends in the label's area. The label is stored unclamped.
            p.cat_label = v;
            p.spawn_mode = 2;
            p.area = kCatLabel[Clamp(v, 0, 5)].area;
        } else if (key == "x") {
            p.x = v;
            place = true;
        } else if (key == "z") {
            p.z = v;
            place = true;
        } else if (key == "rot") p.rot = v;
        else if (key == "tp") p.tp = v;
        else if (key == "snap") p.snap = v;
        else if (key == "puzzle") p.puzzle = v;
        else if (key == "pidx") p.pidx = v;
        else if (key == "item") p.item = v;
        else if (key == "fill") p.fill = v;
        else if (key == "phase") p.phase = v;
        else if (key == "clear") p.clear = v;
        else if (key == "sky") p.sky = v;
    }
    // Decided after the loop so that a coordinate beats a cat label in either order. One
    // coordinate is enough: "x=10" leaves z at its default of 39.
    if (place) p.spawn_mode = 1;
    *out = p;
    return requested;
}

void ReadEnvironment() {
    bool warped = false;
    const char* warp = std::getenv("VANTOR_WARP");
    if (warp && *warp) {
        WarpParams p;
        if (ParseWarpVariable(warp, &p)) {
            RequestWarp(p);
            // Looks at the job itself, so the snapshot variable still gets its turn when the
            // request left no warp job.
            warped = g_job.kind == kJobWarp;
        }
    }
    const char* snapshot = std::getenv("VANTOR_SNAPSHOT");
    if (warped || !snapshot || !*snapshot) return;
    std::filesystem::path path = snapshot;
    std::error_code ec;
    // The text is tried as a path first and then as a name inside the snapshot folder.
    if (!std::filesystem::exists(path, ec)) path = UserPath(std::string(kSnapFolder) + "/" + snapshot, false);
    SnapEntry entry;
    entry.path = path.string();
    const std::string text = snapshot;
    entry.name = text.empty() || text.back() == '/' ? std::string() : path.filename().string();
    RequestLoad(entry);
}

void QueueCommand(std::function<void()> command) { g_commands.push_back(std::move(command)); }

// Also rearms the environment, so the next frame reads both variables again.
void ResetFrameQueue() {
    g_commands.clear();
    g_env_done = false;
}

}  // namespace VantorWarp

using namespace VantorWarp;

// Follow-ups are stepped before the job, so a countdown armed during RunJob takes its first step
// on a later frame.
void Vantor_WarpFrame() {
    if (!g_env_done) {
        g_env_done = true;
        ReadEnvironment();
    }
    std::vector<std::function<void()>> commands;
    // The queue is emptied before its commands run: one that queues another adds to g_commands,
    // not to the vector being walked, and the new one runs next frame.
    commands.swap(g_commands);
    for (auto& command : commands) command();
    FollowUpSteps();
    KeepCleared();
    RunJob();
    // Unlike the follow-ups this counts every frame, in play or not; only the log line depends on
    // the phase.
    if (g_cat_log_frames > 0 && --g_cat_log_frames == 0 && ChainHas(kPhaseStoryMain)) LogCat("4 s later");
    RunTeleport();
}
