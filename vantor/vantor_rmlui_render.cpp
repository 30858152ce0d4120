// The menu host's render interface: the document layer's geometry, textures,
// scissor and transform recorded as one list of draws per frame, uploaded in
// one copy pass and drawn with the premultiplied-alpha menu pipeline. The
// list stays valid until the next game frame, so every present of a frame
// draws the same menus.
#include <algorithm>
#include <cstring>
#include <limits>

#include "vantor/vantor_file.h"
#include "vantor/vantor_gpu_upload.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_png.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

namespace VantorRml::Detail {

namespace {

// Image sources that contain this marker are answered from `generated_images` instead of the disk.
// The map key includes the marker, so a picture has to be registered under a name that starts with
// it.
constexpr const char* kGeneratedPrefix = "gen:";

// Bytes of a width x height RGBA picture; 0 when it does not fit 32 bits.
uint32_t PictureBytes(int width, int height) {
    // Both sides are positive ints once the callers have checked them, so the product times 4
    // stays below 2^64. Example: 32768 x 32768 x 4 is 2^32, one more than 32 bits hold, and gives
    // 0.
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * 4;
    return bytes > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(bytes);
}

// A sampled RGBA texture holding the pixels (rows `stride` bytes apart); the
// upload is submitted, not waited for. Null after logging on failure.
SDL_GPUTexture* CreateTexture(const uint8_t* pixels, int width, int height, int stride) {
    // Without a device this is the quiet way out: no log, and callers pass the null on as texture
    // handle 0, which is how the document layer is told of a failure.
    if (!g_rml.device || !pixels || width <= 0 || height <= 0) return nullptr;
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    info.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER;
    info.width = static_cast<uint32_t>(width);
    info.height = static_cast<uint32_t>(height);
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    const uint32_t bytes = PictureBytes(width, height);
    // A picture whose size came back as 0 skips the creation call and takes the same failure path
    // as a refused texture.
    SDL_GPUTexture* texture = bytes ? SDL_CreateGPUTexture(g_rml.device, &info) : nullptr;
    if (!texture) {
        SDL_Log("Vantor RmlUi: SDL_CreateGPUTexture(%dx%d) failed: %s", width, height, SDL_GetError());
        return nullptr;
    }
    const bool uploaded = Vantor_GpuUploadTextureOnce(g_rml.device, texture, width, height, pixels,
                                                      static_cast<size_t>(stride), "menu texture");
    // The texture is not in `g_rml.textures` yet, so nothing else would release it after a failed
    // upload.
    if (!uploaded) {
        SDL_ReleaseGPUTexture(g_rml.device, texture);
        return nullptr;
    }
    return texture;
}

// From here on the map owns the texture, until ReleaseTexture moves it to the release list or
// ReleaseGpuObjects frees it. `generated` picks the sampler later, through the copy RenderGeometry
// takes.
Rml::TextureHandle Enter(SDL_GPUTexture* texture, bool generated) {
    g_rml.textures[texture] = TextureRecord{generated};
    return reinterpret_cast<Rml::TextureHandle>(texture);
}

// An image file's bytes as a premultiplied RGBA surface: PNG, else BMP.
SDL_Surface* DecodeImage(const std::vector<uint8_t>& bytes) {
    // The format is chosen by the leading bytes, not by the file name; a file shorter than the
    // signature goes to the BMP loader. The caller owns the returned surface and must destroy it.
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    SDL_Surface* decoded = nullptr;
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
        decoded = Vantor_LoadPNGFromMemory(bytes.data(), bytes.size());
    } else {
        // The `true` hands the stream to the loader, which closes it whether or not the load
        // works.
        decoded = SDL_LoadBMP_IO(SDL_IOFromConstMem(bytes.data(), bytes.size()), true);
    }
    if (!decoded) return nullptr;
    // RGBA32 means the bytes lie as R, G, B, A on either endianness, which is the layout of the
    // R8G8B8A8 texture made in CreateTexture.
    SDL_Surface* rgba = SDL_ConvertSurface(decoded, SDL_PIXELFORMAT_RGBA32);
    SDL_DestroySurface(decoded);
    // The pipeline adds source colour unscaled, so straight alpha would show bright fringes.
    // `false` multiplies the stored values as they are, without a detour through linear light.
    if (rgba && !SDL_PremultiplySurfaceAlpha(rgba, false)) {
        SDL_DestroySurface(rgba);
        return nullptr;
    }
    return rgba;
}

// Looks up the full name, marker included. The CPU copy stays in the map, so the same name can be
// loaded again after its texture was released. Rows are tightly packed, hence a stride of width *
// 4.
Rml::TextureHandle LoadGenerated(Rml::Vector2i& dimensions, const std::string& name) {
    const auto it = g_rml.generated_images.find(name);
    if (it == g_rml.generated_images.end()) return 0;
    const GeneratedImage& image = it->second;
    SDL_GPUTexture* texture = CreateTexture(image.pixels.data(), image.width, image.height, image.width * 4);
    if (!texture) return 0;
    dimensions = {image.width, image.height};
    return Enter(texture, true);
}

Rml::TextureHandle LoadImageFile(Rml::Vector2i& dimensions, const Rml::String& source) {
    char full[1024];
    // An unresolvable path becomes -1, so it shares one message with a file whose size is zero or
    // negative.
    const int64_t size = Vantor_PathResolveAsset(source.c_str(), full, sizeof full) ? Vantor_FileSize(full) : -1;
    if (size <= 0) {
        SDL_Log("Vantor RmlUi: no such image: %s", source.c_str());
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!Vantor_FileReadAt(full, 0, bytes.data(), bytes.size())) return 0;
    SDL_Surface* surface = DecodeImage(bytes);
    if (!surface) {
        SDL_Log("Vantor RmlUi: could not decode %s: %s", source.c_str(), SDL_GetError());
        return 0;
    }
    // The surface's own pitch is passed because its rows may carry padding beyond width * 4.
    SDL_GPUTexture* texture =
        CreateTexture(static_cast<const uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
    // The size is saved before the surface is destroyed, and handed out only on success; until
    // then `dimensions` keeps the zeros LoadTexture wrote.
    const Rml::Vector2i size_of_surface(surface->w, surface->h);
    SDL_DestroySurface(surface);
    if (!texture) return 0;
    dimensions = size_of_surface;
    return Enter(texture, false);
}

// Nothing is drawn while the document layer calls in. Scissor and transform calls change the
// current values in `g_rml`, RenderGeometry freezes those values into a DrawRecord, and
// PrepareDrawData and RenderDrawData later replay the list. Changing state after a draw was
// recorded therefore does not affect it.
class RenderInterface final : public Rml::RenderInterface {
public:
    ~RenderInterface() override = default;

    Rml::CompiledGeometryHandle CompileGeometry(Rml::Span<const Rml::Vertex> vertices,
                                                Rml::Span<const int> indices) override {
        // The record holds its own copies of both spans. The document layer keeps the address as
        // its handle, and ReleaseGeometry frees it.
        auto* record = new GeometryRecord{{vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}};
        return reinterpret_cast<Rml::CompiledGeometryHandle>(record);
    }

    void RenderGeometry(Rml::CompiledGeometryHandle handle, Rml::Vector2f translation,
                        Rml::TextureHandle texture) override {
        const auto* geometry = reinterpret_cast<const GeometryRecord*>(handle);
        if (!geometry || geometry->indices.empty()) return;
        DrawRecord draw;
        draw.texture = texture ? reinterpret_cast<SDL_GPUTexture*>(texture) : g_rml.white_texture;
        // The flag is copied now because ReleaseTexture may erase the map entry before the draw is
        // replayed. The white texture has no entry, so it counts as not generated and gets the
        // repeat sampler.
        const auto entry = g_rml.textures.find(draw.texture);
        draw.generated = entry != g_rml.textures.end() && entry->second.generated;
        // The offsets must be read before the geometry is appended below. Example: with 8 vertices
        // and 12 indices already in the frame, a new quad gets first_index 12 and vertex_base 8,
        // so its index 0 reads vertex 8. That is why indices can be appended unchanged.
        draw.first_index = static_cast<uint32_t>(g_rml.frame_indices.size());
        draw.index_count = static_cast<uint32_t>(geometry->indices.size());
        draw.vertex_base = static_cast<int32_t>(g_rml.frame_vertices.size());
        draw.scissor_enabled = g_rml.scissor_enabled;
        std::copy(std::begin(g_rml.scissor), std::end(g_rml.scissor), draw.scissor);
        draw.transform = g_rml.transform;
        draw.translation = translation;
        g_rml.draws.push_back(draw);
        g_rml.frame_vertices.insert(g_rml.frame_vertices.end(), geometry->vertices.begin(), geometry->vertices.end());
        g_rml.frame_indices.insert(g_rml.frame_indices.end(), geometry->indices.begin(), geometry->indices.end());
    }

    // Deleting at once does not disturb recorded draws, since RenderGeometry copied the vertices
    // and indices into the frame lists. Textures are only pointed to by draws, so they take the
    // delayed route in ReleaseTexture.
    void ReleaseGeometry(Rml::CompiledGeometryHandle handle) override {
        delete reinterpret_cast<GeometryRecord*>(handle);
    }

    Rml::TextureHandle LoadTexture(Rml::Vector2i& dimensions, const Rml::String& source) override {
        dimensions = {0, 0};
        // The marker may stand anywhere, so a path put in front of it is cut off: "menus/gen:map"
        // is looked up as "gen:map".
        const size_t generated = source.find(kGeneratedPrefix);
        if (generated != Rml::String::npos) return LoadGenerated(dimensions, source.substr(generated));
        return LoadImageFile(dimensions, source);
    }

    Rml::TextureHandle GenerateTexture(Rml::Span<const Rml::byte> source, Rml::Vector2i dimensions) override {
        if (dimensions.x <= 0 || dimensions.y <= 0) return 0;
        const uint64_t needed = uint64_t{static_cast<uint32_t>(dimensions.x)} * static_cast<uint32_t>(dimensions.y) * 4;
        // A span shorter than width * height * 4 is refused, as the upload would read past its
        // end. Example: 16 x 16 needs 1024 bytes.
        if (source.size() < needed) return 0;
        SDL_GPUTexture* texture = CreateTexture(source.data(), dimensions.x, dimensions.y, dimensions.x * 4);
        // Entered as not generated although it was made at run time: the flag stands for pictures
        // from `generated_images`, so these textures use the repeat sampler. Their bytes are
        // uploaded as given and must already be premultiplied.
        return texture ? Enter(texture, false) : 0;
    }

    void ReleaseTexture(Rml::TextureHandle handle) override {
        auto* texture = reinterpret_cast<SDL_GPUTexture*>(handle);
        const auto it = g_rml.textures.find(texture);
        // An unknown or already released handle is ignored. Moving the texture from the map to the
        // list keeps it in just one of them, so ReleaseGpuObjects does not release it twice.
        if (it == g_rml.textures.end()) return;
        g_rml.textures.erase(it);
        g_rml.released_textures.push_back(texture);
    }

    // Switching the scissor off keeps the stored rectangle, so switching it on again without a new
    // region uses the old one.
    void EnableScissorRegion(bool enable) override { g_rml.scissor_enabled = enable; }

    void SetScissorRegion(Rml::Rectanglei region) override {
        // Edges are kept rather than a size, so DrawScissor can shift and clip them with plain min
        // and max.
        g_rml.scissor[0] = region.Left();
        g_rml.scissor[1] = region.Top();
        g_rml.scissor[2] = region.Right();
        g_rml.scissor[3] = region.Bottom();
    }

    void SetTransform(const Rml::Matrix4f* transform) override {
        // The document layer passes null to go back to no transform.
        g_rml.transform = transform ? *transform : Rml::Matrix4f::Identity();
    }
};

RenderInterface g_render_interface;

// Textures have a single mip level, so the level of detail is pinned to 0 and the mipmap mode has
// no influence.
SDL_GPUSampler* CreateSampler(SDL_GPUSamplerAddressMode mode) {
    SDL_GPUSamplerCreateInfo info{};
    info.min_filter = SDL_GPU_FILTER_LINEAR;
    info.mag_filter = SDL_GPU_FILTER_LINEAR;
    info.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
    info.address_mode_u = mode;
    info.address_mode_v = mode;
    info.address_mode_w = mode;
    info.min_lod = 0.0f;
    info.max_lod = 0.0f;
    SDL_GPUSampler* sampler = SDL_CreateGPUSampler(g_rml.device, &info);
    if (!sampler) SDL_Log("Vantor RmlUi: SDL_CreateGPUSampler failed: %s", SDL_GetError());
    return sampler;
}

// Reads both shaders from `g_rml`, so they must exist before the call. The pipeline fits render
// passes whose one colour target has this format, has one sample per pixel and comes without a
// depth buffer; overlap is decided by draw order alone.
SDL_GPUGraphicsPipeline* CreatePipeline(SDL_GPUTextureFormat format) {
    SDL_GPUVertexBufferDescription buffer{};
    buffer.slot = 0;
    buffer.pitch = sizeof(Rml::Vertex);
    buffer.input_rate = SDL_GPU_VERTEXINPUTRATE_VERTEX;
    SDL_GPUVertexAttribute attributes[3]{};
    // Location, buffer slot, format, byte offset. This mirrors Rml::Vertex: position in bytes 0 to
    // 7, colour in 8 to 11, texture coordinates in 12 to 19. A change of that layout has to be
    // repeated here.
    attributes[0] = {0, 0, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT2, 0};
    attributes[1] = {1, 0, SDL_GPU_VERTEXELEMENTFORMAT_UBYTE4_NORM, 8};
    attributes[2] = {2, 0, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT2, 12};

    SDL_GPUColorTargetDescription target{};
    target.format = format;
    SDL_GPUColorTargetBlendState& blend = target.blend_state;
    blend.enable_blend = true;
    // Premultiplied blending: result = source + target * (1 - source alpha). Example: white at
    // half alpha is stored as 0.5, and over a target of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
    blend.src_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
    blend.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    blend.color_blend_op = SDL_GPU_BLENDOP_ADD;
    blend.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
    blend.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    blend.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    blend.enable_color_write_mask = true;
    blend.color_write_mask =
        SDL_GPU_COLORCOMPONENT_R | SDL_GPU_COLORCOMPONENT_G | SDL_GPU_COLORCOMPONENT_B | SDL_GPU_COLORCOMPONENT_A;

    SDL_GPUGraphicsPipelineCreateInfo info{};
    info.vertex_shader = g_rml.vertex_shader;
    info.fragment_shader = g_rml.fragment_shader;
    info.vertex_input_state.vertex_buffer_descriptions = &buffer;
    info.vertex_input_state.num_vertex_buffers = 1;
    info.vertex_input_state.vertex_attributes = attributes;
    info.vertex_input_state.num_vertex_attributes = 3;
    info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    info.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    // Culling is off so that the winding does not matter; a document transform may mirror an
    // element and turn its triangles round.
    info.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    info.rasterizer_state.front_face = SDL_GPU_FRONTFACE_COUNTER_CLOCKWISE;
    info.multisample_state.sample_count = SDL_GPU_SAMPLECOUNT_1;
    info.target_info.color_target_descriptions = &target;
    info.target_info.num_color_targets = 1;
    info.target_info.has_depth_stencil_target = false;
    SDL_GPUGraphicsPipeline* pipeline = SDL_CreateGPUGraphicsPipeline(g_rml.device, &info);
    if (!pipeline) SDL_Log("Vantor RmlUi: SDL_CreateGPUGraphicsPipeline failed: %s", SDL_GetError());
    return pipeline;
}

// Makes sure a GPU buffer holds `needed` bytes; false after logging when it
// cannot be made.
bool EnsureBuffer(SDL_GPUBuffer** buffer, uint32_t* size, SDL_GPUBufferUsageFlags usage, uint32_t needed) {
    // A missing buffer counts as size 0, which forces a new one. Old contents are not carried over
    // on growth, because PrepareDrawData rewrites both buffers in full.
    const uint32_t wanted = GeometryBufferSize(*buffer ? *size : 0, needed);
    if (*buffer && wanted == *size) return true;
    // SDL puts off the real release until the GPU is done with the buffer. Clearing pointer and
    // size right after keeps the two in step if the creation below fails, and the next call then
    // tries afresh.
    if (*buffer) SDL_ReleaseGPUBuffer(g_rml.device, *buffer);
    *buffer = nullptr;
    *size = 0;
    SDL_GPUBufferCreateInfo info{};
    info.usage = usage;
    info.size = wanted;
    *buffer = SDL_CreateGPUBuffer(g_rml.device, &info);
    if (!*buffer) {
        SDL_Log("Vantor RmlUi: SDL_CreateGPUBuffer(%u) failed: %s", static_cast<unsigned>(wanted), SDL_GetError());
        return false;
    }
    *size = wanted;
    return true;
}

bool EnsureTransferBuffer(uint32_t needed) {
    if (g_rml.transfer_buffer && g_rml.transfer_capacity >= needed) return true;
    const uint32_t wanted = TransferBufferSize(g_rml.transfer_buffer ? g_rml.transfer_capacity : 0, needed);
    if (g_rml.transfer_buffer) SDL_ReleaseGPUTransferBuffer(g_rml.device, g_rml.transfer_buffer);
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = wanted;
    g_rml.transfer_buffer = SDL_CreateGPUTransferBuffer(g_rml.device, &info);
    // Capacity falls to 0 with a failed creation, so it does not claim room that is not there.
    g_rml.transfer_capacity = g_rml.transfer_buffer ? wanted : 0;
    return g_rml.transfer_buffer != nullptr;
}

}  // namespace

Rml::RenderInterface& RenderInterfaceInstance() { return g_render_interface; }

bool CreateGpuObjects(SDL_GPUTextureFormat format) {
    // Needs the device and both shaders in `g_rml`. Each step stops at the first failure.
    g_rml.pipeline = CreatePipeline(format);
    if (!g_rml.pipeline) return false;
    g_rml.repeat_sampler = CreateSampler(SDL_GPU_SAMPLERADDRESSMODE_REPEAT);
    if (!g_rml.repeat_sampler) return false;
    g_rml.clamp_sampler = CreateSampler(SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE);
    if (!g_rml.clamp_sampler) return false;
    static const uint8_t kWhite[4] = {255, 255, 255, 255};
    // One opaque white texel, so sampling gives 1 in each channel for geometry without a texture.
    // It bypasses Enter and stays out of the map, and ReleaseGpuObjects frees it separately.
    g_rml.white_texture = CreateTexture(kWhite, 1, 1, 4);
    return g_rml.white_texture != nullptr;
}

void ReleaseLetGoTextures() {
    // Without a device there is nothing to release, yet the list is still emptied.
    if (g_rml.device) {
        for (SDL_GPUTexture* texture : g_rml.released_textures) SDL_ReleaseGPUTexture(g_rml.device, texture);
    }
    g_rml.released_textures.clear();
}

void ReleaseGpuObjects() {
    SDL_GPUDevice* device = g_rml.device;
    ReleaseLetGoTextures();
    // No device check is needed for the map: CreateTexture yields no texture without a device, so
    // the map is empty then. The handles outside the two texture lists keep their old values here,
    // so the state must be reset before it is used again.
    for (const auto& [texture, record] : g_rml.textures) SDL_ReleaseGPUTexture(device, texture);
    g_rml.textures.clear();
    if (g_rml.white_texture) SDL_ReleaseGPUTexture(device, g_rml.white_texture);
    if (g_rml.vertex_buffer) SDL_ReleaseGPUBuffer(device, g_rml.vertex_buffer);
    if (g_rml.index_buffer) SDL_ReleaseGPUBuffer(device, g_rml.index_buffer);
    if (g_rml.transfer_buffer) SDL_ReleaseGPUTransferBuffer(device, g_rml.transfer_buffer);
    if (g_rml.repeat_sampler) SDL_ReleaseGPUSampler(device, g_rml.repeat_sampler);
    if (g_rml.clamp_sampler) SDL_ReleaseGPUSampler(device, g_rml.clamp_sampler);
    if (g_rml.pipeline) SDL_ReleaseGPUGraphicsPipeline(device, g_rml.pipeline);
    if (g_rml.vertex_shader) SDL_ReleaseGPUShader(device, g_rml.vertex_shader);
    if (g_rml.fragment_shader) SDL_ReleaseGPUShader(device, g_rml.fragment_shader);
}

uint32_t GeometryBufferSize(uint32_t current, uint32_t needed) {
    // The test for > 0 matters when both values are 0: the result is then 64 KiB, not a buffer of
    // no size. Examples: (0, 1000) gives 65536, (65536, 70000) gives 70000, (70000, 500) stays
    // 70000.
    if (current >= needed && current > 0) return current;
    return std::max<uint32_t>(needed, kMinGeometryBuffer);
}

uint32_t TransferBufferSize(uint32_t current, uint32_t needed) {
    if (current >= needed && current > 0) return current;
    // Doubling is done in 64 bits; if it leaves the 32-bit range, growth falls back to just what
    // is needed. Example: current 131072 and needed 140000 give 262144.
    const uint64_t doubled = uint64_t{current} * 2;
    const uint32_t grown = doubled > std::numeric_limits<uint32_t>::max() ? needed : static_cast<uint32_t>(doubled);
    return std::max({needed, grown, static_cast<uint32_t>(kMinTransferBuffer)});
}

bool DrawScissor(const DrawRecord& draw, int32_t x0, int32_t y0, uint32_t width, uint32_t height, SDL_Rect* out) {
    const int64_t w = width, h = height;
    if (!draw.scissor_enabled) {
        *out = {0, 0, static_cast<int>(w), static_cast<int>(h)};
        return true;
    }
    // Sums are taken in 64 bits so that extreme regions cannot overflow. Example: edges 10 to 200
    // with x0 = -20 in a target 640 wide become -10 to 180, clipped to left 0 and width 180.
    const int64_t left = std::max<int64_t>(int64_t{draw.scissor[0]} + x0, 0);
    const int64_t top = std::max<int64_t>(int64_t{draw.scissor[1]} + y0, 0);
    const int64_t right = std::min<int64_t>(int64_t{draw.scissor[2]} + x0, w);
    const int64_t bottom = std::min<int64_t>(int64_t{draw.scissor[3]} + y0, h);
    // `out` is left unwritten here, so callers must not use it after false.
    if (right <= left || bottom <= top) return false;
    *out = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
    return true;
}

Rml::Matrix4f Projection(int32_t x0, int32_t y0, uint32_t width, uint32_t height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Rml::Matrix4f p = Rml::Matrix4f::Identity();
    // Maps x to 2 * (x + x0) / w - 1. Example: w = 800 and x0 = 100 put context x 0 at -0.75 and x
    // 300 at 0. Width and height must not be 0; RenderDrawData checks that first.
    p(0, 0) = 2.0f / w;
    p(0, 3) = 2.0f * static_cast<float>(x0) / w - 1.0f;
    // The negative scale turns y down into clip space's y up: with h = 600 and y0 = 0, y 0 lands
    // on 1 and y 600 on -1.
    p(1, 1) = -2.0f / h;
    p(1, 3) = 1.0f - 2.0f * static_cast<float>(y0) / h;
    return p;
}

void DrawUniforms(const Rml::Matrix4f& projection, const DrawRecord& draw, float out[20]) {
    // The draw's transform acts first, in context pixels, and the projection after it.
    const Rml::Matrix4f matrix = projection * draw.transform;
    std::memcpy(out, matrix.data(), 16 * sizeof(float));
    // The translation travels beside the matrix, in floats 16 and 17; the two zeros fill the block
    // up to a multiple of 16 bytes.
    out[16] = draw.translation.x;
    out[17] = draw.translation.y;
    out[18] = 0.0f;
    out[19] = 0.0f;
}

void PremultiplyRgba(uint8_t* pixels, size_t pixel_count) {
    for (size_t i = 0; i < pixel_count; ++i) {
        uint8_t* p = pixels + i * 4;
        // Alpha itself stays as it is. Example: 200 at alpha 128 gives 25600 / 255 = 100. Running
        // this twice on the same pixels would darken them again.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(unsigned{p[c]} * p[3] / 255u);
    }
}

}  // namespace VantorRml::Detail

namespace VantorRml {

using namespace Detail;

// Must run before RenderDrawData and outside any open pass on `cb`, since it opens a copy pass of
// its own. False means there is nothing to draw or the upload was not recorded. The frame lists
// are only read, so it can be called again for another present.
bool PrepareDrawData(SDL_GPUCommandBuffer* cb) {
    if (!g_rml.pipeline || !cb || g_rml.draws.empty()) return false;
    const uint64_t vertex_bytes = uint64_t{g_rml.frame_vertices.size()} * sizeof(Rml::Vertex);
    const uint64_t index_bytes = uint64_t{g_rml.frame_indices.size()} * sizeof(int);
    // The sum is what the shared transfer buffer has to hold; this check keeps `v + i` below from
    // wrapping.
    if (vertex_bytes + index_bytes > std::numeric_limits<uint32_t>::max()) return false;
    const auto v = static_cast<uint32_t>(vertex_bytes), i = static_cast<uint32_t>(index_bytes);
    if (!EnsureBuffer(&g_rml.vertex_buffer, &g_rml.vertex_capacity, SDL_GPU_BUFFERUSAGE_VERTEX, v)) return false;
    if (!EnsureBuffer(&g_rml.index_buffer, &g_rml.index_capacity, SDL_GPU_BUFFERUSAGE_INDEX, i)) return false;
    if (!EnsureTransferBuffer(v + i)) return false;
    // Cycling gives fresh memory if an earlier submission still reads the old contents. Vertices
    // and indices go in under this one mapping, because a second cycling one could discard the
    // first half.
    auto* mapped = static_cast<uint8_t*>(SDL_MapGPUTransferBuffer(g_rml.device, g_rml.transfer_buffer, true));
    if (!mapped) return false;
    std::memcpy(mapped, g_rml.frame_vertices.data(), v);
    std::memcpy(mapped + v, g_rml.frame_indices.data(), i);
    SDL_UnmapGPUTransferBuffer(g_rml.device, g_rml.transfer_buffer);

    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cb);
    if (!copy) return false;
    SDL_GPUTransferBufferLocation from{g_rml.transfer_buffer, 0};
    SDL_GPUBufferRegion to{g_rml.vertex_buffer, 0, v};
    // Cycling the target buffer as well keeps draws already recorded from an earlier upload on
    // their own data.
    SDL_UploadToGPUBuffer(copy, &from, &to, true);
    // The indices start right behind the vertices, where the memcpy above put them.
    from.offset = v;
    to = {g_rml.index_buffer, 0, i};
    SDL_UploadToGPUBuffer(copy, &from, &to, true);
    SDL_EndGPUCopyPass(copy);
    return true;
}

void RenderDrawData(SDL_GPUCommandBuffer* cb, SDL_GPURenderPass* pass, uint32_t width, uint32_t height) {
    // Relies on a successful PrepareDrawData for the current list, which filled the buffers bound
    // below.
    if (!g_rml.pipeline || !cb || !pass || g_rml.draws.empty() || width == 0 || height == 0) return;
    SDL_BindGPUGraphicsPipeline(pass, g_rml.pipeline);
    const SDL_GPUViewport viewport{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f};
    SDL_SetGPUViewport(pass, &viewport);
    const SDL_GPUBufferBinding vertices{g_rml.vertex_buffer, 0};
    SDL_BindGPUVertexBuffers(pass, 0, &vertices, 1);
    const SDL_GPUBufferBinding indices{g_rml.index_buffer, 0};
    SDL_BindGPUIndexBuffer(pass, &indices, SDL_GPU_INDEXELEMENTSIZE_32BIT);
    const Rml::Matrix4f projection = Projection(g_rml.present_x, g_rml.present_y, width, height);
    for (const DrawRecord& draw : g_rml.draws) {
        SDL_Rect scissor;
        // Regions clipped to nothing are skipped here.
        if (!DrawScissor(draw, g_rml.present_x, g_rml.present_y, width, height, &scissor)) continue;
        // Set for each draw, also for unscissored ones, because the scissor stays in force in the
        // pass and would otherwise leak from the draw before.
        SDL_SetGPUScissor(pass, &scissor);
        const SDL_GPUTextureSamplerBinding binding{draw.texture,
                                                   draw.generated ? g_rml.clamp_sampler : g_rml.repeat_sampler};
        SDL_BindGPUFragmentSamplers(pass, 0, &binding, 1);
        float uniforms[20];
        DrawUniforms(projection, draw, uniforms);
        // Pushed uniforms apply to the draw calls that follow, so this has to come before the
        // draw.
        SDL_PushGPUVertexUniformData(cb, 0, uniforms, sizeof uniforms);
        SDL_DrawGPUIndexedPrimitives(pass, draw.index_count, 1, draw.first_index, draw.vertex_base, 0);
    }
}

void SetGeneratedImage(const char* name, const uint8_t* pixels, int width, int height, bool premultiplied) {
    if (!name || !pixels || width <= 0 || height <= 0) return;
    const uint32_t bytes = PictureBytes(width, height);
    if (bytes == 0) return;
    // Creates the entry or overwrites the one of the same name. A texture already loaded from the
    // old picture is not touched; new pixels show up once the document layer loads the source
    // again.
    GeneratedImage& image = g_rml.generated_images[name];
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + bytes);
    // Works on the stored copy, so the caller's pixels stay unchanged.
    if (!premultiplied) PremultiplyRgba(image.pixels.data(), bytes / 4);
}

bool HasGeneratedImage(const char* name) { return name && g_rml.generated_images.count(name) != 0; }

}  // namespace VantorRml
