// The [title] section of the settings file and its scene sections: the
// default scene list, reading, writing, and the copy and paste of scenes.
#include "vantor/vantor_config_internal.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace VantorConfig {

namespace {

constexpr char kTitleText[] = R"([title]
; The title screen's backdrop: room | classic.  room draws one of the
;   game's rooms, lit as the game lights it, behind the original logo
;   and menus while the camera travels between two points.  classic is
;   the original title, movie and picture of Ysa and all.  The
;   overlay's Settings > Title screen window edits everything here
;   live, and copies it out and pastes it back in.
backdrop = %s
; When the title moves on to another scene, picked at random among
;   the enabled ones: pass (after `passes` runs of the camera path)
;   | visit (each time the title comes up).
change = %s
passes = %d
; Black laid over the room under the logo, 0 none .. 1 black.
dim = %.3f
; 0 is the game's own title music, played as the original plays it.
;   Anything else is a stream file number, looped -- the overlay
;   lists them; 4009 (0xfa9) is BGM_00_TITLE, 3861 (0xf15) the
;   entrance hall's ambience.
music = %d
; Its volume, 0..1; 1 is the level the game plays its music at.
music_volume = %.3f
; 1 lets the attract movie start after thirty idle seconds, as the
;   original does.  Room backdrop only: classic always does.
attract_movie = %d

; The scenes, one section each.  room is the game's area number:
;   1..46 the Hall of Stillness (RS101..RS509 in the order the game
;   opens them), 47..52 the Toreval house (RRE01..RRE06), whose
;   night lighting night = 1 shows.  camera_set 0 has the camera
;   placed by itself when the room loads.  The points are where the
;   eye is and what it looks at, in the game's world units (Y grows
;   downwards; Ysa is about 17 tall), and the field of view in
;   degrees.  travel_seconds is one pass from A to B, hold_seconds
;   the rest at each end.  motion: pingpong (there and back) | loop
;   (cut back to A) | once.  easing: smooth | linear.  enabled 0
;   keeps a scene out of the rotation.

)";

constexpr char kSceneText[] = R"([title.scene%d]
name = %s
enabled = %d
room = %d
night = %d
camera_set = %d
a_eye = %.2f %.2f %.2f
a_target = %.2f %.2f %.2f
a_fov = %.2f
b_eye = %.2f %.2f %.2f
b_target = %.2f %.2f %.2f
b_fov = %.2f
travel_seconds = %.2f
hold_seconds = %.2f
motion = %s
easing = %s

)";

// The rooms a fresh installation offers: 1 to 52 but 12, 37 and 45.
constexpr int kFloorFirstRooms[] = {1, 7, 20, 28, 38};
constexpr int kFirstHouseRoom = 47;

float Clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }

void ClampScene(Vantor_ConfigTitleScene& s) {
    if (s.room < 1 || s.room > 52) {
        s.room = 6;
        s.camera_set = 0;
    } else if (s.camera_set != 0) {
        s.camera_set = 1;
    }
    if (s.night != 0) s.night = 1;
    if (s.enabled != 0) s.enabled = 1;
    s.a_fov = Clamp(s.a_fov, 10.0f, 120.0f);
    s.b_fov = Clamp(s.b_fov, 10.0f, 120.0f);
    s.travel_seconds = Clamp(s.travel_seconds, 0.5f, 600.0f);
    s.hold_seconds = Clamp(s.hold_seconds, 0.0f, 600.0f);
    if (s.motion < 0 || s.motion > 2) s.motion = 0;
    if (s.easing != 1) s.easing = 0;
    s.name[sizeof s.name - 1] = '\0';
}

void ClampTitle(Vantor_ConfigTitle& t) {
    if (t.backdrop != 1) t.backdrop = 0;
    if (t.change != 1) t.change = 0;
    t.passes = std::clamp(t.passes, 1, 100);
    t.dim = Clamp(t.dim, 0.0f, 1.0f);
    if (t.music < 0) t.music = 0;
    t.music_volume = Clamp(t.music_volume, 0.0f, 1.0f);
    if (t.attract_movie != 0) t.attract_movie = 1;
    t.scene_count = std::clamp(t.scene_count, 1, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
}

void ReadScene(const IniTable& table, const char* section, int number, Vantor_ConfigTitleScene* scene) {
    Vantor_ConfigTitleSceneDefault(scene);
    SDL_snprintf(scene->name, sizeof scene->name, "Scene %d", number);
    ReadStringKey(table, section, "name", scene->name, sizeof scene->name);
    ReadInt(table, section, "enabled", &scene->enabled);
    ReadInt(table, section, "room", &scene->room);
    ReadInt(table, section, "night", &scene->night);
    ReadInt(table, section, "camera_set", &scene->camera_set);
    ReadVec3(table, section, "a_eye", scene->a_eye);
    ReadVec3(table, section, "a_target", scene->a_target);
    ReadReal(table, section, "a_fov", &scene->a_fov);
    ReadVec3(table, section, "b_eye", scene->b_eye);
    ReadVec3(table, section, "b_target", scene->b_target);
    ReadReal(table, section, "b_fov", &scene->b_fov);
    ReadReal(table, section, "travel_seconds", &scene->travel_seconds);
    ReadReal(table, section, "hold_seconds", &scene->hold_seconds);
    ReadEnum(table, section, "motion", kTitleMotions, &scene->motion);
    ReadEnum(table, section, "easing", kTitleEasings, &scene->easing);
    ClampScene(*scene);
}

// A scene name as one line of the file: no line breaks, no brackets.
std::string SceneName(const char* name) {
    std::string s(name, strnlen(name, sizeof(Vantor_ConfigTitleScene::name)));
    for (char& c : s) {
        if (c == '\n' || c == '\r' || c == '[' || c == ']') c = ' ';
    }
    return Trim(s);
}

// Copies `text` into a caller's buffer, cut to size - 1 bytes; returns the
// whole length.
int CopyOut(const std::string& text, char* buffer, int size) {
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace

void AppendDefaultTitleScenes() {
    Vantor_ConfigTitle& title = vantor_config.title;
    for (int room = 1; room <= 52 && title.scene_count < VANTOR_TITLE_SCENES_MAX; ++room) {
        if (room == 12 || room == 37 || room == 45) continue;
        Vantor_ConfigTitleScene& scene = title.scenes[title.scene_count++];
        Vantor_ConfigTitleSceneDefault(&scene);
        scene.room = room;
        if (room >= kFirstHouseRoom) {
            SDL_snprintf(scene.name, sizeof scene.name, "House %d", room - kFirstHouseRoom + 1);
        } else {
            int floor = 0;
            while (floor < 4 && room >= kFloorFirstRooms[floor + 1]) ++floor;
            SDL_snprintf(scene.name, sizeof scene.name, "Room %d%02d", floor + 1,
                         room - kFloorFirstRooms[floor] + 1);
        }
    }
}

int CollectTitleScenes(const IniTable& table, Vantor_ConfigTitleScene* scenes) {
    static const std::string kPrefix = "title.scene";
    std::vector<const std::string*> names;
    std::set<std::string> seen;
    for (const IniEntry& e : table.entries) {
        const bool scene = e.section.size() >= kPrefix.size() && e.section.compare(0, kPrefix.size(), kPrefix) == 0;
        if ((scene || e.section.empty()) && seen.insert(e.section).second) names.push_back(&e.section);
    }
    int count = 0;
    for (const std::string* name : names) {
        if (count == VANTOR_TITLE_SCENES_MAX) break;
        // Keys before any header make a scene only with a room: a pasted
        // bare scene.
        if (name->empty() && !Lookup(table, "", "room")) continue;
        ReadScene(table, name->c_str(), count + 1, &scenes[count]);
        ++count;
    }
    return count;
}

void ReadTitle(const IniTable& table, bool collect) {
    Vantor_ConfigTitle& t = vantor_config.title;
    ReadEnum(table, "title", "backdrop", kTitleBackdrops, &t.backdrop);
    ReadEnum(table, "title", "change", kTitleChanges, &t.change);
    ReadInt(table, "title", "passes", &t.passes);
    ReadReal(table, "title", "dim", &t.dim);
    ReadInt(table, "title", "music", &t.music);
    ReadReal(table, "title", "music_volume", &t.music_volume);
    ReadInt(table, "title", "attract_movie", &t.attract_movie);
    if (collect) {
        Vantor_ConfigTitleScene scenes[VANTOR_TITLE_SCENES_MAX];
        const int n = CollectTitleScenes(table, scenes);
        if (n > 0) {
            std::memcpy(t.scenes, scenes, sizeof scenes[0] * n);
            t.scene_count = n;
        }
    }
    ClampTitle(t);
}

std::string TitleSceneText(const Vantor_ConfigTitleScene& s, int number) {
    return Format(kSceneText, number, SceneName(s.name).c_str(), s.enabled, s.room, s.night, s.camera_set,
                  s.a_eye[0], s.a_eye[1], s.a_eye[2], s.a_target[0], s.a_target[1], s.a_target[2], s.a_fov,
                  s.b_eye[0], s.b_eye[1], s.b_eye[2], s.b_target[0], s.b_target[1], s.b_target[2], s.b_fov,
                  s.travel_seconds, s.hold_seconds, Vantor_ConfigValueToName(kTitleMotions, s.motion),
                  Vantor_ConfigValueToName(kTitleEasings, s.easing));
}

std::string TitleText() {
    const Vantor_ConfigTitle& t = vantor_config.title;
    std::string text = Format(kTitleText, Vantor_ConfigValueToName(kTitleBackdrops, t.backdrop),
                              Vantor_ConfigValueToName(kTitleChanges, t.change), t.passes, t.dim, t.music,
                              t.music_volume, t.attract_movie);
    const int count = std::clamp(t.scene_count, 0, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
    for (int i = 0; i < count; ++i) text += TitleSceneText(t.scenes[i], i + 1);
    return text;
}

}  // namespace VantorConfig

extern "C" {

int Vantor_ConfigTitleText(char* buffer, int size) { return VantorConfig::CopyOut(VantorConfig::TitleText(), buffer, size); }

int Vantor_ConfigTitleSceneText(int index, char* buffer, int size) {
    const Vantor_ConfigTitle& t = vantor_config.title;
    const std::string text =
        index >= 0 && index < t.scene_count && index < VANTOR_TITLE_SCENES_MAX
            ? VantorConfig::TitleSceneText(t.scenes[index], index + 1)
            : std::string();
    return VantorConfig::CopyOut(text, buffer, size);
}

int Vantor_ConfigTitlePaste(const char* text, int replace) {
    if (!text) return 0;
    const VantorConfig::IniTable table = VantorConfig::ParseIni(text);
    Vantor_ConfigTitleScene scenes[VANTOR_TITLE_SCENES_MAX];
    const int found = VantorConfig::CollectTitleScenes(table, scenes);
    if (found == 0) return 0;
    Vantor_ConfigTitle& t = vantor_config.title;
    if (replace) {
        VantorConfig::ReadTitle(table, false);
        t.scene_count = 0;
    }
    t.scene_count = std::clamp(t.scene_count, 0, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
    const int taken = std::min(found, VANTOR_TITLE_SCENES_MAX - t.scene_count);
    std::memcpy(&t.scenes[t.scene_count], scenes, sizeof scenes[0] * taken);
    t.scene_count += taken;
    VantorConfig::ClampTitle(t);
    return taken;
}

}  // extern "C"
