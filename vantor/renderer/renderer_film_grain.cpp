// Film grain at render resolution: the noise sheet the effect code scrolls
// over the picture is replaced, between a begin and an end, by a generated
// sheet of one texel per render pixel, so the grain keeps its density at
// any resolution.
#include <cstdint>
#include <vector>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorRenderer {

namespace {

// A 32-bit xorshift generator; each draw is a number in [0, 1).
struct GrainRandom {
    uint32_t x;
    float Draw() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
    }
};

// A draw times a strength, truncated toward zero, kept as its low 8 bits.
uint32_t LowByte(float draw, int32_t strength) {
    const float product = draw * static_cast<float>(strength);
    return static_cast<uint32_t>(static_cast<int64_t>(product)) & 0xFFu;
}

}  // namespace

int32_t FilmGrainSheetSize(uint32_t render_width, uint32_t render_height) {
    const uint32_t m = render_width > render_height ? render_width : render_height;
    if (m <= 512) return 512;
    return m <= 1024 ? 1024 : 2048;
}

void FilmGrainTexels(int32_t size, int32_t alpmx, int32_t colmx, std::vector<uint8_t>* rgba) {
    GrainRandom random{static_cast<uint32_t>(colmx) ^ (static_cast<uint32_t>(alpmx) << 8) ^ 0x9E3779B9u};
    uint8_t palette[256][4];
    for (uint32_t k = 0; k < 256; ++k) {
        const uint8_t grey = static_cast<uint8_t>(LowByte(random.Draw(), colmx));
        palette[k][0] = palette[k][1] = palette[k][2] = grey;
        palette[k][3] = static_cast<uint8_t>(k < 128 ? 2 * k : 255);
    }
    const size_t texels = static_cast<size_t>(size) * static_cast<size_t>(size);
    rgba->resize(texels * 4);
    uint8_t* out = rgba->data();
    for (size_t i = 0; i < texels; ++i, out += 4) {
        const uint8_t* entry = palette[LowByte(random.Draw(), alpmx)];
        out[0] = entry[0], out[1] = entry[1], out[2] = entry[2], out[3] = entry[3];
    }
}

bool BuildFilmGrainSheet(int32_t size, int32_t alpmx, int32_t colmx) {
    FilmGrainState& grain = g_renderer.film_grain;
    std::vector<uint8_t> texels;
    FilmGrainTexels(size, alpmx, colmx, &texels);
    if (grain.sheet) RetireTexture(grain.sheet);
    grain.sheet = CreateTexture(size, size, texels.data());
    grain.sheet_size = grain.sheet ? size : 0;
    return grain.sheet != nullptr;
}

}  // namespace VantorRenderer

using namespace VantorRenderer;

extern "C" {

int32_t Vantor_RendererFilmGrainBegin(int32_t alpmx, int32_t colmx) {
    FilmGrainState& grain = g_renderer.film_grain;
    grain.active = false;
    if (g_renderer.settings.film_grain_mode != 2 || !g_renderer.device.gpu || grain.sheet_failed) return 0;
    const int32_t size = FilmGrainSheetSize(g_render_width, g_render_height);
    if (!grain.sheet || grain.sheet_size != size || alpmx != grain.sheet_alpmx || colmx != grain.sheet_colmx) {
        if (!BuildFilmGrainSheet(size, alpmx, colmx)) {
            grain.sheet_failed = true;
            SDL_Log("Vantor: film grain sheet could not be created; falling back to the PS2 128x128 sheet");
            return 0;
        }
        grain.sheet_alpmx = alpmx;
        grain.sheet_colmx = colmx;
        SDL_Log("Vantor: film grain sheet %dx%d (alpmx %d, colmx %d)", size, size, alpmx, colmx);
    }
    grain.active = true;
    const float w = g_render_width ? static_cast<float>(g_render_width) : 640.0f;
    const float h = g_render_height ? static_cast<float>(g_render_height) : 448.0f;
    grain.tex_w = g_view_extend_x * 640.0f * static_cast<float>(size) / w;
    grain.tex_h = g_view_extend_y * 448.0f * static_cast<float>(size) / h;
    return 1;
}

void Vantor_RendererFilmGrainEnd(void) { g_renderer.film_grain.active = false; }

}  // extern "C"
