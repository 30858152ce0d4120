#include "vantor/vantor_path.h"

#include "vantor/vantor_path_internal.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace VantorPath {

std::string FolderForm(const std::string& path) {
    if (path.empty()) return path;
    std::string s = path;
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    if (s != "/") s += '/';
    return s;
}

std::string NormalizePs2Path(const char* path) {
    if (!path) return {};
    const char* p = path;
    if (const char* colon = std::strchr(path, ':')) p = colon + 1;
    while (*p == '/' || *p == '\\') ++p;
    std::string out;
    for (; *p && *p != ';'; ++p) out += *p == '\\' ? '/' : *p;
    return out;
}

void ClearResult(char* out, size_t out_size) {
    if (out && out_size) out[0] = '\0';
}

int WriteResult(const std::string& text, char* out, size_t out_size) {
    if (!out || out_size == 0) return 0;
    if (out_size < text.size() + 1) {
        SDL_Log("Vantor paths: path does not fit %zu bytes: %s", out_size, text.c_str());
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 1;
}

}  // namespace VantorPath

namespace {

std::string ComputeUserDir() {
    std::string dir;
    const char* env = std::getenv("VANTOR_USER_DIR");
    if (env && *env) {
        dir = VantorPath::FolderForm(env);
    } else if (char* pref = SDL_GetPrefPath("Orrelwick", "Vantor")) {
        if (*pref) dir = VantorPath::FolderForm(pref);
        SDL_free(pref);
    }
    if (dir.empty()) {
        dir = "Vantor/";
        SDL_Log("Vantor paths: SDL_GetPrefPath failed (%s); writing under %s", SDL_GetError(), dir.c_str());
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    SDL_Log("Vantor paths: user   = %s", dir.c_str());
    return dir;
}

}  // namespace

extern "C" {

const char* Vantor_PathUserDir(void) {
    static const std::string dir = ComputeUserDir();
    return dir.c_str();
}

int Vantor_PathResolveUser(const char* path, char* out, size_t out_size) {
    const std::string n = VantorPath::NormalizePs2Path(path);
    std::string rel;
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        const std::string part = n.substr(start, end - start);
        if (!part.empty() && part != "." && part != "..") {
            if (!rel.empty()) rel += '/';
            rel += part;
        }
        start = end + 1;
    }
    if (rel.empty()) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    return VantorPath::WriteResult(std::string(Vantor_PathUserDir()) + rel, out, out_size);
}

int Vantor_PathPrepareUser(const char* path, char* out, size_t out_size) {
    char resolved[1024];
    if (!Vantor_PathResolveUser(path, resolved, sizeof resolved)) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    const std::string full = resolved;
    const size_t slash = full.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        const std::string folder = full.substr(0, slash);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            SDL_Log("Vantor paths: could not create %s: %s", folder.c_str(), ec.message().c_str());
            VantorPath::ClearResult(out, out_size);
            return 0;
        }
    }
    return VantorPath::WriteResult(full, out, out_size);
}

}  // extern "C"
