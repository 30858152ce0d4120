// The quad entry points of the host draw API: textured quads and glyphs on
// the 640x448 frame (with their choice between the GS texture, a capture
// slot, the movie, the grain sheet and a high-resolution font page), flat
// quads with the full-screen stretch and the two-pass brighten blend, and
// the depth-only quad that resets the target for a mirrored view.
#include <algorithm>
#include <cmath>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_fonts.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Turns the host's quads into queued draw commands in frame coordinates. The textured entry points
// take the armed 2D depth or work out their own, then meet in DrawTexturedQuadImpl, which picks
// one source, scales colours and texels and calls QueueQuad. Quads that sample the frame buffer or
// a captured surface branch off to DrawFromSlot, which also widens the picture to the view. Solid
// quads use the white texture with colours for each corner. Nothing is drawn here: the order of
// the queue, and the capture points noted against its length, decide what each quad sees.
constexpr int kHdFontBanks = 10;

struct HdFontTexture {
    SDL_GPUTexture* texture;
    int32_t width;
    int32_t height;
};

// Replacement font pages: tried once per bank for the run, never released.
bool g_hd_font_attempted[kHdFontBanks] = {};
// A null texture marks a bank without a usable page. HdFontPage returns pointers into this array,
// which stay valid because its size is fixed.
HdFontTexture g_hd_font_textures[kHdFontBanks] = {};

// What a textured quad samples and how its texel coordinates are scaled.
struct QuadSource {
    // The size and the divisors differ for a replacement font page. Glyph texels still count in
    // the original page, so with an original 256 wide and a replacement 1024 wide, texel 128 is
    // divided by 256 and lands at 0.5 in both.
    SDL_GPUTexture* texture = nullptr;
    int32_t width = 0;  // the command's texture size
    int32_t height = 0;
    float divide_u = 1.0f;  // texel coordinates are divided by these
    float divide_v = 1.0f;
};

// In the GS numbering 0 is PSMCT32 and 1 is PSMCT24, the two formats with full 8-bit colour
// channels.
bool IsColourFormat(const sceGsTex0& tex0) { return tex0.PSM <= 1; }

// TBW counts in units of 64 pixels, so 10 is a 640 pixel wide buffer. TBP0 counts in blocks of 256
// bytes, and 640 x 448 x 4 bytes are 4480 blocks, so the second address lies directly behind a
// first buffer at 0.
bool IsFrameBufferTex0(const sceGsTex0& tex0) {
    return tex0.TBW == 10 && IsColourFormat(tex0) && (tex0.TBP0 == 0 || tex0.TBP0 == 4480);
}

// A slot holds the whole widened view unless it is a remapped work frame,
// which holds only its rectangle of the 640x448 frame.
bool CoversOnlyFrame(const CaptureSlot& slot) { return slot.remap_2d; }

// Moves points so that a picture of the whole widened view is drawn over the
// whole widened view.
void StretchToView(float positions[8]) {
    // Scales about the frame's centre (320, 224). With a horizontal extent of 1.5, x = 0 moves to
    // -160 and x = 640 to 800, while the centre stays in place.
    for (int i = 0; i < 4; ++i) {
        positions[2 * i] = (positions[2 * i] - 320.0f) * g_view_extend_x + 320.0f;
        positions[2 * i + 1] = (positions[2 * i + 1] - 224.0f) * g_view_extend_y + 224.0f;
    }
}

// Records that the frame buffer is sampled at this point of the frame.
int32_t CaptureFrameBuffer() {
    const int32_t slot = DeclareCaptureSlot(kFrameBufferSlotAddr, 640, 448);
    if (slot < 0 || !g_renderer.captures.slots[slot].texture) return -1;
    // The point is tied to the number of draws queued so far, so the capture must be noted before
    // the quad that samples it is queued. Otherwise that quad would count among the draws before
    // the capture.
    g_renderer.captures.points.push_back({g_draws.size(), slot, -1, false, -1, -2});
    g_renderer.captures.order += 1;
    g_renderer.captures.slots[slot].captured = true;
    g_renderer.captures.slots[slot].order = g_renderer.captures.order;
    return slot;
}

void DrawFromSlot(const CaptureSlot& slot, const float positions[8], const float texels[8], uint8_t r, uint8_t g,
                  uint8_t b, uint8_t a, const Armed2dDepth& depth, bool scene_depth) {
    float moved[8];
    std::copy(positions, positions + 8, moved);
    if (!CoversOnlyFrame(slot)) StretchToView(moved);
    SpriteVertex quad[4];
    // Texels are divided by the slot's declared size, while QueueQuad gets the size of its
    // texture, so the texture may have another resolution. A colour of 128 becomes 1.0 and may
    // rise to about 1.99, but alpha stops at 1.
    BuildQuadVertices(quad, moved, texels, static_cast<float>(slot.width), static_cast<float>(slot.height), r / 128.0f,
                      g / 128.0f, b / 128.0f, std::min(a / 128.0f, 1.0f), depth.z);
    QueueQuad(slot.texture, static_cast<int32_t>(slot.texture_width), static_cast<int32_t>(slot.texture_height), quad,
              true, false, true, true, kDrawSourceGeneral, depth.depth_test, depth.depth_compare, scene_depth);
}

// The bank's replacement page, loaded on its first glyph; null without one.
const HdFontTexture* HdFontPage(int32_t bank, uint32_t width, uint32_t height) {
    if (!vantor_config.render_hd_fonts || bank < 0 || bank >= kHdFontBanks) return nullptr;
    if (!g_hd_font_attempted[bank]) {
        // Set before the load, so a bank whose page is missing or refused is not tried again for
        // each glyph.
        g_hd_font_attempted[bank] = true;
        VantorFonts::Image image;
        if (VantorFonts::LoadOverride(bank, static_cast<int32_t>(width), static_cast<int32_t>(height), image) &&
            image.width > 0 && image.height > 0 && image.width <= 16384 && image.height <= 16384 &&
            image.pixels.size() == size_t{image.width} * image.height * 4) {
            const int32_t w = static_cast<int32_t>(image.width);
            const int32_t h = static_cast<int32_t>(image.height);
            if (SDL_GPUTexture* texture = CreateTexture(w, h, image.pixels.data())) {
                g_hd_font_textures[bank] = {texture, w, h};
            }
        }
    }
    return g_hd_font_textures[bank].texture ? &g_hd_font_textures[bank] : nullptr;
}

// Picks the source in a fixed order: the grain sheet while grain is active, the live movie, the
// frame buffer, a capture slot, then an ordinary texture. A quad whose source cannot be had is
// dropped. A bank of -1 means the quad is no glyph and keeps its own texture.
void DrawTexturedQuadImpl(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                          const float texels[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a, float z, bool depth_test,
                          int32_t clamp, GsDepthCompare depth_compare, bool scene_depth, int32_t bank) {
    if (!positions || !texels || !g_frame_active) return;
    // Under additive blending a zero alpha is raised to 128, which becomes 1.0 below, unless the
    // alpha test values checked here keep it at zero.
    if (a == 0 && g_renderer.gs.blend_mode == kBlendAdd &&
        !(g_renderer.gs.alpha_test[0] != 0.0f && g_renderer.gs.alpha_test[2] != 1.0f)) {
        a = 128;
    }
    const Armed2dDepth depth{depth_test, depth_compare, z};
    QuadSource source;
    // Bit 5 of TEX1 is the magnification filter and bits 6 to 8 the minification filter, where 1,
    // 4 and 5 are the linear kinds. A value of 0x60 gives linear for both, as does a missing TEX1.
    bool linear_mag = tex1 ? ((*tex1 >> 5) & 1) != 0 : true;
    const uint32_t mmin = tex1 ? static_cast<uint32_t>((*tex1 >> 6) & 7) : 1;
    const bool linear_min = mmin == 1 || mmin >= 4;

    if (g_renderer.film_grain.active && g_renderer.film_grain.sheet) {
        source = {g_renderer.film_grain.sheet, g_renderer.film_grain.sheet_size, g_renderer.film_grain.sheet_size,
                  g_renderer.film_grain.tex_w, g_renderer.film_grain.tex_h};
    } else {
        TextureEntry* entry = nullptr;
        // Tested before the capture cases, so a texture that names the live movie is not taken for
        // a captured surface.
        if (tex0 && NamesLiveMovie(*tex0)) {
            entry = GetTexture(tex0);
        } else if (tex0 && IsFrameBufferTex0(*tex0)) {
            const int32_t slot = CaptureFrameBuffer();
            if (slot >= 0) {
                DrawFromSlot(g_renderer.captures.slots[slot], positions, texels, r, g, b, a, depth, scene_depth);
            }
            // Returns without a slot as well: the quad is dropped and does not go on to look up a
            // texture at the frame buffer's address.
            return;
        } else if (const int32_t slot = CaptureSlotForTex0(tex0); slot >= 0) {
            DrawFromSlot(g_renderer.captures.slots[slot], positions, texels, r, g, b, a, depth, scene_depth);
            return;
        } else if (!tex0 || IsCaptureSlotAddr(tex0)) {
            return;  // nothing named, or a slot with nothing usable yet
        } else {
            entry = GetTexture(tex0);
        }
        if (!entry || !entry->texture) return;
        source = {entry->texture, static_cast<int32_t>(entry->width), static_cast<int32_t>(entry->height),
                  static_cast<float>(entry->width), static_cast<float>(entry->height)};
        if (const HdFontTexture* page = HdFontPage(bank, entry->width, entry->height)) {
            // Only the texture and its size are replaced. The divisors stay those of the original
            // page, which keeps each glyph's texels on the same part of the picture.
            source.texture = page->texture;
            source.width = page->width;
            source.height = page->height;
            linear_mag = true;
        }
    }
    SpriteVertex quad[4];
    BuildQuadVertices(quad, positions, texels, source.divide_u, source.divide_v, r / 128.0f, g / 128.0f, b / 128.0f,
                      std::min(a / 128.0f, 1.0f), z);
    // The low four bits of clamp hold the horizontal and the vertical wrap mode, two bits each,
    // with 0 for repeat. The texture wraps only when both repeat; the 5 passed by most entry
    // points clamps both.
    QueueQuad(source.texture, source.width, source.height, quad, true, (clamp & 0xF) == 0, linear_min, linear_mag,
              kDrawSourceGeneral, depth_test, depth_compare, scene_depth);
}

// Corners of a flat quad, coloured 0..255 with alpha 0..128.
void SolidCorners(SpriteVertex quad[4], const float positions[8], const uint8_t colours[16], float z) {
    // Only positions and depth are taken from this call; the zero colours are overwritten below.
    // Here 255 is full colour, unlike textured quads, where 128 is.
    BuildQuadVertices(quad, positions, nullptr, 1.0f, 1.0f, 0, 0, 0, 0, z);
    for (int i = 0; i < 4; ++i) {
        const uint8_t* c = colours + 4 * i;
        quad[i].r = c[0] / 255.0f;
        quad[i].g = c[1] / 255.0f;
        quad[i].b = c[2] / 255.0f;
        quad[i].a = std::min(c[3] / 128.0f, 1.0f);
    }
}

}  // namespace

// Compares the extent of the four corners, so their order does not matter. Each side may be off by
// one unit: a right edge at 639.5 counts as full, one at 638 does not.
bool IsFullFrameQuad(const float positions[8]) {
    float x0 = positions[0], x1 = positions[0], y0 = positions[1], y1 = positions[1];
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, positions[2 * i]);
        x1 = std::max(x1, positions[2 * i]);
        y0 = std::min(y0, positions[2 * i + 1]);
        y1 = std::max(y1, positions[2 * i + 1]);
    }
    return std::fabs(x0) <= 1.0f && std::fabs(x1 - 640.0f) <= 1.0f && std::fabs(y0) <= 1.0f &&
           std::fabs(y1 - 448.0f) <= 1.0f;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererDrawTexturedQuad(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                     const float texels[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Armed2dDepth depth = ConsumeArmed2dDepth();
    DrawTexturedQuadImpl(tex0, tex1, positions, texels, r, g, b, a, depth.z, depth.depth_test, 5, depth.depth_compare,
                         false, -1);
}

void Vantor_RendererDrawTexturedQuadClamp(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                          const float texels[8], int32_t clamp, uint8_t r, uint8_t g, uint8_t b,
                                          uint8_t a) {
    const Armed2dDepth depth = ConsumeArmed2dDepth();
    DrawTexturedQuadImpl(tex0, tex1, positions, texels, r, g, b, a, depth.z, depth.depth_test, clamp,
                         depth.depth_compare, false, -1);
}

void Vantor_RendererDrawFontQuadTex0(int32_t bank, const sceGsTex0* tex0, const uint64_t* tex1,
                                     const float positions[8], const float texels[8], uint8_t r, uint8_t g, uint8_t b,
                                     uint8_t a) {
    // Taken before the bank check, so a rejected glyph uses up the armed depth too. Negative banks
    // pass the check and draw with the original page.
    const Armed2dDepth depth = ConsumeArmed2dDepth();
    if (bank > 9) return;
    DrawTexturedQuadImpl(tex0, tex1, positions, texels, r, g, b, a, depth.z, depth.depth_test, 5, depth.depth_compare,
                         false, bank);
}

void Vantor_RendererDrawTexturedQuadDepth(const sceGsTex0* tex0, const uint64_t* tex1, const float positions[8],
                                          const float texels[8], uint8_t r, uint8_t g, uint8_t b, uint8_t a, float z,
                                          float view_depth) {
    bool scene_depth = false;
    if (view_depth > 0.0f && g_renderer.cameras.valid && IsPlainPerspective(g_renderer.cameras.projection)) {
        // The view depth is also the clip w, so this is the depth a 3D point at that distance
        // gets. With projection[10] = 0 and projection[14] = 10, a distance of 20 gives 0.5 and
        // one of 100 gives 0.1; nearer is larger, which fits the greater-or-equal test. Without a
        // plain perspective camera the caller's z is used.
        z = (g_renderer.cameras.projection[10] * view_depth + g_renderer.cameras.projection[14]) / view_depth;
        scene_depth = true;
    }
    DrawTexturedQuadImpl(tex0, tex1, positions, texels, r, g, b, a, z, true, 5, kDepthGequal, scene_depth, -1);
}

void Vantor_RendererDrawSolidQuad(const float positions[8], const uint8_t colours[16]) {
    if (!EnsureRenderer()) return;
    const Armed2dDepth depth = ConsumeArmed2dDepth();
    if (!positions || !colours || !g_frame_active) return;
    float corners[8];
    std::copy(positions, positions + 8, corners);
    // True while drawing goes to a work frame that holds only the 640x448 rectangle. A full-frame
    // quad already covers that, so it is not stretched there.
    const bool frame_only_work =
        g_renderer.captures.work_frame_slot >= 0 &&
        static_cast<size_t>(g_renderer.captures.work_frame_slot) < g_renderer.captures.slots.size() &&
        CoversOnlyFrame(g_renderer.captures.slots[g_renderer.captures.work_frame_slot]);
    if (IsFullFrameQuad(corners) && !frame_only_work) StretchToView(corners);
    SpriteVertex quad[4];
    SolidCorners(quad, corners, colours, depth.z);
    if (g_renderer.gs.blend_mode == kBlendBrighten) {
        // The GPU blends destination x source colour + destination, so the
        // alpha becomes the colour; a second pass adds what lies above 1.
        bool above_one = false;
        for (int i = 0; i < 4; ++i) {
            const float alpha = colours[4 * i + 3] / 128.0f;
            above_one = above_one || alpha > 1.0f;
            // The corner alpha is already capped at 1, so this pass can at most double the
            // destination.
            quad[i].r = quad[i].g = quad[i].b = quad[i].a;
        }
        QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, true, true, kDrawSourceGeneral,
                  depth.depth_test, depth.depth_compare, false);
        if (!above_one) return;
        for (int i = 0; i < 4; ++i) {
            // Halved because the first pass has already doubled the destination. For an alpha of
            // 192, which is 1.5, the first pass gives 2 D and the rest of 0.25 adds 0.5 D, making
            // D x (1 + 1.5). Corners at or below 1 get 0 and add nothing.
            const float rest = std::max((colours[4 * i + 3] / 128.0f - 1.0f) / 2.0f, 0.0f);
            quad[i].r = quad[i].g = quad[i].b = rest;
        }
    }
    QueueQuad(g_renderer.device.white_texture, 1, 1, quad, true, false, true, true, kDrawSourceGeneral,
              depth.depth_test, depth.depth_compare, false);
}

void Vantor_RendererClearMirrorDepth(void) {
    if (!g_frame_active) return;
    static const float kTarget[8] = {0, 0, 640, 0, 0, 448, 640, 448};
    SpriteVertex quad[4];
    // Writes depth 0, the farthest value under the greater-or-equal test, so whatever is drawn
    // next with that test can pass.
    BuildQuadVertices(quad, kTarget, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    const size_t before = g_draws.size();
    QueueQuad(g_renderer.device.white_texture, 1, 1, quad, false, false, true, true, kDrawSourceGeneral, true,
              kDepthAlways, true);
    // The changes below go to the last command, so they are made only when QueueQuad added exactly
    // one. Otherwise they would alter an earlier draw.
    if (g_draws.size() != before + 1) return;
    DrawCommand& command = g_draws.back();
    command.blend_mode = kBlendDepthOnly;
    command.depth_write = true;
    // Cleared so that the alpha test set for other draws cannot decide where depth is written.
    std::fill(std::begin(command.alpha_test), std::end(command.alpha_test), 0.0f);
}

}  // extern "C"
