// Sampler sets: five sets for anisotropy 1, 2, 4, 8 and 16, eight samplers
// each (clamp or repeat, nearest or linear minification and magnification).
#include <algorithm>

#include "vantor/renderer/renderer_internal.h"

namespace VantorRenderer {

namespace {

// Builds the texture samplers and hands them out from a table with one row per anisotropy set. A
// row is filled whole or left empty, so its first slot tells whether the set exists. Applying the
// setting limits the request to what the device takes, creates the wanted set on first use and
// records the level in use. Lookup creates nothing and gives null for a set not made yet. Release
// needs the GPU device still alive.
SDL_GPUSampler* g_samplers[5][8] = {};

bool SetExists(int set) { return g_samplers[set][0] != nullptr; }

// The index packs three choices as bits: 4 repeat, 2 linear minification, 1 linear magnification.
// Index 5 is repeat, nearest minification, linear magnification.
SDL_GPUSampler* CreateSampler(int set, int index) {
    const bool wrap = (index & 4) != 0;
    const bool linear_min = (index & 2) != 0;
    const bool linear_mag = (index & 1) != 0;
    SDL_GPUSamplerCreateInfo info{};
    info.min_filter = linear_min ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST;
    info.mag_filter = linear_mag ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST;
    info.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_LINEAR;
    const SDL_GPUSamplerAddressMode address =
        wrap ? SDL_GPU_SAMPLERADDRESSMODE_REPEAT : SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    info.address_mode_u = address;
    info.address_mode_v = address;
    info.address_mode_w = address;
    // Only indices 3 and 7, linear both ways, can be anisotropic, and only in sets 1 to 4.
    const bool anisotropic = set >= 1 && linear_min && linear_mag && g_renderer.device.anisotropy_max_supported > 1;
    if (anisotropic) {
        info.enable_anisotropy = true;
        // Set 3 gives 1 << 3, so 8x.
        info.max_anisotropy = static_cast<float>(1 << set);
        if (SDL_GPUSampler* sampler = SDL_CreateGPUSampler(g_renderer.device.gpu, &info)) return sampler;
        // The device cannot filter anisotropically: plain samplers from now on.
        g_renderer.device.anisotropy_max_supported = 1;
        info.enable_anisotropy = false;
        info.max_anisotropy = 0.0f;
    }
    SDL_GPUSampler* sampler = SDL_CreateGPUSampler(g_renderer.device.gpu, &info);
    if (!sampler) LogGpuFailure("SDL_CreateGPUSampler");
    return sampler;
}

}  // namespace

bool CreateSamplerSet(int set) {
    if (set < 0 || set > 4 || !g_renderer.device.gpu) return false;
    if (SetExists(set)) return true;
    SDL_GPUSampler* made[8] = {};
    // Gathered in a local array first: a failure releases the samplers already made and leaves the
    // table's row empty.
    for (int i = 0; i < 8; ++i) {
        made[i] = CreateSampler(set, i);
        if (!made[i]) {
            for (int j = 0; j < i; ++j) SDL_ReleaseGPUSampler(g_renderer.device.gpu, made[j]);
            return false;
        }
    }
    for (int i = 0; i < 8; ++i) g_samplers[set][i] = made[i];
    return true;
}

void ApplyAnisotropySetting() {
    int level = std::min(std::max(g_renderer.settings.anisotropy_request, 1), 16);
    level = std::min(level, std::max(g_renderer.device.anisotropy_max_supported, 1));
    int set = AnisotropySetForRequest(level);
    if (g_renderer.device.gpu && !CreateSamplerSet(set)) set = 0;
    const int active = SetExists(set) ? 1 << set : 1;
    // An unchanged level returns here, so the log shows changes only.
    if (active == g_renderer.device.anisotropy_active) return;
    g_renderer.device.anisotropy_active = active;
    SDL_Log("Vantor SDL_GPU: anisotropic filtering %dx", active);
}

SDL_GPUSampler* GetSampler(int set, int index) {
    if (set < 0 || set > 4 || index < 0 || index > 7) return nullptr;
    return g_samplers[set][index];
}

void ReleaseSamplers() {
    for (auto& set : g_samplers) {
        for (SDL_GPUSampler*& sampler : set) {
            if (sampler) SDL_ReleaseGPUSampler(g_renderer.device.gpu, sampler);
            // Cleared so that a later CreateSamplerSet builds the set again.
            sampler = nullptr;
        }
    }
}

}  // namespace VantorRenderer
