// Inside the menu host: the one state record shared by its units (start and
// frame, render interface, input), the pure rules of the drawing that tests
// reach without a device, and the hooks tests use in place of the clock, the
// renderer's present rectangle and the window's pixel density.
#pragma once

#include <RmlUi/Core.h>
#include <SDL3/SDL.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace VantorRml::Detail {

// A compiled geometry; its address is the document layer's handle for it.
struct GeometryRecord {
    std::vector<Rml::Vertex> vertices;
    std::vector<int> indices;
};

// Every texture the host made, keyed by the GPU texture (whose address is the
// texture handle). Generated ones sample with clamp-to-edge.
struct TextureRecord {
    bool generated = false;
};

// A picture made at run time: RGBA bytes, alpha-premultiplied.
struct GeneratedImage {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// One drawn geometry, in the order the document layer draws.
struct DrawRecord {
    SDL_GPUTexture* texture = nullptr;  // the white texture when none was given
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    int32_t vertex_base = 0;
    bool scissor_enabled = false;
    int32_t scissor[4] = {};  // left, top, right, bottom in context pixels
    Rml::Matrix4f transform;
    Rml::Vector2f translation;
    bool generated = false;
};

enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

struct RmlState {
    SDL_Window* window = nullptr;
    SDL_GPUDevice* device = nullptr;
    SDL_GPUShader* vertex_shader = nullptr;
    SDL_GPUShader* fragment_shader = nullptr;
    SDL_GPUGraphicsPipeline* pipeline = nullptr;
    SDL_GPUSampler* repeat_sampler = nullptr;
    SDL_GPUSampler* clamp_sampler = nullptr;
    SDL_GPUTexture* white_texture = nullptr;
    SDL_GPUBuffer* vertex_buffer = nullptr;
    uint32_t vertex_capacity = 0;
    SDL_GPUBuffer* index_buffer = nullptr;
    uint32_t index_capacity = 0;
    SDL_GPUTransferBuffer* transfer_buffer = nullptr;
    uint32_t transfer_capacity = 0;
    bool rml_started = false;
    Rml::Context* context = nullptr;
    std::unordered_map<SDL_GPUTexture*, TextureRecord> textures;
    // Textures the document layer let go of while draws recorded before may
    // still use them (a glyph atlas is remade in the middle of a frame); they
    // are released once the next frame's recording starts.
    std::vector<SDL_GPUTexture*> released_textures;
    std::vector<Rml::Vertex> frame_vertices;
    std::vector<int> frame_indices;
    std::vector<DrawRecord> draws;
    int32_t present_x = 0;
    int32_t present_y = 0;
    bool scissor_enabled = false;
    int32_t scissor[4] = {};
    Rml::Matrix4f transform = Rml::Matrix4f::Identity();
    bool menu_suppressed = false;
    // Keys pressed while a menu had the input and not let go since: only
    // their repeats act, so a key held down from before the menu opened (the
    // one that opened it) does nothing through its repeats.
    std::bitset<SDL_SCANCODE_COUNT> keys_taken;
    bool dpad_held[4] = {};
    bool stick_held[4] = {};
    uint64_t repeat_deadline[4] = {};
    float stick_x = 0.0f;
    float stick_y = 0.0f;
    bool left_trigger = false;
    bool right_trigger = false;
    bool using_pad = false;
    bool pointer_active = false;
    std::map<std::string, GeneratedImage> generated_images;
};

extern RmlState g_rml;

// The installed render interface (recording and textures).
Rml::RenderInterface& RenderInterfaceInstance();
// The pipeline, both samplers and the white texture for targets of `format`;
// false after logging the failure (what was made stays for Shutdown).
bool CreateGpuObjects(SDL_GPUTextureFormat format);
// Releases the textures let go of since the last frame; their draws are gone.
void ReleaseLetGoTextures();
// Releases every GPU object of the state that exists.
void ReleaseGpuObjects();

// Input: the held-navigation step of a frame, the suppression update and the
// visibility test they share.
bool HasVisibleModalDocument();
void StepHeldNavigation();
void UpdateMenuSuppression();

// Milliseconds of the menu clock (SDL_GetTicks unless a test replaced it).
uint64_t Ticks();
// The renderer's present rectangle, in window pixels.
void PresentRect(int* x, int* y, int* width, int* height);
// The window's pixel density; 1 for none or a value that is not positive.
float PixelDensity();

// ---- Rules of the drawing --------------------------------------------------

enum : uint32_t { kMinGeometryBuffer = 65536, kMinTransferBuffer = 131072 };

// Size a vertex or index buffer is made at when a frame needs `needed` bytes:
// `current` when it already holds them, else the larger of needed and 64 KiB.
uint32_t GeometryBufferSize(uint32_t current, uint32_t needed);
// Size of the shared transfer buffer: `current` when it holds `needed` bytes,
// else the largest of needed, twice current and 128 KiB.
uint32_t TransferBufferSize(uint32_t current, uint32_t needed);
// The pass scissor of a draw in a width x height target with the present
// origin (x0, y0); false when the clipped rectangle is empty (no draw).
bool DrawScissor(const DrawRecord& draw, int32_t x0, int32_t y0, uint32_t width, uint32_t height, SDL_Rect* out);
// Context pixels to clip space: y down, shifted to the present origin.
Rml::Matrix4f Projection(int32_t x0, int32_t y0, uint32_t width, uint32_t height);
// The 80-byte vertex uniform block of a draw.
void DrawUniforms(const Rml::Matrix4f& projection, const DrawRecord& draw, float out[20]);
// R, G and B of each RGBA pixel times A / 255, truncated.
void PremultiplyRgba(uint8_t* pixels, size_t pixel_count);

}  // namespace VantorRml::Detail

namespace VantorRmlTest {

// Starts the documents, fonts and context of the host without any GPU object
// (recording works, nothing is drawn). `window` may be null.
bool StartWithoutDevice(SDL_Window* window);
// Replace the menu clock, the present rectangle and the pixel density; null
// restores the real one.
void SetTicks(uint64_t (*ticks_ms)());
void SetPresentRect(void (*present_rect)(int* x, int* y, int* width, int* height));
void SetPixelDensity(float (*density)(SDL_Window* window));

}  // namespace VantorRmlTest
