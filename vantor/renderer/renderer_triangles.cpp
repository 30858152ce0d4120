// The triangle and line entry points of the host draw API: textured
// triangles on the 640x448 frame (screen deforms over captured pictures),
// triangles in clip space (3D effects and billboards, with their depth bias
// and the camera's own depth), and lines as thin quads. A triangle with a
// corner that is not a finite point is left out on its own.
#include <algorithm>
#include <cmath>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// Vertices of one call, reused from call to call (game thread only).
std::vector<SpriteVertex>& Scratch() {
    // There is one vector for all callers, so a reference obtained earlier sees its contents
    // vanish at the next call. Clearing keeps the capacity, which saves an allocation per draw.
    static std::vector<SpriteVertex> scratch;
    scratch.clear();
    return scratch;
}

// Drops every triangle with a corner that is not a finite point.
void DropBrokenTriangles(std::vector<SpriteVertex>& vertices) {
    size_t kept = 0;
    // The loop looks at whole triples, so one or two leftover vertices would be cut off by the
    // resize. Kept triangles move towards the front in their order; kept is always a multiple of 3
    // not above i, so source and target do not overlap.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        if (!IsFinitePoint(vertices[i]) || !IsFinitePoint(vertices[i + 1]) || !IsFinitePoint(vertices[i + 2])) {
            continue;
        }
        if (kept != i) std::copy(vertices.begin() + i, vertices.begin() + i + 3, vertices.begin() + kept);
        kept += 3;
    }
    vertices.resize(kept);
}

// The scale applies to the colour channels only: 128 makes a byte of 128 full brightness and lets
// 255 reach about 1.99, while 255 keeps them within 1. Alpha is counted in 128ths either way and
// capped, so 128 and above are opaque.
void SetColourBytes(SpriteVertex& v, const uint8_t c[4], float scale) {
    v.r = c[0] / scale;
    v.g = c[1] / scale;
    v.b = c[2] / scale;
    v.a = std::min(c[3] / 128.0f, 1.0f);
}

// Not a number counts as 0. Written with comparisons, which compile inline
// (fmin and fmax are library calls here).
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The smallest depth bias that moves a draw: four steps of the depth buffer.
float MinimumDepthBias() {
    // One step is 1/65535 for a 16-bit depth buffer and 2^-24 for the other formats, so the
    // smallest bias is about 0.000061 or 0.00000024.
    const float step =
        g_renderer.device.depth_format == SDL_GPU_TEXTUREFORMAT_D16_UNORM ? 1.0f / 65535.0f : std::ldexp(1.0f, -24);
    return 4.0f * step;
}

// Shared body of the clip-space entry points. Each vertex has four position floats, and optionally
// two texture coordinates and four colour floats; missing coordinates become 0 and missing colours
// become white. A texture that cannot be resolved leaves the white one in place, so the triangles
// are still drawn in their own colours.
void DrawClipTrianglesImpl(const sceGsTex0* tex0, const float* clip, const float* texcoords, const float* colours,
                           int32_t count, int32_t depth, float depth_bias, DrawSource source) {
    if (!EnsureRenderer()) return;
    if (!clip || count < 1 || count % 3 != 0 || !g_renderer.frame.active) return;
    // Decides for the whole call whether depth is rebuilt from the camera's projection or taken
    // from the caller; the same flag is passed on with the triangles.
    const bool camera_depth = g_renderer.cameras.valid && IsPlainPerspective(g_renderer.cameras.projection);
    SDL_GPUTexture* texture = g_renderer.device.white_texture;
    int32_t width = 1, height = 1;
    if (tex0) {
        bool tex0_hit = false;
        const TextureEntry* entry = GetTexture(tex0, &tex0_hit);
        if (source == kDrawSourceBillboard) {
            g_renderer.frame.source_metrics[source].texture_lookups += 1;
            if (!tex0_hit) g_renderer.frame.source_metrics[source].texture_first_level_misses += 1;
        }
        if (entry && entry->texture) {
            texture = entry->texture;
            width = static_cast<int32_t>(entry->width);
            height = static_cast<int32_t>(entry->height);
        }
    }
    float bias = depth_bias;
    // A bias too small to matter is raised to the minimum with its sign kept, while exactly 0
    // stays 0 and means no bias.
    if (bias != 0.0f) bias = std::copysign(std::max(std::fabs(bias), MinimumDepthBias()), bias);
    std::vector<SpriteVertex>& vertices = Scratch();
    vertices.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        SpriteVertex& v = vertices[i];
        const float* p = clip + 4 * i;
        v.x = p[0];
        v.y = p[1];
        // With a plain perspective camera, clip z depends only on w, so it is computed from
        // projection elements 10 and 14 and the caller's z is ignored. This puts the triangles on
        // the same depth scale as the camera's own geometry.
        v.z = camera_depth ? g_renderer.cameras.projection[10] * p[3] + g_renderer.cameras.projection[14] : p[2];
        v.w = p[3];
        // The bias is multiplied by w so that after the perspective divide it is the same at every
        // distance. The camera's depth runs the other way and over half the span: with a bias of
        // 0.002 and w of 4, z falls by 0.004 there and rises by 0.008 otherwise, which is -0.001
        // and +0.002 after the divide.
        if (bias != 0.0f) v.z = camera_depth ? v.z - bias * v.w / 2.0f : v.z + bias * v.w;
        v.u = texcoords ? texcoords[2 * i] : 0.0f;
        v.v = texcoords ? texcoords[2 * i + 1] : 0.0f;
        v.normal[0] = v.normal[1] = 0.0f;
        v.r = colours ? Clamp01(colours[4 * i]) : 1.0f;
        v.g = colours ? Clamp01(colours[4 * i + 1]) : 1.0f;
        v.b = colours ? Clamp01(colours[4 * i + 2]) : 1.0f;
        v.a = colours ? Clamp01(colours[4 * i + 3]) : 1.0f;
    }
    DropBrokenTriangles(vertices);
    QueueTriangleList(texture, width, height, vertices.data(), vertices.size(), depth != 0, depth != 0, false,
                      g_renderer.gs.alpha_test, source, camera_depth, camera_depth ? kFollowCamera : kFollowNone);
}

}  // namespace

// Expects both points already divided by w, because the sideways offset is added to x and y
// unscaled. Returns false and leaves out untouched when the line has no usable direction.
bool BuildLineQuad(const float p0[4], const float p1[4], const uint8_t c0[4], const uint8_t c1[4], float width,
                   SpriteVertex out[6]) {
    // The direction is measured in pixels of the 640x448 frame, since the two axes have different
    // scales in clip space; y is negated because it points up there and down in the frame.
    const float dx = (p1[0] - p0[0]) * 320.0f;
    const float dy = (p1[1] - p0[1]) * -224.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The test also rejects points that are not finite, and it keeps the divisions below away from
    // zero.
    if (!std::isfinite(length) || length <= 0.0001f) return false;
    // Lines are at least one pixel wide, and a width that is not a number also becomes 1, because
    // fmax returns its other argument.
    const float half = std::fmax(width, 1.0f) / 2.0f;
    // The perpendicular is turned back from pixels into clip units. For a horizontal line drawn
    // left to right with width 2, half is 1, ox is 0 and oy is -2/448, one pixel down; the
    // opposite side lies one pixel up.
    const float ox = 2.0f * half * (-dy / length) / 640.0f;
    const float oy = 2.0f * half * (-dx / length) / 448.0f;
    struct Corner {
        const float* p;
        const uint8_t* c;
        float side;
    };
    // Two triangles share the diagonal from the negative side of p0 to the positive side of p1.
    // Each corner takes its end's colour, so the line blends from c0 to c1.
    const Corner corners[6] = {{p0, c0, 1}, {p0, c0, -1}, {p1, c1, 1}, {p1, c1, 1}, {p0, c0, -1}, {p1, c1, -1}};
    for (int i = 0; i < 6; ++i) {
        SpriteVertex& v = out[i];
        v.u = v.v = 0.0f;
        v.normal[0] = v.normal[1] = 0.0f;
        SetColourBytes(v, corners[i].c, 255.0f);
        v.x = corners[i].p[0] + corners[i].side * ox;
        v.y = corners[i].p[1] + corners[i].side * oy;
        v.z = corners[i].p[2];
        v.w = corners[i].p[3];
    }
    return true;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

void Vantor_RendererDrawTexturedTriangles2D(const sceGsTex0* tex0, const float* positions, const float* texcoords,
                                            const uint8_t* colours, const float* depths, int32_t count,
                                            int32_t normalised, int32_t zoom, int32_t depth_test) {
    if (!positions || !texcoords || !colours || count < 1 || count % 3 != 0 || !g_renderer.frame.active) return;
    SDL_GPUTexture* texture = nullptr;
    int32_t width = 0, height = 0;
    float scale_u = 1.0f, scale_v = 1.0f;
    bool frame_only = false;
    if (const int32_t index = CaptureSlotForTex0(tex0); index >= 0) {
        const CaptureSlot& slot = g_renderer.captures.slots[index];
        texture = slot.texture;
        width = static_cast<int32_t>(slot.texture_width);
        height = static_cast<int32_t>(slot.texture_height);
        // Captured pictures are addressed by the size of the captured area rather than by the
        // power-of-two size in TEX0. With a TW of 10 and a slot 640 wide, a normalised u of 0.625
        // becomes 0.625 * 1024 / 640 = 1.0; without normalising, texel 640 gives the same.
        scale_u = (normalised ? static_cast<float>(1u << tex0->TW) : 1.0f) / static_cast<float>(slot.width);
        scale_v = (normalised ? static_cast<float>(1u << tex0->TH) : 1.0f) / static_cast<float>(slot.height);
        frame_only = slot.remap_2d;
    } else if (IsCaptureSlotAddr(tex0)) {
        // The address belongs to the captures but no slot can serve it, so nothing is drawn rather
        // than decoding GS memory at that address.
        return;
    } else {
        const TextureEntry* entry = GetTexture(tex0);
        // Unlike the clip-space triangles, these are dropped when their texture cannot be
        // resolved.
        if (!entry || !entry->texture) return;
        texture = entry->texture;
        width = static_cast<int32_t>(entry->width);
        height = static_cast<int32_t>(entry->height);
        if (!normalised) {
            scale_u = 1.0f / static_cast<float>(entry->width);
            scale_v = 1.0f / static_cast<float>(entry->height);
        }
    }
    std::vector<SpriteVertex>& vertices = Scratch();
    vertices.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        SpriteVertex& v = vertices[i];
        float x = positions[2 * i], y = positions[2 * i + 1];
        v.u = texcoords[2 * i] * scale_u;
        v.v = texcoords[2 * i + 1] * scale_v;
        // Both adjustments keep the centre fixed. With a view_extend_x of 0.75, zooming leaves x
        // alone and moves u from 0 to about -0.167, while the other case leaves u alone and moves
        // x from 0 to 80. Slots marked remap_2d take neither.
        if (!frame_only && zoom) {
            v.u = (v.u - 0.5f) / g_renderer.frame.view_extend_x + 0.5f;
            v.v = (v.v - 0.5f) / g_renderer.frame.view_extend_y + 0.5f;
        } else if (!frame_only) {
            x = (x - 320.0f) * g_renderer.frame.view_extend_x + 320.0f;
            y = (y - 224.0f) * g_renderer.frame.view_extend_y + 224.0f;
        }
        v.normal[0] = v.normal[1] = 0.0f;
        SetColourBytes(v, colours + 4 * i, 128.0f);
        // Maps the frame to clip space: x from 0 to 640 becomes -1 to 1, and y is flipped so that
        // 0 is the top at 1 and 448 the bottom at -1. With w at 1 the divide changes nothing.
        v.x = x / 640.0f * 2.0f - 1.0f;
        v.y = 1.0f - y / 448.0f * 2.0f;
        v.z = depths ? depths[i] : 0.0f;
        v.w = 1.0f;
    }
    DropBrokenTriangles(vertices);
    QueueTriangleList(texture, width, height, vertices.data(), vertices.size(), depth_test != 0, false, true, nullptr,
                      kDrawSourceGeneral, false, kFollowNone);
}

void Vantor_RendererDrawClipTriangles(const sceGsTex0* tex0, const float* clip, const float* texcoords,
                                      const float* colours, int32_t count, int32_t depth) {
    DrawClipTrianglesImpl(tex0, clip, texcoords, colours, count, depth, 0.0f, kDrawSourceGeneral);
}

void Vantor_RendererDrawBillboardTriangles(const sceGsTex0* tex0, const float* clip, const float* texcoords,
                                           const float* colours, int32_t count, int32_t depth, float depth_bias) {
    DrawClipTrianglesImpl(tex0, clip, texcoords, colours, count, depth, depth_bias, kDrawSourceBillboard);
}

void Vantor_RendererDrawLine2D(float x0, float y0, float x1, float y1, const uint8_t colour0[4],
                               const uint8_t colour1[4], float width) {
    if (!EnsureRenderer() || !colour0 || !colour1 || !g_renderer.frame.active) return;
    const float p0[4] = {x0 / 640.0f * 2.0f - 1.0f, 1.0f - y0 / 448.0f * 2.0f, 0.0f, 1.0f};
    // The ends are in frame pixels, and the w of 1 meets what BuildLineQuad expects.
    const float p1[4] = {x1 / 640.0f * 2.0f - 1.0f, 1.0f - y1 / 448.0f * 2.0f, 0.0f, 1.0f};
    SpriteVertex line[6];
    if (!BuildLineQuad(p0, p1, colour0, colour1, width, line)) return;
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, line, 6, false, false, true, nullptr, kDrawSourceGeneral,
                      false, kFollowNone);
}

void Vantor_RendererDrawClipLine(const float p0[4], const float p1[4], const uint8_t colour0[4],
                                 const uint8_t colour1[4], int32_t depth, float width) {
    if (!EnsureRenderer() || !p0 || !p1 || !colour0 || !colour1 || !g_renderer.frame.active) return;
    for (int i = 0; i < 4; ++i) {
        // This has to come before the test of w, since a w that is not a number would compare
        // false there and pass.
        if (!std::isfinite(p0[i]) || !std::isfinite(p1[i])) return;
    }
    // A line with either end at or behind the eye is left out whole, not cut: dividing by such a w
    // would mirror the point or throw it far away.
    if (p0[3] <= 0.0001f || p1[3] <= 0.0001f) return;
    const bool camera_depth = g_renderer.cameras.valid && IsPlainPerspective(g_renderer.cameras.projection);
    // The divide is done here so that the width BuildLineQuad adds is in pixels at every distance.
    // Depth follows the same rule as in DrawClipTrianglesImpl, but already divided by w.
    auto project = [camera_depth](const float p[4], float out[4]) {
        out[0] = p[0] / p[3];
        out[1] = p[1] / p[3];
        out[2] = camera_depth ? (g_renderer.cameras.projection[10] * p[3] + g_renderer.cameras.projection[14]) / p[3]
                              : p[2] / p[3];
        out[3] = 1.0f;
    };
    float a[4], b[4];
    project(p0, a);
    project(p1, b);
    SpriteVertex line[6];
    if (!BuildLineQuad(a, b, colour0, colour1, width, line)) return;
    QueueTriangleList(g_renderer.device.white_texture, 1, 1, line, 6, depth != 0, false, false, nullptr,
                      kDrawSourceGeneral, camera_depth, camera_depth ? kFollowCamera : kFollowNone);
}

}  // extern "C"
