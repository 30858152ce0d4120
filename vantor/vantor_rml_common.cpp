/*
 * Shared helpers for RmlUi menus: cursor, decide and cancel sounds, escaped button prompts, and a
 * yes/no dialog driven by keys or pointer. The dialog borrows elements from a document in Attach,
 * shows them in Open, and sends both kinds of input through Select and Answer. Attach must succeed
 * before Open has any effect. Visibility is kept in the root element's "hidden" class, which
 * IsOpen reads back, so there is no separate open flag.
 */
#include "vantor/vantor_rml_common.h"

#include <utility>

#include "vantor/vantor_rmlui.h"

namespace VantorRmlCommon {

namespace {

MenuSounds g_sounds;
void (*g_sink)(uint32_t) = nullptr;

// A sink, when set, replaces the real player and receives the same id. With neither set, the sound
// is dropped.
void Play(uint32_t id) {
    if (g_sink) g_sink(id);
    else if (g_sounds.play) g_sounds.play(id);
}

bool IsKey(int key, Rml::Input::KeyIdentifier id) { return key == static_cast<int>(id); }

}  // namespace

void PlayCursor() { Play(g_sounds.cursor); }
void PlayDecide() { Play(g_sounds.decide); }
void PlayCancel() { Play(g_sounds.cancel); }

void SetMenuSounds(const MenuSounds& sounds) { g_sounds = sounds; }

void ShowModal(Rml::ElementDocument* document, const char* name) {
    document->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    SDL_Log("Vantor RmlUi: %s takes input", name);
}

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the source means the ampersands of entities already written are not escaped
    // again. Multi-byte UTF-8 passes through unchanged, as its bytes never equal these ASCII
    // characters.
    for (const char c : text) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string PromptsRml(const Prompt* prompts, int count) {
    if (!prompts || count < 1) return {};
    const bool pad = VantorRml::UsingPad();
    std::string out;
    for (int i = 0; i < count; ++i) {
        const Prompt& p = prompts[i];
        std::string glyph;
        if (!pad) {
            glyph = p.key ? p.key : "";
        } else if (p.pad_text) {
            glyph = p.pad_text;
        } else {
            glyph = VantorRml::PadButtonName(p.button);
            // -1 means no second button. Otherwise both names share one glyph, so names A and B
            // give "A / B".
            if (p.button2 != -1) {
                glyph += " / ";
                glyph += VantorRml::PadButtonName(static_cast<SDL_GamepadButton>(p.button2));
            }
        }
        out += "<span class=\"prompt\"";
        if (p.id) out += std::string(" id=\"") + p.id + "\"";
        out += "><span class=\"key\">" + Escape(glyph) + "</span>" + Escape(p.label ? p.label : "") + "</span>";
    }
    return out;
}

ConfirmDialog::~ConfirmDialog() = default;

// The root and both answers are required; if one is missing the dialog stays detached and Open
// does nothing. The title and note elements are optional.
void ConfirmDialog::Attach(Rml::ElementDocument* document, const std::string& prefix) {
    Detach();
    if (!document) return;
    Rml::Element* root = document->GetElementById(prefix);
    Rml::Element* yes = document->GetElementById(prefix + "-yes");
    Rml::Element* no = document->GetElementById(prefix + "-no");
    if (!root || !yes || !no) return;
    root_ = root;
    yes_ = yes;
    no_ = no;
    std::vector<Rml::Element*> found;
    root->GetElementsByClassName(found, "confirm-text");
    title_ = found.empty() ? nullptr : found.front();
    found.clear();
    root->GetElementsByClassName(found, "confirm-note");
    note_ = found.empty() ? nullptr : found.front();
    for (Rml::Element* answer : {yes_, no_}) {
        answer->AddEventListener(Rml::EventId::Click, this);
        answer->AddEventListener(Rml::EventId::Mouseover, this);
    }
}

// Removes the same listeners Attach added, so it must run while the document's elements still
// exist. Pending callbacks are dropped without being called.
void ConfirmDialog::Detach() {
    for (Rml::Element* answer : {yes_, no_}) {
        if (!answer) continue;
        answer->RemoveEventListener(Rml::EventId::Click, this);
        answer->RemoveEventListener(Rml::EventId::Mouseover, this);
    }
    root_ = title_ = note_ = yes_ = no_ = nullptr;
    on_yes_ = nullptr;
    on_no_ = nullptr;
}

void ConfirmDialog::Open(const std::string& title, const std::string& note, std::function<void()> on_yes,
                         std::function<void()> on_no) {
    if (!root_) return;
    if (title_) title_->SetInnerRML(Escape(title));
    if (note_) {
        note_->SetInnerRML(Escape(note));
        note_->SetClass("hidden", note.empty());
    }
    on_yes_ = std::move(on_yes);
    on_no_ = std::move(on_no);
    // No starts selected, so confirming without moving first declines.
    Select(false);
    root_->SetClass("hidden", false);
}

void ConfirmDialog::Close() {
    if (root_) root_->SetClass("hidden", true);
    on_yes_ = nullptr;
    on_no_ = nullptr;
}

bool ConfirmDialog::IsOpen() const { return root_ && !root_->IsClassSet("hidden"); }

void ConfirmDialog::Select(bool yes) {
    yes_selected_ = yes;
    if (yes_) yes_->SetClass("selected", yes);
    if (no_) no_->SetClass("selected", !yes);
}

void ConfirmDialog::Answer(bool yes) {
    // The callbacks are taken out before Close clears them. Closing before the call lets a
    // callback open this dialog again without its new state being wiped.
    std::function<void()> on_yes = std::move(on_yes_);
    std::function<void()> on_no = std::move(on_no_);
    Close();
    if (yes) {
        PlayDecide();
        if (on_yes) on_yes();
    } else {
        PlayCancel();
        if (on_no) on_no();
    }
}

// Returns true for every key while open, even ones it ignores, so the caller can keep them from
// the menu beneath.
bool ConfirmDialog::HandleKey(int key) {
    using namespace Rml::Input;
    if (!IsOpen()) return false;
    if (IsKey(key, KI_SPACE) || IsKey(key, KI_RETURN) || IsKey(key, KI_NUMPADENTER)) {
        Answer(yes_selected_);
    } else if (IsKey(key, KI_ESCAPE)) {
        Answer(false);
    } else if (IsKey(key, KI_LEFT) || IsKey(key, KI_RIGHT)) {
        Select(!yes_selected_);
        PlayCursor();
    }
    return true;
}

void ConfirmDialog::ProcessEvent(Rml::Event& event) {
    if (!IsOpen()) return;
    // The current element is the one holding the listener, so events from children of an answer
    // still count for it.
    const bool yes = event.GetCurrentElement() == yes_;
    if (event == Rml::EventId::Mouseover) {
        // Hover moves the selection only while the pointer is active, and makes no cursor sound.
        if (VantorRml::PointerActive() && yes != yes_selected_) Select(yes);
    } else if (event == Rml::EventId::Click) {
        Answer(yes);
    }
}

}  // namespace VantorRmlCommon

namespace VantorRmlCommonTest {

// Passing null sends sounds back to the player set by SetMenuSounds.
void SetSoundSink(void (*sink)(uint32_t)) { VantorRmlCommon::g_sink = sink; }

}  // namespace VantorRmlCommonTest
