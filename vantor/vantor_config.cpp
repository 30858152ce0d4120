// Settings file "vantor.ini" on disk: the once-per-process load, the save
// that rewrites the whole file from the record and the live input bindings,
// and the data-folder store. Saves go through a temporary file and a rename, so a
// crash never leaves half a settings file.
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

// The file a save replaces: a settings file that is a link to one kept
// elsewhere stays a link, and the file it names is replaced.
std::string SaveTarget(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target = real;
    std::free(real);
    return target;
}

}  // namespace

bool WriteFileAtomically(const std::string& link_path, const std::string& text) {
    const std::string path = SaveTarget(link_path);
    // A file made read-only is not replaced, as writing it in place would
    // not have been allowed either. Its mode bits count for root too, whom
    // access() lets write anything.
    struct stat target;
    if (stat(path.c_str(), &target) == 0 && ((target.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        SDL_Log("Vantor: could not open %s for writing", path.c_str());
        return false;
    }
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
    // The rename itself lasts only once the folder is on disk too.
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace VantorConfig

namespace {

constexpr int64_t kMaxSettingsBytes = 0xFFFFF;

char g_path[1024];
std::once_flag g_path_once;
std::once_flag g_load_once;
std::atomic<bool> g_load_started{false};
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

enum class ReadResult { kMissing, kRead };

// Reads the settings file when its size is 1..limit bytes; any other size,
// or a size that cannot be taken, gives an empty text.
ReadResult ReadSettingsText(const char* path, std::string* text, int64_t limit) {
    text->clear();
    Vantor_File* f = Vantor_FileOpen(path, "rb");
    if (!f) return ReadResult::kMissing;
    const int64_t size = Vantor_FileStreamSize(f);
    if (size >= 1 && size <= limit) {
        text->resize(static_cast<size_t>(size));
        text->resize(Vantor_FileRead(f, text->data(), text->size()));
    }
    Vantor_FileCloseHandle(f);
    return ReadResult::kRead;
}

void ConfigLoadOnce() {
    g_load_started = true;
    VantorConfig::AppendDefaultTitleScenes();
    const char* path = ResolvedPath();
    if (!path) return;
    std::string text;
    if (ReadSettingsText(path, &text, kMaxSettingsBytes) == ReadResult::kMissing) {
        // A fresh installation gets a commented file with every default.
        Vantor_ConfigSave();
        return;
    }
    VantorConfig::ReadSettings(VantorConfig::ParseIni(text));
    SDL_Log("Vantor: loaded settings from %s", path);
}

// The file is rewritten whole: a save before the load would replace it with
// the defaults.
void EnsureLoaded() {
    if (!g_load_started) Vantor_ConfigLoad();
}

}  // namespace

extern "C" {

void Vantor_ConfigLoad(void) { std::call_once(g_load_once, ConfigLoadOnce); }

const char* Vantor_ConfigPath(void) { return ResolvedPath(); }

bool Vantor_ConfigSave(void) {
    EnsureLoaded();
    if (EnvOverrideActive()) return false;
    const char* path = ResolvedPath();
    if (!path) return false;
    const std::string text = VantorConfig::SettingsText();
    if (text.empty()) {
        SDL_Log("Vantor: settings did not fit the write buffer; not saved");
        return false;
    }
    if (!VantorConfig::WriteFileAtomically(path, text)) return false;
    SDL_Log("Vantor: saved settings to %s", path);
    return true;
}

int Vantor_ConfigDataFolderProblem(const char* path) {
    const std::string text = path ? path : "";
    // A line break would end the line and let the rest be read as other keys.
    if (text.find_first_of("\r\n") != std::string::npos) return 1;
    // A cut path names another place.
    if (text.size() >= sizeof vantor_config.paths_data_folder) return 2;
    return 0;
}

bool Vantor_ConfigSetDataFolder(const char* path) {
    EnsureLoaded();
    const std::string text = path ? path : "";
    if (text == vantor_config.paths_data_folder) return true;
    switch (Vantor_ConfigDataFolderProblem(path)) {
        case 1:
            SDL_Log("Vantor: a data folder with a line break cannot be stored in the settings file");
            return false;
        case 2:
            SDL_Log("Vantor: a data folder of %zu bytes is too long for the settings file", text.size());
            return false;
        default:
            break;
    }
    std::memcpy(vantor_config.paths_data_folder, text.c_str(), text.size() + 1);
    return Vantor_ConfigSave();
}

}  // extern "C"
