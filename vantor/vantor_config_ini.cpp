// Reading a settings text: lines, sections, key lines, and the readers of
// each kind of value.
#include "vantor/vantor_config_internal.h"

#include <SDL3/SDL.h>

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace VantorConfig {

namespace {

// The set is spelled out rather than taken from isspace, which depends on the locale and is
// undefined for negative char values. Carriage return is in it, so lines ending in CR LF lose the
// CR when trimmed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result points into the caller's text and must not outlive it. For "  a b " begin stops at 2
// and end at 5, giving "a b"; a text of blanks gives an empty view.
std::string_view TrimView(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Changes ASCII letters alone, so UTF-8 bytes pass through. ParseIni and Lookup both use it, which
// is what makes their keys meet.
void LowerInPlace(std::string& s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

// The value of section.key when present and not empty.
const char* Present(const IniTable& table, const char* section, const char* key) {
    const char* value = Lookup(table, section, key);
    return value && *value ? value : nullptr;
}

// A whole number at the start of `value` (after blanks), trailing text
// ignored; saturates at the limits of int.
bool ParseInt(const char* value, int* out) {
    char* end = nullptr;
    // Base 10 is fixed, so "010" is 10 and "0x10" is 0. Where long is wider than int the clamp
    // below does the saturating; where they are equal strtol has already done it.
    const long n = std::strtol(value, &end, 10);
    if (end == value) return false;
    *out = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    return true;
}

}  // namespace

std::string Trim(const std::string& text) { return std::string(TrimView(text)); }

// Walks the text as views and copies out what it keeps, so the table does not depend on the text
// afterwards. Keys before the first heading belong to a section with an empty name.
IniTable ParseIni(const std::string& text) {
    IniTable table;
    std::string section;
    const std::string_view all(text);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = TrimView(all.substr(start, end - start));
        // Steps past the newline. For a last line without one, start becomes size + 1 and the loop
        // ends.
        start = end + 1;
        // A comment is recognised at the start of a line alone; in "width = 1280 ; wide" the value
        // is "1280 ; wide", from which ParseInt still reads 1280.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A heading without its closing bracket is dropped, and the keys after it go on
            // counting for the previous section.
            if (close != std::string_view::npos) {
                section = TrimView(line.substr(1, close - 1));
                LowerInPlace(section);
            }
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key(TrimView(line.substr(0, eq)));
        LowerInPlace(key);
        IniEntry entry{section + "." + key, section, std::string(TrimView(line.substr(eq + 1)))};
        // emplace leaves an existing key alone, so the first of two equal keys wins while both
        // stay in entries. It has to run before the push: the size is then the new entry's index,
        // and the entry has not been moved from.
        table.first.emplace(entry.full_key, table.entries.size());
        table.entries.push_back(std::move(entry));
    }
    return table;
}

// The returned text lives in the table and is valid while the table is unchanged. Section and key
// are joined before the search, so "leftx.analog" under [input] and "analog" under [input.leftx]
// are the same key.
const char* Lookup(const IniTable& table, const char* section, const char* key) {
    std::string full = std::string(section ? section : "") + "." + (key ? key : "");
    LowerInPlace(full);
    const auto it = table.first.find(full);
    return it == table.first.end() ? nullptr : table.entries[it->second].value.c_str();
}

void LogUnreadable(const char* section, const char* key, const char* value) {
    SDL_Log("Vantor: [%s] %s = \"%.80s\" is not understood; keeping the default", section, key, value);
}

bool ReadInt(const IniTable& table, const char* section, const char* key, int* field) {
    const char* value = Present(table, section, key);
    if (!value) return false;
    // ParseInt writes on success alone, so the field can be handed to it directly.
    if (!ParseInt(value, field)) {
        LogUnreadable(section, key, value);
        return false;
    }
    return true;
}

bool ReadReal(const IniTable& table, const char* section, const char* key, float* field) {
    const char* value = Present(table, section, key);
    if (!value) return false;
    char* end = nullptr;
    const float f = static_cast<float>(std::strtod(value, &end));
    // strtod also accepts "nan" and "inf" as numbers, hence the second test. Text after the number
    // is ignored, as for whole numbers.
    if (end == value || !std::isfinite(f)) {
        LogUnreadable(section, key, value);
        return false;
    }
    *field = f;
    return true;
}

bool ReadEnum(const IniTable& table, const char* section, const char* key, const Vantor_ConfigName* names,
              int* field) {
    const char* value = Present(table, section, key);
    if (!value) return false;
    // Names go first because some begin with digits: "4:3" is found as 2, while ParseInt would
    // read it as 4. A plain number is not checked against the table, so 7 is stored even if no
    // name has it.
    if (Vantor_ConfigNameToValue(names, value, field)) return true;
    if (!ParseInt(value, field)) {
        LogUnreadable(section, key, value);
        return false;
    }
    return true;
}

bool ReadVec3(const IniTable& table, const char* section, const char* key, float field[3]) {
    const char* value = Present(table, section, key);
    if (!value) return false;
    // Collected in a local array so that a bad third number leaves the field whole. "1, 2 3" steps
    // over the comma and the blanks between numbers, and anything after the third is ignored.
    float v[3];
    const char* p = value;
    for (float& out : v) {
        char* end = nullptr;
        out = static_cast<float>(std::strtod(p, &end));
        if (end == p || !std::isfinite(out)) {
            LogUnreadable(section, key, value);
            return false;
        }
        p = end;
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
    }
    std::memcpy(field, v, sizeof v);
    return true;
}

void ReadString(const char* value, char* field, size_t size) {
    if (!value || !field || size == 0) return;
    size_t begin = 0;
    size_t len = std::strlen(value);
    // Needs two characters, so a lone quote is kept as text. With a field of 8 bytes, "Opening
    // room" in quotes has length 14, becomes 12 without them and is cut to 7, leaving one byte for
    // the NUL.
    if (len >= 2 && value[0] == '"' && value[len - 1] == '"') {
        begin = 1;
        len -= 2;
    }
    if (len > size - 1) len = size - 1;
    std::memmove(field, value + begin, len);
    // The whole field is written, so equal settings are equal bytes.
    std::memset(field + len, 0, size - len);
}

bool ReadStringKey(const IniTable& table, const char* section, const char* key, char* field, size_t size) {
    // A pair of quotes with nothing between them is not an empty value here, so it clears the
    // field, while a bare "key =" leaves it as it was.
    const char* value = Present(table, section, key);
    if (!value) return false;
    ReadString(value, field, size);
    return true;
}

std::string Format(const char* format, ...) {
    // Formatting straight into a buffer that is usually large enough: glibc
    // measures a text slowly when given none.
    thread_local std::vector<char> buffer(16384);
    va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so the second attempt needs its own copy.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // The returned length leaves out the NUL: a text of 16384 bytes does not fit the first buffer
    // and asks for 16385. The larger buffer stays for later calls on this thread.
    if (n >= 0 && static_cast<size_t>(n) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(n) + 1);
        n = std::vsnprintf(buffer.data(), buffer.size(), format, again);
    }
    va_end(again);
    // The text is copied out, so the next call may reuse the buffer. A formatting error gives an
    // empty string.
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

}  // namespace VantorConfig
