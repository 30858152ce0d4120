// The particle quad drawer of the torches and sparks.
#include <cstring>

#include "game/effect/effect.h"
#include "game/effect/effect_host.h"
#include "game/effect/effect_torch.h"
#include "ps2/libgraph.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_renderer.h"

namespace {

// The side is stored in tex0 as a four-bit power of two, width from bit 26 and height from bit 30:
// an exponent of 6 gives 64 texels. Exponents above 10 are held at 1024.
float TorchTexSide(uint64_t tex0, int shift) {
    const int e = static_cast<int>((tex0 >> shift) & 0xF);
    return static_cast<float>(1 << (e > 10 ? 10 : e));
}

uint8_t TorchByte(float v) { return static_cast<uint8_t>(static_cast<int>(v) & 0xFF); }

// A negative w fails whatever the finite coordinates, so points behind the eye are rejected.
bool InsideClip(const float* c) {
    const float w = c[3];
    for (int k = 0; k < 3; ++k)
        if (c[k] < -w || c[k] > w) return false;
    return true;
}

}  // namespace

int draw_distortion_particles2(const float (*screen)[4], const float (*clip)[4], int count, const PARTICLE* particles,
                               float size_scale, uint64_t tex0, uint64_t) {
    if (count < 1 || particles == nullptr) return 0;
    const float tw = TorchTexSide(tex0, 26), th = TorchTexSide(tex0, 30);
    const float uv[8] = {0.01f * tw, 0.01f * th, 0.99f * tw, 0.01f * th, 0.01f * tw, 0.99f * th, 0.99f * tw, 0.99f * th};
    sceGsTex0 tex;
    std::memcpy(&tex, &tex0, sizeof tex);
    const uint64_t tex1 = 0x161;
    const bool shown = EffHostDrawFrameRedirected() == 0;
    int live = 0;
    for (int i = 0; i < count; ++i) {
        const PARTICLE& p = particles[i];
        if (!(p.alpha > 0.0f)) continue;
        // Counted before the frame and view tests, so the result does not depend on what reaches
        // the screen.
        ++live;
        if (!shown) continue;
        float rgb[3] = {p.rgb[0], p.rgb[1], p.rgb[2]};
        if (eff_wrk.monochrome) rgb[0] = rgb[1] = rgb[2] = (rgb[0] + rgb[1] + rgb[2]) / 3.0f;
        float c[4], s[4];
        sceVu0ApplyMatrix(c, clip, p.pos);
        // Just the centre is tested, so a square goes as a whole once its centre leaves the view.
        if (!InsideClip(c)) continue;
        sceVu0ApplyMatrix(s, screen, p.pos);
        if (!(s[3] != 0.0f)) continue;
        // 2048 is the middle of the GS coordinate space and moves to the middle of a 640 by 448
        // screen: a projected x of 2058 becomes 330.
        const float x = s[0] / s[3] - 2048.0f + 320.0f, y = s[1] / s[3] - 2048.0f + 224.0f;
        // Size 2, scale 100 and a divisor of 50 give a half side of 4 pixels.
        const float a = p.size * size_scale / s[3];
        const float corners[8] = {x - a, y - a, x + a, y - a, x - a, y + a, x + a, y + a};
        Vantor_RendererBeginScreenAnchor(x, y, s[3]);
        Vantor_RendererDrawTexturedQuadDepth(&tex, &tex1, corners, uv, TorchByte(rgb[0]), TorchByte(rgb[1]),
                                             TorchByte(rgb[2]), TorchByte(p.alpha), c[2] / c[3], c[3]);
        Vantor_RendererEndAnchor();
    }
    return live;
}
