/*
 * Holds back the start of the game until a game file is accepted or the screen turns out to be
 * unavailable, advancing one step each time the tick is called. The first tick checks for existing
 * files and only opens the document when there are none; later ticks take the dialog's answer,
 * refresh the elements and pace the frame. Input arrives through one listener, which moves the
 * selection or asks the main thread to show the file dialog. The dialog's answer comes back on the
 * main thread and goes only into g_pick, because the document's elements belong to the game
 * thread. The next tick picks it up there, and an accepted file starts a short timed closing.
 */
#include "vantor/vantor_rml_gamefiles.h"

#include <RmlUi/Core.h>

#include <atomic>
#include <mutex>
#include <string>

#include "vantor/vantor_config.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rmlui.h"

namespace {

constexpr const char* kDocumentPath = "resources/rml/gamefiles.rml";
// One sixtieth of a second in nanoseconds, rounded down.
constexpr uint64_t kFrameNs = 16666666;
// This and the next limit count milliseconds from the accepted pick and are compared with >, so
// the veil starts at 1100 ms and the document closes at 1550 ms, which leaves 450 ms for the veil
// to be seen.
constexpr uint64_t kVeilAfterMs = 1099;
constexpr uint64_t kCloseAfterMs = 1549;

// Ticks move only forward through these. A refused pick stays in kAsking, and kUndecided can go
// straight to kDone when files are present or the document fails to load.
enum State { kUndecided = 0, kAsking = 1, kFound = 2, kDone = 3 };
enum Button { kChoose = 0, kQuit = 1 };

constexpr const char* kChooseLabel = "Choose Game File";
constexpr const char* kChoosingLabel = "Choosing...";

// The id "prompt-back" is what InsidePromptBack searches for, so the two must stay the same. The
// first prompt has no id, and a click on it does nothing.
const VantorRmlCommon::Prompt kPrompts[] = {
    {"Enter", SDL_GAMEPAD_BUTTON_SOUTH, "Select", nullptr, -1, nullptr},
    {"Esc", SDL_GAMEPAD_BUTTON_EAST, "Back", "prompt-back", -1, nullptr},
};

// The element pointers are borrowed from the document and are valid only while it is open, so
// ForgetDocument resets them all together.
struct Screen {
    int state = kUndecided;
    Rml::ElementDocument* document = nullptr;
    Rml::Element* frame = nullptr;
    Rml::Element* veil = nullptr;
    Rml::Element* choose = nullptr;
    Rml::Element* quit = nullptr;
    Rml::Element* status = nullptr;
    Rml::Element* status_text = nullptr;
    Rml::Element* status_file = nullptr;
    Rml::Element* prompts = nullptr;
    // The markup last written to the prompts element; with choose_label it lets a tick skip writes
    // that change nothing.
    std::string prompts_text;
    std::string choose_label;
    int selected = kChoose;
    uint64_t found_ms = 0;
    // Zero means no tick has ended yet, so the first one does not sleep.
    uint64_t last_frame_ns = 0;
};

// What the dialog hands from the main thread to the game thread.
struct Pick {
    // Guards path and error. An empty path in a ready result means the dialog failed and error
    // says why.
    std::mutex lock;
    std::string path;
    std::string error;
    std::atomic<bool> ready{false};
    // Set before the dialog is requested and cleared when it ends; while set, the listener ignores
    // input and no second dialog is asked for.
    std::atomic<bool> dialog_open{false};
};

Screen g_screen;
Pick g_pick;

uint64_t SdlNowNs() { return SDL_GetTicksNS(); }
uint64_t (*g_now_ns)() = SdlNowNs;
void (*g_sleep_ns)(uint64_t) = Vantor_SleepNs;
void (*g_open_dialog)() = nullptr;
const char* g_document_text = nullptr;

// Accepts both kinds of slash, so "C:\games\lens.iso" and "/games/lens.iso" both give "lens.iso".
// A path without a slash comes back whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Words for a nonzero result of Vantor_PathUseGameFile. Codes without a case of their own, 1 among
// them, get the general "could not be read" text.
const char* ProblemText(int result) {
    switch (result) {
        case 2:
            return "That file is not one Vantor can read. Choose an .iso (a .chd or .cso has to be turned back into an "
                   ".iso first) or IMG_BD.BIN.";
        case 3:
            return "That disc image does not hold Nocturne Lens III. Choose an image of your own European copy of the "
                   "game.";
        case 4:
            return "That copy is cut short: the game's files run past the end of it. Copy or dump the disc again.";
        case 5:
            return "That is not a copy of Nocturne Lens III that Vantor can read. Only the European version works: "
                   "Project Mura 3, SLES-71942.";
        case 6:
            return "IMG_BD.BIN needs MURA3.FHD in the same folder. Copy that from your disc too, then choose IMG_BD.BIN "
                   "again.";
        case 7:
            return "That is the game, but its path has a line break, which the settings file cannot keep. Rename the "
                   "folder or file, then choose it again.";
        case 8:
            return "That is the game, but its path is longer than the settings file can keep (1,023 bytes). Move it "
                   "to a shorter path, then choose it again.";
        default:
            return "That file could not be read. Check that it is still there and not in use, then choose it again.";
    }
}

// A null kind removes both classes and leaves a neutral message. Both strings are escaped because
// a file name may hold characters such as & or < that would be read as markup.
void SetStatus(const char* kind, const std::string& text, const std::string& file) {
    const std::string k = kind ? kind : "";
    g_screen.status->SetClass("problem", k == "problem");
    g_screen.status->SetClass("found", k == "found");
    g_screen.status_text->SetInnerRML(VantorRmlCommon::Escape(text));
    g_screen.status_file->SetInnerRML(VantorRmlCommon::Escape(file));
}

// Changes only the selection. Activate later acts on whatever is selected here, so a click has to
// select before it activates.
void Select(int button) {
    g_screen.selected = button;
    g_screen.choose->SetClass("selected", button == kChoose);
    g_screen.quit->SetClass("selected", button == kQuit);
}

// Main thread, when the dialog ends.
void SDLCALL OnDialogResult(void*, const char* const* files, int) {
    // Null is a failure. SDL keeps its error text per thread, so it has to be copied here, on the
    // thread that got the failure, and not in the tick.
    if (!files) {
        std::lock_guard<std::mutex> hold(g_pick.lock);
        g_pick.path.clear();
        g_pick.error = SDL_GetError();
        // Raised only after both strings are written, so a tick that sees the flag finds a
        // complete result.
        g_pick.ready.store(true);
    } else if (files[0]) {
        std::lock_guard<std::mutex> hold(g_pick.lock);
        g_pick.path = files[0];
        g_pick.error.clear();
        g_pick.ready.store(true);
    }
    // Cleared last, so input is not accepted again before the answer is stored. An empty list, the
    // player's cancel, gets here without raising ready, and the status text on screen stays as it
    // was.
    g_pick.dialog_open.store(false);
}

// Main thread: shows the system dialog over `window`; it answers later.
void ShowDialog(void* window) {
    // The replacement has to deliver its answer through DialogResult, or dialog_open stays set and
    // the screen keeps ignoring input.
    if (g_open_dialog) {
        g_open_dialog();
        return;
    }
    // Static because SDL reads the filters until the callback has run, which is after this
    // function returns. The patterns are bare extensions, so the first filter also lists .bin
    // files other than IMG_BD.BIN.
    static const SDL_DialogFileFilter kFilters[] = {
        {"Game files (*.iso, IMG_BD.BIN)", "iso;bin"},
        {"All files", "*"},
    };
    SDL_ShowOpenFileDialog(OnDialogResult, nullptr, static_cast<SDL_Window*>(window), kFilters, 2, nullptr, false);
}

void Activate() {
    // Quitting goes through the same event as closing the window; the state stays kAsking
    // meanwhile.
    if (g_screen.selected == kQuit) {
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_EVENT_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    // The exchange tests and sets in one step. The flag is up before the main thread gets the
    // request, so a second press in between is ignored.
    if (g_pick.dialog_open.exchange(true)) return;
    Vantor_HostRunOnMainThread(ShowDialog, VantorRml::GetWindow());
}

// The button `element` is or lies in, or -1.
int ButtonOf(Rml::Element* element) {
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        if (e == g_screen.choose) return kChoose;
        if (e == g_screen.quit) return kQuit;
    }
    return -1;
}

// Searched by id instead of a kept pointer, because RefreshPromptsAndLabel replaces the prompt
// elements whenever their markup changes.
bool InsidePromptBack(Rml::Element* element) {
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        if (e->GetId() == "prompt-back") return true;
    }
    return false;
}

class Listener final : public Rml::EventListener {
public:
    ~Listener() override = default;

    void ProcessEvent(Rml::Event& event) override {
        using namespace Rml::Input;
        // Input counts only while a choice can be made: not during the closing and not while the
        // system dialog is up.
        if (g_screen.state != kAsking || g_pick.dialog_open.load()) return;
        if (event == Rml::EventId::Keydown) {
            const int key = event.GetParameter<int>("key_identifier", KI_UNKNOWN);
            if (key == KI_SPACE || key == KI_RETURN || key == KI_NUMPADENTER) {
                Activate();
            } else if (key == KI_ESCAPE || key == KI_RIGHT || key == KI_DOWN) {
                // Escape only moves to the quit button, so leaving takes a second, confirming key
                // press.
                Select(kQuit);
            } else if (key == KI_LEFT || key == KI_UP) {
                Select(kChoose);
            } else {
                // Keys without a use here keep propagating.
                return;
            }
            event.StopPropagation();
            return;
        }
        const int button = ButtonOf(event.GetTargetElement());
        if (event == Rml::EventId::Mouseover) {
            // While the pointer is not reported active, an element that turns up under it does not
            // take the selection from the keyboard or gamepad.
            if (button >= 0 && VantorRml::PointerActive()) Select(button);
        } else if (event == Rml::EventId::Click) {
            if (button >= 0) {
                Select(button);
                Activate();
            } else if (InsidePromptBack(event.GetTargetElement())) {
                Select(kQuit);
            }
        }
    }
};

// Registered by address, so the removal in ForgetDocument has to name this same object. It
// outlives every document it listens to.
Listener g_listener;

// Detaches and closes the document if there is one, then clears every pointer into it. The state
// and the last frame time survive, because the tick that closes the screen still has to finish and
// be paced.
void ForgetDocument() {
    if (g_screen.document) {
        for (Rml::EventId id : {Rml::EventId::Keydown, Rml::EventId::Click, Rml::EventId::Mouseover}) {
            g_screen.document->RemoveEventListener(id, &g_listener);
        }
        g_screen.document->Close();
    }
    const int state = g_screen.state;
    const uint64_t last = g_screen.last_frame_ns;
    g_screen = Screen{};
    g_screen.state = state;
    g_screen.last_frame_ns = last;
}

bool OpenScreen() {
    Rml::Context* context = VantorRml::GetContext();
    Rml::ElementDocument* document = nullptr;
    if (context) {
        // The replacement markup is given the file's path as its source, so relative references in
        // it resolve as they would from the file.
        document = g_document_text ? context->LoadDocumentFromMemory(g_document_text, kDocumentPath)
                                   : context->LoadDocument(kDocumentPath);
    }
    if (!document) {
        SDL_Log("Vantor RmlUi: could not load %s", kDocumentPath);
        return false;
    }
    g_screen.document = document;
    g_screen.frame = document->GetElementById("frame");
    g_screen.veil = document->GetElementById("veil");
    g_screen.choose = document->GetElementById("choose");
    g_screen.quit = document->GetElementById("quit");
    g_screen.status = document->GetElementById("status");
    g_screen.status_text = document->GetElementById("status-text");
    g_screen.status_file = document->GetElementById("status-file");
    g_screen.prompts = document->GetElementById("prompts");
    // All eight are required because the later code uses them without checking for null.
    if (!g_screen.frame || !g_screen.veil || !g_screen.choose || !g_screen.quit || !g_screen.status ||
        !g_screen.status_text || !g_screen.status_file || !g_screen.prompts) {
        SDL_Log("Vantor RmlUi: %s is missing its elements", kDocumentPath);
        ForgetDocument();
        return false;
    }
    for (Rml::EventId id : {Rml::EventId::Keydown, Rml::EventId::Click, Rml::EventId::Mouseover}) {
        document->AddEventListener(id, &g_listener);
    }
    VantorRmlCommon::ShowModal(document, "the game-files screen");
    Select(kChoose);
    // This runs only after Vantor_PathHasGameFiles has said no, so a folder in the settings is one
    // where the game was not found. With no folder set, the document's own status text stays.
    if (vantor_config.paths_data_folder[0] != '\0') {
        SetStatus(nullptr, "The game is no longer where the settings say it was:", vantor_config.paths_data_folder);
    }
    return true;
}

void TakePickResult() {
    // Takes the flag down while reading it, so each answer is handled once.
    if (!g_pick.ready.exchange(false)) return;
    std::string path, error;
    {
        std::lock_guard<std::mutex> hold(g_pick.lock);
        // Copied out so that checking the file and writing markup happen without the lock, and the
        // main thread never waits for them.
        path = g_pick.path;
        error = g_pick.error;
    }
    if (path.empty()) {
        SDL_Log("Vantor: the file dialog failed: %s", error.c_str());
        const char* settings = Vantor_ConfigPath();
        SetStatus("problem",
                  "The file dialog could not be opened. Add the path as data_folder under [paths] in this file, then "
                  "start Vantor again:",
                  settings ? settings : "vantor.ini");
        return;
    }
    const int result = Vantor_PathUseGameFile(path.c_str());
    if (result == 0) {
        g_screen.state = kFound;
        // Start of the closing, which the tick measures against kVeilAfterMs and kCloseAfterMs.
        g_screen.found_ms = g_now_ns() / 1000000;
        g_screen.frame->SetClass("found", true);
        SetStatus("found", "Found it. Starting the game...", BaseName(path));
    } else {
        SetStatus("problem", ProblemText(result), BaseName(path));
    }
}

// Runs in every tick that keeps the document and writes markup only on a change, since setting it
// rebuilds the child elements. The prompts are blank while the dialog is open or the screen is
// closing, as input is ignored then.
void RefreshPromptsAndLabel() {
    const bool dialog = g_pick.dialog_open.load();
    const std::string prompts =
        g_screen.state == kAsking && !dialog ? VantorRmlCommon::PromptsRml(kPrompts, 2) : std::string();
    if (prompts != g_screen.prompts_text) {
        g_screen.prompts->SetInnerRML(prompts);
        g_screen.prompts_text = prompts;
    }
    const char* label = dialog ? kChoosingLabel : kChooseLabel;
    if (g_screen.choose_label != label) {
        g_screen.choose->SetInnerRML(label);
        g_screen.choose_label = label;
    }
    g_screen.frame->SetClass("choosing", dialog);
}

int EndTick() {
    Vantor_RendererEndFrame();
    const uint64_t now = g_now_ns();
    // Sleeps for the rest of the frame: 5,000,000 ns after the last tick, 11,666,666 remain. A
    // tick that took longer does not sleep, and later ticks do not make up for it.
    if (g_screen.last_frame_ns != 0 && now - g_screen.last_frame_ns < kFrameNs) {
        g_sleep_ns(kFrameNs - (now - g_screen.last_frame_ns));
    }
    // Read again so that the next interval starts after the sleep.
    g_screen.last_frame_ns = g_now_ns();
    return g_screen.state != kDone;
}

}  // namespace

extern "C" {

int Vantor_RmlGameFilesTick(void) {
    if (g_screen.state == kDone) return 0;
    if (g_screen.state == kUndecided) {
        // Checked before a frame begins, so with the files in place nothing is drawn.
        if (Vantor_PathHasGameFiles()) {
            g_screen.state = kDone;
            return 0;
        }
        SDL_Log("Vantor: no game files found; asking the player for them");
    }
    Vantor_RendererBeginFrame();
    Vantor_InputOpenGamepad();
    if (g_screen.state == kUndecided) {
        if (!OpenScreen()) {
            SDL_Log("Vantor: the game-files screen is unavailable; starting without game files");
            // The frame has already begun and has to be ended on this early way out too.
            Vantor_RendererEndFrame();
            g_screen.state = kDone;
            return 0;
        }
        g_screen.state = kAsking;
    }
    // Comes before the timing below, so a pick accepted in this tick starts its closing at once.
    TakePickResult();
    if (g_screen.state == kFound) {
        const uint64_t elapsed = g_now_ns() / 1000000 - g_screen.found_ms;
        if (elapsed > kCloseAfterMs) {
            // The element pointers are null after this, so the tick has to end here without
            // reaching RefreshPromptsAndLabel.
            ForgetDocument();
            g_screen.state = kDone;
            return EndTick();
        }
        if (elapsed > kVeilAfterMs) g_screen.veil->SetClass("closing", true);
    }
    RefreshPromptsAndLabel();
    return EndTick();
}

// Also 1 before the first tick, when nothing has been decided yet.
int Vantor_RmlGameFilesAsking(void) { return g_screen.state != kDone; }

}  // extern "C"

namespace VantorRmlGameFilesTest {

void Reset() {
    // Has to come before the assignment, which would otherwise drop the only pointer to an open
    // document.
    ForgetDocument();
    g_screen = Screen{};
    g_pick.ready.store(false);
    g_pick.dialog_open.store(false);
}

void SetDialogOpener(void (*open)()) { g_open_dialog = open; }

void DialogResult(const char* const* files) { OnDialogResult(nullptr, files, 0); }

// Each argument falls back to its own default when null, so the clock can be replaced without the
// sleep.
void SetClock(uint64_t (*now_ns)(), void (*sleep_ns)(uint64_t)) {
    g_now_ns = now_ns ? now_ns : SdlNowNs;
    g_sleep_ns = sleep_ns ? sleep_ns : Vantor_SleepNs;
}

void SetDocumentText(const char* rml) { g_document_text = rml; }

}  // namespace VantorRmlGameFilesTest
