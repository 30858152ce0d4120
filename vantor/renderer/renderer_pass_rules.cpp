/*
 * Plain values go in and the renderer's choices come out; nothing is kept between calls, so each
 * result depends on the arguments alone. Only the pipeline rules need an order: a key goes through
 * NormalisePipelineKey first, because PipelineSlot uses its numbers unchecked as digits of an
 * index. Scissor rectangles and capture sizes are scaled from the 640x448 frame to the real
 * target. The present rules first decide whether the extra pass runs, then fill its constants from
 * the same composition and grade.
 */
#include "vantor/renderer/renderer_pass_rules.h"

#include <algorithm>
#include <cmath>

namespace VantorRenderer {

// ---- Pipelines ------------------------------------------------------------------

bool operator==(const PipelineKey& a, const PipelineKey& b) {
    // A new key field must be added here, in NormalisePipelineKey if it has don't-care cases, and
    // in PipelineSlot, or different pipelines would count as one. Raw keys can differ here and
    // still normalise to the same key.
    return a.layout == b.layout && a.transformed == b.transformed && a.depth_test == b.depth_test &&
           a.compare == b.compare && a.depth_write == b.depth_write && a.wireframe == b.wireframe &&
           a.blend == b.blend && a.fragment_lit == b.fragment_lit && a.mirror_winding == b.mirror_winding;
}

PipelineKey NormalisePipelineKey(PipelineKey key) {
    // The range checks come first because the lighting and winding rules below read the layout:
    // layout 7 with lighting on a transformed draw becomes layout 0 and stays lit.
    if (key.layout < 0 || key.layout > 2) key.layout = 0;
    if (key.compare < 0 || key.compare > 3) key.compare = 2;
    if (key.blend < 0 || key.blend > 11) key.blend = 0;
    key.fragment_lit = key.fragment_lit && key.transformed && key.layout != 2;
    key.mirror_winding = key.mirror_winding && (key.transformed || key.layout == 2);
    if (!key.depth_test) {
        key.compare = 2;
        key.depth_write = true;
    }
    return key;
}

int SampleCountIndex(int samples) {
    switch (samples) {
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return 0;
    }
}

// A mixed-radix number: each step multiplies by the number of values its field can take, then adds
// the field. The default key at 4 samples goes 2, 6, 12, 24, 98, 197, 394, 788, 9456 and ends at
// 18912. The product of the factors is kPipelineSlots, so changing a range here means changing
// that constant too.
size_t PipelineSlot(const PipelineKey& key, int samples) {
    size_t slot = static_cast<size_t>(SampleCountIndex(samples));
    slot = slot * 3 + static_cast<size_t>(key.layout);
    slot = slot * 2 + (key.transformed ? 1 : 0);
    slot = slot * 2 + (key.depth_test ? 1 : 0);
    slot = slot * 4 + static_cast<size_t>(key.compare);
    slot = slot * 2 + (key.depth_write ? 1 : 0);
    slot = slot * 2 + (key.wireframe ? 1 : 0);
    slot = slot * 2 + (key.fragment_lit ? 1 : 0);
    slot = slot * 12 + static_cast<size_t>(key.blend);
    slot = slot * 2 + (key.mirror_winding ? 1 : 0);
    return slot;
}

PipelineShaderNames PipelineShaders(const PipelineKey& key) {
    const char* vertex = "sprite.vert";
    // Layout 2 has one vertex shader whether or not the key is transformed, so it is tested first.
    if (key.layout == 2) {
        vertex = "mesh_animated_lit.vert";
    } else if (key.transformed && key.fragment_lit) {
        vertex = key.layout == 1 ? "mesh_spot.vert" : "mesh_spot_streamed.vert";
    } else if (key.transformed) {
        vertex = "mesh.vert";
    }
    // The same condition as the spot vertex shaders above, so that mesh_spot.frag is paired only
    // with them.
    const bool lit = key.fragment_lit && key.transformed && key.layout != 2;
    return {vertex, lit ? "mesh_spot.frag" : "sprite.frag"};
}

BlendEquation BlendForMode(int mode) {
    constexpr SDL_GPUBlendFactor kZero = SDL_GPU_BLENDFACTOR_ZERO;
    constexpr SDL_GPUBlendFactor kOne = SDL_GPU_BLENDFACTOR_ONE;
    constexpr SDL_GPUBlendFactor kSrcAlpha = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
    constexpr SDL_GPUBlendFactor kOneMinusSrcAlpha = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    constexpr SDL_GPUBlendOp kAdd = SDL_GPU_BLENDOP_ADD;
    // Every mode but 9 and 11 keeps the alpha as normal blending does.
    auto colour = [&](SDL_GPUBlendFactor source, SDL_GPUBlendFactor destination, SDL_GPUBlendOp op) {
        return BlendEquation{true, source, destination, op, kOne, kOneMinusSrcAlpha};
    };
    switch (mode) {
        case 1: return colour(kSrcAlpha, kOne, kAdd);
        case 2: return colour(kOne, kOne, kAdd);
        // Subtract takes the scaled destination from the scaled source; the reverse subtract of
        // modes 7 and 8 takes the source from the destination and so darkens the picture.
        case 3: return colour(kSrcAlpha, kSrcAlpha, SDL_GPU_BLENDOP_SUBTRACT);
        case 4: return colour(kZero, kOneMinusSrcAlpha, kAdd);
        case 5: return colour(kSrcAlpha, kZero, kAdd);
        case 6: return colour(SDL_GPU_BLENDFACTOR_DST_COLOR, kOne, kAdd);
        case 7: return colour(kSrcAlpha, kOne, SDL_GPU_BLENDOP_REVERSE_SUBTRACT);
        case 8: return colour(kOne, kOne, SDL_GPU_BLENDOP_REVERSE_SUBTRACT);
        // The alpha factors zero and one leave the target's alpha as it was.
        case 9: return {true, kSrcAlpha, kOneMinusSrcAlpha, kAdd, kZero, kOne};
        case 10:
            return colour(SDL_GPU_BLENDFACTOR_CONSTANT_COLOR, SDL_GPU_BLENDFACTOR_ONE_MINUS_CONSTANT_COLOR, kAdd);
        case 11: return {false, kOne, kZero, kAdd, kOne, kZero};
        default: return colour(kSrcAlpha, kOneMinusSrcAlpha, kAdd);
    }
}

// ---- Samplers ---------------------------------------------------------------------

int AnisotropySetForRequest(int level) {
    if (level < 2) return 0;
    if (level < 4) return 1;
    if (level < 8) return 2;
    // Levels 8 to 15 share set 3; a request for 12 gets the 8x set.
    return level == 16 ? 4 : 3;
}

// Uses the same steps as AnisotropySetForRequest up to 16, but takes anything at or below 1 as set
// 0 and anything above 16 as set 4.
int SamplerSetForActiveLevel(int active_level) {
    if (active_level <= 1) return 0;
    if (active_level < 4) return 1;
    if (active_level < 8) return 2;
    if (active_level < 16) return 3;
    return 4;
}

// ---- Scissor ----------------------------------------------------------------------

ScissorBox ConvertScissor(const int32_t rect[4], bool screen_2d, float extend_x, float extend_y, const double* shift,
                          uint32_t width, uint32_t height) {
    const int32_t x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const ScissorBox none{ScissorUse::kNone, 0, 0, 0, 0};
    const ScissorBox nothing{ScissorUse::kNothing, 0, 0, 0, 0};
    // Must precede the conversion, which would read four zeros as a clip to the single pixel at
    // the top left.
    if (x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0) return none;
    // Tested before the view extents and the shift are applied, so a full-frame rectangle leaves
    // even a narrowed or anchored 2D draw unclipped.
    if (x0 <= 0 && y0 <= 0 && x1 >= 639 && y1 >= 447) return none;
    if (x1 < x0 || y1 < y0) return nothing;

    const float sx = screen_2d ? 1.0f / extend_x : 1.0f;
    const float sy = screen_2d ? 1.0f / extend_y : 1.0f;
    const float W = static_cast<float>(width);
    const float H = static_cast<float>(height);
    // Frame pixels go to clip space, are narrowed about the centre, then go to target pixels. With
    // x0 = 160, x1 = 479 and a width of 1280 the edges are 320 and 960; a 2D draw with extend_x =
    // 2 gets 480 and 800.
    float left = ((static_cast<float>(x0) / 640.0f * 2.0f - 1.0f) * sx * 0.5f + 0.5f) * W;
    // The right edge is inclusive, so its far side is x1 + 1.
    float right = ((static_cast<float>(x1 + 1) / 640.0f * 2.0f - 1.0f) * sx * 0.5f + 0.5f) * W;
    float top = (0.5f - (1.0f - static_cast<float>(y0) / 448.0f * 2.0f) * sy * 0.5f) * H;
    float bottom = (0.5f - (1.0f - static_cast<float>(y1 + 1) / 448.0f * 2.0f) * sy * 0.5f) * H;
    // Clip space is two units wide, hence the half: a dx of 0.5 moves the box 320 pixels at a
    // width of 1280. Clip y points up and pixel y down, hence the minus sign.
    if (shift) {
        const float dx = static_cast<float>(shift[0]) * 0.5f * W;
        const float dy = static_cast<float>(shift[1]) * -0.5f * H;
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Edges round outwards, so partly covered pixels stay in, and are then cut to the target.
    const float L = std::max(0.0f, std::floor(left));
    const float R = std::min(W, std::ceil(right));
    const float T = std::max(0.0f, std::floor(top));
    const float B = std::min(H, std::ceil(bottom));
    if (!(L < R && T < B)) return nothing;
    return {ScissorUse::kRect, static_cast<int32_t>(L), static_cast<int32_t>(T), static_cast<int32_t>(R - L),
            static_cast<int32_t>(B - T)};
}

// ---- Present pass -------------------------------------------------------------------

namespace {

bool IsHdr(SDL_GPUSwapchainComposition composition) {
    return composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR ||
           composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084;
}

}  // namespace

bool PresentPassNeeded(SDL_GPUSwapchainComposition composition, const Grade& grade, SDL_GPUTextureFormat output,
                       SDL_GPUTextureFormat swapchain) {
    if (IsHdr(composition)) return true;
    // Compared exactly with 1.0, so the smallest change of a grade setting turns the pass on.
    if (grade.brightness != 1.0f || grade.contrast != 1.0f || grade.gamma != 1.0f || grade.saturation != 1.0f) {
        return true;
    }
    return output != SDL_GPU_TEXTUREFORMAT_INVALID && output != swapchain;
}

void BuildPresentBlock(float out[16], const Grade& grade, SDL_GPUSwapchainComposition composition, float paper_white,
                       float peak, float expansion, float knee, uint32_t width, uint32_t height) {
    const bool linear = composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR;
    const bool hdr10 = composition == SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084;
    const bool hdr = linear || hdr10;
    out[0] = grade.brightness;
    out[1] = grade.contrast;
    out[2] = grade.gamma;
    out[3] = grade.saturation;
    // A paper white of 200 nits gives 2.5 in extended linear and 0.02 in HDR10; SDR is left
    // unscaled.
    out[4] = linear ? paper_white / 80.0f : hdr10 ? paper_white / 10000.0f : 1.0f;
    // The headroom is never below 1: a peak of 1000 over a paper white of 200 gives 5, and a peak
    // under the paper white gives 1. Testing for a positive paper white avoids a division by zero.
    out[5] = hdr && paper_white > 0.0f ? std::max(peak, paper_white) / paper_white : 1.0f;
    out[6] = hdr ? expansion : 0.0f;
    out[7] = hdr ? knee : 0.0f;
    out[8] = linear ? 1.0f : hdr10 ? 2.0f : 0.0f;
    out[9] = linear ? 0.0f : hdr10 ? 1.0f / 1023.0f : 1.0f / 255.0f;
    out[10] = 2.0f;
    out[11] = 0.0f;
    out[12] = static_cast<float>(width);
    out[13] = static_cast<float>(height);
    out[14] = width ? 1.0f / static_cast<float>(width) : 0.0f;
    out[15] = height ? 1.0f / static_cast<float>(height) : 0.0f;
}

// ---- Capture slots -------------------------------------------------------------------

void CaptureSlotTextureSize(int32_t width, int32_t height, bool full_frame, uint32_t render_width,
                            uint32_t render_height, uint32_t* out_width, uint32_t* out_height) {
    // RecordWorkRange draws into a slot only if its size equals the render size, so this case
    // copies the size without scaling or rounding.
    if (full_frame) {
        *out_width = render_width;
        *out_height = render_height;
        return;
    }
    // Worked in double, so the product cannot overflow an integer. A 320x224 slot at a 1920x1080
    // render size becomes 960x540.
    const double w = std::round(static_cast<double>(width) * render_width / 640.0);
    const double h = std::round(static_cast<double>(height) * render_height / 448.0);
    *out_width = static_cast<uint32_t>(std::max(w, 1.0));
    *out_height = static_cast<uint32_t>(std::max(h, 1.0));
}

}  // namespace VantorRenderer
