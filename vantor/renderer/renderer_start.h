// The window, the GPU device and what the renderer's start chose for them.
#pragma once

#include <SDL3/SDL.h>

namespace VantorRenderer {

// Owned by renderer_start.cpp: the first call that needs the GPU fills it
// (renderer_window.cpp makes the window and the device on the main thread
// and follows the display's HDR state; renderer_samplers.cpp sets the
// anisotropy in force). The window, the device, the formats and the fixed
// textures are valid from a successful start until exit, null or INVALID
// before; a device-less test start sets only the steps and a placeholder white
// texture.
struct DeviceState {
    SDL_Window* window = nullptr;
    SDL_GPUDevice* gpu = nullptr;
    // The start's steps, each done once per process.
    bool initialized = false;
    bool config_loaded = false;
    bool lighting_env_checked = false;
    bool render_res_env_initialized = false;
    // The backend the device was asked for, whether SDL_GPU_DRIVER chose
    // it, and whether the start fell back to SDL's own choice.
    int backend_started = 0;
    bool backend_overridden = false;
    bool backend_fell_back = false;
    // The window's size while not fullscreen: the settings' size until the
    // user resizes it.
    int windowed_width = 1280;
    int windowed_height = 896;
    SDL_GPUPresentMode present_mode = SDL_GPU_PRESENTMODE_VSYNC;
    SDL_GPUTextureFormat swapchain_format = SDL_GPU_TEXTUREFORMAT_INVALID;
    SDL_GPUTextureFormat scene_format = SDL_GPU_TEXTUREFORMAT_INVALID;
    SDL_GPUTextureFormat output_format = SDL_GPU_TEXTUREFORMAT_INVALID;
    SDL_GPUTextureFormat depth_format = SDL_GPU_TEXTUREFORMAT_INVALID;
    SDL_GPUSwapchainComposition hdr_composition = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    bool hdr_full_precision = false;
    // The display's HDR figures, re-read when the window reports a change.
    bool display_hdr_enabled = false;
    float display_sdr_white = 1.0f;
    float display_headroom = 1.0f;
    // Multisampling and anisotropy the device allows and the levels in
    // force; the draw pipelines are built for pipeline_sample_count, which
    // each present sets to the sample count of its scene target.
    int msaa_max_supported = 1;
    int msaa_active = 1;
    int pipeline_sample_count = 1;
    int anisotropy_active = 1;
    int anisotropy_max_supported = 16;
    SDL_GPUTexture* white_texture = nullptr;
    SDL_GPUTexture* shadow_texture = nullptr;
};

}  // namespace VantorRenderer
