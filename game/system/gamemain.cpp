// Game entry. While the game's data is missing it runs the game-files
// screen. Until the system start and the phase tree are in place it then runs
// a bare frame loop: one renderer frame per game frame, each drawing a fixed
// test picture through the renderer's draw calls (flat, shaded, textured and
// blended quads and a line), whose event pump ends the process on quit.
// Should the renderer not run, the loop takes the quit itself.
#include "ps2/gs_upload.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_gamefiles.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <vector>

namespace {

// A 64x64 32-bit checkerboard of 8-texel squares in GS memory at block
// 0x3000, alpha 0x80 (opaque on the console's scale).
sceGsTex0 UploadCheckerboard() {
    std::vector<uint32_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            texels[static_cast<size_t>(y) * 64 + x] = light ? 0x80E8D8C0u : 0x80503020u;
        }
    }
    sceGsLoadImage image;
    sceGsSetDefLoadImage(&image, 0x3000, 1, 0, 0, 0, 64, 64);
    Vantor_GsUpload(&image, texels.data());
    sceGsTex0 tex0{};
    tex0.TBP0 = 0x3000;
    tex0.TBW = 1;
    tex0.PSM = 0;
    tex0.TW = 6;
    tex0.TH = 6;
    tex0.TCC = 1;
    return tex0;
}

void Corners(float x0, float y0, float x1, float y1, float out[8]) {
    const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    for (int i = 0; i < 8; ++i) out[i] = corners[i];
}

void SolidQuad(float x0, float y0, float x1, float y1, const uint8_t rgba[4]) {
    float positions[8];
    Corners(x0, y0, x1, y1, positions);
    uint8_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = rgba[i % 4];
    Vantor_RendererDrawSolidQuad(positions, colours);
}

void DrawTestFrame(const sceGsTex0& checkerboard) {
    constexpr uint64_t kNormalBlend = 0x44;               // (Cs - Cd) x As + Cd
    constexpr uint64_t kAdditiveBlend = 0x68ull | (0x80ull << 32);  // Cs + Cd
    Vantor_RendererSetGsAlphaRegister(kNormalBlend);

    static const uint8_t kBackground[4] = {22, 26, 40, 128};
    SolidQuad(0, 0, 640, 448, kBackground);

    static const uint8_t kSwatches[4][4] = {{220, 40, 40, 128}, {40, 200, 60, 128}, {50, 90, 230, 128}, {235, 200, 40, 128}};
    for (int i = 0; i < 4; ++i) SolidQuad(40.0f + 80.0f * i, 40, 100.0f + 80.0f * i, 100, kSwatches[i]);

    float positions[8];
    Corners(360, 40, 600, 200, positions);
    static const uint8_t kShade[16] = {255, 60, 60, 128, 60, 255, 60, 128, 60, 60, 255, 128, 255, 255, 255, 128};
    Vantor_RendererDrawSolidQuad(positions, kShade);

    Corners(40, 140, 296, 396, positions);
    const float texels[8] = {0, 0, 64, 0, 0, 64, 64, 64};
    Vantor_RendererDrawTexturedQuad(&checkerboard, nullptr, positions, texels, 128, 128, 128, 128);

    // Half-transparent white over the textured square, and an additive
    // square over the shaded one.
    static const uint8_t kVeil[4] = {255, 255, 255, 64};
    SolidQuad(200, 300, 330, 420, kVeil);
    Vantor_RendererSetGsAlphaRegister(kAdditiveBlend);
    static const uint8_t kGlow[4] = {90, 90, 90, 128};
    SolidQuad(440, 150, 540, 250, kGlow);
    Vantor_RendererSetGsAlphaRegister(kNormalBlend);

    static const uint8_t kLine[4] = {255, 255, 255, 128};
    Vantor_RendererDrawLine2D(360, 300, 600, 400, kLine, kLine, 3.0f);
}

}  // namespace

int GameMain(void) {
    while (Vantor_RmlGameFilesTick()) {
    }
    Vantor_PathLogDataRoot();
    SDL_Log("Vantor: game entry running without a game system; waiting for quit");
    const sceGsTex0 checkerboard = UploadCheckerboard();
    for (;;) {
        Vantor_HostPumpEvents();
        const uint64_t opened = Vantor_RendererGetFrameIndex();
        Vantor_RendererBeginFrame();
        DrawTestFrame(checkerboard);
        Vantor_RendererEndFrame();
        if (Vantor_RendererGetFrameIndex() == opened) {
            SDL_Event event;
            while (Vantor_HostPollEvent(&event)) {
                if (event.type == SDL_EVENT_QUIT) std::exit(0);
            }
        }
        Vantor_Sleep(16);
    }
}
