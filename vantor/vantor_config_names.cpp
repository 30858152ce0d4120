// The name tables of the settings' named values, and the lookups both ways.
#include "vantor/vantor_config.h"

#include <SDL3/SDL.h>

extern "C" {

// Each table ends in a row with a null name, which is what stops both lookups. Several names may
// share a value, and the first of them is the one written back: "fullscreen" reads as 1 and comes
// back as "borderless", so aliases belong after the preferred name.
const Vantor_ConfigName kWindowModes[] = {{"windowed", 0}, {"borderless", 1}, {"fullscreen", 1}, {nullptr, 0}};
const Vantor_ConfigName kBackends[] = {{"auto", 0},     {"direct3d12", 1}, {"vulkan", 2}, {"metal", 3},
                                       {"d3d12", 1},    {"dx12", 1},       {nullptr, 0}};
const Vantor_ConfigName kRenderModes[] = {{"match_window", 0}, {"native", 1}, {"window_scale", 2}, {nullptr, 0}};
const Vantor_ConfigName kFilters[] = {{"nearest", 0}, {"linear", 1}, {nullptr, 0}};
// A ratio read by a kAspect key selects the row named "custom", so that name has to stay.
const Vantor_ConfigName kAspectModes[] = {{"auto", 0}, {"original", 1}, {"4:3", 2},   {"16:9", 3},
                                          {"16:10", 4}, {"custom", 5},  {nullptr, 0}};
const Vantor_ConfigName kLightingModes[] = {{"vertex", 0}, {"fragment", 1}, {"fragment-all", 2}, {nullptr, 0}};
const Vantor_ConfigName kFilmGrain[] = {{"off", 0}, {"ps2", 1}, {"native", 2}, {"on", 1}, {nullptr, 0}};
const Vantor_ConfigName kShadowFilters[] = {{"none", 0}, {"soft", 1}, {nullptr, 0}};
const Vantor_ConfigName kHdrModes[] = {{"off", 0}, {"auto", 1}, {"scrgb", 2},  {"hdr10", 3},
                                       {"on", 1},  {"pq", 3},   {"st2084", 3}, {nullptr, 0}};
// "room" stands first though it holds 1, so a value outside the table, such as 7, is named "room".
const Vantor_ConfigName kTitleBackdrops[] = {{"room", 1}, {"classic", 0}, {"original", 0}, {nullptr, 0}};
const Vantor_ConfigName kTitleMotions[] = {{"pingpong", 0}, {"loop", 1}, {"once", 2}, {nullptr, 0}};
const Vantor_ConfigName kTitleEasings[] = {{"smooth", 0}, {"linear", 1}, {nullptr, 0}};
const Vantor_ConfigName kGyroTurns[] = {{"yaw", 0}, {"roll", 1}, {nullptr, 0}};
const Vantor_ConfigName kTitleChanges[] = {{"pass", 0}, {"visit", 1}, {nullptr, 0}};
const Vantor_ConfigName kScareCameras[] = {{"guided", 0}, {"original", 1}, {"off", 2}, {nullptr, 0}};
const Vantor_ConfigName kCameraButtons[] = {{"hold", 0}, {"toggle", 1}, {nullptr, 0}};

// On a miss `*value` is left untouched, so a caller can keep its default there; a null `value`
// only tests the name.
int Vantor_ConfigNameToValue(const Vantor_ConfigName* table, const char* name, int* value) {
    if (!table || !name) return 0;
    for (const Vantor_ConfigName* row = table; row->name; ++row) {
        if (SDL_strcasecmp(row->name, name) == 0) {
            if (value) *value = row->value;
            return 1;
        }
    }
    return 0;
}

const char* Vantor_ConfigValueToName(const Vantor_ConfigName* table, int value) {
    if (!table || !table->name) return "";
    for (const Vantor_ConfigName* row = table; row->name; ++row) {
        if (row->value == value) return row->name;
    }
    // An unknown value falls back to the first row's name, whatever value that row holds.
    return table->name;
}

}  // extern "C"
