// The menu host without a GPU device for tests: a context on a chosen present
// rectangle, documents shown from markup, synthetic SDL events and a listener
// that writes down what reached the document.
#pragma once

#include <RmlUi/Core.h>
#include <SDL3/SDL.h>

#include <string>
#include <vector>

namespace TestMenuHost {

// Starts the host (documents, fonts, context) on the present rectangle
// (x, y, width, height) of a window with no GPU device.
bool Start(int x = 0, int y = 0, int width = 1280, int height = 896);
void Stop();
// Moves the present rectangle; the context follows at the next frame.
void SetPresentRect(int x, int y, int width, int height);

// Loads a document made of `body` (inside <body>) and `style`, shows it modal
// and lays it out.
Rml::ElementDocument* ShowModal(const std::string& body, const std::string& style = "");

// Writes "keydown 93", "keyup 81", "mousemove 41,101", "mousedown 2",
// "mousescroll 0,-1", "textinput x" for the events that reach the document.
class Recorder final : public Rml::EventListener {
public:
    void ListenTo(Rml::Element* element);
    void ProcessEvent(Rml::Event& event) override;
    std::vector<std::string> events;
};

SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false, SDL_Keymod mod = SDL_KMOD_NONE);
SDL_Event PadButtonEvent(SDL_GamepadButton button, bool down);
SDL_Event PadAxisEvent(SDL_GamepadAxis axis, Sint16 value);
// The player moving the pointer to (x, y): its travel is from the last
// position these events gave.
SDL_Event MouseMotionEvent(float x, float y);
// The pointer at rest at (x, y) as the window comes under it: no travel.
SDL_Event PointerEnterEvent(float x, float y);
SDL_Event MouseButtonEvent(Uint8 button, bool down, float x, float y);
SDL_Event MouseWheelEvent(float x, float y);
// Hands the event to the host.
void Send(const SDL_Event& event);

}  // namespace TestMenuHost
