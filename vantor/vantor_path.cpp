// The user, data and resources folders, each computed once per process, the
// mapping of console paths onto them, and the game files the player picks.
#include "vantor/vantor_path.h"

#include "vantor/vantor_config.h"
#include "vantor/vantor_datacheck.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path_internal.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Written only inside the data-folder computation, read after it finished.
const char* g_data_source = "not found";
// Bare names of the image's root files, filled by UseDiscImage. Allocated and not freed, so a
// thread still resolving paths during exit() finds the list intact.
std::vector<std::string>* g_disc_files = new std::vector<std::string>();
// Set while the data folder is computed. DataFolderMayHold and Vantor_PathResolveData call DataDir
// first, so the choice is settled before they read it.
bool g_playing_from_disc = false;

// SDL keeps ownership of the base path, so it is not freed here.
const char* BasePathOrDot() {
    const char* base = SDL_GetBasePath();
    return base && *base ? base : ".";
}

std::string ComputeUserDir() {
    std::string dir;
    const char* env = std::getenv("VANTOR_USER_DIR");
    if (env && *env) {
        dir = VantorPath::FolderForm(env);
    } else if (char* pref = SDL_GetPrefPath("Orrelwick", "Vantor")) {
        if (*pref) dir = VantorPath::FolderForm(pref);
        // The string from SDL_GetPrefPath belongs to the caller; FolderForm has already made its
        // own copy.
        SDL_free(pref);
    }
    if (dir.empty()) {
        dir = "Vantor/";
        SDL_Log("Vantor paths: SDL_GetPrefPath failed (%s); writing under %s", SDL_GetError(), dir.c_str());
    }
    std::error_code ec;
    // The folder has to exist before the migration, whose copies are placed directly in it.
    fs::create_directories(dir, ec);
    VantorPath::MigrateLegacyUserData(dir, SDL_GetBasePath());
    SDL_Log("Vantor paths: user   = %s", dir.c_str());
    return dir;
}

// The image's root files become regions "disc:/NAME"; names come from the
// image and were already refused when they could leave its tree.
void UseDiscImage(const std::string& image, const std::vector<VantorIso9660::Entry>& entries) {
    for (const VantorIso9660::Entry& e : entries) {
        // Directories get no region, so files below the image's root cannot be resolved.
        if (e.directory) continue;
        // The region name carries the "disc:/" prefix while the list holds the bare name;
        // Vantor_PathResolveData joins the two again, so both places must use the same prefix.
        Vantor_FileMapRegion(("disc:/" + e.name).c_str(), image.c_str(), e.offset, e.size);
        g_disc_files->push_back(e.name);
    }
    g_playing_from_disc = true;
}

std::string ImageFolder(const std::string& image) {
    const std::string parent = VantorPath::ParentOf(image);
    return parent.empty() ? "./" : VantorPath::FolderForm(parent);
}

// Tries the sources in a fixed order and returns at the first that serves: the environment, the
// setting as a disc image, the setting as a folder, the search, the setting even though it failed
// its check, and last the executable's folder. It also sets g_data_source and may fill the disc
// list, so it must run once, through DataDir.
std::string ComputeDataDir() {
    Vantor_ConfigLoad();
    const char* env = std::getenv("VANTOR_DATA_DIR");
    if (env && *env) {
        // Always a folder, even when it names a disc image: images are chosen in
        // the settings or on the game-files screen.
        g_data_source = "VANTOR_DATA_DIR";
        const std::string dir = VantorPath::FolderForm(env);
        SDL_Log("Vantor paths: data   = %s  (from VANTOR_DATA_DIR)", dir.c_str());
        if (!VantorPath::LooksLikeDataRoot(dir)) {
            SDL_Log("Vantor paths: warning -- no MURA3.FHD with IMG_BD.BIN or bin/data under VANTOR_DATA_DIR; the game "
                    "will not find its files");
        }
        return dir;
    }

    const std::string setting = vantor_config.paths_data_folder;
    // The image case comes before FolderForm, which would add a '/' to the file name. An image
    // that fails its check is not an error yet: the folder test and the search still follow.
    if (!setting.empty() && VantorPath::IsRegularFile(setting)) {
        const std::string image = VantorPath::Slashes(setting);
        std::vector<VantorIso9660::Entry> entries;
        if (VantorPath::FindGameInImage(image, &entries) == VantorPath::kCheckOk) {
            UseDiscImage(image, entries);
            g_data_source = "disc image";
            SDL_Log("Vantor paths: data   = %s  (disc image)", image.c_str());
            // The setting keeps naming the image itself, while the returned folder is the one
            // holding it. Storing the folder instead would lose the image at the next start.
            Vantor_ConfigSetDataFolder(image.c_str());
            return ImageFolder(image);
        }
    }

    const std::string s = setting.empty() ? std::string() : VantorPath::FolderForm(setting);
    if (!s.empty() && VantorPath::LooksLikeDataRoot(s)) {
        g_data_source = "vantor.ini";
        SDL_Log("Vantor paths: data   = %s  (from vantor.ini)", s.c_str());
        Vantor_ConfigSetDataFolder(s.c_str());
        return s;
    }

    const std::string found = VantorPath::DiscoverDataDir();
    if (!found.empty()) {
        const std::string dir = VantorPath::FolderForm(found);
        g_data_source = "found automatically";
        if (!s.empty()) {
            SDL_Log("Vantor paths: [paths] data_folder = %s holds no MURA3.FHD with IMG_BD.BIN or bin/data; using %s "
                    "instead",
                    s.c_str(), dir.c_str());
        }
        SDL_Log("Vantor paths: data   = %s  (discovered)", dir.c_str());
        // The find replaces the setting, so the next start tests this folder before it searches.
        Vantor_ConfigSetDataFolder(dir.c_str());
        return dir;
    }

    // Reached when the search found nothing either. The player's folder is kept and reported as
    // the source, but the setting is not written again.
    if (!s.empty()) {
        g_data_source = "vantor.ini";
        SDL_Log("Vantor paths: data   = %s  (from vantor.ini)", s.c_str());
        SDL_Log("Vantor paths: warning -- no MURA3.FHD with IMG_BD.BIN or bin/data there, and none found near the "
                "executable either; the game will not find its files");
        return s;
    }

    // g_data_source keeps its initial "not found" on this way out.
    const std::string dir = VantorPath::FolderForm(BasePathOrDot());
    SDL_Log("Vantor paths: no MURA3.FHD with IMG_BD.BIN or bin/data found near the executable or the working "
            "directory.  Set [paths] data_folder in %svantor.ini to the folder holding the game's files, or to a disc "
            "image.",
            Vantor_PathUserDir());
    SDL_Log("Vantor paths: data   = %s  (fallback)", dir.c_str());
    return dir;
}

// The folders are computed once and never destroyed: threads that resolve
// paths (the loader, the stream threads) may still run while the game thread
// ends the process with exit().
const std::string& DataDir() {
    // The first caller computes while other threads wait for the static to be initialised. Nothing
    // that ComputeDataDir calls may call DataDir itself, since that would re-enter the unfinished
    // initialisation.
    static const std::string& dir = *new std::string(ComputeDataDir());
    return dir;
}

std::string ComputeAssetsDir() {
    const char* base = SDL_GetBasePath();
    // Inside an APK the folder is empty, so a resource keeps its relative name, which SDL opens
    // from the package's assets.
    if (base && std::strncmp(base, "assets://", 9) == 0) {
        SDL_Log("Vantor paths: assets = <APK>");
        return {};
    }
    // The first root with resources/shaders wins, so the order of the search roots decides between
    // several copies.
    for (const std::string& root : VantorPath::SearchRootsFrom(base)) {
        const std::string dir = VantorPath::FolderForm(root);
        if (VantorPath::DirExists(dir + "resources/shaders")) {
            SDL_Log("Vantor paths: assets = %s", dir.c_str());
            return dir;
        }
    }
    const std::string dir = VantorPath::FolderForm(BasePathOrDot());
    SDL_Log("Vantor paths: assets = %s  (no resources/shaders found there -- shaders and controller mappings will be "
            "missing)",
            dir.c_str());
    return dir;
}

const std::string& AssetsDir() {
    static const std::string& dir = *new std::string(ComputeAssetsDir());
    return dir;
}

// Tests by opening through SDL, because files inside an APK are not visible to std::filesystem.
bool Opens(const std::string& path) {
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "rb");
    if (!io) return false;
    SDL_CloseIO(io);
    return true;
}

// The places in the data folder where a normalised path n may be found: the
// path itself, without a leading "../", and with "bin/" read as "bin2/".
std::vector<std::string> DataCandidates(const std::string& n) {
    const std::string& dir = DataDir();
    std::vector<std::string> candidates{dir + n};
    if (n.compare(0, 3, "../") == 0) candidates.push_back(dir + n.substr(3));
    const std::string s = n.compare(0, 3, "../") == 0 ? n.substr(3) : n;
    if (s.compare(0, 4, "bin/") == 0) candidates.push_back(dir + "bin2/" + s.substr(4));
    return candidates;
}

}  // namespace

namespace VantorPath {

std::string Slashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// Turns "C:\games\\" into "C:/games/" and an empty path into "./". A lone "/" keeps its slash
// because the trimming stops at one character.
std::string FolderForm(const std::string& path) {
    if (path.empty()) return "./";
    std::string s = Slashes(path);
    while (s.size() >= 2 && s.back() == '/') s.pop_back();
    if (s.back() != '/') s += '/';
    return s;
}

// Drops the device name up to the first colon, leading slashes and the version after ';', so
// "cdrom0:\MURA3.FHD;1" becomes "MURA3.FHD". Null or a bare device name gives an empty text. Any
// ".." parts stay in; Vantor_PathResolveUser removes them itself.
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
    // The terminator needs its own byte: a text of 8 characters needs 9. A path that does not fit
    // is refused instead of cut, since a cut path could name another file.
    if (out_size < text.size() + 1) {
        SDL_Log("Vantor paths: path does not fit %zu bytes: %s", out_size, text.c_str());
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 1;
}

bool PlayingFromDisc() { return g_playing_from_disc; }

// Answers from the folder part alone: 1 does not mean that the file exists, while 0 means that
// none of its candidate folders does. A name without a folder is answered with true unchecked. For
// "bin/data/x" the folder "bin/data/" is looked up, and in "bin2/data/" as well.
bool DataFolderMayHold(const char* path) {
    const std::string n = NormalizePs2Path(path);
    const size_t slash = n.rfind('/');
    if (n.empty() || slash == std::string::npos) return !n.empty();
    // Settles g_playing_from_disc before it is read, and does the slow first computation before
    // the lock is taken.
    DataDir();
    if (g_playing_from_disc) return false;  // only the image's root files resolve
    const std::string folder = n.substr(0, slash + 1);
    // The loader thread may still ask while the game thread ends the process
    // with exit(): the cache and its lock are never destroyed.
    static std::mutex& lock = *new std::mutex;
    // Keeps negative answers too, so a folder created while the process runs stays unknown if it
    // was asked for earlier.
    static std::map<std::string, bool>& known = *new std::map<std::string, bool>;
    // Held during the folder checks as well, so two threads asking for the same folder test the
    // disk once.
    std::lock_guard guard(lock);
    const auto it = known.find(folder);
    if (it != known.end()) return it->second;
    bool found = false;
    for (const std::string& c : DataCandidates(folder)) found = found || DirExists(c);
    known.emplace(folder, found);
    return found;
}

const std::vector<std::string>& DiscFiles() { return *g_disc_files; }

// Carries the settings and the memory card folder from beside the executable into the user folder.
// A failed copy is logged and the start goes on.
void MigrateLegacyUserData(const std::string& user, const char* base) {
    if (!base || !*base || std::strncmp(base, "assets://", 9) == 0) return;
    std::error_code ec;
    // When both paths are the same folder there is nothing to carry.
    if (fs::equivalent(base, user, ec) && !ec) return;
    static const struct {
        const char* name;
        bool folder;
    } kItems[] = {{"vantor.ini", false}, {"memcard", true}};
    for (const auto& item : kItems) {
        const fs::path target = fs::path(user) / item.name;
        const fs::path source = fs::path(base) / item.name;
        ec.clear();
        const fs::file_status target_status = fs::status(target, ec);
        // An item already in the user folder wins over the old one. A missing path may set ec as
        // well, so an error here does not count as present.
        if (!ec && target_status.type() != fs::file_type::not_found) continue;
        ec.clear();
        const fs::file_status source_status = fs::status(source, ec);
        if (ec || source_status.type() == fs::file_type::not_found) continue;
        ec.clear();
        if (item.folder) {
            fs::copy(source, target, fs::copy_options::recursive, ec);
        } else {
            // With copy_options::none an existing file makes the copy fail instead of being
            // overwritten.
            fs::copy_file(source, target, fs::copy_options::none, ec);
        }
        if (ec) {
            SDL_Log("Vantor paths: could not carry %s over from %s: %s", item.name, base, ec.message().c_str());
        } else {
            SDL_Log("Vantor paths: carried %s over from %s", item.name, base);
        }
    }
}

}  // namespace VantorPath

extern "C" {

// The text is built at the first call, and the pointer stays valid until the process ends.
// ComputeUserDir must not call this function, directly or through a helper.
const char* Vantor_PathUserDir(void) {
    static const std::string& dir = *new std::string(ComputeUserDir());
    return dir.c_str();
}

const char* Vantor_PathDataDir(void) { return DataDir().c_str(); }

const char* Vantor_PathDataDirSource(void) {
    // The source is written by this computation; read earlier it would still say "not found".
    DataDir();
    return g_data_source;
}

const char* Vantor_PathAssetsDir(void) { return AssetsDir().c_str(); }

int Vantor_PathLooksLikeDataDir(const char* path) {
    if (!path || !*path) return 0;
    // The null list asks for the check result alone, without the image's entries; 0 is the
    // accepting result.
    if (VantorPath::IsRegularFile(path)) return VantorPath::FindGameInImage(path, nullptr) == 0;
    return VantorPath::LooksLikeDataRoot(path);
}

// Repeats the checks without calling DataDir, because that would fix the folder for the whole
// process before the player could pick another one.
int Vantor_PathHasGameFiles(void) {
    Vantor_ConfigLoad();
    // The environment wins over anything the player could pick on the
    // game-files screen, so the screen is not shown: a folder without the game
    // stops the game at its file table, with a message naming the variable.
    const char* env = std::getenv("VANTOR_DATA_DIR");
    if (env && *env) return 1;
    const std::string setting = vantor_config.paths_data_folder;
    if (!setting.empty()) {
        if (VantorPath::IsRegularFile(setting)) {
            if (VantorPath::FindGameInImage(setting, nullptr) == 0) return 1;
        } else if (VantorPath::LooksLikeDataRoot(setting)) {
            return 1;
        }
    }
    return VantorPath::DiscoverDataDir().empty() ? 0 : 1;
}

// Changes the setting and not the folder already computed, so a pick counts in this process when
// it comes before the first DataDir call. The file is checked first and then whether the settings
// can hold its path; nothing is stored unless both pass.
int Vantor_PathUseGameFile(const char* path) {
    std::string choice;
    const int result = path ? VantorPath::CheckPickedFile(path, &choice) : VantorPath::kCheckUnreadable;
    if (result != VantorPath::kCheckOk) return result;
    // Told on screen and stored nowhere: the next start would not find it.
    switch (Vantor_ConfigDataFolderProblem(choice.c_str())) {
        case 1: return VantorPath::kCheckPathLineBreak;
        case 2: return VantorPath::kCheckPathTooLong;
        default: break;
    }
    Vantor_ConfigSetDataFolder(choice.c_str());
    SDL_Log("Vantor paths: the player chose %s", choice.c_str());
    return result;
}

int Vantor_PathResolveAsset(const char* relative, char* out, size_t out_size) {
    if (!relative || !*relative) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    // Plain joining works because the assets folder ends in '/' or is empty.
    const std::string full = AssetsDir() + relative;
    if (!Opens(full)) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    return VantorPath::WriteResult(full, out, out_size);
}

void Vantor_PathLogDataRoot(void) {
    DataDir();
    char path[1024];
    // Asks with a console spelling, so the log shows what a lookup through Vantor_PathResolveData
    // gets, which may be a "disc:/" name.
    if (Vantor_PathResolveData("\\IMG_BD.BIN;1", path, sizeof path)) {
        SDL_Log("Vantor paths: archive = %s", path);
    } else {
        SDL_Log("Vantor paths: no IMG_BD.BIN (or IMG_BD.BIN;1) in the data root -- only files of an extracted tree can "
                "load");
    }
}

int Vantor_PathResolveData(const char* path, char* out, size_t out_size) {
    const std::string n = VantorPath::NormalizePs2Path(path);
    if (n.empty()) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    // Has to come before the test below, as the computation decides between disc and folder.
    DataDir();
    std::string found;
    if (g_playing_from_disc) {
        for (const std::string& name : *g_disc_files) {
            // The whole normalised name is compared without regard to case, and the result uses
            // the image's own spelling, because the region was registered under that.
            if (SDL_strcasecmp(n.c_str(), name.c_str()) == 0) {
                found = "disc:/" + name;
                break;
            }
        }
    } else {
        for (const std::string& c : DataCandidates(n)) {
            found = VantorPath::ExistingIsoSpelling(c);
            if (!found.empty()) break;
        }
    }
    if (found.empty()) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    return VantorPath::WriteResult(found, out, out_size);
}

// Rebuilds the path from its parts and leaves out empty ones, "." and "..". So
// "mc0:/../SAVE//a.dat" becomes "SAVE/a.dat" under the user folder. A dropped ".." does not cancel
// the part before it: "a/../b" gives "a/b". When no part is left the call fails.
int Vantor_PathResolveUser(const char* path, char* out, size_t out_size) {
    const std::string n = VantorPath::NormalizePs2Path(path);
    std::string rel;
    size_t start = 0;
    // With <= the last pass may start at the end of the text and see an empty part, which is
    // skipped; start then moves past the size and the loop ends.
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
    // Limits the full path to 1023 characters, even when the caller's buffer is larger.
    char resolved[1024];
    if (!Vantor_PathResolveUser(path, resolved, sizeof resolved)) {
        VantorPath::ClearResult(out, out_size);
        return 0;
    }
    const std::string full = resolved;
    const size_t slash = full.rfind('/');
    // A slash at position 0 would leave an empty folder name to create.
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
    // Written last, so when out is too small the call returns 0 although the folders have been
    // created.
    return VantorPath::WriteResult(full, out, out_size);
}

}  // extern "C"
