// The "Start point / snapshots" window. Its buttons queue commands that the
// next game frame runs; nothing here changes the game while it draws.
#include "port/debug/vantor_warp_window.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/player/cat_ctrl.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "port/debug/vantor_warp_internal.h"

namespace VantorWarp {

namespace {

// The map room number of each area 0..59.
int AreaRoom(int area) {
    // Each range is one run of consecutive rooms: area 7 gives 201, area 19 gives 213, area 20
    // starts again at 301, and areas 47 to 52 give 1 to 6.
    if (area >= 1 && area <= 6) return 100 + area;
    if (area >= 7 && area <= 19) return 201 + area - 7;
    if (area >= 20 && area <= 27) return 301 + area - 20;
    if (area >= 28 && area <= 37) return 401 + area - 28;
    if (area >= 38 && area <= 46) return 501 + area - 38;
    if (area >= 47 && area <= 52) return area - 46;
    // Area 0 and areas 53 to 59 end here; AreaLabel shows the 0 as "(no map room)".
    return 0;
}

const char* const kDifficulty[4] = {"Easy", "Normal", "Hard", "Nightmare"};

// The index is the value GetEvState returns. The buttons in DrawEvents write two of these states
// themselves, 0 to reopen an event and 5 to end it.
const char* EventStateName(int state) {
    static const char* const kNames[7] = {"waiting to open", "init",      "running", "waiting to end",
                                          "suspended",       "ended",     "locked"};
    return state >= 0 && state <= 6 ? kNames[state] : "?";
}

// The choices of a fresh window, and also the base DrawWarp returns to when another chapter is
// picked. Fields not set here keep the defaults of WarpParams.
WarpParams WindowStart() {
    WarpParams p;
    p.area = 47;
    p.side = 0;
    p.world = 1;
    p.chapter = 2;
    p.spawn_mode = 0;
    return p;
}

// The widgets' values between frames, since ImGui leaves their storage to the caller. Queued
// commands run after drawing, so they capture copies and do not read this.
struct WindowState {
    // False until the first draw has filled ui from WindowStart. ResetFrame clears it, so the next
    // draw fills ui again.
    bool ui_set = false;
    WarpParams ui;
    WarpParams teleport;
    int event_id = 2;
    bool stop_events = false;
    int difficulty = 1;
    int ending = 0;
    int cat_label = 0;
    // Path of the snapshot whose Delete was pressed once; empty when none is. It is a path and not
    // a row number, so the mark stays with its file when the rows change.
    std::string delete_armed;
    bool sized = false;
};
WindowState g_window;

void AreaLabel(int area, char* text, size_t size) {
    const int room = area >= 0 && area <= 59 ? AreaRoom(area) : 0;
    if (area >= 47 && area <= 52) {
        std::snprintf(text, size, "%2d  house room %d", area, room);
    } else if (area >= 1 && area <= 59 && room != 0) {
        std::snprintf(text, size, "%2d  manor room %d", area, room);
    } else {
        std::snprintf(text, size, "%2d  (no map room)", area);
    }
}

// world may be null, as for the teleport, which picks only an area. Otherwise choosing an area
// also sets the world that belongs to it, so the two agree.
void DrawAreaCombo(const char* label, int* area, int* world) {
    char shown[48];
    AreaLabel(*area, shown, sizeof shown);
    // EndCombo may be called only when BeginCombo returned true, hence the early return.
    if (!ImGui::BeginCombo(label, shown)) return;
    for (int i = 0; i < 59; ++i) {
        // Lists areas 47 to 59 first and then 1 to 46: i = 0 gives 47, i = 12 gives 59, i = 13
        // gives 1 and i = 58 gives 46. Area 0 is not offered.
        const int a = i < 13 ? 47 + i : i - 12;
        char text[48];
        AreaLabel(a, text, sizeof text);
        if (ImGui::Selectable(text, a == *area)) {
            *area = a;
            if (world) *world = Vantor_WarpWorldOf(a);
        }
    }
    ImGui::EndCombo();
}

// Edits p in place. The teleport passes false for offer_game_spot, which leaves out mode 0; the x,
// z and label widgets appear only for the mode they serve.
void DrawSpawn(WarpParams& p, bool offer_game_spot) {
    if (offer_game_spot) {
        ImGui::RadioButton("Where the game puts her", &p.spawn_mode, 0);
        ImGui::SameLine();
    }
    ImGui::RadioButton("Room x / z", &p.spawn_mode, 1);
    ImGui::SameLine();
    ImGui::RadioButton("Beside a cat label", &p.spawn_mode, 2);
    if (p.spawn_mode == 1) {
        ImGui::DragInt("x", &p.x, 1.0f, -2000, 2000);
        ImGui::DragInt("z", &p.z, 1.0f, -2000, 2000);
        ImGui::DragInt("facing", &p.rot, 1.0f, -180, 360);
    } else if (p.spawn_mode == 2) {
        ImGui::SetNextItemWidth(160);
        // Moving the slider also sets the area to the label's own and the world to 1. Choosing the
        // radio button alone does not, which is why DrawTeleport looks the area up again when its
        // button is pressed.
        if (ImGui::SliderInt("Cat label", &p.cat_label, 0, 5)) {
            p.world = 1;
            // The index is clamped because ImGui sliders also take typed values, which may lie
            // outside 0..5.
            p.area = kCatLabel[p.cat_label < 0 ? 0 : p.cat_label > 5 ? 5 : p.cat_label].area;
        }
        ImGui::SameLine();
        ImGui::TextDisabled("area %d", kCatLabel[p.cat_label < 0 ? 0 : p.cat_label > 5 ? 5 : p.cat_label].area);
    }
}

void DrawWarp() {
    WarpParams& ui = g_window.ui;
    ImGui::SetNextItemWidth(200);
    // A new chapter brings its own area and world from kChapterStart and resets the side and the
    // spawn to the defaults. The player and the db, stop and tp options are carried over, as they
    // do not depend on the chapter.
    if (ImGui::SliderInt("Chapter", &ui.chapter, 0, 14)) {
        const WarpParams start = WindowStart();
        const ChapterStart& row = kChapterStart[ui.chapter < 0 ? 0 : ui.chapter > 14 ? 14 : ui.chapter];
        WarpParams next = start;
        next.chapter = ui.chapter;
        next.area = row.area;
        next.world = row.world;
        next.player = ui.player;
        next.db = ui.db;
        next.stop = ui.stop;
        next.tp = ui.tp;
        ui = next;
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip(
            "ingame_wrk.b01 at the start. The chapter's event (under event 88)\nopens and runs its start event, the "
            "developers' chapter select:\nit moves the world, the area and Ysa as the story would.");
    }
    // Looked up after the slider, so that the text below already describes a chapter changed in
    // this frame.
    const ChapterStart& row = kChapterStart[ui.chapter < 0 ? 0 : ui.chapter > 14 ? 14 : ui.chapter];
    ImGui::TextDisabled("start event %d: %s", row.event, row.text);
    if (ImGui::TreeNode("Load first into (the start event may move her on)")) {
        DrawAreaCombo("Area", &ui.area, &ui.world);
        ImGui::RadioButton("Dream (manor)", &ui.world, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Real world (house)", &ui.world, 1);
        ImGui::RadioButton("Day", &ui.side, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Night", &ui.side, 1);
        ImGui::SameLine();
        ImGui::TextDisabled("(map side)");
        ImGui::RadioButton("Ysa", &ui.player, 0);
        ImGui::SameLine();
        ImGui::RadioButton("Lessa", &ui.player, 1);
        ImGui::SameLine();
        ImGui::RadioButton("Ivo", &ui.player, 2);
        DrawSpawn(ui, true);
        ImGui::TreePop();
    }
    // tp holds both the option and its value: -1 means no teleport afterwards, 0 to 5 is the cat
    // label to use. Ticking the box starts at label 0.
    bool then = ui.tp >= 0;
    if (ImGui::Checkbox("Then teleport beside the cat's label", &then)) ui.tp = then ? 0 : -1;
    if (ui.tp >= 0) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(120);
        ImGui::SliderInt("##then", &ui.tp, 0, 5);
    }
    bool db = ui.db != 0;
    if (ImGui::Checkbox("NL3's debug event file", &db)) ui.db = db ? 1 : 0;
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip(
            "EVENT_DB_OBJ instead of EVENT_OBJ: the developers' debug start\nevent 1746 opens instead of 1060 (fade "
            "in, control, camera\nunlocked, random ghosts on). Everything else is the same file.");
    }
    ImGui::SameLine();
    bool stop = ui.stop != 0;
    if (ImGui::Checkbox("Stop events", &stop)) ui.stop = stop ? 1 : 0;
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip(
            "EventSetStop(1): no event program or condition runs (NPCs, the\ncat and the map still do; the cat stays "
            "off unless switched on\nbelow, since event 5 does it). Use Events below to run one.");
    }
    // The label follows g_job, so it reads "Warping..." as long as a warp is the current job.
    if (ImGui::Button(g_job.kind == kJobWarp ? "Warping..." : "Start here")) RequestWarp(ui);
    ImGui::SameLine();
    ImGui::TextDisabled("(through the title, as New Game; a running game is left first)");
}

void DrawTeleport() {
    WarpParams& p = g_window.teleport;
    DrawAreaCombo("To area", &p.area, nullptr);
    DrawSpawn(p, false);
    // One teleport at a time: a second press would overwrite g_tp while the first is still
    // pending.
    ImGui::BeginDisabled(!InPlay() || g_tp.pending);
    if (ImGui::Button("Teleport")) {
        // The command runs on the next game frame, so it takes a copy that later edits in the
        // window cannot reach.
        WarpParams copy = p;
        // With a cat label the label's area wins over the "To area" choice, which may have been
        // changed after the label was picked.
        if (copy.spawn_mode == 2) copy.area = kCatLabel[copy.cat_label < 0 ? 0 : copy.cat_label > 5 ? 5 : copy.cat_label].area;
        QueueCommand([copy] {
            // Starts from a blank Teleport so that nothing of the previous one is carried into
            // this one.
            g_tp = Teleport{};
            g_tp.pending = true;
            g_tp.state = 1;
            g_tp.delay = 0;
            g_tp.params = copy;
        });
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("(the room loads as AREA_CHANGE; events keep running)");
}

void DrawSnapshots() {
    RefreshList();
    ImGui::BeginDisabled(!InPlay());
    // Only raises a request; the snapshot is not written while the window draws.
    if (ImGui::Button("Save snapshot now")) g_follow.save_request = true;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Refresh")) MarkListDirty();
    ImGui::SameLine();
    ImGui::TextDisabled("(user folder/%s)", kSnapFolder);
    std::vector<SnapEntry>& rows = Snapshots();
    if (rows.empty()) {
        ImGui::TextDisabled("No snapshots yet.");
        return;
    }
    // EndTable belongs only to a BeginTable that returned true.
    if (!ImGui::BeginTable("snaps", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SnapEntry& row = rows[i];
        // The rows repeat the same button labels, and ImGui tells widgets apart by label, so each
        // row needs its own id scope. PopID must be reached on every pass.
        ImGui::PushID(int(i));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(row.name.c_str());
        ImGui::TableNextColumn();
        // The head's fields are shown only for a loadable row; otherwise their place is taken by
        // the reason it cannot be loaded.
        if (row.loadable) {
            ImGui::Text("area %d %s, chapter %d, %02d:%02d:%02d", row.head.area, row.head.world == 1 ? "real" : "dream",
                        row.head.chapter, row.head.hours, row.head.minutes, row.head.seconds);
        } else {
            ImGui::TextUnformatted("another build's layout");
        }
        ImGui::TableNextColumn();
        // Loading waits until no job is running, whether that job is a warp or another load.
        ImGui::BeginDisabled(!row.loadable || g_job.kind != kJobNone);
        if (ImGui::SmallButton("Load")) {
            // The whole row is copied, since the list may have been rebuilt by the time the
            // command runs.
            const SnapEntry copy = row;
            QueueCommand([copy] { RequestLoad(copy); });
        }
        ImGui::EndDisabled();
        ImGui::TableNextColumn();
        // Deleting takes two presses: the first arms this path and the button becomes "Sure?", the
        // second removes the file. Pressing Delete on another row moves the mark there, so at most
        // one path is armed.
        if (g_window.delete_armed == row.path) {
            if (ImGui::SmallButton("Sure?")) {
                // The error_code form of remove reports a failure without throwing, so a file that
                // is locked or already gone does not end the frame with an exception.
                std::error_code ec;
                std::filesystem::remove(row.path, ec);
                MarkListDirty();
                g_window.delete_armed.clear();
            }
        } else if (ImGui::SmallButton("Delete")) {
            g_window.delete_armed = row.path;
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void DrawEvents() {
    ImGui::SetNextItemWidth(120);
    ImGui::DragInt("Event", &g_window.event_id, 1.0f, 0, 1780);
    // The drag's limits do not hold for typed values, so the id is brought into 0..1780 before the
    // event calls below use it.
    if (g_window.event_id < 0) g_window.event_id = 0;
    if (g_window.event_id > 1780) g_window.event_id = 1780;
    // The event's state is read only while the story phase is in the phase chain; before that only
    // the number can be edited.
    if (!ChainHas(kPhaseStoryMain)) {
        ImGui::TextDisabled("(in game only)");
        return;
    }
    const int e = g_window.event_id;
    ImGui::SameLine();
    ImGui::Text("%s, ran %d time(s)", EventStateName(GetEvState(e)), GetEvExeCount(e));
    ImGui::BeginDisabled(!InPlay());
    if (ImGui::Button("Open (post its conditions)")) {
        // Both steps sit in one command so that they run together and in this order: the event is
        // put back to 0, "waiting to open", before its open condition is posted.
        QueueCommand([e] {
            SetEventState(e, 0);
            EventSetOpenCondition(e);
        });
    }
    ImGui::SameLine();
    if (ImGui::Button("Start now")) QueueCommand([e] { SetEventInitStatus(e); });
    ImGui::SameLine();
    // State 5 is "ended" in EventStateName.
    if (ImGui::Button("Mark ended")) QueueCommand([e] { SetEventState(e, 5); });
    ImGui::EndDisabled();
    // Outside the disabled block above, so it also works when the story phase is active but InPlay
    // is false. The game is told only when the tick changes.
    if (ImGui::Checkbox("Stop events now", &g_window.stop_events)) {
        const int stop = g_window.stop_events ? 1 : 0;
        QueueCommand([stop] { EventSetStop(stop); });
    }
}

// Cleared() carries two things in one number: a negative value means not cleared, otherwise it is
// the difficulty of the clear as an index into kDifficulty.
void DrawGameClear() {
    bool cleared = Cleared() >= 0;
    if (ImGui::Checkbox("Treat the game as cleared", &cleared)) SetCleared(cleared ? g_window.difficulty : -1);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    // The combo comes first in the condition so that it is drawn in either case. While the game is
    // not cleared a new choice is only remembered, and ticking the box above then applies it.
    if (ImGui::Combo("cleared on", &g_window.difficulty, kDifficulty, 4) && Cleared() >= 0) {
        SetCleared(g_window.difficulty);
    }
    ImGui::TextDisabled(
        "New Game then opens the start menu (extra mode, missions, gallery, costumes);\nHard (and Nightmare after a "
        "Hard clear) on the difficulty select. Kept until unticked.");
    static const char* const kEndings[2] = {"first", "other"};
    ImGui::SetNextItemWidth(120);
    ImGui::Combo("ending", &g_window.ending, kEndings, 2);
    ImGui::SameLine();
    ImGui::BeginDisabled(!InPlay());
    if (ImGui::Button("Play the game clear now")) {
        const int ending = g_window.ending;
        QueueCommand([ending] { RunEventCommand(kCmdGameClearId, ending); });
    }
    ImGui::EndDisabled();
}

// Shows one view of cat 0 taken at the start of the draw. The buttons change the cat through
// queued commands, so their effect appears in a later frame.
void DrawCat() {
    if (!ChainHas(kPhaseStoryMain)) {
        ImGui::TextDisabled("(in game only)");
        return;
    }
    const CAT_DEV_VIEW c = CatDevView(0);
    ImGui::Text("active %d  loaded %d  visible %d  run_act %d  type %d  acs %d", c.active, c.loaded, c.visible,
                c.run_act, c.type, c.acs);
    ImGui::Text("models: body %s, part %s, accessory %s", c.body ? "yes" : "no", c.part ? "yes" : "no",
                c.accessory ? "yes" : "no");
    ImGui::Text("area %d  pos (%.1f, %.1f, %.1f)  facing %.2f", c.area, c.pos[0], c.pos[1], c.pos[2], c.facing);
    ImGui::Text("act %d  label %d  step %d  move %d/%d  sub %d/%d  next %d", c.act, c.label, c.step, c.move,
                c.move_run, c.sub, c.sub_run, c.next);
    ImGui::Text("stay %d  idle %d step %d left %d  pet %d->%d  look %d eye %d  door %d", c.stay, c.idle, c.idle_step,
                c.idle_left, c.pet, c.pet_next, c.look, c.eye, c.door);
    ImGui::Text("motion %d / %d  fixed %d  locks %d%d%d%d%d%d", c.motion[0], c.motion[1], c.fixed, c.locks[0],
                c.locks[1], c.locks[2], c.locks[3], c.locks[4], c.locks[5]);
    ImGui::BeginDisabled(!InPlay());
    // Captured with the button's label, so the command does what the label said even if the cat's
    // state changes before it runs.
    const int active = c.active;
    if (ImGui::Button(active ? "Deactivate" : "Activate")) QueueCommand([active] { CatSetActive(0, active ? 0 : 1); });
    ImGui::SameLine();
    if (ImGui::Button("Create model")) QueueCommand([] { CatMdlCreate(0, -1, 1); });
    ImGui::SameLine();
    if (ImGui::Button("Restart acts")) QueueCommand([] { CatActRestart(0); });
    if (ImGui::Button("Bring to Ysa")) {
        // Nothing is captured: the player's position and facing are read when the command runs, so
        // the cat lands beside where she is then.
        QueueCommand([] {
            const PLYR_WRK* player = Player();
            const float r = player->rot[1];
            // A point 25 units ahead along the facing r: r = 0 adds 25 to z, and a quarter turn
            // adds 25 to x. The cat is given the same facing.
            const float pos[4] = {player->pos[0] + 25.0f * std::sin(r), player->pos[1], player->pos[2] + 25.0f * std::cos(r),
                                  player->pos[3]};
            CatSetPos(0, MapAreaNoGet(), pos, r);
        });
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    ImGui::SliderInt("##label", &g_window.cat_label, 0, 5);
    ImGui::SameLine();
    if (ImGui::Button("Put at label")) {
        const int label = g_window.cat_label;
        QueueCommand([label] { CatSetPosLabel(0, label); });
    }
    ImGui::EndDisabled();
}

void DrawHead() {
    ImGui::TextWrapped("%s", StatusText());
    const GPHASE_NODE* leaf = Leaf();
    ImGui::Text("Phase %d%s", leaf ? leaf->phase : -1, InPlay() ? " (play)" : "");
    // The player pointer is checked as well as the phase, because its position is read below.
    if (ChainHas(kPhaseStoryMain) && ingame_wrk.plyr) {
        ImGui::SameLine();
        // The cast shows the byte as signed, so a stored 255 prints as -1.
        ImGui::Text("| area %d side %d | %s | chapter %d (title %d) | player %d", MapAreaNoGet(), MapAreaSideGet(),
                    ingame_wrk.world == 1 ? "real" : "dream", ingame_wrk.chapter, int8_t(ingame_wrk.shown_chapter),
                    PlyrGetCurNo());
        const float* pos = ingame_wrk.plyr->pos;
        ImGui::Text("Ysa at (%.1f, %.1f, %.1f)", pos[0], pos[1], pos[2]);
        // A negative buffer number means there is no offset to ask for, and the room position is
        // then left out.
        const int buffer = MapLoadGetBuffID(MapAreaNoGet());
        if (const float* offset = buffer >= 0 ? MapLoadGetOffset(buffer) : nullptr) {
            ImGui::SameLine();
            // Position relative to the room's offset: x 1250 with an offset of 1000 shows as 250.
            ImGui::TextDisabled("room x/z %.0f, %.0f", pos[0] - offset[0], pos[2] - offset[2]);
        }
    }
    ImGui::Separator();
}

}  // namespace

void ResetFrame() {
    ResetFrameQueue();
    g_window = WindowState{};
}

}  // namespace VantorWarp

using namespace VantorWarp;

void Vantor_WarpDrawWindow(bool* open) {
    // A null pointer counts as closed.
    if (!open || !*open) return;
    if (!g_window.ui_set) {
        g_window.ui_set = true;
        g_window.ui = WindowStart();
    }
    ImGui::SetNextWindowSize(ImVec2(560, 640), ImGuiCond_FirstUseEver);
    // End must follow Begin even when Begin returns false, as it does for a collapsed window; this
    // differs from the combo and table calls above.
    if (!ImGui::Begin("Start point / snapshots", open)) {
        ImGui::End();
        return;
    }
    DrawHead();
    // A section's function runs only while its header is open, so a closed Snapshots section does
    // not call RefreshList either.
    if (ImGui::CollapsingHeader("Warp: a new game from a chapter", ImGuiTreeNodeFlags_DefaultOpen)) DrawWarp();
    if (ImGui::CollapsingHeader("Teleport (in play)", ImGuiTreeNodeFlags_DefaultOpen)) DrawTeleport();
    if (ImGui::CollapsingHeader("Snapshots", ImGuiTreeNodeFlags_DefaultOpen)) DrawSnapshots();
    if (ImGui::CollapsingHeader("Events")) DrawEvents();
    if (ImGui::CollapsingHeader("Game clear", ImGuiTreeNodeFlags_DefaultOpen)) DrawGameClear();
    if (ImGui::CollapsingHeader("Cat", ImGuiTreeNodeFlags_DefaultOpen)) DrawCat();
    ImGui::End();
}
