// The pipeline cache's lookup, sharing and fallback, with a stand-in
// builder that hands out fake pipelines and fails the keys a test names.
#include <gtest/gtest.h>

#include <vector>

#include "vantor/renderer/renderer_internal.h"

namespace {

using namespace VantorRenderer;

std::vector<PipelineKey> g_built;
bool (*g_refuse)(const PipelineKey&) = nullptr;
int g_fake_pipelines[64];

bool FakeBuild(SDL_GPUGraphicsPipeline** out, const PipelineKey& key, int samples) {
    (void)samples;
    g_built.push_back(key);
    if (g_refuse && g_refuse(key)) return false;
    *out = reinterpret_cast<SDL_GPUGraphicsPipeline*>(&g_fake_pipelines[g_built.size() % 64]);
    return true;
}

class PipelineCache : public ::testing::Test {
protected:
    void SetUp() override {
        g_built.clear();
        g_refuse = nullptr;
        g_renderer.device.pipeline_sample_count = 1;
        VantorRendererTest::SetPipelineBuilder(FakeBuild);
    }
    void TearDown() override { VantorRendererTest::SetPipelineBuilder(nullptr); }
};

TEST_F(PipelineCache, DepthTestOffKeysShareOnePipeline) {
    SDL_GPUGraphicsPipeline* first =
        GetPipeline(kLayoutStreamed, false, false, kDepthNever, false, false, kBlendAdd, false, false);
    ASSERT_NE(first, nullptr);
    for (GsDepthCompare compare : {kDepthAlways, kDepthGequal, kDepthGreater}) {
        for (bool write : {false, true}) {
            EXPECT_EQ(GetPipeline(kLayoutStreamed, false, false, compare, write, false, kBlendAdd, false, false), first);
        }
    }
    EXPECT_EQ(g_built.size(), 1u);
    // With the depth test on, the compare and the write are told apart, as
    // are the sample counts.
    EXPECT_NE(GetPipeline(kLayoutStreamed, false, true, kDepthGequal, false, false, kBlendAdd, false, false), first);
    g_renderer.device.pipeline_sample_count = 4;
    EXPECT_NE(GetPipeline(kLayoutStreamed, false, false, kDepthGequal, true, false, kBlendAdd, false, false), first);
    EXPECT_EQ(g_built.size(), 3u);
}

TEST_F(PipelineCache, AFailedModeFallsBackToPlainBlendingOnce) {
    g_refuse = [](const PipelineKey& key) { return key.blend == kBlendSubtractAlpha; };
    SDL_GPUGraphicsPipeline* plain =
        GetPipeline(kLayoutCached, true, true, kDepthGequal, true, false, kBlendNormal, false, false);
    g_built.clear();
    SDL_GPUGraphicsPipeline* seven =
        GetPipeline(kLayoutCached, true, true, kDepthGequal, false, false, kBlendSubtractAlpha, false, true);
    // The mirrored, non-writing mode 7 becomes mode 0 with depth written and
    // normal winding.
    EXPECT_EQ(seven, plain);
    ASSERT_EQ(g_built.size(), 1u);
    EXPECT_EQ(g_built[0].blend, kBlendSubtractAlpha);
    // The failure is remembered: asked again, nothing is built.
    EXPECT_EQ(GetPipeline(kLayoutCached, true, true, kDepthGequal, false, false, kBlendSubtractAlpha, false, true),
              plain);
    EXPECT_EQ(g_built.size(), 1u);
}

TEST_F(PipelineCache, AFailedPlainModeGivesNoPipeline) {
    g_refuse = [](const PipelineKey& key) { return key.blend == kBlendNormal || key.blend == kBlendAdd; };
    EXPECT_EQ(GetPipeline(kLayoutStreamed, false, true, kDepthGequal, true, false, kBlendNormal, false, false),
              nullptr);
    EXPECT_EQ(GetPipeline(kLayoutStreamed, false, true, kDepthGequal, true, false, kBlendAdd, false, false), nullptr)
        << "a mode whose fallback fails too";
    EXPECT_EQ(g_built.size(), 2u);
    // Prebuilding needs plain blending, so it fails as a whole.
    EXPECT_FALSE(CreatePipelines());
}

TEST_F(PipelineCache, PrebuildingMakesTheCommonStates) {
    ASSERT_TRUE(CreatePipelines());
    const size_t made = g_built.size();
    EXPECT_GT(made, 100u);
    // Everything the game draws with every frame is there already.
    for (int blend = kBlendNormal; blend <= kBlendBrighten; ++blend) {
        GetPipeline(kLayoutStreamed, false, true, kDepthGequal, false, false, static_cast<GsBlendMode>(blend), false,
                    false);
        GetPipeline(kLayoutAnimated, true, false, kDepthGequal, true, false, static_cast<GsBlendMode>(blend), false,
                    false);
    }
    EXPECT_EQ(g_built.size(), made);
    GetPipeline(kLayoutStreamed, false, true, kDepthGequal, false, false, kBlendSubtract, false, false);
    EXPECT_EQ(g_built.size(), made + 1);
}

}  // namespace
