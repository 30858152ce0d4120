/*
 * Runs the menu renderer on a hidden window and a Vulkan device, then brings the drawn pixels back
 * for tests to compare. SetUp creates the window, device, host and target in that order, and
 * TearDown releases them with the host first. Draw records upload, render and copy into one
 * command buffer and waits for it, so the returned pixels are final. At, ExpectNear and Keep then
 * work on that plain RGBA array without touching the GPU.
 */
#include "support/menu_device.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/device_skip.h"
#include "support/menu_host.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_png.h"
#include "vantor/vantor_rmlui.h"
#include "vantor/vantor_rmlui_internal.h"

// A fatal assertion leaves SetUp early, and the framework still calls TearDown, so the members
// made later stay null.
void MenuHostDevice::SetUp() {
    if (!std::getenv("DISPLAY")) VANTOR_SKIP_WITHOUT_DEVICE() << "no display";
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window_ = SDL_CreateWindow("menu host", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    device_ = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, "vulkan");
    ASSERT_NE(device_, nullptr) << SDL_GetError();
    // The window is only 64 x 64, so the rectangle is given by hand as the size of the target.
    TestMenuHost::SetPresentRect(0, 0, kWidth, kHeight);
    VantorRmlTest::SetPresentRect(Rect);
    // The last two numbers are the samplers and uniform buffers, and must match what each shader
    // declares: one uniform buffer for the vertex stage, one sampler for the fragment stage.
    SDL_GPUShader* vertex = Shader("rmlui.vert", SDL_GPU_SHADERSTAGE_VERTEX, 0, 1);
    SDL_GPUShader* fragment = Shader("rmlui.frag", SDL_GPU_SHADERSTAGE_FRAGMENT, 1, 0);
    ASSERT_TRUE(VantorRml::Init(window_, device_, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, vertex, fragment));
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    // The same format as passed to VantorRml::Init, since a pipeline can only draw into a target
    // of the format it was made for.
    info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    info.usage = SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
    info.width = kWidth;
    info.height = kHeight;
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    target_ = SDL_CreateGPUTexture(device_, &info);
    ASSERT_NE(target_, nullptr) << SDL_GetError();
}

// The host goes first because it works on the device, and the device goes before the window. The
// checks cover a SetUp that stopped halfway.
void MenuHostDevice::TearDown() {
    VantorRml::Shutdown();
    if (target_) SDL_ReleaseGPUTexture(device_, target_);
    if (device_) SDL_DestroyGPUDevice(device_);
    if (window_) SDL_DestroyWindow(window_);
}

void MenuHostDevice::Rect(int* x, int* y, int* w, int* h) {
    *x = 0;
    *y = 0;
    *w = kWidth;
    *h = kHeight;
}

// Returns null when the file cannot be resolved, is empty or cannot be read, and SetUp hands that
// on to Init unchecked.
SDL_GPUShader* MenuHostDevice::Shader(const char* name, SDL_GPUShaderStage stage, uint32_t samplers, uint32_t uniforms) {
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

std::vector<uint8_t> MenuHostDevice::Draw() {
    // Four bytes a pixel, 640 x 448 x 4 = 1146880 in all, which is also the size of the download
    // buffer below.
    std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0xEE);
    SDL_GPUCommandBuffer* cb = SDL_AcquireGPUCommandBuffer(device_);
    // Must come before the render pass begins, because SDL allows no copy pass inside a render
    // pass.
    EXPECT_TRUE(VantorRml::PrepareDrawData(cb));
    SDL_GPUColorTargetInfo colour{};
    colour.texture = target_;
    // Clearing on load keeps pixels of an earlier Draw out of this one.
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
    // The row length stays zero, which SDL takes as tightly packed rows, so the buffer can be
    // copied out in one piece.
    SDL_GPUTextureTransferInfo to{};
    to.transfer_buffer = download;
    SDL_DownloadFromGPUTexture(copy, &region, &to);
    SDL_EndGPUCopyPass(copy);
    // The download buffer holds the pixels only once the GPU has finished, so the fence must be
    // waited for before mapping.
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cb);
    SDL_WaitForGPUFences(device_, true, &fence, 1);
    SDL_ReleaseGPUFence(device_, fence);
    const void* mapped = SDL_MapGPUTransferBuffer(device_, download, false);
    std::memcpy(pixels.data(), mapped, pixels.size());
    SDL_UnmapGPUTransferBuffer(device_, download);
    SDL_ReleaseGPUTransferBuffer(device_, download);
    return pixels;
}

// Rows are stored one after another: (10, 2) starts at byte (2 x 640 + 10) x 4 = 5160. Alpha is
// left out, and the point must lie inside the target.
std::vector<int> MenuHostDevice::At(const std::vector<uint8_t>& pixels, int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
    return {p[0], p[1], p[2]};
}

void MenuHostDevice::ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance,
                       const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << what << " channel " << c;
}

// The indices name vertices 0 to 2, so count must be at least 3. A larger count makes the vertex
// data bigger but still draws one triangle. The render interface must already be set.
Rml::CompiledGeometryHandle MenuHostDevice::Geometry(size_t count) {
    std::vector<Rml::Vertex> vertices(count);
    const int indices[3] = {0, 1, 2};
    return Rml::GetRenderInterface()->CompileGeometry(vertices, indices);
}

void MenuHostDevice::Keep(const std::vector<uint8_t>& pixels, const char* name) {
    const char* folder = std::getenv("VANTOR_SHOT_DIR");
    if (!folder || !*folder) return;
    // ABGR8888 names a packed value, which on a little-endian machine lies in memory as R, G, B, A
    // like the target. The surface borrows the pixels without copying them, so it is destroyed
    // before the function returns.
    SDL_Surface* surface = SDL_CreateSurfaceFrom(kWidth, kHeight, SDL_PIXELFORMAT_ABGR8888,
                                                 const_cast<uint8_t*>(pixels.data()), kWidth * 4);
    if (!surface) return;
    const std::string path = std::string(folder) + "/" + name;
    Vantor_SavePNG(surface, path.c_str());
    SDL_DestroySurface(surface);
}
