// The port's menu host: menu documents in one document context, drawn with
// the renderer's GPU device over the game picture. The renderer starts it,
// feeds it the window events, runs its frame at every frame end and has it
// draw inside the final pass. While a visible modal document is shown, the
// host turns keyboard, mouse and gamepad input into navigation for it and
// holds the game's emulated pad neutral. Game thread only.
//
// With VANTOR_RMLUI set to "0", or when a GPU object or the document layer
// cannot be made, the host stays off (no context); every port menu then
// reports that it cannot open and the game runs its own screens.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

namespace Rml {
class Context;
}

namespace VantorRml {

// Starts the host with the renderer's window and device, drawing onto images
// of `target_format`; the two shaders ("rmlui.vert" with one uniform buffer,
// "rmlui.frag" with one sampler) become the host's, whatever the outcome.
// True when the host runs; a second call while it runs changes nothing.
bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format, SDL_GPUShader* vertex,
          SDL_GPUShader* fragment);
// Ends the host and releases every GPU object it holds; safe when it never
// started. Afterwards Init starts from nothing.
void Shutdown();
// One menu frame: context geometry, held navigation, the menus' frames,
// layout and the recording of this frame's geometry. Once per game frame.
void Frame();

// One window event; translated only while a visible modal document exists.
// The event is never consumed: every other layer sees it too.
void ProcessEvent(const SDL_Event* event);
// The last menu input came from a gamepad / from the mouse.
bool UsingPad();
bool PointerActive();
// Display name of a gamepad button for prompts ("Cross", "A", "START", ...).
const char* PadButtonName(SDL_GamepadButton button);
// "L2 / R2", or "LT / RT" when the first open gamepad is not a PlayStation one.
const char* PadTriggersName();

// Outside any render pass: uploads the frame's menu geometry through a copy
// pass of `cb`; true when there is something to draw.
bool PrepareDrawData(SDL_GPUCommandBuffer* cb);
// Inside a render pass on a width x height target of the start format: draws
// the recorded menus, placed at the renderer's present rectangle.
void RenderDrawData(SDL_GPUCommandBuffer* cb, SDL_GPURenderPass* pass, uint32_t width, uint32_t height);
// Stores (or replaces) a picture made at run time under `name` ("gen:" plus a
// name); a document shows it with an image whose source is that text. Pixels
// are width x height RGBA bytes; unless premultiplied, colour is multiplied
// by alpha when stored. Textures made earlier keep the old pixels.
void SetGeneratedImage(const char* name, const uint8_t* pixels, int width, int height, bool premultiplied);
bool HasGeneratedImage(const char* name);

// The host's context and window; null while the host is off.
Rml::Context* GetContext();
SDL_Window* GetWindow();
// A document of the context is visible and modal.
bool WantsInput();

}  // namespace VantorRml
