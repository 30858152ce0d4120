// The shaders, pipelines and frame passes on a real device (Mesa's software
// Vulkan under the test display): frames are drawn, read back and compared
// pixel by pixel. Each test starts the renderer once in its own process.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/device_skip.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "renderer_draw_fixture.h"
#include "support/child.h"

namespace {

using namespace RendererDrawFixture;

class PassDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
        if (TestChild::RunsApart()) return;  // the case starts the device in a copy
        ASSERT_TRUE(StartRendererOnDevice());
    }

    static void Quad(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
        QueueFlatQuad(x0, y0, x1, y1, r, g, b, a);
    }
    static std::vector<uint8_t> Screen() { return ReadScreen(); }

    static void ExpectPixel(const std::vector<uint8_t>& screen, int x, int y, int r, int g, int b, int tolerance,
                            const char* what) {
        const uint8_t* px = &screen[(static_cast<size_t>(y) * 640 + x) * 4];
        EXPECT_NEAR(px[0], r, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(px[1], g, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(px[2], b, tolerance) << what << " at " << x << "," << y;
    }
};

TEST_F(PassDevice, ShadersPipelinesAndSamplersAreMade) {
    TEST_CASE_APART();
    struct Shader {
        const char* name;
        SDL_GPUShaderStage stage;
        unsigned samplers, uniform_buffers;
    };
    const SDL_GPUShaderStage vertex = SDL_GPU_SHADERSTAGE_VERTEX, fragment = SDL_GPU_SHADERSTAGE_FRAGMENT;
    const Shader shaders[] = {
        {"sprite.vert", vertex, 0, 3},           {"mesh.vert", vertex, 0, 3},
        {"mesh_spot_streamed.vert", vertex, 0, 3}, {"mesh_spot.vert", vertex, 0, 3},
        {"mesh_animated_lit.vert", vertex, 0, 3}, {"sprite.frag", fragment, 2, 3},
        {"mesh_spot.frag", fragment, 2, 3},      {"shadow_silhouette.vert", vertex, 0, 3},
        {"shadow_silhouette.frag", fragment, 2, 3}, {"shadow_receiver.vert", vertex, 0, 3},
        {"shadow_receiver.frag", fragment, 2, 3}, {"finder_mask.frag", fragment, 2, 3},
        {"present.vert", vertex, 0, 0},          {"present.frag", fragment, 1, 1},
        {"room_glow_prefilter.frag", fragment, 1, 1}, {"room_glow_blur.frag", fragment, 1, 1},
        {"rmlui.vert", vertex, 0, 1},            {"rmlui.frag", fragment, 1, 0},
    };
    for (const Shader& s : shaders) {
        SDL_GPUShader* shader = LoadShader(s.name, s.stage, s.samplers, s.uniform_buffers);
        EXPECT_NE(shader, nullptr) << s.name;
        if (shader) SDL_ReleaseGPUShader(g_renderer.device.gpu, shader);
    }
    EXPECT_EQ(LoadShader("missing.frag", fragment, 0, 0), nullptr);
    EXPECT_EQ(CachedPipelineShader("present.vert", vertex), nullptr);  // not a draw pipeline's

    EXPECT_TRUE(EnsurePresentPipeline());
    EXPECT_TRUE(EnsureRoomGlowPipelines());
    EXPECT_NE(FinderMaskPipeline(), nullptr);
    for (MeshPipelineLayout layout : {kLayoutStreamed, kLayoutCached, kLayoutAnimated}) {
        EXPECT_NE(ShadowReceiverPipeline(layout), nullptr) << layout;
        EXPECT_NE(VisibilityPipeline(layout, true, kDepthGreater), nullptr) << layout;
        EXPECT_NE(GetPipeline(layout, true, true, kDepthGreater, true, true, kBlendSubtract, true, true), nullptr)
            << layout;
    }

    const int anisotropy[][2] = {{0, 1}, {3, 2}, {12, 8}, {32, 16}};
    for (const auto& a : anisotropy) {
        Vantor_RendererSetAnisotropy(a[0]);
        EXPECT_EQ(Vantor_RendererGetAnisotropyActive(), a[1]) << a[0];
    }
}

TEST_F(PassDevice, BlendModesScissorsOverAKnownBackground) {
    TEST_CASE_APART();
    // Background Cd and source (Cs, As) in every column; mode 10 blends by K.
    const float cd[3] = {0.2f, 0.6f, 0.4f};
    const float cs[3] = {0.8f, 0.2f, 0.6f};
    const float as = 0.5f, k = 0.25f;
    auto expected = [&](int mode, int c) {
        const float s = cs[c], d = std::round(cd[c] * 255.0f) / 255.0f;
        float v = 0.0f;
        switch (mode) {
            case 0: case 9: v = s * as + d * (1 - as); break;
            case 1: v = s * as + d; break;
            case 2: v = s + d; break;
            case 3: v = (s - d) * as; break;
            case 4: v = d * (1 - as); break;
            case 5: v = s * as; break;
            case 6: v = s * d + d; break;
            case 7: v = d - s * as; break;
            case 8: v = d - s; break;
            case 10: v = s * k + d * (1 - k); break;
            default: v = d; break;  // 11: no colour written
        }
        return static_cast<int>(std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };

    Vantor_RendererBeginFrame();
    for (int mode = 0; mode < 12; ++mode) {
        const float x = 20.0f + 50.0f * mode;
        g_renderer.gs.blend_mode = kBlendNormal;
        Quad(x, 100, x + 50, 200, cd[0], cd[1], cd[2], 1.0f);
        g_renderer.gs.blend_mode = static_cast<GsBlendMode>(mode);
        g_renderer.gs.blend_constant = k;
        Quad(x, 100, x + 50, 200, cs[0], cs[1], cs[2], as);
    }
    g_renderer.gs.blend_mode = kBlendNormal;
    // A one-column scissor, and one that admits nothing.
    const int32_t column[4] = {100, 250, 100, 300};
    std::copy(column, column + 4, g_renderer.gs.scissor);
    Quad(20, 250, 620, 300, 0.0f, 1.0f, 0.0f, 1.0f);
    const int32_t inverted[4] = {300, 320, 200, 360};
    std::copy(inverted, inverted + 4, g_renderer.gs.scissor);
    Quad(20, 320, 620, 360, 0.0f, 1.0f, 0.0f, 1.0f);
    const int32_t full[4] = {0, 0, 639, 447};
    std::copy(full, full + 4, g_renderer.gs.scissor);
    Vantor_RendererEndFrame();

    const std::vector<uint8_t> screen = Screen();
    for (int mode = 0; mode < 12; ++mode) {
        const char* names[12] = {"mode 0", "mode 1", "mode 2", "mode 3", "mode 4",  "mode 5",
                                 "mode 6", "mode 7", "mode 8", "mode 9", "mode 10", "mode 11"};
        ExpectPixel(screen, 45 + 50 * mode, 150, expected(mode, 0), expected(mode, 1), expected(mode, 2), 2,
                    names[mode]);
    }
    ExpectPixel(screen, 100, 275, 0, 255, 0, 2, "scissor column");
    ExpectPixel(screen, 98, 275, 0, 0, 0, 2, "left of the column");
    ExpectPixel(screen, 102, 275, 0, 0, 0, 2, "right of the column");
    ExpectPixel(screen, 320, 340, 0, 0, 0, 0, "inverted scissor");
}

TEST_F(PassDevice, TheVertexStreamGoesThroughOneUploadBufferFromFrameToFrame) {
    TEST_CASE_APART();
    Vantor_RendererSetRenderResolution(1, 1.0f);  // 640x448
    // Frames of different sizes, each in a colour of its own, show their own
    // quads (the first and the last) and nothing past them; the stream is
    // copied through one upload buffer the size of the stream buffer, kept
    // until the stream buffer grows (before the fifth frame).
    const int quads[] = {1, 30, 5, 60, 12, 45, 3, 20};
    const SDL_GPUTransferBuffer* kept = nullptr;
    for (int frame = 0; frame < 8; ++frame) {
        const FrameBuffers& buffers = g_renderer.frame_buffers;
        if (frame == 4) {
            ASSERT_TRUE(EnsureVertexBuffer(size_t{buffers.vertex_buffer_size} + 1));
        }
        const float red = frame % 2 ? 1.0f : 0.0f, blue = 1.0f - red;
        Vantor_RendererBeginFrame();
        for (int q = 0; q < quads[frame]; ++q) {
            const float x = 10.0f * (q % 60), y = 20.0f * (q / 60);
            Quad(x, y, x + 8, y + 16, red, 0.0f, blue, 1.0f);
        }
        Vantor_RendererEndFrame();
        const std::vector<uint8_t> screen = Screen();
        const int last = quads[frame] - 1;
        ExpectPixel(screen, 4, 8, red * 255, 0, blue * 255, 1, "first quad");
        ExpectPixel(screen, 10 * (last % 60) + 4, 20 * (last / 60) + 8, red * 255, 0, blue * 255, 1, "last quad");
        ExpectPixel(screen, 10 * (last % 60) + 14, 20 * (last / 60) + 8, 0, 0, 0, 1, "past the last quad");
        ASSERT_NE(buffers.vertex_upload.buffer, nullptr) << frame;
        EXPECT_EQ(buffers.vertex_upload.size, buffers.vertex_buffer_size) << frame;
        if (frame == 4) {
            EXPECT_NE(buffers.vertex_upload.buffer, kept) << "kept past the stream buffer's growth";
        } else if (frame > 0) {
            EXPECT_EQ(buffers.vertex_upload.buffer, kept) << frame;
        }
        kept = buffers.vertex_upload.buffer;
    }
}

TEST_F(PassDevice, TheSceneIsLetterboxedAndGradedIntoAWiderTarget) {
    TEST_CASE_APART();
    Vantor_RendererSetRenderResolution(1, 1.0f);  // 640x448
    Vantor_RendererBeginFrame();
    Quad(0, 0, 640, 448, 1.0f, 1.0f, 1.0f, 1.0f);
    Vantor_RendererEndFrame();

    // The same frame once more, into a 1920x1080 target of the swapchain's
    // format.
    SDL_GPUTexture* target =
        CreateTexture2D(g_renderer.device.swapchain_format,
                        SDL_GPU_TEXTUREUSAGE_COLOR_TARGET | SDL_GPU_TEXTUREUSAGE_SAMPLER, 1920, 1080, 1, "test target");
    ASSERT_NE(target, nullptr);
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    bool pause_copied = false, mirror_refreshed = false;
    RecordFramePasses(cb, target, 1920, 1080, true, &pause_copied, &mirror_refreshed);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));
    EXPECT_FALSE(mirror_refreshed);  // only a game frame's first present refreshes it
    EXPECT_EQ(g_renderer.frame.present_rect.x, 189);
    EXPECT_EQ(g_renderer.frame.present_rect.y, 0);
    EXPECT_EQ(g_renderer.frame.present_rect.width, 1543);
    EXPECT_EQ(g_renderer.frame.present_rect.height, 1080);

    std::vector<uint8_t> pixels = ReadTexture(target, 1920, 1080);
    ASSERT_EQ(pixels.size(), size_t{1920} * 1080 * 4);
    auto channel_sum = [&](int x, int y) {
        const uint8_t* px = &pixels[(static_cast<size_t>(y) * 1920 + x) * 4];
        return px[0] + px[1] + px[2];
    };
    for (int y : {0, 540, 1079}) {
        EXPECT_EQ(channel_sum(0, y), 0) << y;
        EXPECT_EQ(channel_sum(188, y), 0) << y;
        EXPECT_EQ(channel_sum(190, y), 3 * 255) << y;
        EXPECT_EQ(channel_sum(960, y), 3 * 255) << y;
        EXPECT_EQ(channel_sum(1730, y), 3 * 255) << y;
        EXPECT_EQ(channel_sum(1733, y), 0) << y;
        EXPECT_EQ(channel_sum(1919, y), 0) << y;
    }

    // A grade that is not neutral goes through the present pass: half the
    // brightness, the bars still black.
    Vantor_RendererSetGrade(0.5f, 1.0f, 1.0f, 1.0f);
    cb = SDL_AcquireGPUCommandBuffer(g_renderer.device.gpu);
    RecordFramePasses(cb, target, 1920, 1080, true, &pause_copied, &mirror_refreshed);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));
    pixels = ReadTexture(target, 1920, 1080);
    ASSERT_EQ(pixels.size(), size_t{1920} * 1080 * 4);
    EXPECT_NEAR(channel_sum(960, 540), 3 * 128, 3);
    EXPECT_EQ(channel_sum(100, 540), 0);
    SDL_ReleaseGPUTexture(g_renderer.device.gpu, target);
}

TEST_F(PassDevice, CapturesWorkFramesAndTheReadBack) {
    TEST_CASE_APART();
    Vantor_RendererSetRenderResolution(1, 1.0f);  // the scene is the 640x448 picture itself
    const sceGsTex0 captured = Tex0(0, 0x1000, 10, 10, 9);
    const sceGsTex0 worked = Tex0(0, 0x2000, 5, 9, 8);
    const float left_half[8] = {0, 0, 320, 0, 0, 448, 320, 448};
    const float bottom_right[8] = {320, 224, 640, 224, 320, 448, 640, 448};
    const float quarter[8] = {0, 0, 320, 0, 0, 224, 320, 224};

    // The frame that first names the slots has no textures for them yet.
    Vantor_RendererBeginFrame();
    Quad(0, 0, 640, 448, 1, 0, 0, 1);
    Vantor_RendererCaptureGsBlock(0x1000, -1, 640, 448);
    EXPECT_TRUE(g_renderer.captures.points.empty());
    EXPECT_EQ(Vantor_RendererBeginWorkFrame(0x2000, 320, 224, 1), 0);
    Vantor_RendererEndFrame();

    Vantor_RendererBeginFrame();
    Quad(0, 0, 640, 448, 1, 0, 0, 1);
    Vantor_RendererCaptureGsBlock(0x1000, -1, 640, 448);
    EXPECT_EQ(g_renderer.captures.points.size(), 1u);
    Quad(0, 0, 640, 448, 0, 0, 1, 1);
    Vantor_RendererDrawTexturedQuad(&captured, nullptr, left_half, left_half, 128, 128, 128, 128);
    ASSERT_EQ(Vantor_RendererBeginWorkFrame(0x2000, 320, 224, 1), 1);
    EXPECT_EQ(Vantor_RendererBeginWorkFrame(0x3000, 320, 224, 1), 0);  // one at a time
    Quad(0, 0, 160, 224, 0, 1, 0, 1);
    Vantor_RendererEndWorkFrame();
    Vantor_RendererDrawTexturedQuad(&worked, nullptr, bottom_right, quarter, 128, 128, 128, 128);
    // Four pixels of distinct colours for the read-back's means.
    const int block[4][3] = {{10, 20, 30}, {11, 21, 35}, {12, 22, 40}, {14, 23, 41}};
    for (int i = 0; i < 4; ++i) {
        const float x = 600.0f + static_cast<float>(i % 2), y = 20.0f + static_cast<float>(i / 2);
        Quad(x, y, x + 1, y + 1, block[i][0] / 255.0f, block[i][1] / 255.0f, block[i][2] / 255.0f, 1);
    }
    Vantor_RendererEndFrame();

    const std::vector<uint8_t> screen = Screen();
    ExpectPixel(screen, 100, 300, 255, 0, 0, 1, "captured scene");
    ExpectPixel(screen, 480, 100, 0, 0, 255, 1, "scene");
    ExpectPixel(screen, 380, 330, 0, 255, 0, 1, "work frame");
    ExpectPixel(screen, 600, 330, 0, 0, 255, 1, "cleared part of the work frame");
    ExpectPixel(screen, 601, 21, 14, 23, 41, 0, "single pixel");

    // Half size: each pixel the truncated mean of a 2x2 block, alpha 128.
    std::vector<uint8_t> half(320 * 224 * 4, 0xAB);
    ASSERT_EQ(Vantor_RendererReadbackScreen(half.data(), 0, 0, 0, 640, 448, 320, 224), 1);
    const uint8_t* mean = &half[(10 * 320 + 300) * 4];
    EXPECT_EQ(mean[0], 11);
    EXPECT_EQ(mean[1], 21);
    EXPECT_EQ(mean[2], 36);
    EXPECT_EQ(mean[3], 128);
}

// The multisampled scene and work-frame targets live only while
// multisampling does: dropping to 1x, or a multisampled pipeline build that
// fails back to 1x, releases them.
TEST_F(PassDevice, MultisampledTargetsGoWhenMultisamplingDoes) {
    TEST_CASE_APART();
    // Mesa's software Vulkan grants 4x but not 2x, where the start-up's walk
    // up the levels stops: the limit is raised to the level it grants.
    DeviceState& device = g_renderer.device;
    if (device.msaa_max_supported < 4 &&
        SDL_GPUTextureSupportsSampleCount(device.gpu, device.scene_format, SDL_GPU_SAMPLECOUNT_4) &&
        SDL_GPUTextureSupportsSampleCount(device.gpu, device.depth_format, SDL_GPU_SAMPLECOUNT_4)) {
        device.msaa_max_supported = 4;
    }
    const int samples = Vantor_RendererGetMsaaMaxSamples();
    if (samples < 2) GTEST_SKIP() << "the device offers no multisampling";
    const auto frames_with_a_work_frame = [] {
        // The first frame that names the work frame's slot has no texture yet.
        for (int i = 0; i < 2; ++i) {
            Vantor_RendererBeginFrame();
            Quad(0, 0, 640, 448, 1, 0, 0, 1);
            if (Vantor_RendererBeginWorkFrame(0x2000, 320, 224, 1)) {
                Quad(0, 0, 160, 224, 0, 1, 0, 1);
                Vantor_RendererEndWorkFrame();
            }
            Vantor_RendererEndFrame();
        }
    };

    Vantor_RendererSetMsaaSamples(samples);
    frames_with_a_work_frame();
    EXPECT_EQ(VantorRendererTest::MultisampledTargetsHeld(), 2);
    Vantor_RendererSetMsaaSamples(1);
    EXPECT_EQ(Vantor_RendererGetMsaaActiveSamples(), 1);
    EXPECT_EQ(VantorRendererTest::MultisampledTargetsHeld(), 0);
    frames_with_a_work_frame();
    EXPECT_EQ(VantorRendererTest::MultisampledTargetsHeld(), 0);

    Vantor_RendererSetMsaaSamples(samples);
    frames_with_a_work_frame();
    ASSERT_EQ(VantorRendererTest::MultisampledTargetsHeld(), 2);
    // A present whose multisampled depth target could not be had drew at 1x;
    // the pipelines of the level asked for again cannot be built.
    device.pipeline_sample_count = 1;
    VantorRendererTest::SetPipelineBuilder([](SDL_GPUGraphicsPipeline**, const PipelineKey&, int) { return false; });
    Vantor_RendererSetMsaaSamples(samples);
    VantorRendererTest::SetPipelineBuilder(nullptr);
    EXPECT_EQ(Vantor_RendererGetMsaaActiveSamples(), 1);
    EXPECT_EQ(VantorRendererTest::MultisampledTargetsHeld(), 0);
    frames_with_a_work_frame();
    const std::vector<uint8_t> screen = Screen();
    ExpectPixel(screen, 480, 100, 255, 0, 0, 1, "scene after the fall back");
}

}  // namespace
