// Shader files beside the program: "resources/shaders/<format>/<name><ext>"
// in the first format the device takes (SPIR-V, DXIL, MSL). The shaders the
// draw, shadow and viewfinder pipelines share are loaded once, on first use.
#include <cstring>
#include <vector>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"

namespace VantorRenderer {

namespace {

// Finds, loads and caches the GPU shaders. A load picks the first row of the format table that the
// device accepts, builds the file's path from that row, reads the bytecode and creates the shader.
// Shared pipeline shaders go through a second table that loads each on first request and keeps it
// until the release. A shader from LoadShader belongs to its caller, while a cached one stays with
// the table and must not be released by whoever asked for it. Failures are logged and give null.
struct ShaderFormat {
    SDL_GPUShaderFormat format;
    const char* folder;
    const char* extension;
    const char* entry;
};

// The order is the preference when a device accepts several formats. Metal does not allow a shader
// function called main, hence the different entry name.
const ShaderFormat kShaderFormats[] = {{SDL_GPU_SHADERFORMAT_SPIRV, "spirv", ".spv", "main"},
                                       {SDL_GPU_SHADERFORMAT_DXIL, "dxil", ".dxil", "main"},
                                       {SDL_GPU_SHADERFORMAT_MSL, "msl", ".msl", "main0"}};

struct CachedShader {
    const char* name;
    SDL_GPUShaderStage stage;
    unsigned samplers;
    SDL_GPUShader* shader;
};

// A pipeline shader must have a row here to be found by CachedPipelineShader. The sampler count
// has to match what the shader declares.
CachedShader g_cached_shaders[12] = {
    {"sprite.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"mesh.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"mesh_spot_streamed.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"mesh_spot.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"mesh_animated_lit.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"sprite.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 2, nullptr},
    {"mesh_spot.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 2, nullptr},
    {"shadow_silhouette.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"shadow_silhouette.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 2, nullptr},
    {"shadow_receiver.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, nullptr},
    {"shadow_receiver.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 2, nullptr},
    {"finder_mask.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 2, nullptr},
};

const ShaderFormat* ChooseFormat() {
    const SDL_GPUShaderFormat accepted = SDL_GetGPUShaderFormats(g_renderer.device.gpu);
    for (const ShaderFormat& format : kShaderFormats) {
        // The device reports its formats as a bit mask, so one shared bit is enough.
        if (accepted & format.format) return &format;
    }
    return nullptr;
}

}  // namespace

SDL_GPUShader* LoadShader(const char* name, SDL_GPUShaderStage stage, unsigned samplers, unsigned uniform_buffers) {
    SDL_Log("Loading shader %s", name);
    const ShaderFormat* format = ChooseFormat();
    if (!format) {
        SDL_Log("Vantor SDL_GPU: no supported shipped shader format");
        return nullptr;
    }
    char relative[256];
    char path[1024];
    const int length =
        SDL_snprintf(relative, sizeof relative, "resources/shaders/%s/%s%s", format->folder, name, format->extension);
    // SDL_snprintf returns the length it wanted to write, so 256 or more means the path was cut
    // off.
    if (length < 0 || length >= static_cast<int>(sizeof relative) ||
        !Vantor_PathResolveAsset(relative, path, sizeof path)) {
        SDL_Log("Vantor SDL_GPU: missing shader bytecode for %s", name);
        return nullptr;
    }
    const int64_t size = Vantor_FileSize(path);
    std::vector<uint8_t> code;
    // A size outside this range leaves the vector empty, and the next check reports it as
    // unreadable.
    if (size >= 1 && size <= 0x7FFFFFFF) code.resize(static_cast<size_t>(size));
    if (code.empty() || !Vantor_FileReadAt(path, 0, code.data(), code.size())) {
        SDL_Log("Vantor SDL_GPU: could not read shader bytecode %s", path);
        return nullptr;
    }
    SDL_GPUShaderCreateInfo info{};
    info.code_size = code.size();
    info.code = code.data();
    info.entrypoint = format->entry;
    info.format = format->format;
    info.stage = stage;
    info.num_samplers = samplers;
    info.num_uniform_buffers = uniform_buffers;
    SDL_GPUShader* shader = SDL_CreateGPUShader(g_renderer.device.gpu, &info);
    if (!shader) SDL_Log("Vantor SDL_GPU: shader %s failed: %s", path, SDL_GetError());
    return shader;
}

SDL_GPUShader* CachedPipelineShader(const char* name, SDL_GPUShaderStage stage) {
    for (CachedShader& row : g_cached_shaders) {
        // Both stage and name must match.
        if (row.stage != stage || std::strcmp(row.name, name) != 0) continue;
        // A failed load leaves the slot null, so the next request tries again. Every cached shader
        // is created with 3 uniform buffers.
        if (!row.shader) row.shader = LoadShader(row.name, row.stage, row.samplers, 3);
        return row.shader;
    }
    SDL_Log("Vantor SDL_GPU: uncached pipeline shader %s", name);
    return nullptr;
}

void ReleaseCachedShaders() {
    for (CachedShader& row : g_cached_shaders) {
        if (row.shader) SDL_ReleaseGPUShader(g_renderer.device.gpu, row.shader);
        // Cleared so that a later request loads the shader anew instead of returning a released
        // one.
        row.shader = nullptr;
    }
}

}  // namespace VantorRenderer
