// The pause menu: three items, a prompt bar and the quit confirmation. The
// menu only records the player's choice; the game's pause phase acts on it.
#include "vantor/vantor_rml_pause.h"

#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRmlPause {

namespace {

constexpr const char* kDocumentPath = "resources/rml/pause.rml";
constexpr const char* kItemIds[3] = {"item-continue", "item-options", "item-quit"};

// RefreshPrompts passes the entry count as a literal 2, so adding or removing a prompt means
// changing it there too. The text prompt-resume must match the id that Listener::ProcessEvent
// looks for on a click.
const VantorRmlCommon::Prompt kPrompts[] = {
    {"Enter", SDL_GAMEPAD_BUTTON_SOUTH, "Select", nullptr, -1, nullptr},
    {"Esc", SDL_GAMEPAD_BUTTON_BACK, "Resume", "prompt-resume", -1, nullptr},
};

// The elements belong to the document; this state only points at them, so Shutdown drops the
// pointers and frees nothing.
struct PauseState {
    Rml::ElementDocument* document = nullptr;
    Rml::Element* items[3] = {};
    Rml::Element* prompts = nullptr;
    // The markup last written to the bar; RefreshPrompts compares against it to write only on a
    // change.
    std::string prompt_markup;
    bool open = false;
    // While this is set the pause document is hidden and its listener ignores events, until Frame
    // sees that the options menu has closed.
    bool options_open = false;
    int selected = 0;
    // -1 while no choice waits. Any other value also blocks further input, so one opening yields
    // one choice until the game consumes it.
    int result = -1;
    VantorRmlCommon::ConfirmDialog confirm;
};

PauseState g_pause;

class Listener final : public Rml::EventListener {
public:
    void ProcessEvent(Rml::Event& event) override;
};

Listener g_listener;

void ShowDocument() { VantorRmlCommon::ShowModal(g_pause.document, "the pause menu"); }

void Select(int index) {
    g_pause.selected = index;
    for (int i = 0; i < 3; ++i) {
        if (g_pause.items[i]) g_pause.items[i]->SetClass("selected", i == index);
    }
}

// Acts on an item for both keyboard and mouse. Only a stored result reaches the game; the menu
// stays open until the game closes it.
void Choose(int index) {
    switch (index) {
        case 0:
            VantorRmlCommon::PlayDecide();
            g_pause.result = 0;
            break;
        case 1:
            // The port's options menu is tried first. Result 1, the game's own options screen, is
            // the fallback when it refuses to open, and only that path plays the sound here.
            if (Vantor_RmlOptionsOpen(1)) {
                g_pause.options_open = true;
                g_pause.document->Hide();
            } else {
                VantorRmlCommon::PlayDecide();
                g_pause.result = 1;
            }
            break;
        case 2:
            VantorRmlCommon::PlayDecide();
            // No result is stored yet: only the yes callback sets 2, and until then the open
            // dialog keeps the items from reacting.
            g_pause.confirm.Open("Quit the game?", "Anything since your last save will be lost.",
                                 [] { g_pause.result = 2; }, nullptr);
            break;
        default: break;
    }
}

void Resume(Rml::Event& event) {
    VantorRmlCommon::PlayCancel();
    g_pause.result = 0;
    event.StopPropagation();
}

// The item an element belongs to, or -1.
int ItemOf(Rml::Element* element) {
    // The event target may be a text or child element inside an item, so the walk climbs the
    // parents until it meets an item.
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        for (int i = 0; i < 3; ++i) {
            if (g_pause.items[i] && e == g_pause.items[i]) return i;
        }
    }
    return -1;
}

// Builds the markup every frame because the prompts can change while the menu is open, but touches
// the document only when the text differs.
void RefreshPrompts() {
    const std::string markup = VantorRmlCommon::PromptsRml(kPrompts, 2);
    if (markup == g_pause.prompt_markup || !g_pause.prompts) return;
    g_pause.prompts->SetInnerRML(markup);
    g_pause.prompt_markup = markup;
}

void Listener::ProcessEvent(Rml::Event& event) {
    if (!g_pause.open || g_pause.options_open || g_pause.result != -1) return;
    if (event == Rml::EventId::Keydown) {
        using namespace Rml::Input;
        const int key = event.GetParameter<int>("key_identifier", KI_UNKNOWN);
        // The dialog sees each key before the menu does, so a key it takes cannot also move the
        // selection or resume the game.
        if (g_pause.confirm.HandleKey(key)) {
            event.StopPropagation();
            return;
        }
        switch (key) {
            case KI_SPACE:
            case KI_RETURN:
            case KI_NUMPADENTER:
                Choose(g_pause.selected);
                event.StopPropagation();
                break;
            case KI_ESCAPE:
            case KI_TAB: Resume(event); break;
            case KI_UP:
                // Adding 2 modulo 3 steps back one without going negative: from 0 it gives 2, from
                // 2 it gives 1.
                Select((g_pause.selected + 2) % 3);
                VantorRmlCommon::PlayCursor();
                event.StopPropagation();
                break;
            case KI_DOWN:
                Select((g_pause.selected + 1) % 3);
                VantorRmlCommon::PlayCursor();
                event.StopPropagation();
                break;
            default: break;
        }
        return;
    }
    if (g_pause.confirm.IsOpen()) return;
    const int item = ItemOf(event.GetTargetElement());
    if (item >= 0) {
        if (event == Rml::EventId::Mouseover) {
            // Hover selects only while the mouse is the device in use, so a resting pointer does
            // not pull the selection away from keyboard or gamepad navigation.
            if (VantorRml::PointerActive() && item != g_pause.selected) Select(item);
        } else if (event == Rml::EventId::Click) {
            Choose(item);
        }
        return;
    }
    if (event != Rml::EventId::Click) return;
    for (Rml::Element* e = event.GetTargetElement(); e; e = e->GetParentNode()) {
        if (e->GetId() == "prompt-resume") {
            Resume(event);
            return;
        }
    }
}

}  // namespace

bool Init(Rml::Context* context) {
    if (!context) return false;
    Rml::ElementDocument* document = context->LoadDocument(kDocumentPath);
    if (!document) {
        SDL_Log("Vantor RmlUi: could not load %s", kDocumentPath);
        return false;
    }
    g_pause.document = document;
    // A missing element leaves a null entry, which Select and ItemOf both skip.
    for (int i = 0; i < 3; ++i) g_pause.items[i] = document->GetElementById(kItemIds[i]);
    g_pause.prompts = document->GetElementById("prompts");
    g_pause.confirm.Attach(document, "confirm");
    for (Rml::EventId id : {Rml::EventId::Keydown, Rml::EventId::Click, Rml::EventId::Mouseover}) {
        document->AddEventListener(id, &g_listener);
    }
    return true;
}

void Frame() {
    if (!g_pause.open) return;
    // Returning from options is noticed by polling: the first frame on which the options menu is
    // closed shows the pause document again.
    if (g_pause.options_open) {
        if (Vantor_RmlOptionsIsOpen()) return;
        g_pause.options_open = false;
        ShowDocument();
    }
    RefreshPrompts();
}

void Shutdown() {
    g_pause.confirm.Detach();
    g_pause.document = nullptr;
    for (Rml::Element*& item : g_pause.items) item = nullptr;
    g_pause.prompts = nullptr;
    g_pause.prompt_markup.clear();
    g_pause.open = false;
    g_pause.options_open = false;
    g_pause.selected = 0;
    g_pause.result = -1;
}

}  // namespace VantorRmlPause

using namespace VantorRmlPause;

extern "C" {

int Vantor_RmlPauseOpen(unsigned item) {
    if (!g_pause.document) return 0;
    g_pause.result = -1;
    g_pause.open = true;
    g_pause.options_open = false;
    // Forgetting the old markup makes the RefreshPrompts call below write the bar afresh.
    g_pause.prompt_markup.clear();
    g_pause.confirm.Close();
    Select(item >= 3 ? 0 : static_cast<int>(item));
    ShowDocument();
    RefreshPrompts();
    return 1;
}

void Vantor_RmlPauseClose(void) {
    // This runs before the flag is cleared, since the flag is what tells that the options menu was
    // opened from here.
    if (g_pause.options_open) Vantor_RmlOptionsClose();
    if (g_pause.document) {
        g_pause.confirm.Close();
        g_pause.document->Hide();
    }
    g_pause.open = false;
    g_pause.options_open = false;
}

bool Vantor_RmlPauseIsOpen(void) { return g_pause.open; }

// Reading clears the choice, which also lets the listener accept input again if the menu is still
// open.
int Vantor_RmlPauseConsumeResult(void) {
    const int result = g_pause.result;
    g_pause.result = -1;
    return result;
}

}  // extern "C"
