// The port's menu host: menu documents drawn with the renderer's GPU device
// over the game picture. The renderer starts it, feeds it the window events,
// runs its frame at every frame end and has it draw inside the final pass.
// Game thread only.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

namespace VantorRml {

// Starts the menu host unless VANTOR_RMLUI is "0"; the shaders (either may be
// null) become the host's. False, with the menus off, when it cannot start.
bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format, SDL_GPUShader* vertex,
          SDL_GPUShader* fragment);
// Feeds an event to the visible modal menu as navigation.
void ProcessEvent(const SDL_Event* event);
// One menu frame; once per renderer frame end, before the presents.
void Frame();
// Releases the host; safe when it never started.
void Shutdown();
// Outside any render pass: uploads the frame's menu geometry through a copy
// pass of `cb`; true when there is something to draw.
bool PrepareDrawData(SDL_GPUCommandBuffer* cb);
// Inside a render pass on the present target: draws the menus over it.
void RenderDrawData(SDL_GPUCommandBuffer* cb, SDL_GPURenderPass* pass, uint32_t width, uint32_t height);

}  // namespace VantorRml
