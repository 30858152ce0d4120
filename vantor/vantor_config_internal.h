// Pieces of the settings file shared by its files and reached by tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace VantorConfig {

// One key line of a settings text.
struct IniEntry {
    std::string full_key;  // section "." key, both lowercased
    std::string section;   // lowercased
    std::string value;     // trimmed, case kept
};

// Trims space, tab, CR and LF at both ends.
std::string Trim(const std::string& text);

// The key lines of a settings text in file order.
std::vector<IniEntry> ParseIni(const std::string& text);

// The value of the first entry for section.key (matched without regard to
// ASCII case), or null.
const char* Lookup(const std::vector<IniEntry>& entries, const char* section, const char* key);

// Copies a value into a field of `size` bytes: one pair of enclosing double
// quotes is dropped and the text is cut to size - 1 bytes.
void ReadString(const char* value, char* field, size_t size);

// The settings text with its [paths] data_folder line set to `value`: the
// first such line is replaced keeping its line ending, or a line is added
// under the first [paths] header, or a [paths] section is appended. Every
// other byte stays as it was.
std::string WithDataFolder(const std::string& text, const std::string& value);

// Replaces the file at `path` with `text` through a temporary file in the
// same folder and a rename, so a crash leaves the old file or the new one.
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace VantorConfig
