// Feeds arbitrary text to the settings reader as the contents of
// "vantor.ini", then writes the settings out and reads that back: nothing may
// crash or leave its bounds, every range the reader keeps must hold, and
// writing again gives the same text, apart from the values stored as they
// were read (the data folder and scene names lose one pair of enclosing
// quotes at each reading, a preferred gamepad is trimmed after it is cut).
// The title paste takes the same text.
#include "vantor/vantor_config.h"
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_input.h"

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

Vantor_Config g_defaults;

void Require(bool ok) {
    if (!ok) std::abort();
}

void Quiet(void*, int, SDL_LogPriority, const char*) {}

void Reset() {
    vantor_config = g_defaults;
    Vantor_InputResetBindings();
    Vantor_InputSetPreferredGamepad(nullptr);
}

bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

void CheckRecord() {
    const Vantor_Config& c = vantor_config;
    Require(c.window_width >= 320 && c.window_height >= 240);
    Require(Terminated(c.paths_data_folder, sizeof c.paths_data_folder));
    const Vantor_ConfigTitle& t = c.title;
    Require(t.backdrop == 0 || t.backdrop == 1);
    Require(t.change == 0 || t.change == 1);
    Require(t.passes >= 1 && t.passes <= 100);
    Require(t.dim >= 0.0f && t.dim <= 1.0f);
    Require(t.music >= 0);
    Require(t.music_volume >= 0.0f && t.music_volume <= 1.0f);
    Require(t.attract_movie == 0 || t.attract_movie == 1);
    Require(t.scene_count >= 1 && t.scene_count <= VANTOR_TITLE_SCENES_MAX);
    for (int i = 0; i < t.scene_count; ++i) {
        const Vantor_ConfigTitleScene& s = t.scenes[i];
        Require(Terminated(s.name, sizeof s.name));
        Require(s.room >= 1 && s.room <= 52);
        Require(s.camera_set == 0 || s.camera_set == 1);
        Require(s.a_fov >= 10.0f && s.a_fov <= 120.0f && s.b_fov >= 10.0f && s.b_fov <= 120.0f);
        Require(s.travel_seconds >= 0.5f && s.travel_seconds <= 600.0f);
        Require(s.hold_seconds >= 0.0f && s.hold_seconds <= 600.0f);
        Require(s.motion >= 0 && s.motion <= 2 && (s.easing == 0 || s.easing == 1));
    }
}

// The next line of `text` from `at` that is not one of a value stored as it
// was read, or an empty view at the end.
std::string_view NextComparedLine(std::string_view text, size_t* at) {
    while (*at < text.size()) {
        size_t end = text.find('\n', *at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(*at, end - *at);
        *at = end;
        if (line.substr(0, 14) != "data_folder = " && line.substr(0, 7) != "name = " &&
            line.substr(0, 10) != "gamepad = ") {
            return line;
        }
    }
    return {};
}

bool SameApartFromVerbatimValues(std::string_view a, std::string_view b) {
    size_t at_a = 0;
    size_t at_b = 0;
    for (;;) {
        const std::string_view line_a = NextComparedLine(a, &at_a);
        const std::string_view line_b = NextComparedLine(b, &at_b);
        if (line_a != line_b) return false;
        if (line_a.empty()) return true;
    }
}

std::string ReadAndWrite(const std::string& text) {
    Reset();
    VantorConfig::ReadSettings(VantorConfig::ParseIni(text));
    CheckRecord();
    return VantorConfig::SettingsText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetLogOutputFunction(Quiet, nullptr);
    g_defaults = vantor_config;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFF) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string first = ReadAndWrite(text);
    const std::string second = ReadAndWrite(first);
    Require(SameApartFromVerbatimValues(first, second));

    // The title editor's paste of the same text, appending or replacing.
    Reset();
    const int before = vantor_config.title.scene_count;
    const int taken = Vantor_ConfigTitlePaste(text.c_str(), size > 0 && (data[0] & 1));
    Require(taken >= 0 && taken <= VANTOR_TITLE_SCENES_MAX);
    if (taken == 0) Require(vantor_config.title.scene_count == before);
    CheckRecord();
    char small[16];
    Require(Vantor_ConfigTitleText(small, sizeof small) >= 0 && Terminated(small, sizeof small));
    Require(Vantor_ConfigTitleSceneText(vantor_config.title.scene_count - 1, small, sizeof small) > 0);
    return 0;
}
