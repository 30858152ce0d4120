// The decisions of the pipelines, the sprite pass and the frame passes that
// need no GPU: the pipeline key and its slot in the pipeline cache, the
// shaders and blend equation of a key, the sampler set of an anisotropy
// level, the scissor of a draw in target pixels, whether the present pass is
// needed and the block it is given, and the size of a capture slot's
// texture. The device code feeds these with its state, so each rule is
// testable without a window.
#pragma once

#include <SDL3/SDL_gpu.h>

#include <cstddef>
#include <cstdint>

namespace VantorRenderer {

// ---- Pipelines ------------------------------------------------------------------

// What selects a draw pipeline (besides the sample count of the scene).
struct PipelineKey {
    int32_t layout = 0;  // 0 streamed vertices, 1 cached or resident mesh, 2 animated mesh
    bool transformed = false;
    bool depth_test = false;
    int32_t compare = 2;  // GS depth test: 0 never, 1 always, 2 greater-or-equal, 3 greater
    bool depth_write = true;
    bool wireframe = false;
    int32_t blend = 0;  // blend modes 0..11
    bool fragment_lit = false;
    bool mirror_winding = false;
};

bool operator==(const PipelineKey& a, const PipelineKey& b);

// Slots of the pipeline cache: 4 sample counts x 3 layouts x 2 x 2 x 4
// compares x 2 x 2 x 2 x 12 blend modes x 2.
constexpr size_t kPipelineSlots = 36864;

// The key as it is looked up: lighting counts only for transformed draws of
// layouts 0 and 1, mirrored winding only for transformed draws and layout
// 2; without depth test the compare is 2 and depth is written (all such
// keys share one pipeline). Values out of range become layout 0, compare 2
// and blend mode 0.
PipelineKey NormalisePipelineKey(PipelineKey key);
// 2, 4 and 8 samples are index 1, 2 and 3; every other count is index 0.
int SampleCountIndex(int samples);
// The cache slot of a normalised key at a sample count.
size_t PipelineSlot(const PipelineKey& key, int samples);

struct PipelineShaderNames {
    const char* vertex;
    const char* fragment;
};
// The vertex and fragment shaders of a normalised key.
PipelineShaderNames PipelineShaders(const PipelineKey& key);

// The colour blend of a mode; mode 11 writes no colour, a mode outside
// 0..11 blends as mode 0.
struct BlendEquation {
    bool enabled;
    SDL_GPUBlendFactor colour_source;
    SDL_GPUBlendFactor colour_destination;
    SDL_GPUBlendOp colour_op;
    SDL_GPUBlendFactor alpha_source;
    SDL_GPUBlendFactor alpha_destination;
};
BlendEquation BlendForMode(int mode);

// ---- Samplers ---------------------------------------------------------------------

// The sampler set (0..4 for 1x, 2x, 4x, 8x, 16x) that a request for an
// anisotropy level (already clamped to 1..16) chooses.
int AnisotropySetForRequest(int level);
// The set the sprite pass uses for the active level.
int SamplerSetForActiveLevel(int active_level);
// The index of a sampler in its set: clamp or repeat, then minification,
// then magnification.
inline int SamplerIndex(bool wrap, bool linear_min, bool linear_mag) {
    return (wrap ? 4 : 0) + (linear_min ? 2 : 0) + (linear_mag ? 1 : 0);
}

// ---- Scissor ----------------------------------------------------------------------

enum class ScissorUse {
    kNone,     // draw unclipped
    kRect,     // clip to the rectangle
    kNothing,  // the rectangle admits nothing: skip the draw
};
struct ScissorBox {
    ScissorUse use;
    int32_t x, y, width, height;
};
// The scissor of a draw in a target of width x height pixels, from its
// inclusive rectangle on the 640x448 frame: (0, 0, 0, 0) and the full frame
// draw unclipped; an inverted rectangle (x1 < x0 or y1 < y0), or one that
// lies wholly outside the target, admits nothing; x0 = x1 is a one-pixel
// column. 2D draws are narrowed by the view extents; `shift` (dx, dy in
// clip units, or null) moves an anchored rectangle. Computed in 32-bit
// floats.
ScissorBox ConvertScissor(const int32_t rect[4], bool screen_2d, float extend_x, float extend_y, const double* shift,
                          uint32_t width, uint32_t height);

// ---- Present pass -------------------------------------------------------------------

// The grade settings, in order brightness, contrast, gamma, saturation.
struct Grade {
    float brightness, contrast, gamma, saturation;
};

// The present pass is needed for an HDR swapchain, a grade that is not
// neutral, or an output format set apart from the swapchain's.
bool PresentPassNeeded(SDL_GPUSwapchainComposition composition, const Grade& grade, SDL_GPUTextureFormat output,
                       SDL_GPUTextureFormat swapchain);

// The 64-byte block of the present pass (sixteen floats): grade; paper-white
// scale, headroom, highlight expansion and knee; encoding, quantisation
// step, 2.0, 0; target size and its reciprocals. Paper white and peak are
// the effective ones in nits.
void BuildPresentBlock(float out[16], const Grade& grade, SDL_GPUSwapchainComposition composition, float paper_white,
                       float peak, float expansion, float knee, uint32_t width, uint32_t height);

// ---- Capture slots -------------------------------------------------------------------

// The texture size of a slot of width x height frame pixels for a render
// size: the whole render size for a work-frame slot, else in proportion
// (rounded, at least 1).
void CaptureSlotTextureSize(int32_t width, int32_t height, bool full_frame, uint32_t render_width,
                            uint32_t render_height, uint32_t* out_width, uint32_t* out_height);

}  // namespace VantorRenderer
