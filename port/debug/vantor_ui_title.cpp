/*
 * Draws a settings window that edits the title screen's configuration in place and tells the title
 * room code what changed. Draw hands over to the section functions, which write straight into
 * vantor_config.title, so there is no separate apply step. The selected scene index ties the
 * sections together: the list, the scene buttons and pasting change it through Select, which also
 * asks for that scene on screen, and the room and camera controls act on it. Draw has to be called
 * while the window is closed too, because that call releases the hold on the scene rotation.
 */
#include "port/debug/vantor_ui_title.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "game/ingame/ingame_wrk.h"
#include "game/outgame/title_room.h"
#include "port/debug/vantor_warp.h"
#include "vantor/vantor_config.h"

namespace VantorUiTitle {

namespace {

const ImVec4 kAmber{1.0f, 0.78f, 0.35f, 1.0f};
const ImVec4 kGreen{0.45f, 0.85f, 0.5f, 1.0f};
const ImVec4 kRed{0.94f, 0.45f, 0.4f, 1.0f};
constexpr double kClipNoteSeconds = 6.0;

const char* const kMotions[] = {"There and back", "A to B, then cut back", "A to B, then hold"};
const char* const kEasings[] = {"Smooth", "Linear"};

bool g_show_title = false;
// -1 while the window is closed. Draw takes over the scene on screen when it opens.
int g_selected = -1;
bool g_rotate_while_open = false;
// The room that a capture moved the scene to, or -1. While it is set, DrawSceneSection shows a
// notice; selecting a scene or picking another room clears it.
int g_capture_moved_room = -1;
std::string g_clip_note;
double g_clip_note_time = -100.0;

Vantor_ConfigTitle& Title() { return vantor_config.title; }

// An index out of range, the -1 of no selection included, falls back to 0. Slot 0 must therefore
// hold a scene, which is why Delete is disabled for the last one.
int ClampedIndex(int index) { return index >= 0 && index < Title().scene_count ? index : 0; }

Vantor_ConfigTitleScene& SelectedScene() { return Title().scenes[ClampedIndex(g_selected)]; }

float FontSize() { return ImGui::GetFontSize(); }

// Refers to the item submitted just before, so a call has to follow its widget before another is
// drawn. It also shows over disabled items.
void Tooltip(const char* text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// The night flag can stay set while the scene's room has no night lighting, so both are needed.
bool AtNight(const Vantor_ConfigTitleScene& scene) { return TitleRoomHasNight(scene.room) && scene.night; }

void SetNote(std::string text) {
    g_clip_note = std::move(text);
    g_clip_note_time = ImGui::GetTime();
}

// Passes the index on at once, so callers must finish changing the scene array and its count
// first. The notice about a moved room belongs to the previous selection and is dropped.
void Select(int scene) {
    g_selected = scene;
    g_capture_moved_room = -1;
    TitleRoomShowScene(scene);
}

void RoomLabel(int area, char* text, size_t size) {
    std::snprintf(text, size, "%2d  %-6s %s", area, TitleRoomCode(area), TitleRoomPlace(area));
}

// Writes the name and the note, or the name alone when the note is null or empty. A negative track
// gives a question mark without any lookup.
void TrackLabel(int track, char* text, size_t size) {
    if (track < 0) {
        std::snprintf(text, size, "?");
        return;
    }
    const char* note = TitleRoomMusicNote(track);
    if (note && note[0]) {
        std::snprintf(text, size, "%s - %s", TitleRoomMusicName(track), note);
    } else {
        std::snprintf(text, size, "%s", TitleRoomMusicName(track));
    }
}

void DrawStatus(bool at_title) {
    if (!at_title) {
        ImGui::TextDisabled("Not on the title screen. Changes show the next time it comes up.");
        return;
    }
    // The status describes the scene on screen, which need not be the selected one.
    const Vantor_ConfigTitleScene& shown = Title().scenes[ClampedIndex(TitleRoomCurrentScene())];
    const char* code = TitleRoomCode(shown.room);
    switch (TitleRoomGetState()) {
        case 0: ImGui::TextDisabled("Showing the original background."); break;
        case 1: ImGui::TextColored(kAmber, "Loading \"%s\" (%s)...", shown.name, code); break;
        case 2:
            ImGui::TextColored(kGreen, "Showing \"%s\": %s, %s%s.", shown.name, code, TitleRoomPlace(shown.room),
                               AtNight(shown) ? " at night" : "");
            break;
        case 3: ImGui::TextDisabled("The attract movie has the screen; the room comes back after it."); break;
        default: ImGui::TextColored(kRed, "%s did not load from this disc.", code); break;
    }
}

void DrawBackdrop() {
    ImGui::TextUnformatted("Backdrop");
    ImGui::SameLine();
    int& backdrop = Title().backdrop;
    // RadioButton also reports a click on the choice that is already active. The second test keeps
    // such a click from reloading the room.
    if (ImGui::RadioButton("Rooms from the game##backdrop_room", backdrop == 1) && backdrop != 1) {
        backdrop = 1;
        TitleRoomReload();
    }
    Tooltip("The scenes below, lit and animated as the game plays them,\nbehind the original logo and menus.");
    ImGui::SameLine();
    if (ImGui::RadioButton("The original background##backdrop_classic", backdrop == 0) && backdrop != 0) {
        backdrop = 0;
        TitleRoomReload();
    }
    Tooltip(
        "The original title, movie and picture of Ysa and all -- exactly\nthe original's, apart from the music "
        "choice below.");
}

// Needs a free slot; DrawSceneButtons disables the button when the array is full. With 3 scenes,
// slot 3 gets the defaults and the name "Scene 4", the count becomes 4, and index 3 is selected.
void NewScene() {
    Vantor_ConfigTitle& title = Title();
    Vantor_ConfigTitleScene& scene = title.scenes[title.scene_count];
    Vantor_ConfigTitleSceneDefault(&scene);
    std::snprintf(scene.name, sizeof scene.name, "Scene %d", title.scene_count + 1);
    ++title.scene_count;
    Select(title.scene_count - 1);
}

// Adds at the end and not beside the source. Like NewScene it needs a free slot, which the same
// disabled state in DrawSceneButtons ensures.
void DuplicateScene() {
    Vantor_ConfigTitle& title = Title();
    const Vantor_ConfigTitleScene& source = title.scenes[ClampedIndex(g_selected)];
    Vantor_ConfigTitleScene copy = source;
    // At most 24 bytes of the old name are used, which with the five of the suffix makes 29 at the
    // longest.
    std::snprintf(copy.name, sizeof copy.name, "%.24s copy", source.name);
    title.scenes[title.scene_count] = copy;
    ++title.scene_count;
    Select(title.scene_count - 1);
}

// Closes the gap by moving the later scenes down one slot. Deleting index 1 of 4 moves 2 and 3 to
// 1 and 2 and selects the new 1; deleting index 3 selects 2. At least two scenes are needed, or
// the index handed to Select would be -1.
void DeleteScene() {
    Vantor_ConfigTitle& title = Title();
    const int at = ClampedIndex(g_selected);
    std::move(title.scenes + at + 1, title.scenes + title.scene_count, title.scenes + at);
    --title.scene_count;
    Select(std::min(at, title.scene_count - 1));
}

// A move past either end does nothing. The selection follows the scene, so repeated clicks carry
// the same one along.
void MoveScene(int by) {
    Vantor_ConfigTitle& title = Title();
    const int at = ClampedIndex(g_selected);
    const int to = at + by;
    if (to < 0 || to >= title.scene_count) return;
    std::swap(title.scenes[at], title.scenes[to]);
    Select(to);
}

void DrawSceneList(bool at_title) {
    Vantor_ConfigTitle& title = Title();
    // One row more than there are scenes, but at most 7, at 1.5 font heights each: 3 scenes give 4
    // rows, or 6 font heights. Longer lists scroll.
    const float rows = static_cast<float>(std::min(title.scene_count + 1, 7));
    if (ImGui::BeginListBox("##scene_list", ImVec2(-FLT_MIN, rows * 1.5f * FontSize()))) {
        const int shown = TitleRoomCurrentScene();
        for (int i = 0; i < title.scene_count; ++i) {
            Vantor_ConfigTitleScene& scene = title.scenes[i];
            // Names can repeat, so the index serves as the id.
            ImGui::PushID(i);
            bool enabled = scene.enabled != 0;
            if (ImGui::Checkbox("##enabled", &enabled)) scene.enabled = enabled ? 1 : 0;
            Tooltip("In the rotation.  Off keeps the scene, and keeps it out.");
            ImGui::SameLine();
            char label[160];
            // The "> " marks the scene on screen, while the highlight marks the selected one; the
            // two can differ.
            std::snprintf(label, sizeof label, "%s%s  -  %s, %s%s", at_title && shown == i ? "> " : "", scene.name,
                          TitleRoomCode(scene.room), TitleRoomPlace(scene.room), AtNight(scene) ? ", night" : "");
            if (ImGui::Selectable(label, g_selected == i)) Select(i);
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
}

void DrawSceneButtons() {
    const int count = Title().scene_count;
    const bool full = count >= VANTOR_TITLE_SCENES_MAX;
    ImGui::BeginDisabled(full);
    if (ImGui::Button("New##scene_new")) NewScene();
    Tooltip(
        "A new scene in the opening room (RS106), placed by itself.  Pick\nits room and move its points from "
        "there.");
    ImGui::SameLine();
    if (ImGui::Button("Duplicate##scene_dup")) DuplicateScene();
    Tooltip("A copy of the selected scene, to vary.");
    ImGui::EndDisabled();
    ImGui::SameLine();
    // The count is read again here and below, since New or Duplicate may have added a scene a few
    // lines up.
    ImGui::BeginDisabled(Title().scene_count < 2);
    if (ImGui::Button("Delete##scene_delete")) DeleteScene();
    Tooltip("Remove the selected scene.  The last one cannot go.");
    ImGui::EndDisabled();
    const int at = ClampedIndex(g_selected);
    ImGui::SameLine();
    ImGui::BeginDisabled(at == 0);
    if (ImGui::ArrowButton("##scene_up", ImGuiDir_Up)) MoveScene(-1);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(at >= Title().scene_count - 1);
    if (ImGui::ArrowButton("##scene_down", ImGuiDir_Down)) MoveScene(1);
    ImGui::EndDisabled();
}

void DrawRotation() {
    Vantor_ConfigTitle& title = Title();
    ImGui::TextUnformatted("Next scene");
    ImGui::SameLine();
    if (ImGui::RadioButton("after##change_pass", title.change == 0)) title.change = 0;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(5.0f * FontSize());
    ImGui::InputInt("##passes", &title.passes, 1);
    // The field takes any typed number, so it is brought back into range at once: 0 becomes 1 and
    // 500 becomes 100.
    title.passes = std::clamp(title.passes, 1, 100);
    ImGui::SameLine();
    ImGui::TextUnformatted(title.passes == 1 ? "pass of the path" : "passes of the path");
    ImGui::Indent(ImGui::CalcTextSize("Next scene").x);
    if (ImGui::RadioButton("each time the title comes up##change_visit", title.change == 1)) title.change = 1;
    Tooltip("Scenes are picked at random among the ticked ones, never the\nsame one twice running while there is another.");
    // Must take back exactly the width that was indented above, or the rest of the window would
    // stay shifted.
    ImGui::Unindent(ImGui::CalcTextSize("Next scene").x);
    ImGui::Checkbox("Keep rotating while this window is open##rotate_open", &g_rotate_while_open);
    Tooltip(
        "Off holds the title on the selected scene for as long as this\nwindow is open, so it does not fade away "
        "while it is edited.");
}

void DrawClipboard() {
    if (ImGui::Button("Copy scene##copy_scene")) CopyText(ClampedIndex(g_selected));
    Tooltip("The selected scene, as a [title.scene] section of vantor.ini.");
    ImGui::SameLine();
    if (ImGui::Button("Copy all##copy_all")) CopyText(-1);
    Tooltip("[title] and every scene, exactly as vantor.ini has them.");
    if (ImGui::Button("Paste as new scenes##paste_add")) PasteText(false);
    Tooltip("Every [title.scene] section on the clipboard, added after the\nscenes here.");
    ImGui::SameLine();
    if (ImGui::Button("Paste, replacing all##paste_replace")) PasteText(true);
    Tooltip(
        "The clipboard's scenes instead of these, and its [title]\nsettings -- backdrop, rotation, dim, music -- if "
        "it has them.");
    // The note goes from view six seconds after SetNote stored it; the text itself stays, and
    // ClipNote still returns it.
    if (!g_clip_note.empty() && ImGui::GetTime() - g_clip_note_time < kClipNoteSeconds) {
        ImGui::TextDisabled("%s", g_clip_note.c_str());
    }
}

void DrawRoom(Vantor_ConfigTitleScene& scene) {
    char preview[96];
    RoomLabel(scene.room, preview, sizeof preview);
    ImGui::SetNextItemWidth(18.0f * FontSize());
    if (ImGui::BeginCombo("Room##room_pick", preview)) {
        // Area numbers start at 1 here. Areas without a place name are left out, and PickRoom
        // refuses them as well.
        for (int area = 1; area < TitleRoomCount(); ++area) {
            const char* place = TitleRoomPlace(area);
            if (!place || !place[0]) continue;
            char label[96];
            RoomLabel(area, label, sizeof label);
            ImGui::PushID(area);
            const ImGuiSelectableFlags flags = TitleRoomIsOnDisc(area) ? 0 : ImGuiSelectableFlags_Disabled;
            if (ImGui::Selectable(label, scene.room == area, flags)) PickRoom(area);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    Tooltip(
        "Rooms by the area number the game gives them and their model\nfile's name.  A new room starts with the "
        "camera placed by\nitself; set the two points to taste after.  Greyed rooms are\nnot on this disc.");
    ImGui::SameLine();
    if (ImGui::Button("Reload##room_reload")) TitleRoomReload();
    Tooltip("Load the room again from the disc.");
    // Asked after the picker, so a room chosen in this draw already decides whether the box can be
    // used.
    const bool has_night = TitleRoomHasNight(scene.room);
    bool night = has_night && scene.night;
    ImGui::BeginDisabled(!has_night);
    // The flag is written only on a click. A scene moved to a room without night lighting
    // therefore keeps it, and is at night again once its room has such lighting.
    if (ImGui::Checkbox("At night##night", &night)) scene.night = night ? 1 : 0;
    Tooltip(
        "The Toreval house's rooms have night lighting of their own, as\nthe game shows them after dark.  The Hall "
        "of Stillness has one\nlighting only.");
    ImGui::EndDisabled();
}

void DrawCamera(Vantor_ConfigTitleScene& scene) {
    ImGui::SetNextItemWidth(14.0f * FontSize());
    // Clamped before the combo, which uses the value as an index into kMotions; a stored 7 becomes
    // 2. The easing below is treated the same way.
    scene.motion = std::clamp(scene.motion, 0, 2);
    ImGui::Combo("Path##motion", &scene.motion, kMotions, 3);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(7.0f * FontSize());
    scene.easing = std::clamp(scene.easing, 0, 1);
    ImGui::Combo("Easing##easing", &scene.easing, kEasings, 2);
    Tooltip("Smooth eases out of each end and into the next.");
    ImGui::SetNextItemWidth(7.0f * FontSize());
    ImGui::DragFloat("Travel (s)##travel", &scene.travel_seconds, 0.1f, 0.5f, 600.0f, "%.1f");
    Tooltip("Seconds from A to B.");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(7.0f * FontSize());
    ImGui::DragFloat("Hold (s)##hold", &scene.hold_seconds, 0.1f, 0.0f, 600.0f, "%.1f");
    Tooltip("Seconds the camera rests at each end.");
    // Typing into a drag field with Ctrl+Click can go past its limits, so the lower bounds are
    // applied again: a travel of 0 becomes 0.5.
    scene.travel_seconds = std::max(scene.travel_seconds, 0.5f);
    scene.hold_seconds = std::max(scene.hold_seconds, 0.0f);
}

// Position, pause and flying act on the scene that is on screen, so they are disabled while that
// is not the selected one. Placing by itself takes the scene's index and stays usable.
void DrawSteering(bool shown) {
    ImGui::BeginDisabled(!shown);
    float progress = TitleRoomGetProgress();
    ImGui::SetNextItemWidth(14.0f * FontSize());
    if (ImGui::SliderFloat("Position##progress", &progress, 0.0f, 1.0f, "%.2f")) {
        // Lets go of a held point first, since the camera would otherwise stay there instead of
        // following the slider.
        TitleRoomSetPreview(-1);
        TitleRoomSetProgress(progress);
    }
    Tooltip("Where along the path the camera is -- drag it to scrub.");
    ImGui::SameLine();
    bool paused = TitleRoomGetPaused();
    if (ImGui::Checkbox("Pause##paused", &paused)) TitleRoomSetPaused(paused);
    ImGui::SameLine();
    bool fly = TitleRoomGetFly();
    if (ImGui::Checkbox("Fly the camera##fly", &fly)) {
        TitleRoomSetPreview(-1);
        TitleRoomSetFly(fly);
    }
    Tooltip(
        "Steer the camera by hand, then \"Set from the current view\".\nWith the pad (or the keys bound to it in "
        "Settings > Controls):\n  move     left stick\n  look     right stick\n  up/down  R1 / L1\n  speed    "
        "hold L2 for slow, R2 for fast\nThe title's menus do not hear the pad while this is on.");
    ImGui::EndDisabled();
    if (ImGui::Button("Place it by itself##frame")) {
        TitleRoomSetFly(false);
        TitleRoomSetPreview(-1);
        TitleRoomFrameAutomatically(g_selected);
    }
    Tooltip(
        "Put both points back where a new room starts them: the room's\nfirst shot of its own below, or with none, "
        "along the floor at\neye height looking at the middle.");
}

// Flying and a held point both keep the camera off its path, so they end before the shot is
// applied to the selected scene.
void UseShot(int shot) {
    TitleRoomSetFly(false);
    TitleRoomSetPreview(-1);
    TitleRoomUseShot(g_selected, shot);
}

void DrawShots(bool shown) {
    const char* tip =
        "The fixed cameras the game cuts between in this room, as its\ndesigners placed them.  Each sets both "
        "points: that eye and\nfield of view, panning a few degrees either side of its aim.";
    // The shot count and the current shot come from the title room without a scene index, so the
    // arrows are live only when the selected scene is the one on screen. The disabled pair keeps
    // the layout in place.
    if (!shown) {
        ImGui::BeginDisabled();
        ImGui::ArrowButton("##shot_prev", ImGuiDir_Left);
        ImGui::SameLine();
        ImGui::ArrowButton("##shot_next", ImGuiDir_Right);
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::TextDisabled("The room's own shots: show the scene first.");
        Tooltip(tip);
        ImGui::SameLine();
        if (ImGui::SmallButton("Show it##show_selected")) {
            g_capture_moved_room = -1;
            TitleRoomShowScene(g_selected);
        }
        return;
    }
    const int n = TitleRoomShotCount();
    const int k = TitleRoomShotCurrent();
    ImGui::BeginDisabled(n == 0);
    // The shots wrap round, and k is negative when none is current. With 5 shots, left goes from 0
    // or from none to 4, and right goes from 4 or from none to 0. Without shots both arrows are
    // disabled.
    if (ImGui::ArrowButton("##shot_prev", ImGuiDir_Left)) UseShot(k < 1 ? n - 1 : k - 1);
    ImGui::SameLine();
    if (ImGui::ArrowButton("##shot_next", ImGuiDir_Right)) UseShot(k < 0 || k >= n - 1 ? 0 : k + 1);
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (n == 0) {
        ImGui::TextDisabled("The room has no fixed shots of its own.");
    } else if (k < 0) {
        ImGui::Text("The room's own shots: %d", n);
    } else {
        ImGui::Text("The room's own shot %d of %d", k + 1, n);
    }
    Tooltip(tip);
}

// Edits one end of the path through pointers into the scene: which is 0 for A and 1 for B. The
// pushed id keeps the two sets of equally named widgets apart.
void DrawPoint(int which, float* eye, float* target, float* fov, bool at_title) {
    ImGui::PushID(which == 0 ? "point_a" : "point_b");
    ImGui::SeparatorText(which == 0 ? "Point A" : "Point B");
    if (ImGui::Button("Set from the current view")) {
        // A true result is taken to mean that the capture changed the scene's room, so the room is
        // read after the call to get the new one for the notice.
        if (TitleRoomCaptureView(g_selected, which)) g_capture_moved_room = SelectedScene().room;
    }
    // Only chooses the wording of the tooltip; the button makes the same call in both cases.
    const bool in_game = ingame_wrk.plyr != nullptr && !IngameIsOutgame();
    Tooltip(in_game ? "Take the camera as it is now.  In a game the scene's room\nbecomes the one Ysa is in -- if "
                      "that is another room, both\npoints take this view, to be moved apart from there."
                    : "Take the camera as it is now -- the path's, or the one you\nare flying with \"Fly the "
                      "camera\" above.");
    ImGui::SameLine();
    if (ImGui::Button("Look from here")) {
        TitleRoomSetFly(false);
        // Works as a switch: pressing it for the point already held goes back to -1, which lets
        // the path run. Pressing it for the other point changes over directly.
        TitleRoomSetPreview(TitleRoomGetPreview() == which ? -1 : which);
    }
    Tooltip("Hold the camera on this point; again to let the path run.");
    if (at_title && TitleRoomGetPreview() == which) {
        ImGui::SameLine();
        ImGui::TextDisabled("(holding)");
    }
    const float width = 18.0f * FontSize();
    ImGui::SetNextItemWidth(width);
    ImGui::DragFloat3("Eye", eye, 0.25f, -100000.0f, 100000.0f, "%.1f");
    Tooltip("Where the camera is, in the game's world units.  Y grows\ndownwards; Ysa is about seventeen tall.");
    ImGui::SetNextItemWidth(width);
    ImGui::DragFloat3("Looks at", target, 0.25f, -100000.0f, 100000.0f, "%.1f");
    ImGui::SetNextItemWidth(width);
    ImGui::SliderFloat("Field of view", fov, 10.0f, 120.0f, "%.1f deg");
    ImGui::PopID();
}

void DrawSceneSection(bool at_title) {
    // Has to come first, because the sections below pass g_selected on as an index and compare it
    // with the scene on screen.
    g_selected = ClampedIndex(g_selected);
    Vantor_ConfigTitleScene& scene = SelectedScene();
    char header[80];
    // The part from ### on alone forms the id, so the header does not lose its open state while
    // the name is being typed.
    std::snprintf(header, sizeof header, "Scene: %s###scene_header", scene.name);
    if (!ImGui::CollapsingHeader(header, ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::SetNextItemWidth(18.0f * FontSize());
    ImGui::InputText("Name##scene_name", scene.name, sizeof scene.name);
    DrawRoom(scene);
    DrawCamera(scene);
    const bool shown = TitleRoomCurrentScene() == g_selected;
    DrawSteering(shown);
    DrawShots(shown);
    DrawPoint(0, scene.a_eye, scene.a_target, &scene.a_fov, at_title);
    DrawPoint(1, scene.b_eye, scene.b_target, &scene.b_fov, at_title);
    // Read after both points are drawn, so a capture made in this draw shows its notice at once.
    if (g_capture_moved_room >= 0) {
        ImGui::TextColored(kAmber, "This scene's room is now %s: both points took that view.",
                           TitleRoomCode(g_capture_moved_room));
    }
}

void DrawLook() {
    if (!ImGui::CollapsingHeader("Look##look_header", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Vantor_ConfigTitle& title = Title();
    ImGui::SetNextItemWidth(14.0f * FontSize());
    ImGui::SliderFloat("Dim under the logo##dim", &title.dim, 0.0f, 1.0f, "%.2f");
    Tooltip("Black laid over the room and under the logo and menus, to keep\nthem readable over a bright room.");
    bool attract = title.attract_movie != 0;
    if (ImGui::Checkbox("Play the attract movie when idle##attract", &attract)) title.attract_movie = attract ? 1 : 0;
    Tooltip(
        "The original rolls a movie after thirty idle seconds on PRESS\nSTART.  Off keeps the room up.  The "
        "original background always\nplays it.");
}

void DrawMusic() {
    if (!ImGui::CollapsingHeader("Music##music_header", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Vantor_ConfigTitle& title = Title();
    char preview[128];
    // The config stores the track's file number and not its place in the list, so it is turned
    // into an index for the label; the loop below compares file numbers for the same reason.
    TrackLabel(TitleRoomMusicIndex(title.music), preview, sizeof preview);
    ImGui::SetNextItemWidth(24.0f * FontSize());
    if (ImGui::BeginCombo("Track##track", preview)) {
        for (int i = 0; i < TitleRoomMusicCount(); ++i) {
            char label[128];
            TrackLabel(i, label, sizeof label);
            ImGui::PushID(i);
            const ImGuiSelectableFlags flags = TitleRoomMusicIsOnDisc(i) ? 0 : ImGuiSelectableFlags_Disabled;
            if (ImGui::Selectable(label, TitleRoomMusicFile(i) == title.music, flags)) {
                title.music = TitleRoomMusicFile(i);
                TitleRoomMusicChanged();
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    Tooltip(
        "Original is the title theme the way the game plays it.\nAnything else loops for as long as the title is "
        "up, and stops\nwith it as the theme does.  The KAN tracks are the rooms' own\nambience.  Greyed tracks are "
        "not on this disc.");
    // A music value of 0 has no volume setting here, so the slider is greyed and its stored value
    // stays.
    ImGui::BeginDisabled(title.music == 0);
    ImGui::SetNextItemWidth(14.0f * FontSize());
    if (ImGui::SliderFloat("Volume##volume", &title.music_volume, 0.0f, 1.0f, "%.2f")) TitleRoomMusicChanged();
    Tooltip("1 is the level the game plays its music at.");
    ImGui::EndDisabled();
}

void DrawContents() {
    const bool at_title = Vantor_WarpAtTitle() != 0;
    DrawStatus(at_title);
    DrawBackdrop();
    // Read after DrawBackdrop, so a change of backdrop greys or frees the scene controls in the
    // same draw. The music lies outside the disabled part because it applies to both backdrops.
    ImGui::BeginDisabled(Title().backdrop != 1);
    if (ImGui::CollapsingHeader("Scenes##scenes_header", ImGuiTreeNodeFlags_DefaultOpen)) {
        DrawSceneList(at_title);
        DrawSceneButtons();
        DrawRotation();
        DrawClipboard();
    }
    DrawSceneSection(at_title);
    DrawLook();
    ImGui::EndDisabled();
    DrawMusic();
    ImGui::Separator();
    ImGui::TextDisabled("Saved to vantor.ini, [title] and [title.sceneN].");
}

}  // namespace

void MenuItem() {
    ImGui::MenuItem("Title screen...", nullptr, &g_show_title);
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip(
            "The title screen's backdrop -- scenes from the\ngame, or the original movie -- their cameras and\nthe "
            "music.");
    }
}

void Draw() {
    // Runs on each call while the window is closed: it lets the rotation go on and forgets the
    // selection, so the next opening starts from the scene then on screen.
    if (!g_show_title) {
        TitleRoomHoldScene(false);
        g_selected = -1;
        return;
    }
    if (g_selected < 0) g_selected = TitleRoomCurrentScene();
    // Repeated on each draw, so a change of the checkbox takes effect with the next one.
    TitleRoomHoldScene(!g_rotate_while_open);
    const float font = FontSize();
    ImGui::SetNextWindowSize(ImVec2(36.0f * font, 50.0f * font), ImGuiCond_FirstUseEver);
    // The close button clears g_show_title here; the hold on the scene ends with the next call of
    // Draw. End is due whatever Begin returns.
    if (ImGui::Begin("Vantor Title Screen", &g_show_title)) DrawContents();
    ImGui::End();
}

// A negative scene copies the settings and all scenes, any other value just that scene. The text
// is written in two passes: the first asks for the length with a null buffer, the second fills a
// buffer with one byte more for the terminator, so 200 characters need 201 bytes.
void CopyText(int scene) {
    const bool all = scene < 0;
    const int length = all ? Vantor_ConfigTitleText(nullptr, 0) : Vantor_ConfigTitleSceneText(scene, nullptr, 0);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    if (all) {
        Vantor_ConfigTitleText(text.data(), length + 1);
    } else {
        Vantor_ConfigTitleSceneText(scene, text.data(), length + 1);
    }
    ImGui::SetClipboardText(text.c_str());
    char note[96];
    std::snprintf(note, sizeof note, "Copied %s (%d characters).",
                  all ? "the title's settings and every scene" : "the scene", length);
    SetNote(note);
}

// Nothing changes in the selection when no scene was taken. Replacing selects scene 0 and restarts
// room and music, since the pasted settings may have changed the backdrop and the track.
void PasteText(bool replace) {
    // Taken before the paste, because it is also the index of the first scene added.
    const int before = Title().scene_count;
    const int taken = Vantor_ConfigTitlePaste(ImGui::GetClipboardText(), replace ? 1 : 0);
    if (taken == 0) {
        SetNote("Nothing to paste: the clipboard holds no [title.scene] section.");
        return;
    }
    char note[64];
    std::snprintf(note, sizeof note, "Pasted %d scene%s.", taken, taken == 1 ? "" : "s");
    SetNote(note);
    if (replace) {
        Select(0);
        TitleRoomReload();
        TitleRoomMusicChanged();
        return;
    }
    // Selects the first added scene: with 3 scenes and 2 pasted, that is index 3 of 5. If the
    // count did not grow past the old one, the last scene is selected instead.
    Select(before < Title().scene_count ? before : Title().scene_count - 1);
}

// Returns false and changes nothing for an area that is out of range, has no place name or is not
// on the disc. Picking the room the scene already has succeeds but leaves its camera alone.
bool PickRoom(int area) {
    Vantor_ConfigTitleScene& scene = SelectedScene();
    const char* place = TitleRoomPlace(area);
    if (area < 1 || area >= TitleRoomCount() || !place || !place[0] || !TitleRoomIsOnDisc(area)) return false;
    if (scene.room == area) return true;
    scene.room = area;
    // The old points belong to the old room, so the camera is marked as not set along with the
    // change.
    scene.camera_set = 0;
    g_capture_moved_room = -1;
    return true;
}

bool IsOpen() { return g_show_title; }
// Only sets the flag; selection and rotation follow in the next call of Draw.
void SetOpen(bool open) { g_show_title = open; }
int Selected() { return g_selected; }
void SetRotateWhileOpen(bool rotate) { g_rotate_while_open = rotate; }
int CaptureMovedRoom() { return g_capture_moved_room; }
const std::string& ClipNote() { return g_clip_note; }

}  // namespace VantorUiTitle
