// The fixed graphics pipelines the passes bind by name.
#pragma once

#include <SDL3/SDL.h>

namespace VantorRenderer {

// Owned by renderer_pipelines.cpp: the present pipeline is built on first
// use for the swapchain format in force (and again when it changes), the
// two room glow pipelines on first use, and the three shadow caster
// pipelines (one for each mesh layout) by the start (renderer_start.cpp).
// Each is valid once built, null before or after a failure, until the exit
// shutdown releases it. The draw pipelines and the other special ones stay
// private to renderer_pipelines.cpp.
struct FixedPipelines {
    SDL_GPUGraphicsPipeline* present = nullptr;
    SDL_GPUGraphicsPipeline* room_glow_prefilter = nullptr;
    SDL_GPUGraphicsPipeline* room_glow_blur = nullptr;
    SDL_GPUGraphicsPipeline* shadow_casters[3] = {nullptr, nullptr, nullptr};
};

}  // namespace VantorRenderer
