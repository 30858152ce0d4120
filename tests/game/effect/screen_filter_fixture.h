// Shared by the screen filter tests: the device-less renderer with an open
// frame, the effects started, the random source seeded, and the capture
// slots the filters sample given fake textures, as a frame begin on a device
// would give them; effect drawing aimed at the display and the in-game draw
// not skipping the effects.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/effect/effect.h"
#include "game/effect/effect_host.h"
#include "game/ingame/ingame_internal.h"
#include "vantor/renderer/renderer_draw_fixture.h"
#include "vantor/vantor_rand.h"

namespace ScreenFilterFixture {

using namespace RendererDrawFixture;

class ScreenFilterTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        CaptureState& c = g_renderer.captures;
        c.alloc_w = 640;
        c.alloc_h = 448;
        const int slots[][3] = {{11200, 320, 448},      {11200, 320, 224},  {14560, 320, 224},
                                {0x117b000, 320, 224}, {0x10EF000, 640, 448}, {int(kFrameBufferSlotAddr), 640, 448}};
        for (const auto& s : slots) {
            CaptureSlot& slot = c.slots[DeclareCaptureSlot(uint32_t(s[0]), s[1], s[2])];
            slot.texture = MakeFakeTexture(640, 448);
            slot.texture_width = 640;
            slot.texture_height = 448;
        }
        eff_host_mute = eff_host_redirect = eff_host_work = 0;
        ingame_draw_flags = 0;
        InitEffects();
        Vantor_SRand(75);
    }
    void TearDown() override {
        eff_wrk.photo_seq = 0;
        RecordingTest::TearDown();
    }
    size_t Draws() const { return g_renderer.frame.draws.size(); }
    // Vertex i of the last draw in frame pixels, and its alpha 0..128.
    static void Pixel(uint32_t i, float* x, float* y) {
        const SpriteVertex& v = Vertex(g_renderer.frame.draws.back(), i);
        *x = (v.x + 1.0f) * 320.0f;
        *y = (1.0f - v.y) * 224.0f;
    }
    static float Alpha(size_t draw, uint32_t i = 0) { return Vertex(g_renderer.frame.draws[draw], i).a * 128.0f; }
};

}  // namespace ScreenFilterFixture
