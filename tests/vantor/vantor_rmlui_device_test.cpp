// The menu host on a real SDL GPU device (Mesa's software Vulkan under the
// test display): a document drawn into an offscreen target and read back,
// and the growth of the geometry buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/menu_host.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

namespace {

using VantorRml::Detail::g_rml;

constexpr uint32_t kWidth = 640, kHeight = 448;

class MenuHostDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
        window_ = SDL_CreateWindow("menu host", 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        device_ = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, "vulkan");
        ASSERT_NE(device_, nullptr) << SDL_GetError();
        TestMenuHost::SetPresentRect(0, 0, kWidth, kHeight);
        VantorRmlTest::SetPresentRect(Rect);
        SDL_GPUShader* vertex = Shader("rmlui.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 1);
        SDL_GPUShader* fragment = Shader("rmlui.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 0);
        ASSERT_TRUE(VantorRml::Init(window_, device_, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, vertex, fragment));
        SDL_GPUTextureCreateInfo info{};
        info.type = SDL_GPU_TEXTURETYPE_2D;
        info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
        info.usage = SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
        info.width = kWidth;
        info.height = kHeight;
        info.layer_count_or_depth = 1;
        info.num_levels = 1;
        target_ = SDL_CreateGPUTexture(device_, &info);
        ASSERT_NE(target_, nullptr) << SDL_GetError();
    }

    void TearDown() override {
        VantorRml::Shutdown();
        if (target_) SDL_ReleaseGPUTexture(device_, target_);
        if (device_) SDL_DestroyGPUDevice(device_);
        if (window_) SDL_DestroyWindow(window_);
    }

    static void Rect(int* x, int* y, int* w, int* h) {
        *x = 0;
        *y = 0;
        *w = kWidth;
        *h = kHeight;
    }

    SDL_GPUShader* Shader(const char* name, SDL_GPUShaderStage stage, uint32_t samplers, uint32_t uniforms) {
        char path[1024];
        const std::string relative = std::string("resources/shaders/spirv/") + name + ".spv";
        if (!Vantor_PathResolveAsset(relative.c_str(), path, sizeof path)) return nullptr;
        std::vector<uint8_t> code(static_cast<size_t>(Vantor_FileSize(path)));
        if (code.empty() || !Vantor_FileReadAt(path, 0, code.data(), code.size())) return nullptr;
        SDL_GPUShaderCreateInfo info{};
        info.code = code.data();
        info.code_size = code.size();
        info.entrypoint = "main";
        info.format = SDL_GPU_SHADERFORMAT_SPIRV;
        info.stage = stage;
        info.num_samplers = samplers;
        info.num_uniform_buffers = uniforms;
        return SDL_CreateGPUShader(device_, &info);
    }

    // Uploads and draws the recorded menus over black and reads the target.
    std::vector<uint8_t> Draw() {
        std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0xEE);
        SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device_);
        EXPECT_TRUE(VantorRml::PrepareDrawData(cb));
        SDL_GPUColorTargetInfo colour{};
        colour.texture = target_;
        colour.load_op = SDL_GPU_LOADOP_CLEAR;
        colour.store_op = SDL_GPU_STOREOP_STORE;
        colour.clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cb, &colour, 1, nullptr);
        VantorRml::RenderDrawData(cb, pass, kWidth, kHeight);
        SDL_EndGPURenderPass(pass);
        SDL_GPUTransferBufferCreateInfo tinfo{};
        tinfo.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
        tinfo.size = kWidth * kHeight * 4;
        SDL_GPUTransferBuffer* download = SDL_CreateGPUTransferBuffer(device_, &tinfo);
        SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cb);
        SDL_GPUTextureRegion region{};
        region.texture = target_;
        region.w = kWidth;
        region.h = kHeight;
        region.d = 1;
        SDL_GPUTextureTransferInfo to{};
        to.transfer_buffer = download;
        SDL_DownloadFromGPUTexture(copy, &region, &to);
        SDL_EndGPUCopyPass(copy);
        SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
        SDL_WaitForGPUFences(device_, true, &fence, 1);
        SDL_ReleaseGPUFence(device_, fence);
        const void* mapped = SDL_MapGPUTransferBuffer(device_, download, false);
        std::memcpy(pixels.data(), mapped, pixels.size());
        SDL_UnmapGPUTransferBuffer(device_, download);
        SDL_ReleaseGPUTransferBuffer(device_, download);
        return pixels;
    }

    static std::vector<int> At(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }

    static void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance,
                           const char* what) {
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
    }

    // Records one geometry of `count` vertices (a single triangle's indices).
    static Rml::CompiledGeometryHandle Geometry(size_t count) {
        std::vector<Rml::Vertex> vertices(count);
        const int indices[3] = {0, 1, 2};
        return Rml::GetRenderInterface()->CompileGeometry(vertices, indices);
    }

    SDL_Window* window_ = nullptr;
    SDL_GPUDevice* device_ = nullptr;
    SDL_GPUTexture* target_ = nullptr;
};

TEST_F(MenuHostDevice, DrawsADocumentOverThePicture) {
    // A 2x2 picture: red, green / blue, white, stored straight.
    const uint8_t picture[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    VantorRml::SetGeneratedImage("gen:check", picture, 2, 2, false);
    Rml::ElementDocument* document = TestMenuHost::ShowModal(
        "<div id=\"a\"></div><div id=\"half\"></div><div id=\"clip\"><div id=\"big\"></div></div>"
        "<img id=\"g\" src=\"gen:check\"/><img id=\"none\" src=\"gen:absent\"/><div id=\"t\">MMMM</div>",
        "div { position: absolute; }"
        "#a { left: 10px; top: 10px; width: 20px; height: 20px; background-color: #ff0000; }"
        "#half { left: 40px; top: 10px; width: 20px; height: 20px; background-color: rgba(0, 0, 255, 128); }"
        "#clip { left: 80px; top: 10px; width: 10px; height: 10px; overflow: hidden; }"
        "#big { left: 0px; top: 0px; width: 40px; height: 40px; background-color: #00ff00; }"
        "img { position: absolute; top: 10px; width: 20px; height: 20px; } #g { left: 120px; } #none { left: 150px; }"
        "#t { left: 10px; top: 40px; font-size: 40px; color: #ffffff; }");
    ASSERT_NE(document, nullptr);
    const std::vector<uint8_t> pixels = Draw();
    ExpectNear(At(pixels, 20, 20), {255, 0, 0}, 1, "untextured colour through the white texture");
    ExpectNear(At(pixels, 50, 20), {0, 0, 128}, 2, "premultiplied blue over black");
    ExpectNear(At(pixels, 85, 15), {0, 255, 0}, 1, "inside the clip");
    ExpectNear(At(pixels, 95, 15), {0, 0, 0}, 0, "clipped away");
    ExpectNear(At(pixels, 120, 10), {255, 0, 0}, 3, "a generated picture clamps at its edge");
    ExpectNear(At(pixels, 139, 29), {255, 255, 255}, 3, "the far corner");
    ExpectNear(At(pixels, 160, 20), {0, 0, 0}, 0, "no picture stored under that name");
    int brightest = 0;
    for (int y = 40; y < 90; ++y) {
        for (int x = 10; x < 120; ++x) brightest = std::max(brightest, At(pixels, x, y)[0]);
    }
    EXPECT_GT(brightest, 200) << "glyphs from the atlas";
    ExpectNear(At(pixels, 600, 400), {0, 0, 0}, 0, "untouched");

    // The white texture is not RmlUi's to release; a short picture is refused.
    Rml::RenderInterface* render = Rml::GetRenderInterface();
    render->ReleaseTexture(reinterpret_cast<Rml::TextureHandle>(g_rml.white_texture));
    const uint8_t short_picture[12] = {};
    EXPECT_EQ(render->GenerateTexture(Rml::Span<const Rml::byte>(short_picture, 12), Rml::Vector2i(2, 2)), 0u);
    VantorRml::Frame();
    ExpectNear(At(Draw(), 20, 20), {255, 0, 0}, 1, "after the refused release");

    // A texture let go of after a draw of the same frame used it (as a glyph
    // atlas remade mid-frame is) stays until that frame's draws are gone.
    const uint8_t blue[4] = {0, 0, 255, 255};
    const Rml::TextureHandle texture = render->GenerateTexture(Rml::Span<const Rml::byte>(blue, 4), {1, 1});
    ASSERT_NE(texture, 0u);
    VantorRml::Frame();
    const Rml::ColourbPremultiplied white{255, 255, 255, 255};
    const Rml::Vertex corners[4] = {{{300, 300}, white, {0, 0}}, {{310, 300}, white, {1, 0}},
                                    {{310, 310}, white, {1, 1}}, {{300, 310}, white, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const Rml::CompiledGeometryHandle quad = render->CompileGeometry(corners, indices);
    render->RenderGeometry(quad, {}, texture);
    render->ReleaseTexture(texture);
    EXPECT_EQ(g_rml.released_textures.size(), 1u);
    ExpectNear(At(Draw(), 305, 305), {0, 0, 255}, 1, "drawn after its texture was let go of");
    VantorRml::Frame();
    EXPECT_TRUE(g_rml.released_textures.empty());
    render->ReleaseGeometry(quad);
}

TEST_F(MenuHostDevice, BuffersAreMadeOnlyWhenAFrameOutgrowsThem) {
    Rml::RenderInterface* render = Rml::GetRenderInterface();
    VantorRml::Frame();
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device_);
    EXPECT_FALSE(VantorRml::PrepareDrawData(cb));  // nothing recorded
    EXPECT_EQ(g_rml.vertex_buffer, nullptr);
    EXPECT_EQ(g_rml.transfer_buffer, nullptr);

    const Rml::CompiledGeometryHandle big = Geometry(70000);
    render->RenderGeometry(big, {}, 0);
    ASSERT_TRUE(VantorRml::PrepareDrawData(cb));
    EXPECT_EQ(g_rml.vertex_capacity, 1400000u);
    EXPECT_EQ(g_rml.index_capacity, 65536u);
    EXPECT_EQ(g_rml.transfer_capacity, 1400012u);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));

    SDL_GPUBuffer* vertex_buffer = g_rml.vertex_buffer;
    VantorRml::Frame();
    const Rml::CompiledGeometryHandle smaller = Geometry(60000);
    render->RenderGeometry(smaller, {}, 0);
    cb = SDL_AcquireGPUCommandBuffer(device_);
    ASSERT_TRUE(VantorRml::PrepareDrawData(cb));
    EXPECT_EQ(g_rml.vertex_buffer, vertex_buffer);
    EXPECT_EQ(g_rml.vertex_capacity, 1400000u);
    EXPECT_EQ(g_rml.transfer_capacity, 1400012u);
    ASSERT_TRUE(SDL_SubmitGPUCommandBuffer(cb));
    render->ReleaseGeometry(big);
    render->ReleaseGeometry(smaller);
}

}  // namespace
