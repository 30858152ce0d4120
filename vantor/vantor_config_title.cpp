// The [title] section of the settings file and its scene sections: the
// default scene list, reading, writing, and the copy and paste of scenes.
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_config_keys.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace VantorConfig {

namespace {

// Written after the [title] keys, above the scene sections.
constexpr char kScenesComment[] = R"(
The scenes, one section each.  room is the game's area number:
  1..46 the Hall of Stillness (RS101..RS509 in the order the game
  opens them), 47..52 the Toreval house (RRE01..RRE06), whose
  night lighting night = 1 shows.  camera_set 0 has the camera
  placed by itself when the room loads.  The points are where the
  eye is and what it looks at, in the game's world units (Y grows
  downwards; Ysa is about 17 tall), and the field of view in
  degrees.  travel_seconds is one pass from A to B, hold_seconds
  the rest at each end.  motion: pingpong (there and back) | loop
  (cut back to A) | once.  easing: smooth | linear.  enabled 0
  keeps a scene out of the rotation.)";

// The rooms a fresh installation offers: 1 to 52 but 12, 37 and 45.
constexpr int kFloorFirstRooms[] = {1, 7, 20, 28, 38};
constexpr int kFirstHouseRoom = 47;

void ClampTitle(Vantor_ConfigTitle& t) {
    ClampKeys(TitleKeys(), &t);
    // At least one scene is always counted, so scenes[0] must hold something usable even when no
    // scene was read.
    t.scene_count = std::clamp(t.scene_count, 1, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
}

void ReadScene(const IniTable& table, const char* section, int number, Vantor_ConfigTitleScene* scene) {
    // Defaults and the numbered name go in first, so a section that lacks some keys keeps these
    // values for them. Rows without a section of their own are looked up in the given one.
    Vantor_ConfigTitleSceneDefault(scene);
    SDL_snprintf(scene->name, sizeof scene->name, "Scene %d", number);
    ReadKeys(table, SceneKeys(), scene, section);
    // A room out of range falls back to the default room, placed by itself.
    if (scene->room < 1 || scene->room > 52) {
        scene->room = 6;
        scene->camera_set = 0;
    }
}

// Copies `text` into a caller's buffer, cut to size - 1 bytes; returns the
// whole length.
int CopyOut(const std::string& text, char* buffer, int size) {
    // A null buffer or a size of 0 just measures. With 5 bytes of text and size 4, 3 bytes and the
    // terminator are written and 5 is returned, so a result of size or more means the text was
    // cut.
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
    // Appends behind the scenes already present and stops when the array is full, so a fresh list
    // needs scene_count at 0 first.
    for (int room = 1; room <= 52 && title.scene_count < VANTOR_TITLE_SCENES_MAX; ++room) {
        if (room == 12 || room == 37 || room == 45) continue;
        Vantor_ConfigTitleScene& scene = title.scenes[title.scene_count++];
        Vantor_ConfigTitleSceneDefault(&scene);
        scene.room = room;
        if (room >= kFirstHouseRoom) {
            SDL_snprintf(scene.name, sizeof scene.name, "House %d", room - kFirstHouseRoom + 1);
        } else {
            // Finds the last floor whose first room is not above this one; floor < 4 keeps the
            // index inside the five entries. Room 25 stops at floor 2, which starts at 20, and
            // becomes "Room 306". Skipped rooms leave gaps in the names: 13 is "Room 207" and no
            // "Room 206" exists.
            int floor = 0;
            while (floor < 4 && room >= kFloorFirstRooms[floor + 1]) ++floor;
            SDL_snprintf(scene.name, sizeof scene.name, "Room %d%02d", floor + 1,
                         room - kFloorFirstRooms[floor] + 1);
        }
    }
}

int CollectTitleScenes(const IniTable& table, Vantor_ConfigTitleScene* scenes) {
    static const std::string kPrefix = "title.scene";
    // These point into table.entries, so the table must stay unchanged until the scenes are read.
    std::vector<const std::string*> names;
    std::set<std::string> seen;
    for (const IniEntry& e : table.entries) {
        const bool scene = e.section.size() >= kPrefix.size() && e.section.compare(0, kPrefix.size(), kPrefix) == 0;
        // insert reports true just for the first entry of a section, so each is listed once, in
        // order of appearance and not by its number.
        if ((scene || e.section.empty()) && seen.insert(e.section).second) names.push_back(&e.section);
    }
    int count = 0;
    for (const std::string* name : names) {
        if (count == VANTOR_TITLE_SCENES_MAX) break;
        // Keys before any header make a scene only with a room: a pasted
        // bare scene.
        if (name->empty() && !Lookup(table, "", "room")) continue;
        // The number comes from the slot, not the header: unnamed sections title.scene3 and
        // title.scene7 become "Scene 1" and "Scene 2".
        ReadScene(table, name->c_str(), count + 1, &scenes[count]);
        ++count;
    }
    return count;
}

void ReadTitle(const IniTable& table, bool collect) {
    Vantor_ConfigTitle& t = vantor_config.title;
    ReadKeys(table, TitleKeys(), &t);
    if (collect) {
        // Scenes are gathered in a scratch array, so a text without scenes leaves the present list
        // as it is.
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
    // The header is written here because its number varies per scene, while the SceneKeys rows are
    // the same for all of them.
    std::string text = Format("[title.scene%d]\n", number);
    AppendKeys(text, SceneKeys(), &s);
    text += '\n';
    return text;
}

std::string TitleText() {
    const Vantor_ConfigTitle& t = vantor_config.title;
    std::string text;
    AppendKeys(text, TitleKeys(), &t);
    text += '\n';
    AppendComment(text, kScenesComment);
    text += '\n';
    // Bounded in a local copy, since writing must not alter the record. Unlike ClampTitle this
    // allows 0, which writes no scene sections.
    const int count = std::clamp(t.scene_count, 0, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
    for (int i = 0; i < count; ++i) text += TitleSceneText(t.scenes[i], i + 1);
    return text;
}

}  // namespace VantorConfig

extern "C" {

int Vantor_ConfigTitleText(char* buffer, int size) { return VantorConfig::CopyOut(VantorConfig::TitleText(), buffer, size); }

int Vantor_ConfigTitleSceneText(int index, char* buffer, int size) {
    const Vantor_ConfigTitle& t = vantor_config.title;
    // An index outside the list gives an empty text: the result is 0 and a buffer of at least one
    // byte receives just the terminator.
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
    // Leaves before anything is changed, so pasting a text without a scene keeps the current title
    // settings even with replace set.
    if (found == 0) return 0;
    Vantor_ConfigTitle& t = vantor_config.title;
    if (replace) {
        // Replacing also takes the [title] keys from the text; appending ignores them. The scenes
        // are already collected, hence false.
        VantorConfig::ReadTitle(table, false);
        // Must follow ReadTitle, whose clamping raises the count to at least 1.
        t.scene_count = 0;
    }
    // Keeps the subtraction and the copy's start below within the array.
    t.scene_count = std::clamp(t.scene_count, 0, static_cast<int>(VANTOR_TITLE_SCENES_MAX));
    // Scenes that do not fit are dropped from the end: with 10 found and 4 slots free, the first 4
    // are taken. A full list gives 0, the same result as a text without scenes.
    const int taken = std::min(found, VANTOR_TITLE_SCENES_MAX - t.scene_count);
    std::memcpy(&t.scenes[t.scene_count], scenes, sizeof scenes[0] * taken);
    t.scene_count += taken;
    VantorConfig::ClampTitle(t);
    return taken;
}

}  // extern "C"
