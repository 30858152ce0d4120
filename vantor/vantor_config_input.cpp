// The [input] section of the settings file: the bindings of the 16 pad
// buttons and four stick axes and the preferred gamepad. The bindings live in
// the input layer; the load hands each line to it and the save asks it.
#include "vantor/vantor_config_internal.h"

#include <SDL3/SDL.h>

#include <cstring>

namespace VantorConfig {

namespace {

// The position in this list is the button number handed to the input layer, and the text is the
// key in the file. Reordering would move every saved binding to another button; a shorter list
// would leave null names at the end.
const char* const kInputButtonNames[VANTOR_INPUT_BUTTONS] = {
    "up", "down", "left", "right", "triangle", "cross", "square", "circle",
    "l1", "l2", "r1", "r2", "start", "select", "l3", "r3",
};
// Indexed by stick axis in the same way; each name is the front part of three keys, such as
// leftx.analog, leftx.keys and leftx.ramp_frames.
const char* const kInputStickNames[VANTOR_INPUT_STICK_AXES] = {"leftx", "lefty", "rightx", "righty"};

// Written out as it stands, heading included. Each line after the heading must begin with a
// semicolon, or ParseIni would take one holding an equals sign for a key.
constexpr char kHeader[] = R"([input]
; Rebindable controls.  Each line lists every source that can press
;   one PS2 button -- any of them will do, up to four, separated by
;   commas.  These 16 buttons are what the whole game reads through,
;   so rebinding one here moves it everywhere at once.
;
;   key:<name>     a keyboard key, by SDL's name: "Space",
;                  "Left Shift", "F1", ","
;   pad:<name>     a gamepad button: "a", "leftshoulder", "start"
;   axis+:<name>   a gamepad axis, positive half: "lefttrigger"
;   axis-:<name>   the negative half of one
;   none           an empty slot -- how you deliberately unbind
;
;   An axis counts as pressed past 8000 of its 0..32767 travel;
;   append "@<n>" to change that, e.g. axis+:lefttrigger@20000.
;
; Delete a line to restore that control's default; delete the whole
;   section to restore all of them.  A name this build does not know
;   is skipped with a note in the log, and a line with nothing usable
;   on it keeps its default rather than leaving the button dead.
)";

constexpr char kGamepadComment[] = R"(
; Which gamepad to use: "auto" for the first one SDL
;   lists, or a device GUID to pin one -- useful when a wheel
;   or a second pad also carries a mapping.  An unplugged
;   preference is kept and reclaimed when it comes back.
)";

constexpr char kSticksComment[] = R"(
; Sticks.  `analog` is the gamepad axis; `keys` is the pair of keys
;   pulling toward 0 and toward 255, in that order.  ramp_frames is
;   how many updates a held key needs to reach full deflection: 1
;   snaps, which is what movement wants, while the aim stick ramps so
;   that keyboard aiming is steerable rather than all-or-nothing.
)";

// StartsSource first tests for the letters k, p, a and n, so a prefix with another first letter
// has to be added to that test as well.
constexpr const char* kSourcePrefixes[] = {"key:", "pad:", "axis+:", "axis-:", "none"};

// Finds where a source begins instead of splitting at commas, because the comma is itself a key
// name. A prefix counts at the start of the value or after a comma, blanks between allowed, so the
// same letters inside a key's name do not begin a new source.
bool StartsSource(const std::string& value, size_t at) {
    const char c = value[at];
    if (c != 'k' && c != 'p' && c != 'a' && c != 'n') return false;
    for (const char* prefix : kSourcePrefixes) {
        if (value.compare(at, std::strlen(prefix), prefix) == 0) {
            size_t before = at;
            while (before > 0 && (value[before - 1] == ' ' || value[before - 1] == '\t')) --before;
            return before == 0 || value[before - 1] == ',';
        }
    }
    return false;
}

// A source's text, "none" for one that has none.
std::string InputSourceText(const Vantor_InputSource& source) {
    char text[128];
    return Vantor_InputSourceToString(&source, text, sizeof text) ? std::string(text) : std::string("none");
}

// A device's name on one comment line.
std::string OneLine(const char* text) {
    std::string s = text;
    for (char& c : s) {
        // A line break in a device name would end the comment, and the rest of the name would be
        // read as a line of its own at the next load.
        if (c == '\n' || c == '\r') c = ' ';
    }
    return s;
}

}  // namespace

// Needs max to be at least 1. Recognised sources are stored without gaps, and slots beyond the
// returned count are left as the caller set them.
int ParseSourceList(const char* key, const char* value, Vantor_InputSource* slots, int max) {
    const std::string text = value ? value : "";
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsSource(text, i)) starts.push_back(i);
    }
    int stored = 0;
    for (size_t n = 0; n < starts.size(); ++n) {
        const bool last = n + 1 == starts.size();
        std::string piece = Trim(text.substr(starts[n], (last ? text.size() : starts[n + 1]) - starts[n]));
        // Removes the separating comma and no more. In "key:,, pad:a" the sources start at 0 and
        // 7; the first piece is "key:,,", which becomes "key:,", the comma key.
        if (!last && !piece.empty() && piece.back() == ',') piece = Trim(piece.substr(0, piece.size() - 1));
        Vantor_InputSource source{};
        bool ok = Vantor_InputSourceFromString(piece.c_str(), &source);
        // The piece is tried whole first, so a final "key:," can still mean the comma key. If that
        // fails, a stray comma at the end, as in "key:Space,", is dropped for a second try.
        if (!ok && piece.size() > 1 && piece.back() == ',') {
            ok = Vantor_InputSourceFromString(piece.substr(0, piece.size() - 1).c_str(), &source);
        }
        if (ok) {
            slots[stored++] = source;
        } else {
            SDL_Log("Vantor: [input] %s: unrecognised source \"%s\", skipped", key, piece.c_str());
        }
        // Tested after each store, while more pieces remain, so the next write cannot go past max.
        // A list of exactly max sources ends without the message.
        if (!last && stored == max) {
            SDL_Log("Vantor: [input] %s lists more than %d sources; the rest are ignored", key, max);
            break;
        }
    }
    return stored;
}

void ReadInputSection(const IniTable& table) {
    const char* gamepad = Lookup(table, "input", "gamepad");
    // For "auto" the input layer is not called, so whatever preference it already holds stays.
    if (gamepad && *gamepad && SDL_strcasecmp(gamepad, "auto") != 0) Vantor_InputSetPreferredGamepad(gamepad);

    for (int i = 0; i < VANTOR_INPUT_BUTTONS; ++i) {
        const char* key = kInputButtonNames[i];
        const char* value = Lookup(table, "input", key);
        if (!value || !*value) continue;
        // A line replaces the whole binding and is not merged with the current one: the object
        // starts as zeros, so slots after the listed sources carry nothing over.
        Vantor_InputButtonBinding binding{};
        if (ParseSourceList(key, value, binding.sources, VANTOR_INPUT_SLOTS) > 0) {
            Vantor_InputSetButtonBinding(i, &binding);
        } else {
            SDL_Log("Vantor: [input] %s had no usable source; keeping the default", key);
        }
    }

    for (int i = 0; i < VANTOR_INPUT_STICK_AXES; ++i) {
        Vantor_InputStickBinding binding;
        // A stick is spread over three keys, each of which may be missing, so the current binding
        // is fetched first and changed in parts. An axis the layer gives no binding for is
        // skipped.
        if (!Vantor_InputGetStickBinding(i, &binding)) continue;
        char key[64];
        SDL_snprintf(key, sizeof key, "%s.analog", kInputStickNames[i]);
        const char* value = Lookup(table, "input", key);
        if (value && *value) {
            Vantor_InputSource slot{};
            if (ParseSourceList(key, value, &slot, 1) == 1) binding.analog = slot;
        }
        SDL_snprintf(key, sizeof key, "%s.keys", kInputStickNames[i]);
        value = Lookup(table, "input", key);
        if (value && *value) {
            Vantor_InputSource slots[2] = {};
            const int n = ParseSourceList(key, value, slots, 2);
            // The first source pulls toward 0 and the second toward 255. With one source listed,
            // the high key keeps its present setting.
            if (n >= 1) binding.key_low = slots[0];
            if (n >= 2) binding.key_high = slots[1];
        }
        SDL_snprintf(key, sizeof key, "%s.ramp_frames", kInputStickNames[i]);
        ReadInt(table, "input", key, &binding.ramp);
        // Runs whether or not the key was present, so the layer is handed at least 1: 0 and -5
        // both become 1.
        if (binding.ramp < 1) binding.ramp = 1;
        Vantor_InputSetStickBinding(i, &binding);
    }
}

// Asks the input layer for the live bindings, so the text shows rebinding done since the load.
// What it writes has to be readable by ReadInputSection, which uses the same two name lists.
std::string BuildInputSection() {
    std::string text = kHeader;
    text += kGamepadComment;
    char name[128];
    // Room for the 32 hexadecimal digits of an SDL GUID and the NUL.
    char guid[33];
    if (Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0) && name[0]) {
        text += "; in use now: " + OneLine(name) + "\n";
    }
    const int count = Vantor_InputGetGamepadCount();
    for (int i = 0; i < count; ++i) {
        if (Vantor_InputGetGamepadInfo(i, name, sizeof name, guid, sizeof guid)) {
            text += ";   " + OneLine(guid) + "  " + OneLine(name) + "\n";
        }
    }
    const char* preferred = Vantor_InputGetPreferredGamepad();
    // No preference is written as "auto", the word the reader leaves alone, so the line is there
    // to edit either way.
    text += "gamepad = " + std::string(preferred && *preferred ? preferred : "auto") + "\n\n";

    for (int i = 0; i < VANTOR_INPUT_BUTTONS; ++i) {
        Vantor_InputButtonBinding binding;
        if (!Vantor_InputGetButtonBinding(i, &binding)) continue;
        std::string sources;
        for (const Vantor_InputSource& s : binding.sources) {
            // Empty slots are passed over, so a binding with a gap between two sources comes back
            // closed up.
            if (s.kind == VANTOR_INPUT_NONE) continue;
            if (!sources.empty()) sources += ", ";
            sources += InputSourceText(s);
        }
        // An unbound button is written as "none" because a line with an empty value would be
        // skipped by the reader and say nothing about the button.
        text += std::string(kInputButtonNames[i]) + " = " + (sources.empty() ? "none" : sources) + "\n";
    }

    text += kSticksComment;
    for (int i = 0; i < VANTOR_INPUT_STICK_AXES; ++i) {
        Vantor_InputStickBinding b;
        if (!Vantor_InputGetStickBinding(i, &b)) continue;
        const char* prefix = kInputStickNames[i];
        text += Format("%s.analog = %s\n", prefix, InputSourceText(b.analog).c_str());
        // Low key first, the order the reader expects. The temporary strings live until the whole
        // statement ends, so their c_str pointers hold while Format runs.
        text += Format("%s.keys = %s, %s\n", prefix, InputSourceText(b.key_low).c_str(),
                       InputSourceText(b.key_high).c_str());
        text += Format("%s.ramp_frames = %d\n", prefix, b.ramp);
    }
    return text;
}

}  // namespace VantorConfig
