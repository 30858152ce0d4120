// Pieces of the settings file shared by its files and reached by tests and
// the parser's fuzz target.
#pragma once

#include "vantor/vantor_config.h"
#include "vantor/vantor_input.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace VantorConfig {

// One key line of a settings text.
struct IniEntry {
    std::string full_key;  // section "." key, both lowercased
    std::string section;   // lowercased
    std::string value;     // trimmed, case kept
};

// The key lines of a settings text in file order, with the first entry of
// each full key indexed.
struct IniTable {
    std::vector<IniEntry> entries;
    std::unordered_map<std::string, size_t> first;
};

// Trims space, tab, CR and LF at both ends.
std::string Trim(const std::string& text);

// Cuts a settings text into its key lines.
IniTable ParseIni(const std::string& text);

// The value of the first entry for section.key (matched without regard to
// ASCII case), or null.
const char* Lookup(const IniTable& table, const char* section, const char* key);

// Value readers. Each leaves the field as it is when the key is absent or its
// value empty; a value that does not read as its kind also leaves the field
// and is logged. True when the field was set.
bool ReadInt(const IniTable& table, const char* section, const char* key, int* field);
// Finite numbers only.
bool ReadReal(const IniTable& table, const char* section, const char* key, float* field);
// A name of the table without regard to case, else a number.
bool ReadEnum(const IniTable& table, const char* section, const char* key, const Vantor_ConfigName* names,
              int* field);
// Three numbers separated by blanks, commas or both; all three or nothing.
bool ReadVec3(const IniTable& table, const char* section, const char* key, float field[3]);
// One pair of enclosing double quotes is dropped; cut to size - 1 bytes and
// padded with NULs.
bool ReadStringKey(const IniTable& table, const char* section, const char* key, char* field, size_t size);
void ReadString(const char* value, char* field, size_t size);
// Logs a value that is not understood, keeping the field as it was.
void LogUnreadable(const char* section, const char* key, const char* value);

// printf into a string of whatever length it takes.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every key of a parsed settings text into the record and the input layer,
// in the order of the load.
void ReadSettings(const IniTable& table);
// The whole settings file as the record and the live bindings give it.
std::string SettingsText();

// ---- [title] and its scenes ----

// Appends the scene of each default room while fewer than 64 exist.
void AppendDefaultTitleScenes();
// Reads the [title] keys; with collect, scene sections found replace the
// list. Clamps the title settings.
void ReadTitle(const IniTable& table, bool collect);
// Scenes of the title.scene* sections (and of the unnamed section when it
// has a room key), at most 64. Returns their number.
int CollectTitleScenes(const IniTable& table, Vantor_ConfigTitleScene* scenes);
std::string TitleText();
std::string TitleSceneText(const Vantor_ConfigTitleScene& scene, int number);

// ---- [input] ----

// Cuts a value into up to `max` sources; returns how many were stored. Logs
// unknown sources and surplus ones with the key.
int ParseSourceList(const char* key, const char* value, Vantor_InputSource* slots, int max);
void ReadInputSection(const IniTable& table);
std::string BuildInputSection();

// Replaces the file at `path` with `text` through a temporary file in the
// same folder, a sync and a rename, so a crash leaves the old file or the
// new one.
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace VantorConfig
