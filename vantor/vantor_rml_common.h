// Pieces the port's menu documents share: the game's own menu sounds, text
// made safe for markup, the prompt bar (keyboard keys or gamepad button names,
// after the device the player used last) and a yes/no dialog that binds to
// elements of a document. Game thread only.
#pragma once

#include <RmlUi/Core.h>
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace VantorRmlCommon {

// The game's cursor-move, decide and cancel sounds.
void PlayCursor();
void PlayDecide();
void PlayCancel();

// The game's menu sounds, handed in at start-up: the sound numbers and what
// plays one. Until then the menus are silent.
struct MenuSounds {
    void (*play)(uint32_t id) = nullptr;
    uint32_t cursor = 0;
    uint32_t decide = 0;
    uint32_t cancel = 0;
};
void SetMenuSounds(const MenuSounds& sounds);

// Shows a menu document as the one that takes the player's input (modal,
// focused) and logs "Vantor RmlUi: <name> takes input": the line after which
// keys typed reach it.
void ShowModal(Rml::ElementDocument* document, const char* name);

// The text with ", &, < and > written as entities; every other byte as is.
std::string Escape(const std::string& text);

// One entry of a prompt bar.
struct Prompt {
    const char* key;           // shown in keyboard mode ("Enter", "Esc")
    SDL_GamepadButton button;  // shown in pad mode
    const char* label;         // what it does ("Select", "Back")
    const char* id;            // id of the prompt's span, or null
    int32_t button2;           // a second button shown after " / ", or -1
    const char* pad_text;      // shown in pad mode instead of the names, or null
};

// Markup of a prompt bar of `count` prompts: one span of class "prompt" each,
// holding a span of class "key" with the glyph, then the label.
std::string PromptsRml(const Prompt* prompts, int count);

// A yes/no question bound to a document's elements: with prefix P, the root
// P (class "hidden" while closed), the answers P-yes and P-no (class
// "selected" on the chosen one), and inside the root the first elements of
// class "confirm-text" (the question) and "confirm-note" (hidden when empty).
class ConfirmDialog : public Rml::EventListener {
public:
    ConfirmDialog() = default;
    ~ConfirmDialog() override;
    ConfirmDialog(const ConfirmDialog&) = delete;
    ConfirmDialog& operator=(const ConfirmDialog&) = delete;

    // Binds to the document's elements; without all three of root, yes and no
    // it stays unbound, never opens and takes no keys.
    void Attach(Rml::ElementDocument* document, const std::string& prefix);
    void Detach();

    // Shows the question with "No" selected.
    void Open(const std::string& title, const std::string& note, std::function<void()> on_yes,
              std::function<void()> on_no);
    void Close();
    bool IsOpen() const;
    void Select(bool yes);
    // Closes, plays the decide (yes) or cancel (no) sound and runs the
    // answer's action, which may open the dialog again.
    void Answer(bool yes);
    // A menu hands every key here first; true when the dialog took it (every
    // key while it is open).
    bool HandleKey(int key);

    // Clicks and mouseovers of the two answers.
    void ProcessEvent(Rml::Event& event) override;

private:
    Rml::Element* root_ = nullptr;
    Rml::Element* title_ = nullptr;
    Rml::Element* note_ = nullptr;
    Rml::Element* yes_ = nullptr;
    Rml::Element* no_ = nullptr;
    bool yes_selected_ = false;
    std::function<void()> on_yes_;
    std::function<void()> on_no_;
};

}  // namespace VantorRmlCommon

namespace VantorRmlCommonTest {

// Sends every menu sound id to `sink` instead of the player handed in; null
// restores the player.
void SetSoundSink(void (*sink)(uint32_t id));

}  // namespace VantorRmlCommonTest
