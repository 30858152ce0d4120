// Room glow: the frame's glow requests and the two quarter-size buffers the
// main present blurs the scene's bright parts into.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

// Owned by renderer_room_glow.cpp. The requests belong to the open frame:
// emptied at every frame begin, each one queued with the quad that adds its
// glow. The first request switches the buffers on for the process; from
// then on every frame begin (re)makes both at the glow size of the window's
// render size, and the exit shutdown releases them. A request made while a
// buffer is missing is dropped.
struct RoomGlowState {
    std::vector<VantorRoomGlow> requests;
    SDL_GPUTexture* texture[2] = {nullptr, nullptr};
    uint32_t width = 0;
    uint32_t height = 0;
    bool requested = false;
};

}  // namespace VantorRenderer
