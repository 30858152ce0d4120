// Settings file "vantor.ini": parsing, the once-per-process load of the
// [paths] section and the data-folder store. The store rewrites only the
// data_folder line of an existing file and replaces the file through a
// temporary file and a rename, so a crash never leaves half a settings file.
#include "vantor/vantor_config.h"

#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"

#include <SDL3/SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace VantorConfig {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Splits a text into lines, each with its own terminator (LF, or none for a
// last line without one).
std::vector<std::string> SplitKeepingEnds(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// What one line of a settings text is, by the reading rules.
struct LineKind {
    bool header = false;
    bool key = false;
    std::string name;  // section for a header, key for a key line (lowercased)
};

LineKind Classify(const std::string& raw) {
    LineKind kind;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return kind;
    if (line[0] == '[') {
        const size_t close = line.find(']');
        if (close != std::string::npos) {
            kind.header = true;
            kind.name = Lower(Trim(line.substr(1, close - 1)));
        }
        return kind;
    }
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
        kind.key = true;
        kind.name = Lower(Trim(line.substr(0, eq)));
    }
    return kind;
}

std::string LineEnding(const std::string& line) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return "\r\n";
    if (!line.empty() && line.back() == '\n') return "\n";
    return {};
}

}  // namespace

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<IniEntry> ParseIni(const std::string& text) {
    std::vector<IniEntry> entries;
    std::string section;
    for (const std::string& raw : SplitKeepingEnds(text)) {
        const LineKind kind = Classify(raw);
        if (kind.header) {
            section = kind.name;
        } else if (kind.key) {
            const std::string line = Trim(raw);
            const std::string value = Trim(line.substr(line.find('=') + 1));
            entries.push_back({section + "." + kind.name, section, value});
        }
    }
    return entries;
}

const char* Lookup(const std::vector<IniEntry>& entries, const char* section, const char* key) {
    const std::string full = Lower(std::string(section ? section : "") + "." + (key ? key : ""));
    for (const IniEntry& e : entries) {
        if (e.full_key == full) return e.value.c_str();
    }
    return nullptr;
}

void ReadString(const char* value, char* field, size_t size) {
    if (!value || !field || size == 0) return;
    std::string s = value;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    if (s.size() > size - 1) s.resize(size - 1);
    std::memcpy(field, s.c_str(), s.size() + 1);
}

std::string WithDataFolder(const std::string& text, const std::string& value) {
    const std::string key_line = "data_folder = " + value;
    std::vector<std::string> lines = SplitKeepingEnds(text);
    std::string section;
    long paths_header = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineKind kind = Classify(lines[i]);
        if (kind.header) {
            section = kind.name;
            if (section == "paths" && paths_header < 0) paths_header = static_cast<long>(i);
        } else if (kind.key && section == "paths" && kind.name == "data_folder") {
            lines[i] = key_line + LineEnding(lines[i]);
            std::string out;
            for (const std::string& l : lines) out += l;
            return out;
        }
    }
    std::string out;
    if (paths_header >= 0) {
        for (size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            if (static_cast<long>(i) == paths_header) {
                std::string ending = LineEnding(lines[i]);
                if (ending.empty()) {
                    ending = "\n";
                    out += ending;
                }
                out += key_line + ending;
            }
        }
        return out;
    }
    out = text;
    if (!out.empty() && out.back() != '\n') out += '\n';
    if (!out.empty()) out += '\n';
    out += "[paths]\n" + key_line + "\n";
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = folder + "." + base + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        SDL_Log("Vantor: could not open %s for writing", path.c_str());
        return false;
    }
    struct stat old_stat;
    fchmod(fd, stat(path.c_str(), &old_stat) == 0 ? (old_stat.st_mode & 07777) : 0644);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == text.size() && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        SDL_Log("Vantor: short write saving %s", path.c_str());
        unlink(tmpl.c_str());
        return false;
    }
    if (rename(tmpl.c_str(), path.c_str()) != 0) {
        SDL_Log("Vantor: could not replace %s: %s", path.c_str(), std::strerror(errno));
        unlink(tmpl.c_str());
        return false;
    }
    return true;
}

}  // namespace VantorConfig

namespace {

constexpr int64_t kMaxSettingsBytes = 0xFFFFF;

char g_path[1024];
std::once_flag g_path_once;
std::once_flag g_load_once;
std::atomic<bool> g_override_logged{false};

const char* ResolvedPath() {
    std::call_once(g_path_once, [] {
        if (!Vantor_PathResolveUser("vantor.ini", g_path, sizeof g_path)) g_path[0] = '\0';
    });
    return g_path[0] ? g_path : nullptr;
}

// A value forced for one run must never reach the file.
bool EnvOverrideActive() {
    static const char* const kVars[] = {"VANTOR_RENDER_RES",   "VANTOR_RENDER_SCALE", "VANTOR_RENDER_FILTER",
                                        "VANTOR_ASPECT",       "VANTOR_WINDOW_MODE",  "VANTOR_LIGHTING_MODE"};
    for (const char* name : kVars) {
        const char* v = std::getenv(name);
        if (v && *v) {
            if (!g_override_logged.exchange(true)) {
                SDL_Log("Vantor: VANTOR_* override in effect; settings will not be saved this session");
            }
            return true;
        }
    }
    return false;
}

// The scenes every installation offers: the rooms 1 to 52 but 12, 37 and 45.
void AppendDefaultTitleScenes() {
    Vantor_ConfigTitle& title = vantor_config.title;
    for (int room = 1; room <= 52 && title.scene_count < VANTOR_TITLE_SCENES_MAX; ++room) {
        if (room == 12 || room == 37 || room == 45) continue;
        Vantor_ConfigTitleScene& scene = title.scenes[title.scene_count++];
        Vantor_ConfigTitleSceneDefault(&scene);
        scene.room = room;
        static const int kFirstRoom[] = {1, 7, 20, 28, 38};
        if (room >= 47) {
            SDL_snprintf(scene.name, sizeof scene.name, "House %d", room - 46);
        } else {
            int floor = 0;
            while (floor < 4 && room >= kFirstRoom[floor + 1]) ++floor;
            SDL_snprintf(scene.name, sizeof scene.name, "Room %d%02d", floor + 1, room - kFirstRoom[floor] + 1);
        }
    }
}

enum class ReadResult { kMissing, kRead, kUnreadable };

// Reads the settings file when its size is 1..limit bytes; any other size
// gives an empty text. kUnreadable: it opened but could not be sized or read.
ReadResult ReadSettingsText(const char* path, std::string* text, int64_t limit) {
    text->clear();
    Vantor_File* f = Vantor_FileOpen(path, "rb");
    if (!f) return ReadResult::kMissing;
    ReadResult result = ReadResult::kRead;
    const int64_t size = Vantor_FileStreamSize(f);
    if (size < 0) {
        result = ReadResult::kUnreadable;
    } else if (size >= 1 && size <= limit) {
        text->resize(static_cast<size_t>(size));
        const size_t got = Vantor_FileRead(f, text->data(), text->size());
        if (got != text->size()) result = ReadResult::kUnreadable;
        text->resize(got);
    }
    Vantor_FileCloseHandle(f);
    return result;
}

void ConfigLoadOnce() {
    AppendDefaultTitleScenes();
    const char* path = ResolvedPath();
    if (!path) return;
    std::string text;
    // A missing file is left for the full settings writer to create.
    if (ReadSettingsText(path, &text, kMaxSettingsBytes) == ReadResult::kMissing) return;
    const std::vector<VantorConfig::IniEntry> entries = VantorConfig::ParseIni(text);
    const char* folder = VantorConfig::Lookup(entries, "paths", "data_folder");
    if (folder && *folder) {
        VantorConfig::ReadString(folder, vantor_config.paths_data_folder, sizeof vantor_config.paths_data_folder);
    }
    SDL_Log("Vantor: loaded settings from %s", path);
}

bool SaveDataFolder() {
    if (EnvOverrideActive()) return false;
    const char* path = ResolvedPath();
    if (!path) return false;
    std::string text;
    // Whatever the file holds is kept: only its data_folder line changes, and
    // a file that cannot be read whole is not replaced.
    if (ReadSettingsText(path, &text, INT64_MAX) == ReadResult::kUnreadable) {
        SDL_Log("Vantor: could not read %s; settings not saved", path);
        return false;
    }
    return VantorConfig::WriteFileAtomically(path, VantorConfig::WithDataFolder(text, vantor_config.paths_data_folder));
}

}  // namespace

extern "C" {

void Vantor_ConfigLoad(void) { std::call_once(g_load_once, ConfigLoadOnce); }

const char* Vantor_ConfigPath(void) { return ResolvedPath(); }

bool Vantor_ConfigSetDataFolder(const char* path) {
    const std::string text = path ? path : "";
    if (text == vantor_config.paths_data_folder) return true;
    // A line break would end the line and let the rest be read as other keys.
    if (text.find_first_of("\r\n") != std::string::npos) {
        SDL_Log("Vantor: a data folder with a line break cannot be stored in the settings file");
        return false;
    }
    const size_t n = std::min(text.size(), sizeof vantor_config.paths_data_folder - 1);
    std::memcpy(vantor_config.paths_data_folder, text.data(), n);
    vantor_config.paths_data_folder[n] = '\0';
    return SaveDataFolder();
}

}  // extern "C"
