// The GPU-free rules of the pipelines, the sprite pass and the frame passes.
#include "vantor/renderer/renderer_pass_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "vantor/renderer/renderer_rules.h"

namespace {

using namespace VantorRenderer;

// PipelineSlot must be a one-to-one map from raw keys to array slots: 4 sample counts x 64 flag
// states x 3 layouts x 4 compares x 12 blends = 36864 keys, and as many slots. The keys go in
// without normalising, so states that later share a pipeline are still told apart here. A new key
// field or a wider range has to grow kPipelineSlots as well as these loops.
TEST(RendererPassRules, EveryRawKeyAndSampleCountHasItsOwnSlot) {
    std::vector<int> hits(kPipelineSlots, 0);
    for (int samples : {1, 2, 4, 8}) {
        for (int bits = 0; bits < 1 << 7; ++bits) {
            for (int layout = 0; layout < 3; ++layout) {
                for (int compare = 0; compare < 4; ++compare) {
                    for (int blend = 0; blend < 12; ++blend) {
                        PipelineKey key;
                        key.layout = layout;
                        key.transformed = bits & 1;
                        key.depth_test = bits & 2;
                        key.depth_write = bits & 4;
                        key.wireframe = bits & 8;
                        key.fragment_lit = bits & 16;
                        key.mirror_winding = bits & 32;
                        // No field takes bit 64, so its half of the range would repeat the same
                        // keys and count their slots twice.
                        if (bits & 64) continue;
                        key.compare = compare;
                        key.blend = blend;
                        const size_t slot = PipelineSlot(key, samples);
                        // An assertion rather than an expectation, because the next line indexes
                        // hits with the slot.
                        ASSERT_LT(slot, kPipelineSlots);
                        hits[slot] += 1;
                    }
                }
            }
        }
    }
    // A count of 0 is a slot no key reaches; 2 or more means two keys would share one slot.
    for (size_t slot = 0; slot < kPipelineSlots; ++slot) ASSERT_EQ(hits[slot], 1) << slot;
    PipelineKey key;
    EXPECT_EQ(PipelineSlot(key, 3), PipelineSlot(key, 1));  // odd counts are one sample
    EXPECT_EQ(SampleCountIndex(16), 0);
}

TEST(RendererPassRules, KeysAreNormalisedBeforeLookup) {
    // Without depth test every compare and depth-write state is one pipeline.
    PipelineKey off;
    off.depth_test = false;
    off.compare = 0;
    off.depth_write = false;
    PipelineKey other = off;
    other.compare = 3;
    other.depth_write = true;
    EXPECT_EQ(NormalisePipelineKey(off), NormalisePipelineKey(other));
    // The shared form has fixed values, compare 2 and depth write on, whatever the caller passed.
    // Here 0 and false are replaced by them.
    EXPECT_EQ(NormalisePipelineKey(off).compare, 2);
    EXPECT_TRUE(NormalisePipelineKey(off).depth_write);

    PipelineKey tested = off;
    // With the depth test on, the write flag carries meaning again, so the false inherited from
    // off has to survive.
    tested.depth_test = true;
    EXPECT_FALSE(NormalisePipelineKey(tested).depth_write);

    PipelineKey lit;
    // The two flags follow different rules. Fragment lighting needs a transformed key whose layout
    // is not 2; mirrored winding needs a transformed key or layout 2. The one key is changed step
    // by step to show each condition by itself.
    lit.fragment_lit = true;
    lit.mirror_winding = true;
    EXPECT_FALSE(NormalisePipelineKey(lit).fragment_lit);  // untransformed
    EXPECT_FALSE(NormalisePipelineKey(lit).mirror_winding);
    lit.transformed = true;
    EXPECT_TRUE(NormalisePipelineKey(lit).fragment_lit);
    EXPECT_TRUE(NormalisePipelineKey(lit).mirror_winding);
    lit.layout = 2;
    EXPECT_FALSE(NormalisePipelineKey(lit).fragment_lit);
    lit.transformed = false;
    EXPECT_TRUE(NormalisePipelineKey(lit).mirror_winding);  // animated meshes keep their winding

    // Out-of-range fields fall back to defaults instead of indexing past a table: 7 is above the
    // last layout, 2, and 12 above the last blend mode, 11. The depth test is on so that the
    // compare of 2 comes from the range check and not from the rule for untested keys.
    PipelineKey wild;
    wild.layout = 7;
    wild.blend = 12;
    wild.compare = -1;
    wild.depth_test = true;
    const PipelineKey tame = NormalisePipelineKey(wild);
    EXPECT_EQ(tame.layout, 0);
    EXPECT_EQ(tame.blend, 0);
    EXPECT_EQ(tame.compare, 2);
}

TEST(RendererPassRules, ShadersOfAKey) {
    struct Case {
        int layout;
        bool transformed, lit;
        const char* vertex;
        const char* fragment;
    };
    // Layouts 0 and 1 share the unlit vertex shader but have separate lit ones. The last row asks
    // for lighting on layout 2; normalising drops the flag, so it gets the same pair as the row
    // before it.
    const Case cases[] = {
        {0, false, false, "sprite.vert", "sprite.frag"},
        {0, true, false, "mesh.vert", "sprite.frag"},
        {1, true, false, "mesh.vert", "sprite.frag"},
        {0, true, true, "mesh_spot_streamed.vert", "mesh_spot.frag"},
        {1, true, true, "mesh_spot.vert", "mesh_spot.frag"},
        {2, true, false, "mesh_animated_lit.vert", "sprite.frag"},
        {2, true, true, "mesh_animated_lit.vert", "sprite.frag"},
    };
    for (const Case& c : cases) {
        PipelineKey key;
        key.layout = c.layout;
        key.transformed = c.transformed;
        key.fragment_lit = c.lit;
        const PipelineShaderNames names = PipelineShaders(NormalisePipelineKey(key));
        // The names are compared as text, since equal literals in two source files need not have
        // the same address.
        EXPECT_STREQ(names.vertex, c.vertex) << c.layout << c.transformed << c.lit;
        EXPECT_STREQ(names.fragment, c.fragment) << c.layout << c.transformed << c.lit;
    }
}

TEST(RendererPassRules, BlendEquationsOfTheSpecialModes) {
    // Mode 9 blends colour by source alpha, while the alpha factors zero (source) and one
    // (destination) keep the alpha already in the target.
    const BlendEquation keep_alpha = BlendForMode(9);
    EXPECT_EQ(keep_alpha.colour_source, SDL_GPU_BLENDFACTOR_SRC_ALPHA);
    EXPECT_EQ(keep_alpha.alpha_source, SDL_GPU_BLENDFACTOR_ZERO);
    EXPECT_EQ(keep_alpha.alpha_destination, SDL_GPU_BLENDFACTOR_ONE);
    EXPECT_FALSE(BlendForMode(11).enabled);
    // Modes outside 0 to 11 get the equation of mode 0, so a bad mode number draws with normal
    // blending.
    const BlendEquation normal = BlendForMode(0);
    for (int mode : {-1, 12, 99}) {
        const BlendEquation e = BlendForMode(mode);
        EXPECT_TRUE(e.enabled && e.colour_source == normal.colour_source &&
                    e.colour_destination == normal.colour_destination && e.colour_op == normal.colour_op &&
                    e.alpha_source == normal.alpha_source && e.alpha_destination == normal.alpha_destination)
            << mode;
    }
    // Mode 10 takes its source factor from the blend constant, which is state of the render pass
    // and not of the pipeline.
    EXPECT_EQ(BlendForMode(10).colour_source, SDL_GPU_BLENDFACTOR_CONSTANT_COLOR);
    // Reverse subtract is destination minus source, so the drawn colour darkens what is there.
    EXPECT_EQ(BlendForMode(7).colour_op, SDL_GPU_BLENDOP_REVERSE_SUBTRACT);
}

TEST(RendererPassRules, AnisotropyRequestsChooseTheirSamplerSet) {
    // The setter keeps the largest power of two; the set gives the level.
    const int requests[][2] = {{0, 1}, {3, 2}, {12, 8}, {32, 16}, {1, 1}, {4, 4}};
    for (const auto& r : requests) {
        const int set = AnisotropySetForRequest(NormaliseAnisotropy(r[0]));
        EXPECT_EQ(1 << set, r[1]) << r[0];
        EXPECT_EQ(SamplerSetForActiveLevel(r[1]), set) << r[0];
    }
    // Both lookups also round down by themselves when given a value that is no power of two: 15
    // lies in the range of 8, set 3.
    EXPECT_EQ(AnisotropySetForRequest(15), 3);
    EXPECT_EQ(SamplerSetForActiveLevel(15), 3);
    EXPECT_EQ(SamplerIndex(true, false, true), 5);
}

TEST(RendererPassRules, ScissorsInTargetPixels) {
    struct Case {
        // Left, top, right, bottom in a 640 x 448 frame, with the right and bottom pixels
        // included: 0 to 638 is 639 wide.
        int32_t rect[4];
        bool screen_2d;
        float ex;
        uint32_t width, height;
        ScissorUse use;
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    // The full-frame check looks at the rectangle as given, before any narrowing: the second row
    // would otherwise start at (-5 - 320) / 2 + 320 = 157.5. Narrowing works about the centre
    // column 320, then scales to the target. For extent 2, left 0 becomes 160 and the exclusive
    // right edge 320 stays, which on a 1280 target gives x 320 and width 320.
    const Case cases[] = {
        // The full frame and the "no scissor" rectangle draw unclipped.
        {{0, 0, 639, 447}, false, 1.0f, 1280, 896, ScissorUse::kNone},
        {{-5, -5, 700, 500}, true, 2.0f, 1280, 896, ScissorUse::kNone},
        {{0, 0, 0, 0}, false, 1.0f, 1280, 896, ScissorUse::kNone},
        {{0, 0, 638, 447}, false, 1.0f, 640, 448, ScissorUse::kRect, 0, 0, 639, 448},
        // A 2D rectangle is narrowed by the view extent; other draws are not.
        {{0, 0, 319, 447}, true, 2.0f, 1280, 448, ScissorUse::kRect, 320, 0, 320, 448},
        {{0, 0, 319, 447}, false, 2.0f, 1280, 448, ScissorUse::kRect, 0, 0, 640, 448},
        // 32-bit floats: the left edge at extent 1.25 lands just below 128.
        {{0, 0, 319, 447}, true, 1.25f, 1280, 448, ScissorUse::kRect, 127, 0, 513, 448},
        // One column, and rectangles that admit nothing.
        {{100, 10, 100, 20}, false, 1.0f, 640, 448, ScissorUse::kRect, 100, 10, 1, 11},
        {{959, 863, 321, 225}, false, 1.0f, 640, 448, ScissorUse::kNothing},
        {{10, 10, 5, 20}, false, 1.0f, 640, 448, ScissorUse::kNothing},
    };
    for (const Case& c : cases) {
        const ScissorBox box = ConvertScissor(c.rect, c.screen_2d, c.ex, 1.0f, nullptr, c.width, c.height);
        EXPECT_EQ(box.use, c.use) << c.rect[0] << "," << c.rect[2] << " ex " << c.ex;
        // The box is compared just for kRect; the other rows leave their expected values at zero.
        if (c.use != ScissorUse::kRect) continue;
        EXPECT_EQ(box.x, c.x) << c.rect[0] << "," << c.rect[2] << " ex " << c.ex;
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.width, c.w) << c.rect[0] << "," << c.rect[2] << " ex " << c.ex;
        EXPECT_EQ(box.height, c.h);
    }
    // An anchored rectangle moves with its anchor, and admits nothing once
    // it has moved off the target.
    const int32_t rect[4] = {0, 0, 319, 223};
    // The anchor offset is in halves of the target: 0.5 x 320 = 160 pixels to the right with the
    // width unchanged, while 4.0 moves the box by 1280, past the 640-pixel target.
    const double right[2] = {0.5, 0.0};
    const ScissorBox moved = ConvertScissor(rect, false, 1.0f, 1.0f, right, 640, 448);
    EXPECT_EQ(moved.x, 160);
    EXPECT_EQ(moved.width, 320);
    const double away[2] = {4.0, 0.0};
    EXPECT_EQ(ConvertScissor(rect, false, 1.0f, 1.0f, away, 640, 448).use, ScissorUse::kNothing);
}

TEST(RendererPassRules, PresentPassAndItsBlock) {
    const Grade neutral{1, 1, 1, 1};
    const auto sdr = SDL_GPU_SWAPCHAINCOMPOSITION_SDR;
    const auto bgra = SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM;
    // The pass can be skipped for SDR output with a neutral grade and matching formats, and an
    // INVALID third format does not count as a mismatch. The three cases after that change one
    // condition at a time, and each is enough to require the pass.
    EXPECT_FALSE(PresentPassNeeded(sdr, neutral, bgra, bgra));
    EXPECT_FALSE(PresentPassNeeded(sdr, neutral, SDL_GPU_TEXTUREFORMAT_INVALID, bgra));
    EXPECT_TRUE(PresentPassNeeded(sdr, neutral, SDL_GPU_TEXTUREFORMAT_R10G10B10A2_UNORM, bgra));
    EXPECT_TRUE(PresentPassNeeded(sdr, {1, 1, 1.2f, 1}, bgra, bgra));
    EXPECT_TRUE(PresentPassNeeded(SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084, neutral, bgra, bgra));

    float block[16];
    // SDR ignores the white levels 200 and 1000 and the two values after them: both scales are 1
    // and entries 6 and 7 are 0. Entry 9 is one step of an 8-bit channel, 1/255, and the last four
    // are the size and its reciprocals.
    BuildPresentBlock(block, {1.1f, 0.9f, 1.2f, 0.8f}, sdr, 200, 1000, 0.35f, 0.75f, 1920, 1080);
    const float standard[16] = {1.1f, 0.9f, 1.2f, 0.8f, 1, 1, 0, 0, 0, 1.0f / 255, 2, 0, 1920, 1080, 1.0f / 1920,
                                1.0f / 1080};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(block[i], standard[i]) << i;
    // Extended linear output counts 80 nits as 1.0, so paper white is 200 / 80 = 2.5, and the
    // headroom is 1000 / 200 = 5. The zero size must give a reciprocal of 0, not a division by
    // zero.
    BuildPresentBlock(block, neutral, SDL_GPU_SWAPCHAINCOMPOSITION_HDR_EXTENDED_LINEAR, 200, 1000, 0.35f, 0.75f, 0, 0);
    EXPECT_FLOAT_EQ(block[4], 2.5f);
    EXPECT_FLOAT_EQ(block[5], 5.0f);
    EXPECT_FLOAT_EQ(block[6], 0.35f);
    EXPECT_FLOAT_EQ(block[8], 1.0f);
    EXPECT_FLOAT_EQ(block[9], 0.0f);
    EXPECT_FLOAT_EQ(block[14], 0.0f);
    // HDR10 is relative to 10000 nits: 200 / 10000 = 0.02. The headroom would be 100 / 200 = 0.5
    // and is raised to 1. Entry 9 is now a 10-bit step.
    BuildPresentBlock(block, neutral, SDL_GPU_SWAPCHAINCOMPOSITION_HDR10_ST2084, 200, 100, 0.35f, 0.75f, 1, 1);
    EXPECT_FLOAT_EQ(block[4], 0.02f);
    EXPECT_FLOAT_EQ(block[5], 1.0f);  // a peak below paper white gives no headroom
    EXPECT_FLOAT_EQ(block[8], 2.0f);
    EXPECT_FLOAT_EQ(block[9], 1.0f / 1023);
}

TEST(RendererPassRules, CaptureSlotTextureSizes) {
    uint32_t w = 0, h = 0;
    // Sizes scale from the 640 x 448 frame to the target: 320 / 640 x 1920 = 960 and 224 / 448 x
    // 1080 = 540. With the flag set, the slot takes the whole target whatever size was asked for.
    CaptureSlotTextureSize(320, 224, false, 1920, 1080, &w, &h);
    EXPECT_EQ(w, 960u);
    EXPECT_EQ(h, 540u);
    CaptureSlotTextureSize(320, 224, true, 1920, 1080, &w, &h);
    EXPECT_EQ(w, 1920u);
    EXPECT_EQ(h, 1080u);
    // 100 / 640 and 100 / 448 are both below one pixel; the result is held at 1 because a texture
    // cannot have a zero side.
    CaptureSlotTextureSize(1, 1, false, 100, 100, &w, &h);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
}

}  // namespace
