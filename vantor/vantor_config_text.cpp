// The settings file's text: the keys described by the rows read from a parsed
// text into their records and written back with their comments, and the
// whole file around them.
#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_config_keys.h"
#include "vantor/vantor_game_mouse.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace VantorConfig {

namespace {

// Ends in a newline, so AppendKeys finds text already there and puts a blank line before the first
// section header.
constexpr char kFileHead[] =
    "; Vantor settings.  Deleting this file restores the defaults.\n"
    "; VANTOR_* environment variables override anything set here.\n";

// Nothing checks that T is the type stored at field.offset. Callers choose it from the row's kind
// or store, so a row with the wrong kind would reinterpret another type's bytes.
template <typename T>
T* At(void* record, const Field& field) {
    return reinterpret_cast<T*>(static_cast<char*>(record) + field.offset);
}

template <typename T>
const T* At(const void* record, const Field& field) {
    return reinterpret_cast<const T*>(static_cast<const char*>(record) + field.offset);
}

// A name of the table only, never a number.
void ReadWord(const IniTable& table, const char* section, const char* key, const Vantor_ConfigName* names,
              int* field) {
    const char* value = Lookup(table, section, key);
    // A missing key and an empty value both leave the record alone, so what it held before the
    // read stands.
    if (!value || !*value) return;
    if (!Vantor_ConfigNameToValue(names, value, field)) LogUnreadable(section, key, value);
}

void ReadButton(const IniTable& table, const char* section, const char* key, int* field) {
    const char* value = Lookup(table, section, key);
    if (!value || !*value) return;
    const int source = Vantor_GameMouseSourceFromName(value);
    if (source < 0) {
        LogUnreadable(section, key, value);
        return;
    }
    *field = source;
}

// A mode's name, a width:height ratio or a plain ratio, either of which
// selects the custom mode.
void ReadAspect(const IniTable& table, const char* section, const Key& k, void* record) {
    const char* value = Lookup(table, section, k.key);
    if (!value || !*value) return;
    int* mode = At<int>(record, k.field);
    // A known name sets the mode and leaves the ratio in k.second untouched.
    if (Vantor_ConfigNameToValue(k.names, value, mode)) return;
    // strtod stops at the colon: "16:9" gives first = 16 and second = 9, so the ratio is about
    // 1.778. A plain "2.35" has no colon, so ratio stays 0 and takes first below.
    const double first = std::strtod(value, nullptr);
    const char* colon = std::strchr(value, ':');
    double ratio = 0.0;
    if (colon && first > 0.0) {
        const double second = std::strtod(colon + 1, nullptr);
        if (second > 0.0) ratio = first / second;
    }
    if (!(ratio > 0.0)) ratio = first;
    const float r = static_cast<float>(ratio);
    // Tested after narrowing to float, since a tiny double can become 0 and a huge one infinity.
    // Written as !(r > 0) so that NaN is refused too.
    if (!(r > 0.0f) || !std::isfinite(r)) {
        LogUnreadable(section, k.key, value);
        return;
    }
    // The mode changes only once the ratio is known to be usable, so an unreadable value leaves
    // both fields as they were. The row's names must include "custom" for the mode to follow the
    // ratio.
    Vantor_ConfigNameToValue(k.names, "custom", mode);
    *At<float>(record, k.second) = r;
}

void ReadKey(const IniTable& table, const char* section, const Key& k, void* record) {
    switch (k.kind) {
        case Kind::kWhole:
        case Kind::kSwitch: ReadInt(table, section, k.key, At<int>(record, k.field)); break;
        case Kind::kReal: ReadReal(table, section, k.key, At<float>(record, k.field)); break;
        case Kind::kTriple: ReadVec3(table, section, k.key, At<float>(record, k.field)); break;
        case Kind::kNamed: ReadEnum(table, section, k.key, k.names, At<int>(record, k.field)); break;
        case Kind::kWord: ReadWord(table, section, k.key, k.names, At<int>(record, k.field)); break;
        case Kind::kButton: ReadButton(table, section, k.key, At<int>(record, k.field)); break;
        case Kind::kAspect: ReadAspect(table, section, k, record); break;
        case Kind::kText:
        case Kind::kLabel: ReadStringKey(table, section, k.key, At<char>(record, k.field), k.field.size); break;
        // Here lo and hi are not a range: when the key holds the value lo, hi is stored in the
        // field. Other values change nothing.
        case Kind::kFormer: {
            int value = 0;
            if (ReadInt(table, section, k.key, &value) && value == static_cast<int>(k.lo)) {
                *At<int>(record, k.field) = static_cast<int>(k.hi);
            }
            break;
        }
    }
}

bool NameHolds(const Vantor_ConfigName* names, int value) {
    // The list ends at a row with a null name; a null list holds no value.
    for (const Vantor_ConfigName* row = names; row && row->name; ++row) {
        if (row->value == value) return true;
    }
    return false;
}

void ClampKey(const Key& k, void* record) {
    // A former key's lo and hi are a value pair, so clamping with them would damage the field it
    // shares.
    if (k.limit == Limit::kNone || k.kind == Kind::kFormer) return;
    if (k.field.store == Store::kFloat) {
        // Only a range is described for a real.
        float& v = *At<float>(record, k.field);
        const float lo = static_cast<float>(k.lo);
        // The cap lets a row give a huge hi as "no upper bound" without converting a double that
        // float cannot hold.
        const float hi = static_cast<float>(std::min(k.hi, static_cast<double>(FLT_MAX)));
        // !(v >= lo) is also true for NaN, which therefore becomes lo instead of passing both
        // comparisons.
        v = !(v >= lo) ? lo : (v > hi ? hi : v);
        return;
    }
    // Rows that are not floats are treated as int from here on, so a text row must carry
    // Limit::kNone.
    int& v = *At<int>(record, k.field);
    switch (k.limit) {
        case Limit::kRange:
            // hi is compared as a double first, because converting one beyond INT_MAX to int is
            // undefined.
            v = std::clamp(v, static_cast<int>(k.lo), k.hi >= INT_MAX ? INT_MAX : static_cast<int>(k.hi));
            break;
        case Limit::kFlag:
            if (v != 0) v = 1;
            break;
        case Limit::kKnown:
            // An unlisted value becomes 0 whether or not the names list 0.
            if (!NameHolds(k.names, v)) v = 0;
            break;
        case Limit::kNone: break;
    }
}

// A text as one line of the file: no line breaks, no brackets.
std::string OneLine(const char* text, size_t size) {
    // strnlen stops at the field's size, so a text filling its whole array without a terminator is
    // not read past its end.
    std::string s(text, strnlen(text, size));
    for (char& c : s) {
        if (c == '\n' || c == '\r' || c == '[' || c == ']') c = ' ';
    }
    // Trimming comes after the replacement, so spaces made from line breaks at either end go too:
    // "\nHall\n" becomes "Hall".
    return Trim(s);
}

void AppendReal(std::string& out, int decimals, float value) {
    // FLT_MAX has 39 digits before the point, so 64 bytes hold a sign, the point and up to 22
    // decimals.
    char number[64];
    SDL_snprintf(number, sizeof number, "%.*f", decimals, static_cast<double>(value));
    out += number;
}

void AppendValue(std::string& out, const Key& k, const void* record) {
    switch (k.kind) {
        case Kind::kWhole: out += std::to_string(*At<int>(record, k.field)); break;
        case Kind::kSwitch: out += *At<int>(record, k.field) != 0 ? '1' : '0'; break;
        case Kind::kReal: AppendReal(out, k.decimals, *At<float>(record, k.field)); break;
        case Kind::kTriple: {
            const float* v = At<float>(record, k.field);
            for (int i = 0; i < 3; ++i) {
                if (i > 0) out += ' ';
                AppendReal(out, k.decimals, v[i]);
            }
            break;
        }
        case Kind::kNamed:
        case Kind::kWord:
        // An aspect row writes just the mode's name. The ratio in k.second is not part of this
        // line, and reading "custom" back does not change it.
        case Kind::kAspect: out += Vantor_ConfigValueToName(k.names, *At<int>(record, k.field)); break;
        case Kind::kButton: out += Vantor_GameMouseSourceName(*At<int>(record, k.field)); break;
        case Kind::kText: {
            const char* text = At<char>(record, k.field);
            out.append(text, strnlen(text, k.field.size));
            break;
        }
        case Kind::kLabel: out += OneLine(At<char>(record, k.field), k.field.size); break;
        case Kind::kFormer: break;
    }
}

}  // namespace

void ReadKeys(const IniTable& table, std::span<const Key> keys, void* record, const char* section) {
    // Aspect rows are read in a second pass, after all others, so a ratio given there wins over
    // one that an ordinary row stored in the same float.
    for (const bool late : {false, true}) {
        for (const Key& k : keys) {
            if ((k.kind == Kind::kAspect) == late) ReadKey(table, k.section ? k.section : section, k, record);
        }
    }
    // Clamping runs over the whole record, including values that the table did not set.
    ClampKeys(keys, record);
}

void ClampKeys(std::span<const Key> keys, void* record) {
    for (const Key& k : keys) ClampKey(k, record);
}

void AppendComment(std::string& out, const char* comment) {
    // Drops one leading line break, so a raw string literal can start its text on the line below
    // the opening quote.
    const char* line = comment[0] == '\n' ? comment + 1 : comment;
    for (;;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        // An empty line becomes a bare ";" without a trailing space: "\na\n\nb" is written as ";
        // a", ";" and "; b".
        out += length > 0 ? "; " : ";";
        out.append(line, length);
        out += '\n';
        if (!end) break;
        line = end + 1;
    }
}

void AppendKeys(std::string& out, std::span<const Key> keys, const void* record) {
    const char* section = nullptr;
    for (const Key& k : keys) {
        // Skipped before the section test, so a former key never opens a section by itself.
        if (k.kind == Kind::kFormer) continue;
        // A header is written when the section's text changes, so rows of one section must stand
        // together or the header repeats. Rows without a section go under whatever header came
        // before, which for scenes the caller has written.
        if (k.section && (!section || std::strcmp(section, k.section) != 0)) {
            if (!out.empty()) out += '\n';
            out += '[';
            out += k.section;
            out += "]\n";
            section = k.section;
        }
        if (k.comment) AppendComment(out, k.comment);
        out += k.key;
        out += " = ";
        AppendValue(out, k, record);
        out += '\n';
    }
}

void ReadSettings(const IniTable& table) {
    // The record is updated in place: keys absent from the table keep their present values, so
    // defaults must be set beforehand.
    ReadKeys(table, RecordKeys(), &vantor_config);
    ReadInputSection(table);
    ReadTitle(table, true);
}

std::string SettingsText() {
    std::string text = kFileHead;
    // The parts follow the same order as in ReadSettings. Former keys are not written, so a save
    // leaves them out.
    AppendKeys(text, RecordKeys(), &vantor_config);
    text += '\n';
    text += BuildInputSection();
    text += '\n';
    text += TitleText();
    return text;
}

}  // namespace VantorConfig
