// Helpers for tests of the port's menu documents on the menu host: looking
// elements up across the context's documents, their text and place, and
// keys, buttons and clicks as the player gives them.
#pragma once

#include <RmlUi/Core.h>
#include <SDL3/SDL.h>

#include <string>

namespace TestMenuDocuments {

// The element with this id in the host's context, from a shown document
// when one has it.
Rml::Element* Get(const std::string& id);
// The element's markup with its tags left out.
std::string Text(Rml::Element* element);
// Whether the element and every ancestor are displayed (no "hidden" class
// up the tree and the document shown).
bool Shown(Rml::Element* element);
// A key pressed and released, then a menu frame.
void Press(SDL_Keycode key, SDL_Keymod mod = SDL_KMOD_NONE);
// A gamepad button pressed and released, then a menu frame.
void PressPad(SDL_GamepadButton button);
// The pointer moved onto the middle of the element (then a frame), and a
// click there with `button`.
void Hover(Rml::Element* element);
void Click(Rml::Element* element, Uint8 button = SDL_BUTTON_LEFT);
// The pointer at rest over the middle of the element as the window comes
// under it (another window closed over it), then a frame.
void RestOver(Rml::Element* element);
// The middle of the element's border box, in window pixels.
float CentreX(Rml::Element* element);
float CentreY(Rml::Element* element);

}  // namespace TestMenuDocuments
