// The "Vantor Game Data" window: where the game's files are read from, the
// [paths] data_folder setting that the next start uses, a folder dialog to
// pick it, and the file manager opened on the data and user folders. The
// dialog's answer may arrive on another thread; it is handed to the next
// frame through an atomic flag.
#include <SDL3/SDL.h>
#include <imgui.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_path.h"

namespace VantorUi {

namespace {

// Lets the user type or pick the folder the next start reads from, and opens folders in the file
// manager. The edit text is loaded from the config when the window opens and from then on belongs
// to the user until it is saved or the window closes. A pick travels from the Browse button to the
// main thread, to the dialog's callback, into a buffer with an atomic flag, and from there into
// the edit text at the next draw. Browse stays disabled until the callback has run, so one dialog
// at a time writes that buffer.
constexpr size_t kFolderSize = VANTOR_DATA_FOLDER_SIZE;
const ImVec4 kFolderGreen{0.45f, 0.80f, 0.45f, 1.0f};

char g_data_folder_edit[kFolderSize] = "";
// True once the edit text has been loaded for the current opening; without it, the config would
// overwrite the typing each frame.
bool g_data_folder_primed = false;
bool g_data_folder_saved = false;
bool g_data_folder_save_failed = false;
bool g_data_folder_pick_refused = false;  // the last pick did not fit the setting
std::atomic<bool> g_folder_dialog_open{false};
char g_folder_pick[kFolderSize] = "";
// Raised after g_folder_pick is complete; the drawing code must see this flag before it reads that
// buffer.
std::atomic<bool> g_folder_pick_ready{false};
std::atomic<bool> g_folder_pick_too_long{false};

bool OpenUrlWithSdl(const char* url) { return SDL_OpenURL(url); }
// A pointer rather than a direct call, so SetUrlOpener can put a test function in its place.
bool (*g_open_url)(const char* url) = OpenUrlWithSdl;

// The outcome lines describe the text as it was when saved or refused, so any later change to the
// text drops them.
void ClearOutcome() {
    g_data_folder_saved = false;
    g_data_folder_save_failed = false;
    g_data_folder_pick_refused = false;
}

void Store(const char* folder) {
    g_data_folder_saved = Vantor_ConfigSetDataFolder(folder);
    g_data_folder_save_failed = !g_data_folder_saved;
    g_data_folder_pick_refused = false;
}

void ShowFolderDialog(void*) {
    // The dialog starts from the typed path if there is one, otherwise from the folder in use.
    const char* start = g_data_folder_edit[0] ? g_data_folder_edit : Vantor_PathDataDir();
    SDL_ShowOpenFolderDialog(DataFolderPicked, nullptr, OverlayWindow(), start, false);
}

// Opens the edit text (or the folder in use) in the file manager; a disc
// image opens the folder that holds it.
void OpenEdited() {
    std::string path = g_data_folder_edit[0] ? g_data_folder_edit : Vantor_PathDataDir();
    SDL_PathInfo info;
    if (SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE) {
        const size_t cut = path.find_last_of("/\\");
        if (cut != std::string::npos) path.resize(cut);
    }
    OpenFolderInShell(path.c_str());
}

void FolderNote(const char* text) { ImGui::TextDisabled("%s", text); }

void TakePick() {
    // Each exchange reads and lowers its flag in one step, so a flag raised in between is not
    // lost. If both are up, the fitting pick wins, because its ClearOutcome also drops the
    // refusal.
    if (g_folder_pick_too_long.exchange(false)) {
        ClearOutcome();
        g_data_folder_pick_refused = true;
    }
    if (!g_folder_pick_ready.exchange(false)) return;
    std::snprintf(g_data_folder_edit, sizeof g_data_folder_edit, "%s", g_folder_pick);
    ClearOutcome();
}

void DrawWindowContents() {
    ImGui::TextWrapped(
        "Where Vantor reads the game's files from: MURA3.FHD with IMG_BD.BIN or an extracted bin/data tree, or a "
        "disc image (.iso). It can be anywhere on this device -- nothing requires it to be next to Vantor.");
    ImGui::Separator();
    FolderNote("In use this session");
    ImGui::TextWrapped("%s", Vantor_PathDataDir());
    ImGui::TextDisabled("(%s)", Vantor_PathDataDirSource());
    const char* env = std::getenv("VANTOR_DATA_DIR");
    if (env && env[0]) {
        ImGui::TextColored(kOrange, "VANTOR_DATA_DIR is set in the environment and overrides whatever is saved here.");
    }

    ImGui::Separator();
    FolderNote("Folder or disc image");
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Leaves room for the 100-pixel button and the gap before it: with 640 available and a spacing
    // of 8, the field gets 532.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 100.0f - spacing);
    if (ImGui::InputText("##data_folder", g_data_folder_edit, sizeof g_data_folder_edit)) ClearOutcome();
    ImGui::SameLine();
    // Loaded once, because the callback may clear the flag on another thread while the button is
    // being drawn.
    const bool choosing = g_folder_dialog_open.load();
    ImGui::BeginDisabled(choosing);
    if (ImGui::Button(choosing ? "Choosing..." : "Browse...", ImVec2(100.0f, 0.0f))) {
        // Raised before the request is handed over; set afterwards, it could overwrite the
        // callback's false and leave the button disabled.
        g_folder_dialog_open = true;
        Vantor_HostRunOnMainThread(ShowFolderDialog, nullptr);
    }
    ImGui::EndDisabled();

    if (!g_data_folder_edit[0]) {
        FolderNote("Empty: look for the game beside Vantor and above it, and save whatever is found here.");
    } else if (Vantor_PathLooksLikeDataDir(g_data_folder_edit)) {
        // The check runs on the text as typed, before any save, and its result does not block
        // saving.
        ImGui::TextColored(kFolderGreen, "The game's files are there.");
    } else {
        ImGui::TextColored(kOrange,
                           "No disc image, and no MURA3.FHD with IMG_BD.BIN or bin/data there. Vantor will fall "
                           "back to looking for itself.");
    }

    ImGui::Separator();
    if (ImGui::Button("Save")) Store(g_data_folder_edit);
    ImGui::SameLine();
    if (ImGui::Button("Use automatic")) {
        // The field is cleared too, so it shows the same value that was stored.
        g_data_folder_edit[0] = '\0';
        Store("");
    }
    ImGui::SameLine();
    if (ImGui::Button("Open this folder")) OpenEdited();
    if (g_data_folder_saved) ImGui::TextColored(kFolderGreen, "Saved. Vantor reads it the next time it starts.");
    if (g_data_folder_save_failed) ImGui::TextColored(kOrange, "Could not write vantor.ini -- see the log.");
    if (g_data_folder_pick_refused) ImGui::TextColored(kOrange, "Selected path is too long.");

    ImGui::Separator();
    FolderNote("Settings and saves");
    ImGui::TextWrapped("%s", Vantor_PathUserDir());
    if (ImGui::Button("Open user folder")) OpenFolderInShell(Vantor_PathUserDir());
}

}  // namespace

std::string FolderUrl(const char* path) {
    static const char kReserved[] = "\"#%<>?[]^`{|}";
    std::string url = "file:///";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        const unsigned char c = *p;
        if (c == '/' || c == '\\') {
            // The prefix already ends in a slash, so a path that starts with one does not add a
            // fourth.
            if (url.back() != '/') url += '/';
        } else if (c >= 0x21 && c <= 0x7E && !std::strchr(kReserved, c)) {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

void OpenFolderInShell(const char* path) {
    if (!path || !path[0]) return;
    const std::string url = FolderUrl(path);
    if (!g_open_url(url.c_str())) SDL_Log("Vantor: could not open %s: %s", url.c_str(), SDL_GetError());
}

// SDL passes a null list on an error and an empty one when the user cancels; both just end the
// choosing state. A path must be shorter than the buffer to leave room for its terminator, and a
// longer one is refused rather than cut to a different folder.
void SDLCALL DataFolderPicked(void* /*userdata*/, const char* const* list, int /*filter*/) {
    if (list && list[0]) {
        if (std::strlen(list[0]) >= kFolderSize) {
            g_folder_pick_too_long = true;
        } else {
            std::snprintf(g_folder_pick, sizeof g_folder_pick, "%s", list[0]);
            g_folder_pick_ready = true;
        }
    }
    // Lowered last, so no new dialog can be started while this call is still writing the pick.
    g_folder_dialog_open = false;
}

void DrawDataFolderItems() {
    ImGui::MenuItem("Game data folder...", nullptr, &g_show_data_folder);
    if (ImGui::MenuItem("Open user data folder")) OpenFolderInShell(Vantor_PathUserDir());
    if (ImGui::MenuItem("Open game data folder")) OpenFolderInShell(Vantor_PathDataDir());
}

// Has to be called while the window is closed as well: that branch makes the next opening reload
// the config, and it discards unsaved text and late picks.
void DrawDataFolderWindow() {
    if (!g_show_data_folder) {
        g_data_folder_primed = false;
        g_folder_pick_ready = false;
        g_folder_pick_too_long = false;
        return;
    }
    if (!g_data_folder_primed) {
        // A pick that arrived while the window was closed is not taken.
        g_folder_pick_ready = false;
        g_folder_pick_too_long = false;
        std::snprintf(g_data_folder_edit, sizeof g_data_folder_edit, "%s", vantor_config.paths_data_folder);
        ClearOutcome();
        g_data_folder_primed = true;
    }
    // Taken outside the Begin test, so a pick also arrives while the window is collapsed.
    TakePick();
    ImGui::SetNextWindowSize(ImVec2(660.0f, 0.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Vantor Game Data", &g_show_data_folder)) DrawWindowContents();
    ImGui::End();
}

// True from the click on Browse until DataFolderPicked has run, including the wait for the main
// thread.
bool DataFolderDialogOpen() { return g_folder_dialog_open.load(); }

}  // namespace VantorUi

namespace VantorUiTest {
// A null argument puts the SDL opener back, which lets a test undo its replacement.
void SetUrlOpener(bool (*open)(const char* url)) { VantorUi::g_open_url = open ? open : VantorUi::OpenUrlWithSdl; }
}  // namespace VantorUiTest
